// Threads of the program's own that take no signal: signals stay with the main thread.
#pragma once

#include <functional>
#include <thread>

// Starts a thread running body with every signal blocked, so that the
// program's handlers, and the calls they are to interrupt (a script read from
// a terminal), stay with the thread that does the work. Throws
// std::system_error when no thread can be started.
std::thread StartSignalFreeThread(std::function<void()> body);
