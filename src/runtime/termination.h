// The request to end the program in order, as a signal handler (SIGINT, SIGHUP,
// SIGTERM) makes it: long work (an extraction, a script) stops between two
// steps, and every event loop ends, so that every archive is written back.
#pragma once

// Only writes a flag, so it is safe to call from a signal handler.
void RequestTermination();
bool TerminationRequested();
void ClearTermination();
