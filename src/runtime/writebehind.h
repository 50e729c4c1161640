// TWriteBehindSender: starts the disk's writing of a file's ranges on a thread
// of its own, so that the writer goes on filling the page cache meanwhile.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class TWriteBehindSender {
 public:
  // A sender for the open file handle, which must stay open while the sender
  // lives. Null when no thread can be started; the caller then sends itself.
  static std::unique_ptr<TWriteBehindSender> Start(int handle);
  // Waits for the range being sent, if any, and forgets those still waiting.
  ~TWriteBehindSender();
  TWriteBehindSender(const TWriteBehindSender&) = delete;
  TWriteBehindSender& operator=(const TWriteBehindSender&) = delete;

  // Has the disk start writing the bytes from from to end, once the thread is
  // free: while it is still busy, the ranges handed meanwhile are sent as one.
  void Send(std::int64_t from, std::int64_t end);

  // Starts writing the range on the calling thread. Only starts it: errors
  // surface at the flush, which waits for the writing to end.
  static void SendNow(int handle, std::int64_t from, std::int64_t end);

 private:
  explicit TWriteBehindSender(int handle);
  void Serve();

  const int handle_;
  std::mutex mutex_;
  std::condition_variable wake_;  // the thread waits here for a range or the end
  // The range waiting to be sent; none when from_ == end_. Guarded by mutex_.
  std::int64_t from_ = 0;
  std::int64_t end_ = 0;
  bool stopping_ = false;  // guarded by mutex_
  std::thread thread_;
};
