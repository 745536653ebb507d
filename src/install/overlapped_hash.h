#pragma once

// A file's SHA-256 taken on a thread of its own while the caller moves the file's next blocks,
// so that on two cores the check costs little more than the copy. The caller fills a block,
// hands it over and goes on with the next one; Finish waits for the last and gives the digest.
// Nothing about the digest depends on timing: the blocks are hashed in the order handed.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "base/sha256.h"

namespace install {

class OverlappedHash {
 public:
  explicit OverlappedHash(std::size_t block_size);
  ~OverlappedHash();
  OverlappedHash(const OverlappedHash&) = delete;
  OverlappedHash& operator=(const OverlappedHash&) = delete;

  // A block of block_size bytes to fill; waits while every block is still waiting to be hashed.
  char* Next();
  // The block Next gave, holding size bytes now, to be hashed after those handed before.
  void Hand(std::size_t size);
  // The digest of every byte handed since the last Finish, once all are hashed; starts over.
  base::Sha256Digest Finish();

 private:
  void Work();
  // With the mutex held: the blocks waiting are hashed on the calling thread unless the worker is
  // at them. A file's last few blocks, which the worker was not woken for, are done sooner here
  // than it could wake; and on a busy machine, where the worker may not have had a core yet, the
  // caller goes on instead of waiting for it.
  void HashWaitingHere();
  std::size_t Waiting() const { return handed_count_ - hashed_count_; }
  char* Block(std::size_t count) const { return blocks_.get() + count % kBlocks * block_size_; }

  // The worker is woken when half the blocks wait, not for every block: a wake-up for each 16 KB
  // block or each small file cost more than the hashing it hid.
  static constexpr std::size_t kBlocks = 16, kBatch = kBlocks / 2;
  const std::size_t block_size_;
  std::unique_ptr<char[]> blocks_;
  std::size_t sizes_[kBlocks] = {};
  base::Sha256 sha_;  // the worker's while it is working, else the caller's
  std::mutex mutex_;
  std::condition_variable handed_, hashed_;
  // Counts of blocks since the start: handed_count_ - hashed_count_ wait to be hashed.
  std::size_t handed_count_ = 0, hashed_count_ = 0;
  bool working_ = false;  // the worker is at the waiting blocks; nobody else touches sha_
  bool ending_ = false;
  std::thread worker_;  // last, so it starts once everything above is ready
};

}  // namespace install
