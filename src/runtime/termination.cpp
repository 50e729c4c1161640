/*
 * Keeps two independent flags, of a type a signal handler may write; each stays set until its own
 * clear call.
 */
#include "runtime/termination.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_terminate = 0;
volatile std::sig_atomic_t g_stop = 0;

}  // namespace

void RequestTermination() { g_terminate = 1; }
bool TerminationRequested() { return g_terminate != 0; }
void ClearTermination() { g_terminate = 0; }

void RequestStop() { g_stop = 1; }
bool StopRequested() { return g_stop != 0; }
void ClearStop() { g_stop = 0; }
