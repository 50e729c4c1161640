// The command interpreter: the one place where a command text is recognised,
// echoed, split into its arguments, completed (by the prompter, then by the
// verb's defaults), journalled and handed to its verb's action.
#pragma once

#include <string>
#include <string_view>

#include "command/session.h"
#include "command/verbs.h"

// A command text split into its verb (null when none matches) and up to two arguments.
struct TParsedCommand {
  const TVerb* Verb = nullptr;
  std::string Arg1;
  std::string Arg2;
  // A second argument stands in the text, if only as "".
  bool Arg2Given = false;
};

// Finds the verb by its beginning (MatchVerb) and splits the arguments: the
// character after the verb is dropped, then A1 runs to the next blank and A2
// to the one after it; the rest is ignored. An argument that begins with a
// double quote closed before a blank or the end is the text between the
// quotes, blanks included.
TParsedCommand ParseCommand(std::string_view text);

// Echoes "Command>" and the text, then runs the verb (or reports "Unknown
// command"): checks that it can run, asks for what the text left out, fills in
// the defaults, journals it and runs its action. Re-entrant: a script line may
// run a script.
void ExecuteCommand(TSession& session, std::string_view text);

// The text with a-z and the code page 437 umlauts ä, ö, ü upper-cased; every
// other character unchanged.
std::string UpcaseText(std::string_view text);
