// The batch runner's main job: running command texts with pakdesk's own
// interpreter, verbs and operations, in a session with the batch reporter and
// prompter (no screen). Its jobs that only read archives are in
// ops/archivejobs.h.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs the commands in order, as typed at the prompt, in a session without
// dialogs; console lines go to out, error texts to err. A QUIT ends the run
// after the command it came in; so does a request to end the program
// (RequestTermination). Every archive is written back before this
// returns. With existingOnly, OPEN refuses an archive that does not exist.
// Returns 0, or 1 when a line reported a failure or out could not be written.
int RunBatch(const std::vector<std::string>& commands, bool existingOnly, std::ostream& out,
             std::ostream& err);

// Why a script named on the command line cannot run, before anything runs: it
// is a PAK archive ("x.pak is a PAK archive, not a command script; pakrun
// --list x.pak lists it") or holds a NUL byte. Empty when each may be a
// script; one that cannot be opened is left to RUNSCRIPT's own line.
std::string RefusedScript(const std::vector<std::string>& scripts);
