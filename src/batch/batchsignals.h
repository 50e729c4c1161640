// TBatchSignals: for the length of a batch run, SIGINT, SIGHUP and SIGTERM ask
// the run to end in order (the current command finishes, the rest are skipped,
// every open archive is written back), and SIGPIPE is ignored, so that output
// going nowhere does not end a run halfway through an archive.
#pragma once

#include <csignal>

class TBatchSignals {
 public:
  static constexpr int handledCount = 4;  // SIGINT, SIGHUP, SIGTERM, SIGPIPE

  TBatchSignals();
  // Puts back the handlers that were there before.
  ~TBatchSignals();
  TBatchSignals(const TBatchSignals&) = delete;
  TBatchSignals& operator=(const TBatchSignals&) = delete;

  // The signal that asked the run to end, or 0.
  static int Caught();
  // Ends the process by the signal caught, as an unhandled one would, so that
  // the caller (a shell loop) sees it; returns 128 + the signal if that fails.
  int EndByCaughtSignal();

 private:
  struct sigaction previous_[handledCount];
};
