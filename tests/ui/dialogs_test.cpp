// The Add and Extract dialogs: what they show, and what their record holds after
// the keys a person presses.
#include <functional>
#include <gtest/gtest.h>

#include "framework/dialog_fixture.h"
#include "framework/filedialog.h"
#include "framework/palette.h"
#include "support/headless_fixture.h"
#include "ui/adddialog.h"
#include "ui/extractdialog.h"
#include "ui/unpackdialog.h"

namespace {

using TransferDialogTest = DialogTest;

// One dialog under test, with the texts and the key that differ between dialogs. make builds a new
// dialog for each run; the tests keep no pointer to it and do not delete it.
struct TDialogKind {
  std::function<TDialog*()> make;
  std::string title;
  std::string firstLabel;
  std::string secondLabel;
  std::string okText;
  std::uint16_t okHotKey;
};

// Both dialogs share one layout, so a single set of column numbers serves them in the test of what
// is shown.
const std::vector<TDialogKind> kinds{
    {[] { return new TExtractDialog; }, "Extract files", "Files in PAK", "DOS directory", "Extract",
     kbAltX},
    {[] { return new TAddDialog; }, "Add a file", "Filename in DOS", "Filename in PAK", "Add",
     kbAltA},
};

// The dialog, 49 x 9, centred on the desktop (rows 1 to 23): its corner is (15, 8).
constexpr int left = 15;
// (80 - 49) / 2 gives column 15; (23 - 9) / 2 gives desktop row 7, which is screen row 8 below the
// menu bar.
constexpr int top = 8;

TEST_F(TransferDialogTest, ShowsTitleLabelsPrefilledLinesAndButtonsInBlueDialogColours) {
  for (const TDialogKind& kind : kinds) {
    TTransferRecord record("*.*", "given");
    std::vector<std::string> rows;
    std::uint8_t frameAttr = 0;
    // The screen has to be read while the dialog is open, because ExecuteDialog returns after it
    // has closed. The rows are kept here and compared afterwards.
    Checkpoint([&] {
      for (int y = 0; y < 25; ++y) rows.push_back(Row(y));
      frameAttr = Screen().AttrAt(left, top);
    });
    EXPECT_EQ(app_->ExecuteDialog(kind.make(), &record), cmCancel);
    // Stops the test before rows is indexed if the checkpoint did not run exactly once.
    ASSERT_EQ(rows.size(), 25U) << kind.title;
    const std::string titleRow = Columns(rows[top], left, 49);
    // The title is centred with a blank on both sides, and the column found is that of the leading
    // blank. Extract files has 13 characters: (49 - 13) / 2 - 1 = 17.
    EXPECT_EQ(ColumnIn(titleRow, " " + kind.title + " "),
              (49 - static_cast<int>(kind.title.size())) / 2 - 1)
        << titleRow;
    EXPECT_EQ(Columns(rows[top + 2], left + 3, static_cast<int>(kind.firstLabel.size())),
              kind.firstLabel);
    EXPECT_EQ(Columns(rows[top + 4], left + 3, static_cast<int>(kind.secondLabel.size())),
              kind.secondLabel);
    // The input lines are 25 columns from column 21, the text after one arrow column.
    EXPECT_EQ(Columns(rows[top + 2], left + 22, 24), "*.*" + std::string(21, ' '));
    EXPECT_EQ(Columns(rows[top + 4], left + 22, 24), "given" + std::string(19, ' '));
    const std::string buttons = Columns(rows[top + 6], left, 49);
    EXPECT_NE(Columns(buttons, 3, 11).find(kind.okText), std::string::npos) << buttons;
    EXPECT_NE(Columns(buttons, 36, 10).find("Cancel"), std::string::npos) << buttons;
    // The active frame of the blue dialog palette (its second entry, application entry 65).
    EXPECT_EQ(frameAttr, static_cast<std::uint8_t>(CAppColor[64])) << kind.title;
  }
  EXPECT_TRUE(AllCheckpointsReached());
}

// Runs seven ways of ending a dialog on three dialogs. After cmOK the record holds what was typed;
// after cmCancel it still holds what was given.
TEST_F(TransferDialogTest, KeysEndTheDialogAndFillTheRecord) {
  struct Case {
    std::string what;
    // The keys get the dialog kind too, because the default button's hot key differs from one
    // dialog to the next.
    std::function<void(TCheckpointScreen&, const TDialogKind&)> keys;
    std::uint16_t result;
    std::string first;
    std::string second;
  };
  const std::vector<Case> cases{
      {"Enter on what was given", [](auto& s, auto&) { s.PushKey(kbEnter); }, cmOK, "*.*", ""},
      {"Esc after typing",
       [](auto& s, auto&) {
         s.PushText("typed");
         s.PushKey(kbEsc);
       },
       cmCancel, "*.*", ""},
      {"typed as typed, into both lines",
       [](auto& s, auto&) {
         // Typing replaces the prefilled *.* instead of adding to it, and the blanks and mixed
         // case must come back unchanged.
         s.PushText("  Mixed.Case ");
         s.PushKey(kbTab);
         s.PushText("Out Dir");
         s.PushKey(kbEnter);
       },
       cmOK, "  Mixed.Case ", "Out Dir"},
      {"the default button's hot key",
       [](auto& s, auto& kind) {
         s.PushText("a");
         s.PushKey(kind.okHotKey);
       },
       cmOK, "a", ""},
      {"Cancel's hot key", [](auto& s, auto&) { s.PushKey(kbAltC); }, cmCancel, "*.*", ""},
      {"at most 79 characters",
       [](auto& s, auto&) {
         // Six of the 85 characters are dropped, as an input line's record has room for 79.
         s.PushText(std::string(85, 'x'));
         s.PushKey(kbEnter);
       },
       cmOK, std::string(79, 'x'), ""},
      {"the close icon",
       [](auto& s, auto&) {
         s.PushClick({left + 3, top});
       },
       cmCancel, "*.*", ""},
  };
  // The unpack dialog joins in this test alone. Its input lines are shorter, so the column checks
  // of the layout test would not fit it.
  std::vector<TDialogKind> all = kinds;
  all.push_back({[] { return new TUnpackDialog; }, "Unpack files", "Members in PAK", "DOS folder",
                 "Unpack", kbAltU});
  for (const TDialogKind& kind : all) {
    for (const Case& c : cases) {
      // A new record for each case, so that a cancelled case can show that *.* was left untouched.
      TTransferRecord record("*.*", "");
      const int ranDry = Screen().RanDryCount();
      // The keys are queued first, because ExecuteDialog does not return until the dialog has
      // ended.
      c.keys(Screen(), kind);
      EXPECT_EQ(app_->ExecuteDialog(kind.make(), &record), c.result)
          << kind.title << ": " << c.what;
      EXPECT_EQ(record.First(), c.first) << kind.title << ": " << c.what;
      EXPECT_EQ(record.Second(), c.second) << kind.title << ": " << c.what;
      // Ended by the keys, not by the queue running dry.
      EXPECT_TRUE(Screen().QueueEmpty()) << kind.title << ": " << c.what;
      // An unread key would mean the dialog ended too early, and a higher dry count that it was
      // still waiting for input. Without these two checks a cancel case could pass for the wrong
      // reason.
      EXPECT_EQ(Screen().RanDryCount(), ranDry) << kind.title << ": " << c.what;
    }
  }
}

TEST_F(TransferDialogTest, UnpackDialogOffersAHistoryForEachLineAndFillsItOnOk) {
  // The history outlives a dialog, so entries left by earlier tests would upset the counts below.
  ClearHistory();
  HistoryAdd(unpackFolderHistoryId, "older/");
  TTransferRecord record("**", "");
  std::vector<std::string> rows;
  // Set before the keys are pushed, so the rows show the prefilled ** and not the typed pattern.
  Checkpoint([&] {
    for (int y = 0; y < 25; ++y) rows.push_back(Row(y));
  });
  Screen().PushText("maps/*.bsp");
  Screen().PushKey(kbTab);
  Screen().PushKey(kbDown);   // the folder's list drops down
  Screen().PushKey(kbEnter);  // and gives its entry
  // The Enter before this one was used up by the list, so a second is needed to press the default
  // button.
  Screen().PushKey(kbEnter);
  EXPECT_EQ(app_->ExecuteDialog(new TUnpackDialog, &record), cmOK);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[top].find(" Unpack files "), std::string::npos);
  EXPECT_EQ(Columns(rows[top + 2], left + 3, 14), "Members in PAK");
  // The line ends three columns early, for the drop-down icon.
  EXPECT_EQ(Columns(rows[top + 2], left + 22, 21), "**" + std::string(19, ' '));
  // Both lines must have the same three-column icon; the next check rules out that both are merely
  // blank.
  EXPECT_EQ(Columns(rows[top + 2], left + 43, 3), Columns(rows[top + 4], left + 43, 3));
  EXPECT_NE(Columns(rows[top + 2], left + 43, 3), "   ");
  EXPECT_EQ(record.First(), "maps/*.bsp");
  EXPECT_EQ(record.Second(), "older/");
  EXPECT_EQ(HistoryStr(unpackPatternHistoryId, 0), "maps/*.bsp");
  // OK stores the folder again, but older/ was already in the history, so the count stays at 1.
  EXPECT_EQ(HistoryCount(unpackFolderHistoryId), 1);
  // Cancelled, the dialog adds nothing.
  Screen().PushText("x");
  Screen().PushKey(kbEsc);
  EXPECT_EQ(app_->ExecuteDialog(new TUnpackDialog, &record), cmCancel);
  // Still the one pattern from the accepted run: the x typed before Esc was not stored.
  EXPECT_EQ(HistoryCount(unpackPatternHistoryId), 1);
  EXPECT_TRUE(AllCheckpointsReached());
}

TEST(TransferRecordTest, HoldsTwoTextsCutTo79Characters) {
  static_assert(sizeof(TTransferRecord) == 160, "two input line records of 80 bytes");
  const TTransferRecord record(std::string(100, 'a'), "b");
  // The first byte is the length, followed by up to 79 characters, which makes the 80 bytes of one
  // field.
  EXPECT_EQ(record.FirstField[0], 79);
  EXPECT_EQ(record.First(), std::string(79, 'a'));
  EXPECT_EQ(record.Second(), "b");
  EXPECT_EQ(TTransferRecord().First(), "");
}

}  // namespace
