// The request to end the program in order, as a signal handler (SIGINT, SIGHUP,
// SIGTERM) makes it: long work (an extraction, a script) stops between two
// steps, and every event loop ends, so that every archive is written back.
#pragma once

// Only writes a flag, so it is safe to call from a signal handler.
void RequestTermination();
bool TerminationRequested();
void ClearTermination();

// The request to stop the operation at hand (Esc, Ctrl-C or Cancel in its
// progress window): long work stops between two steps as for the request to
// end, but the program goes on. The interpreter clears it as a command begins.
void RequestStop();
bool StopRequested();
void ClearStop();
// Either request: what long work checks between two steps.
inline bool WorkShouldStop() { return TerminationRequested() || StopRequested(); }
