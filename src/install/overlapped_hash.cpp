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
  hashed_.wait(lock, [&] { return handed_count_ - hashed_count_ < kBlocks; });
  return blocks_.get() + handed_count_ % kBlocks * block_size_;
}

void OverlappedHash::Hand(std::size_t size) {
  if (!worker_.joinable()) {
    sha_.Update(blocks_.get() + handed_count_ % kBlocks * block_size_, size);
    ++handed_count_;
    ++hashed_count_;
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    sizes_[handed_count_ % kBlocks] = size;
    ++handed_count_;
  }
  handed_.notify_one();
}

base::Sha256Digest OverlappedHash::Finish() {
  std::unique_lock lock(mutex_);
  hashed_.wait(lock, [&] { return hashed_count_ == handed_count_; });
  return sha_.Finish();
}

void OverlappedHash::Work() {
  for (;;) {
    std::size_t block = 0, size = 0;
    {
      std::unique_lock lock(mutex_);
      handed_.wait(lock, [&] { return ending_ || hashed_count_ < handed_count_; });
      if (hashed_count_ == handed_count_) return;  // ending, and nothing left
      block = hashed_count_ % kBlocks;
      size = sizes_[block];
    }
    sha_.Update(blocks_.get() + block * block_size_, size);
    {
      const std::lock_guard lock(mutex_);
      ++hashed_count_;
    }
    hashed_.notify_one();
  }
}

}  // namespace install
