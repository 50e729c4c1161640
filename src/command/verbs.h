// The verbs of the command language, one row each: everything about a verb is
// in its row, apart from its action. The interpreter finds the row, asks for
// what the text left out, journals the command and runs the action.
//
// Verbs match by their beginning: "ADDX" runs ADD, as does "add". So no verb
// may begin with another verb (ADDTREE would read as ADD); a test checks it.
//
// Adding a verb: a row in Verbs (verbs.cpp), its action (actions.h), and its
// tests; for a menu item, a command number (pakcommands.h) in the row and the
// item in the menu bar (app/menus.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "command/prompter.h"
#include "ops/messages.h"

class TSession;

// When a verb's question has to be asked.
enum class TAskWhen {
  Never,
  NoFirstArgument,           // the text gives no first argument
  NoSecondArgument,          // the text gives no second argument
  RecordingWithoutArgument,  // a recording is running and the text names no script
  Recording,                 // a recording is running (it has to be saved first)
};

struct TVerb {
  std::string_view Name{};
  // What it does, with the arguments as asked for and completed.
  void (*Action)(TSession& session, const TCommandArgs& args) = nullptr;
  // For pakrun's --help: the verb and its arguments.
  std::string_view Usage{};
  // The menu item and keys that run it (pakcommands.h); 0 for none.
  std::uint16_t MenuCommand = 0;

  // Checked before anything is asked: false after the line saying why the
  // verb cannot run now (no archive open). Null when it can always run.
  bool (*Ready)(TSession& session) = nullptr;
  // Asking for what the text leaves out.
  TAskWhen AskWhen = TAskWhen::Never;
  TQuestion Question = TQuestion::None;
  // What pakrun names as missing: "Error : ADD needs a file to add".
  std::optional<TTextId> Missing{};
  // Cancelling the question: the line written then, if any, and whether the
  // verb still runs (with its first argument left empty).
  std::optional<TTextId> Cancelled{};
  bool RunsWhenCancelled = false;
  // Fills in the defaults of what is still empty; null for none.
  void (*Complete)(TCommandArgs& args) = nullptr;

  // The journal line of the command once complete: this verb with so many of
  // its arguments; an empty JournalAs journals nothing (the commands a script
  // runs journal themselves).
  std::string_view JournalAs{};
  int JournalArgs = 0;
  // pakdesk shows the console once the verb has run: its lines are the answer.
  bool ShowsConsole = false;
  // The text behind the verb is the script author's own message (INFO): one
  // that begins with the error marker makes its echo an error, as a script
  // that writes such a line means one (a box in pakdesk, a failed pakrun).
  bool EchoIsMessage = false;
};

// Every verb, in the order --help lists them.
std::span<const TVerb> Verbs();
// The verb the text begins with (upper-casing only the verb's characters), or null.
const TVerb* MatchVerb(std::string_view text);
// The verb run by the menu command, or null.
const TVerb* VerbForMenuCommand(std::uint16_t command);
// The verb of exactly that name, or null.
const TVerb* FindVerb(std::string_view name);
// "Commands: OPEN name, ..." for --help, wrapped to lines of at most width characters.
std::string VerbUsageText(std::size_t width);
