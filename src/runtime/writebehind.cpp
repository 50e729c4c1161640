#include "runtime/writebehind.h"

#include <fcntl.h>

#include <algorithm>
#include <new>
#include <system_error>

#include "runtime/signalfreethread.h"

std::unique_ptr<TWriteBehindSender> TWriteBehindSender::Start(int handle) {
  try {
    return std::unique_ptr<TWriteBehindSender>(new TWriteBehindSender(handle));
  } catch (const std::system_error&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

TWriteBehindSender::TWriteBehindSender(int handle)
    : handle_(handle), thread_(StartSignalFreeThread([this] { Serve(); })) {}

TWriteBehindSender::~TWriteBehindSender() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void TWriteBehindSender::Send(std::int64_t from, std::int64_t end) {
  if (from >= end) return;
  {
    std::lock_guard lock(mutex_);
    if (from_ == end_) {
      from_ = from;
      end_ = end;
    } else {
      // Whatever lies between is either clean, and skipped, or dirty and due
      // to be written at the flush anyway.
      from_ = std::min(from_, from);
      end_ = std::max(end_, end);
    }
  }
  wake_.notify_one();
}

void TWriteBehindSender::SendNow(int handle, std::int64_t from, std::int64_t end) {
  (void)::sync_file_range(handle, from, end - from, SYNC_FILE_RANGE_WRITE);
}

void TWriteBehindSender::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || from_ != end_; });
    if (stopping_) return;
    const std::int64_t from = from_;
    const std::int64_t end = end_;
    from_ = end_ = 0;
    // Starting the writing blocks while the disk's queue is full: here it
    // holds up no one.
    lock.unlock();
    SendNow(handle_, from, end);
    lock.lock();
  }
}
