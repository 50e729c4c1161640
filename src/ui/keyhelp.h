// F1: the keys of the window that has the focus, in a message box.
#pragma once

#include <string>

class TView;

// The keys of the window: the archive window's, the viewer's, or the
// program's own for any other (or none).
std::string KeysHelpFor(const TView* window);
void ShowKeysHelp(const TView* window);
