// The commands pakdesk enables while an archive is current against the verb
// table: a verb's menu item is among them exactly when the verb needs an
// open archive, so no menu item stays grey that would run, nor lit that
// would only say "no pak open".
#include "ui/archivewindows.h"

#include <gtest/gtest.h>

#include "command/actions.h"
#include "command/pakcommands.h"
#include "command/verbs.h"

namespace {

TEST(ArchiveCommandsTest, HoldTheMenuItemOfEveryVerbThatNeedsAnOpenArchiveAndNoOther) {
  // Undo and Redo are lit by the history of the current archive as well
  // (TArchiveWindows::ShowUndoState), not by an open archive alone.
  const TCommandSet byTheirHistory{cmUndo, cmRedo};
  int items = 0;
  for (const TVerb& verb : Verbs()) {
    if (verb.MenuCommand == 0) continue;
    ++items;
    EXPECT_EQ(ArchiveCommands.Has(verb.MenuCommand) || byTheirHistory.Has(verb.MenuCommand),
              verb.Ready == ArchiveIsOpen)
        << verb.Name;
    EXPECT_FALSE(OpeningCommands.Has(verb.MenuCommand) && verb.Ready == ArchiveIsOpen) << verb.Name;
  }
  EXPECT_GT(items, 5) << "the verb table has its menu items";
}

}  // namespace
