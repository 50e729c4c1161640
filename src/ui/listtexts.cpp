/*
 * Keeps the texts in one constant array and hands them out by TListText value. The enumerator is
 * itself the index, so the array and the enum must stay in the same order: ltPatternLabel is 14
 * and finds the fifteenth entry. Entries with %d or %s are printf formats, whose arguments the
 * caller must match in number and type.
 */
#include "ui/listtexts.h"

#include <array>

namespace {

// A text too many fails to compile, but one too few leaves an empty view at the end and shifts
// those after the gap. Adjacent literals without a comma join into one entry, as in the key lists.
// Those end without a line break, since ShowKeysHelp would count one more line for it.
constexpr std::array<std::string_view, ltTextCount> kTexts{
    "~L~ist",
    "~V~iew member",
    "~M~ark or unmark",
    "Mark by ~p~attern",
    "~C~lear marks",
    "~F~ilter",
    "Sort by ~n~ame",
    "Sort by ~s~ize",
    "Sort by p~o~sition",
    "Sort in ~d~isk order",
    "Folde~r~ view",
    "He~x~ dump (viewer)",
    "~K~eys",
    "Mark by pattern",
    "~P~attern",
    "Filter",
    "~P~attern (empty shows all)",
    "%d marked, %d bytes",
    "filter %s",
    "folder %s",
    "by size",
    "by position",
    "in disk order",
    "Keys",
    // The archive window.
    "Enter view member or open folder\n"
    "Ins, Space, right click mark or unmark\n"
    "+  mark by pattern   -  clear marks\n"
    "Del, F5, Unpack: the marked members, as one command\n"
    "(else the focused member; on a folder row, the folder)\n"
    "Ctrl-F filter   letters find a name\n"
    "Ctrl-F3 / F4 / F6 / F7 sort by name / size / position / disk order\n"
    "(or click a heading)\n"
    "Ctrl-T folder view   Backspace up\n"
    "Alt-Backspace undo the last edit",
    // The viewer.
    "Up, Down, PgUp, PgDn, Ctrl-Home, Ctrl-End scroll\n"
    "Left, Right, Home move sideways\n"
    "H  hex dump on or off\n"
    "A wad, map, model or sprite: Enter shows the part,\n"
    "PgUp, PgDn the picture before, after; L the list\n"
    "P  write the picture as PNG\n"
    "In the list: Ins, Space mark   X extract (raw)\n"
    "Esc, Alt-F3 close",
    // Anything else.
    "F2 new   F3 open   F4 add   F5 extract\n"
    "F6 next window   Alt-F3 close   Alt-O console\n"
    "F8 run script   F9 command   Alt-X exit",
    "Unpack %d marked members",
    "Into ~f~older (empty: here)",
    "Delete the %d marked members?",
    "Delete the %d members under %s?",
    "Unpack the %d members under %s",
    "No member matches %s",
    // The stack window.
    "Enter view the copy that wins\n"
    "Tab all files / shadowed only / missing\n"
    "Ctrl-T folder view   Backspace up\n"
    "Ins, Space mark or unmark\n"
    "U  unpack the marked files (else those shown)\n"
    "as the engine sees them",
    "Unpack %d files as the engine sees them",
    "Extract %d parts",
};

}  // namespace

// The enum's underlying type is int, so a cast can bring in a value outside the table; that yields
// an empty view.
std::string_view ListText(TListText id) {
  if (id < 0 || id >= ltTextCount) return {};
  return kTexts[static_cast<std::size_t>(id)];
}
