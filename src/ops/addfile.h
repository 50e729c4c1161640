// The add operation: every way of adding a DOS file to the open archive ends
// here. It reports on the console what it does and shows the directory anew.
#pragma once

#include <string>

class TPakWindow;

// Adds the DOS file dosName to the window's archive as pakName, cleaned by the
// member-name rules ('\' and '/' both separate folders, a leading "./" goes).
// Writes "Adding file <dos> as <member>", then an error line if the name breaks
// those rules (nothing is added), the file cannot be opened (the list stays as
// it was; a named pipe counts as such) or the archive refused it (the list is
// shown anew either way).
void AddFile(const std::string& dosName, const std::string& pakName, TPakWindow& window);
