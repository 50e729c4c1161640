// The command interpreter: the one place where a command text is recognised,
// echoed to the console, split into its arguments and handed to its action.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr std::array<std::string_view, 10> VerbTable{
    "OPEN", "CLOSE", "INFO", "ADD", "EXTRACT", "RUNSCRIPT", "ABOUT", "CREATE", "QUIT", "REC"};

enum TVerb { vbOpen, vbClose, vbInfo, vbAdd, vbExtract, vbRunScript, vbAbout, vbCreate, vbQuit, vbRec };

// A command text split into its verb (-1 when none matches) and up to two arguments.
struct TParsedCommand {
  int Verb = -1;
  std::string Arg1;
  std::string Arg2;
};

// Finds the verb by prefix (upper-casing only the verb's characters) and splits
// the arguments: the character after the verb is dropped, then A1 runs to the
// next blank and A2 to the one after it; the rest is ignored. An argument that
// begins with a double quote closed before a blank or the end is the text
// between the quotes, blanks included.
TParsedCommand ParseCommand(std::string_view text);

// Echoes "Command>" and the text, then runs the verb's action (or writes
// "Unknown command"). Re-entrant: a script line may run a script.
void ExecuteCommand(std::string_view text);

// The text with a-z and the code page 437 umlauts ä, ö, ü upper-cased; every
// other character unchanged.
std::string UpcaseText(std::string_view text);

// The argument as a command text must hold it to be split off whole and read
// back as itself: in double quotes, each quote in it doubled, when it is
// empty, holds a blank or begins with a quote; otherwise as it is.
std::string QuoteArgument(std::string_view argument);

// While recording, adds the line verb [arg1] [arg2] (at most 255 characters)
// to the journal, each argument written by QuoteArgument (an empty first one
// before a second as ""); otherwise does nothing.
void JournalCommand(std::string_view verb, std::string_view arg1, std::string_view arg2);
