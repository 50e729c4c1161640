/*
 * Builds the menu bar on the top row and the status line on the bottom row. Each menu, and the bar
 * itself, is a linked list whose next element is an argument of the call that makes the one
 * before, so building runs from the last element back to the first, with local variables carrying
 * each finished tail. An item only carries a command number; TPakApp::HandleEvent turns that into
 * work.
 */
#include "app/pakapp.h"
#include "command/pakcommands.h"
#include "framework/menu.h"
#include "framework/statusline.h"
#include "ops/messages.h"
#include "ui/listtexts.h"

namespace {

constexpr std::string_view systemMenuTitle = "≡";
// A blank placeholder; a check mark stands here while recording.
constexpr std::string_view recordKeyText = " ";
constexpr std::string_view exitStatusText = "~Alt-X~ Exit";

// keyText is only what the menu shows and keyCode the key that acts. Nothing here ties them
// together, so a changed shortcut needs both changed.
TMenuItem* Item(TTextId text, std::string_view keyText, std::uint16_t keyCode,
                std::uint16_t command, TMenuItem* next = nullptr) {
  return NewItem(TextEntry(text), keyText, keyCode, command, hcNoContext, next);
}

// items is the first entry inside this menu, while next is its right-hand neighbour on the bar.
TMenuItem* Menu(std::string_view title, TMenuItem* items, TMenuItem* next = nullptr) {
  return NewSubMenu(title, hcNoContext, NewMenu(items), next);
}

}  // namespace

void TPakApp::InitMenuBar() {
  TRect bounds = GetExtent();
  // The lower bound is exclusive: with A.Y at 0, B.Y becomes 1 and the bar covers row 0 alone.
  bounds.B.Y = bounds.A.Y + 1;
  TMenuItem* cmdMenu = Menu(TextEntry(txCmdMenu),
                            Item(txRunScriptItem, "F8", kbF8, cmRunScript,
                                 Item(txPromptItem, "F9", kbF9, cmEnterCommand,
                                      Item(txRecordItem, recordKeyText, kbNoKey, cmRecordScript))));
  // Built from its last item up.
  TMenuItem* console = NewLine(Item(txConsoleItem, "Alt-O", kbAltO, cmConsole));
  TMenuItem* undo = NewLine(Item(txUndoItem, "Alt-Bksp", kbAltBack, cmUndo,
                                 Item(txRedoItem, "", kbNoKey, cmRedo, console)));
  // Del deletes in the archive window only; elsewhere it edits text.
  TMenuItem* edits = NewLine(Item(txDeleteItem, "Del", kbNoKey, cmDeleteMember,
                                  Item(txRenameItem, "", kbNoKey, cmRenameMember,
                                       Item(txCompactItem, "", kbNoKey, cmCompactPak, undo))));
  // The five items here run on into edits, which runs on into undo and console, so the menu shows
  // four groups parted by lines.
  TMenuItem* pakMenu =
      Menu(TextEntry(txPakMenu),
           Item(txAddItem, "F4", kbF4, cmAddFile,
                Item(txExtractItem, "F5", kbF5, cmExtractFiles,
                     Item(txAddFolderItem, "", kbNoKey, cmAddFolder,
                          Item(txUnpackItem, "", kbNoKey, cmUnpack,
                               Item(txVerifyItem, "", kbNoKey, cmVerifyPak, edits))))),
           cmdMenu);
  TMenuItem* fileMenu =
      Menu(TextEntry(txFileMenu),
           Item(txNewItem, "F2", kbF2, cmNewPak,
                Item(txOpenItem, "F3", kbF3, cmOpenPak,
                     Item(txOpenGameItem, "", kbNoKey, cmOpenGame,
                          Item(txCloseItem, "", kbNoKey, cmClose,
                               NewLine(Item(txExitItem, "Alt-X", kbAltX, cmExitApp)))))),
           pakMenu);
  // The list's own keys are its own: the items show them, the list handles them.
  const auto listItem = [](TListText text, std::string_view keyText, std::uint16_t command,
                           TMenuItem* next = nullptr) {
    // Item cannot serve here: it takes a TTextId, and these texts are looked up by TListText.
    return NewItem(ListText(text), keyText, kbNoKey, command, hcNoContext, next);
  };
  // When another window is selected, these commands still reach the current archive's list through
  // the default case of TPakApp::HandleEvent.
  TMenuItem* listMenu = Menu(
      ListText(ltListMenu),
      listItem(
          ltViewItem, "Enter", cmViewMember,
          listItem(
              ltMarkItem, "Ins", cmMarkMember,
              listItem(
                  ltMarkPatternItem, "+", cmMarkPattern,
                  listItem(
                      ltClearMarksItem, "-", cmClearMarks,
                      listItem(
                          ltFilterItem, "Ctrl-F", cmFilterList,
                          NewLine(listItem(
                              ltSortNameItem, "Ctrl-F3",
                              cmSortByName,
                              listItem(ltSortSizeItem, "Ctrl-F4", cmSortBySize,
                                       listItem(ltSortPositionItem, "Ctrl-F6", cmSortByPosition,
                                                listItem(
                                                    ltSortDiskItem, "Ctrl-F7", cmSortByDisk,
                                                    NewLine(listItem(ltFolderViewItem, "Ctrl-T",
                                                                     cmFolderView,
                                                                     NewLine(listItem(
                                                                         ltHexDumpItem, "H",
                                                                         cmHexDump)))))))))))))));
  // cmdMenu was made without a neighbour and already hangs behind pakMenu and fileMenu, so this
  // one link puts the List menu last on the bar. Without it the menu would never be shown.
  cmdMenu->Next = listMenu;
  TMenuItem* systemMenu =
      Menu(systemMenuTitle,
           Item(txAboutItem, "", kbNoKey, cmAbout,
                NewItem(ListText(ltKeysItem), "F1", kbF1, cmKeysHelp, hcNoContext)),
           fileMenu);
  // Only the head is handed over; the other four menus are reached through their Next links.
  MenuBar = new TMenuBar(bounds, NewMenu(systemMenu));
}

void TPakApp::InitStatusLine() {
  TRect bounds = GetExtent();
  // The mirror of the menu bar: on a 25-row screen B.Y is 25 and A.Y becomes 24, the last row.
  bounds.A.Y = bounds.B.Y - 1;
  // The range 0 to 0xFFFF takes in every 16-bit help context, so this one definition serves
  // throughout.
  StatusLine = new TStatusLine(
      bounds, NewStatusDef(0, 0xFFFF,
                           NewStatusKey(exitStatusText, kbAltX, cmExitApp,
                                        // F5 extracts, as the Pak menu says, while an archive is
                                        // open; zooms otherwise.
                                        NewStatusKey("", kbF5, cmExtractFiles, StdStatusKeys()))));
}
