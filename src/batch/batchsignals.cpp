/*
 * Turns end signals into a flag that a run can poll between commands. The handler notes the number
 * and calls RequestTermination, while the constructor keeps the replaced dispositions in previous_
 * for the destructor. EndByCaughtSignal needs Caught to be nonzero, since it raises that number.
 */
#include "batch/batchsignals.h"

#include <array>

#include "runtime/termination.h"

namespace {

constexpr std::array<int, TBatchSignals::handledCount> handledSignals{SIGINT, SIGHUP, SIGTERM,
                                                                      SIGPIPE};
constexpr int statusBySignal = 128;

// Written inside a handler that can interrupt any statement, hence a type whose accesses are not
// split.
volatile std::sig_atomic_t g_caught = 0;

void OnEndSignal(int sig) {
  g_caught = sig;
  RequestTermination();
}

}  // namespace

TBatchSignals::TBatchSignals() {
  g_caught = 0;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a script read from a pipe or a terminal is woken up.
  for (std::size_t i = 0; i < handledSignals.size(); ++i) {
    action.sa_handler = handledSignals[i] == SIGPIPE ? SIG_IGN : OnEndSignal;
    sigaction(handledSignals[i], &action, &previous_[i]);
  }
}

TBatchSignals::~TBatchSignals() {
  for (std::size_t i = 0; i < handledSignals.size(); ++i)
    sigaction(handledSignals[i], &previous_[i], nullptr);
}

int TBatchSignals::Caught() { return g_caught; }

int TBatchSignals::EndByCaughtSignal() {
  const int sig = g_caught;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(sig, &fallback, nullptr);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, sig);
  // Were the signal still blocked, raise would leave it pending and return.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(sig);
  return statusBySignal + sig;
}
