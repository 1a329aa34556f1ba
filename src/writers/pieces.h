// Text made in numbered pieces by two threads and written in order: a
// helper thread makes the odd pieces, the writer's thread the even ones.
// Each piece depends only on the finished run, so either thread can make
// any of them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

#include "writers/put.h"

namespace vintra {

/// The odd pieces of maker (maker.make(k, text) adds piece k to text),
/// made by a thread of their own in order, at most kAhead of them waiting
/// for the writer.
template <typename Maker>
class piece_helper {
 public:
  static constexpr std::size_t kAhead = 4;

  piece_helper(const Maker& maker, std::size_t pieces)
      : maker_(maker), pieces_(pieces), thread_([this] { work(); }) {}
  piece_helper(const piece_helper&) = delete;
  piece_helper& operator=(const piece_helper&) = delete;
  ~piece_helper() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  /// Waits for an odd piece and writes it to out. The text is written from
  /// the helper's own buffer, which stays the helper's: the memory each
  /// thread writes the text into is never handed to the other, so neither
  /// waits for the other's cache.
  void write(std::size_t piece, std::FILE* out) {
    const std::size_t k = piece / 2;
    text_buffer* text;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return made_ > k || failure_; });
      if (failure_) std::rethrow_exception(failure_);
      text = &slots_[k % kAhead];
    }
    // The slot is the writer's until taken_ counts it.
    flush_text(out, *text);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++taken_;
    }
    changed_.notify_all();
  }

 private:
  void work() {
    try {
      text_buffer text;
      for (std::size_t piece = 1; piece < pieces_; piece += 2) {
        maker_.make(piece, text);
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return made_ - taken_ < kAhead || stop_; });
        if (stop_) return;
        text.swap(slots_[made_ % kAhead]);
        ++made_;
        lock.unlock();
        changed_.notify_all();
        text.clear();
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      failure_ = std::current_exception();
      changed_.notify_all();
    }
  }
  const Maker& maker_;
  const std::size_t pieces_;
  std::mutex mutex_;
  std::condition_variable changed_;
  text_buffer slots_[kAhead];  // odd piece 2k+1 in slots_[k % kAhead]
  std::size_t made_ = 0;       // odd pieces made
  std::size_t taken_ = 0;      // odd pieces taken by the writer
  bool stop_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last: started when everything else is ready
};

}  // namespace vintra
