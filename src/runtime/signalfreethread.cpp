#include "runtime/signalfreethread.h"

#include <pthread.h>
#include <signal.h>

#include <utility>

std::thread StartSignalFreeThread(std::function<void()> body) {
  // A new thread starts with the mask of the thread that makes it.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    std::thread thread(std::move(body));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
}
