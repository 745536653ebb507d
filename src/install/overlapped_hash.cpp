#include "install/overlapped_hash.h"

#include <signal.h>

#include <system_error>

namespace install {

OverlappedHash::OverlappedHash(std::size_t block_size)
    : block_size_(block_size), blocks_(std::make_unique<char[]>(kBlocks * block_size)) {
  // The run's signals must keep reaching the thread that looks for them, so the worker is
  // started with all of them blocked (it inherits the mask).
  sigset_t all, earlier;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &earlier);
  try {
    worker_ = std::thread(&OverlappedHash::Work, this);
  } catch (const std::system_error&) {
    // No thread to be had: Hand hashes each block itself, slower but the same.
  }
  ::pthread_sigmask(SIG_SETMASK, &earlier, nullptr);
}

OverlappedHash::~OverlappedHash() {
  if (!worker_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  handed_.notify_one();
  worker_.join();
}

char* OverlappedHash::Next() {
  std::unique_lock lock(mutex_);
  if (Waiting() == kBlocks) {
    hashed_.wait(lock, [&] { return !working_ || Waiting() <= kBlocks - kBatch; });
    HashWaitingHere();
  }
  return Block(handed_count_);
}

void OverlappedHash::Hand(std::size_t size) {
  if (!worker_.joinable()) {
    sha_.Update(Block(handed_count_), size);
    ++handed_count_;
    ++hashed_count_;
    return;
  }
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    sizes_[handed_count_ % kBlocks] = size;
    ++handed_count_;
    wake = Waiting() == kBatch;
  }
  if (wake) handed_.notify_one();
}

base::Sha256Digest OverlappedHash::Finish() {
  std::unique_lock lock(mutex_);
  hashed_.wait(lock, [&] { return !working_; });
  HashWaitingHere();
  return sha_.Finish();
}

void OverlappedHash::HashWaitingHere() {
  if (working_) return;
  for (; Waiting() > 0; ++hashed_count_) {
    sha_.Update(Block(hashed_count_), sizes_[hashed_count_ % kBlocks]);
  }
}

void OverlappedHash::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    handed_.wait(lock, [&] { return ending_ || Waiting() >= kBatch; });
    if (ending_) return;
    working_ = true;
    while (Waiting() > 0) {
      char* const block = Block(hashed_count_);
      const std::size_t size = sizes_[hashed_count_ % kBlocks];
      lock.unlock();
      sha_.Update(block, size);
      lock.lock();
      ++hashed_count_;
      if (Waiting() == kBlocks - kBatch) hashed_.notify_one();  // what a full Next waits for
    }
    working_ = false;
    hashed_.notify_one();  // what Finish waits for
  }
}

}  // namespace install
