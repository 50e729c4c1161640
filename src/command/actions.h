// The actions behind the verbs of the command language. Each takes the
// arguments the interpreter split off (either may be empty), asks for what is
// missing in a dialog, journals the command it finally carries out
// (JournalCommand) and works on the session's current archive window.
#pragma once

#include <cstdint>
#include <string>

class TPakWindow;

// OPEN and CREATE with a name: journals OPEN and the name, writes "Opening PAK
// file <name>" and shows the archive in a new window, which becomes current.
void OpenPak(const std::string& name);
// OPEN and CREATE without a name: asks for one in the file dialog.
void SelectPakFile(bool create);
// The user turned to another archive's window: its archive becomes current. A
// recording notes this as OPEN of that archive, which makes its window
// current again when played back.
void TurnToPakWindow(TPakWindow* window);
// An archive window is being destroyed: the session lets go of it.
void PakWindowGone(TPakWindow* window);
// CLOSE: closes the current archive window, if there is one.
void ClosePak();
// ADD: adds the DOS file under the member name (by default the DOS name).
void DoAdd(const std::string& dosName, const std::string& pakName);
// EXTRACT: extracts the members matching the wildcard into the directory.
void DoExtract(const std::string& wildcard, const std::string& directory);
// RUNSCRIPT: runs every command line of the script.
void RunScript(const std::string& name);
// ABOUT: the About box.
void ShowAbout();
// QUIT: saves a running recording, then ends the event loop.
void DoQuit();
// REC: starts recording, or stops it and saves the journal as a script.
void ToggleRecording(const std::string& name);
// Flips the check mark in the key text of the menu item carrying command.
void ToggleMenuCheck(std::uint16_t command);
// The command prompt: runs a typed command.
void PromptCommand();
