// The batch runner's two jobs: running command texts with pakdesk's own
// interpreter, verbs and operations, in a session with the batch reporter and
// prompter (no screen), and listing an archive's directory.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs the commands in order, as typed at the prompt, in a session without
// dialogs; console lines go to out, error texts to err. A QUIT ends the run
// after the command it came in; so does a request to end the program
// (RequestTermination). Every archive is written back before this
// returns. Returns 0, or 1 when a line reported a failure or out could not be
// written.
int RunBatch(const std::vector<std::string>& commands, std::ostream& out, std::ostream& err);

// Writes the archive's directory to out, one line a member as the directory
// window shows it, without opening the file for writing. Returns 0, or 1 after
// an error line on err or when out could not be written.
int ListArchive(const std::string& fileName, std::ostream& out, std::ostream& err);
