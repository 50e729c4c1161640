/*
 * Drives the file dialog without a terminal in a temporary folder and checks what it lists, which
 * path it returns and what it leaves in the history. A test queues its keys, clicks and
 * checkpoints first and then calls Run, whose modal loop uses them up in that order. Checkpoints
 * look at the screen and at the open dialog between two inputs; after Run the result code and the
 * record are checked. The last test needs no dialog and puts the wildcard matcher through a table
 * of names.
 */
#include "framework/filedialog.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "framework/filelist.h"

namespace fs = std::filesystem;

namespace {

// The 60x19 dialog centred in the 80x23 desktop: screen columns 10 to 69, rows 3 to 21.
constexpr int dialogLeft = 10;
// The margins are (80 - 60) / 2 = 10 columns and (23 - 19) / 2 = 2 rows, and the desktop itself
// starts on screen row 1, which gives row 3. The positions below are offsets from this corner, so
// the name line is on row 6 and the list starts on row 9.
constexpr int dialogTop = 3;
constexpr int inputRow = dialogTop + 3;
constexpr int firstListRow = dialogTop + 6;
constexpr int listColumn = dialogLeft + 4;  // list and name line texts, after a margin
constexpr TPoint historyIcon{dialogLeft + 43, inputRow};
constexpr TPoint cancelButton{dialogLeft + 51, dialogTop + 6};
constexpr TPoint closeIcon{dialogLeft + 3, dialogTop};

// Gives each test a fresh folder with a fixed set of files, and holds the running dialog for the
// checkpoints.
class FileDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/pakfd-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The set mixes upper and lower case, a file without extension, a hidden one and one in a
    // subfolder, so that filter, order and default extension each have something to get wrong.
    for (const char* file : {"b.pak", "A.PAK", "c.txt", "noext", ".hidden.pak", "sub/inner.pak"}) {
      fs::create_directories((root_ / file).parent_path());
      std::ofstream(root_ / file) << "data of " << file;
    }
    fs::create_directory(root_ / "Zed");
    // The history outlives a dialog, so names from an earlier test in the same process would
    // otherwise show up here.
    ClearHistory();
  }

  void TearDown() override {
    fs::remove_all(root_);
    DialogTest::TearDown();
  }

  // Runs a file dialog on root_ with the wildcard; record in and out.
  std::uint16_t Run(TFileNameRec& record, std::string_view wildcard = "*.PAK",
                    std::uint8_t id = 1) {
    // The folder is part of the wildcard, so the dialog starts in root_ and not in the working
    // directory.
    dialog_ = new TFileDialog((root_ / wildcard).string(), "Select a pak file to open", "PAK File",
                              fdOKButton, id);
    // dialog_ is set only while the dialog runs. Checkpoints may use it, as may List and Listed;
    // code after Run may not, since it is null again.
    const std::uint16_t result = TProgram::Application->ExecuteDialog(dialog_, &record);
    dialog_ = nullptr;
    return result;
  }

  // Typing replaces the wildcard that the name line starts with, so the line holds just the typed
  // text when Enter arrives. Input queued before this call is used up first.
  std::uint16_t RunTyped(std::string_view typed, TFileNameRec& record) {
    Screen().PushText(typed);
    Screen().PushKey(kbEnter);
    return Run(record);
  }

  // Found by its type, so the test does not depend on the order of the subviews. Listed uses the
  // result unchecked.
  TFileList* List() const {
    for (TView* view : dialog_->Subviews()) {
      if (auto* list = dynamic_cast<TFileList*>(view)) return list;
    }
    return nullptr;
  }

  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const TFileEntry& entry : List()->Entries()) names.push_back(entry.DisplayName());
    return names;
  }

  std::string Path(std::string_view name) const { return (root_ / name).string(); }
  // Directories are compared with a slash at the end. Joining the empty name to root_ already
  // leaves one, while Dir("sub") needs it added.
  std::string Dir(std::string_view name = "") const {
    std::string dir = (root_ / name).string();
    return dir.ends_with('/') ? dir : dir + '/';
  }

  // Looks at each row by itself, so a text that wraps onto a second row is not found.
  bool ScreenShows(std::string_view text) {
    for (int y = 0; y < 25; ++y) {
      if (Row(y).find(text) != std::string::npos) return true;
    }
    return false;
  }

  fs::path root_;
  TFileDialog* dialog_ = nullptr;
};

using Names = std::vector<std::string>;

// Folders come before files, and case does not count in the order: by bytes "Zed/" would precede
// "sub/". The hidden file is left out although its extension fits.
TEST_F(FileDialogTest, ListsParentSubdirectoriesAndMatchingFilesSorted) {
  TFileNameRec record;
  Checkpoint([&] {
    EXPECT_EQ(dialog_->Directory(), Dir());
    EXPECT_EQ(Listed(), (Names{"../", "sub/", "Zed/", "A.PAK", "b.pak"}));
    EXPECT_EQ(RowText(firstListRow, listColumn, 3), "../");
    EXPECT_EQ(RowText(firstListRow + 4, listColumn, 5), "b.pak");
    EXPECT_EQ(RowText(inputRow, listColumn, 5), "*.PAK")
        << "the name line starts with the wildcard";
    EXPECT_TRUE(ScreenShows(Dir() + "*.PAK"))
        << "the information line names directory and wildcard";
    EXPECT_TRUE(ScreenShows("PAK File"));
  });
  Screen().PushKey(kbEsc);
  EXPECT_EQ(Run(record), cmCancel);
  // A checkpoint that is not reached skips its expectations silently, so the count is checked at
  // the end.
  EXPECT_TRUE(AllCheckpointsReached());
}

TEST_F(FileDialogTest, NamesBeyondAsciiListSortFilterOpenAndStayInTheHistory) {
  // The byte 0x82 stands in a literal of its own because a hex escape takes as many hex digits as
  // follow, and the "d" of "dos" is one.
  for (const char* file : {"é.pak", "中文.pak",
                           "\x82"
                           "dos.pak"})
    std::ofstream(root_ / file) << "x";
  fs::create_directory(root_ / "ü");
  TFileNameRec record;
  Checkpoint([&] {
    EXPECT_EQ(Listed(), (Names{"../", "sub/", "Zed/", "ü/", "A.PAK", "b.pak",
                               "\x82"
                               "dos.pak",
                               "é.pak", "中文.pak"}));
    EXPECT_EQ(RowText(firstListRow + 3, listColumn, 2), "ü/");
    EXPECT_EQ(RowText(firstListRow + 6, listColumn, 8), "édos.pak")
        << "a DOS name's byte 0x82 shows as é";
    // Each of the two Chinese characters takes two columns, so the name fills 4 + 4 = 8.
    EXPECT_EQ(RowText(firstListRow + 8, listColumn, 8), "中文.pak");
  });
  // A '?' of a typed wildcard is one character of any length.
  Screen().PushText("?.pak");
  // "?.pak" leaves out the names with two or more characters before the dot, 中文.pak and the DOS
  // name; é.pak stays although its é is two bytes.
  Screen().PushKey(kbEnter);
  Checkpoint([&] {
    EXPECT_EQ(Listed(), (Names{"../", "sub/", "Zed/", "ü/", "A.PAK", "b.pak", "é.pak"}));
  });
  // In the list, a typed character goes to the next name that starts with it.
  Screen().PushKey(kbTab);
  Screen().PushText("é");
  Checkpoint([&] { EXPECT_EQ(List()->Entry(List()->Focused)->Name, "é.pak"); });
  Screen().PushKey(kbEsc);
  EXPECT_EQ(Run(record), cmCancel);

  EXPECT_EQ(RunTyped("中文.pak", record), cmOK);
  EXPECT_EQ(record.Get(), Path("中文.pak")) << "the name as typed, byte for byte";
  // The history keeps the full path, not the short name that was typed.
  EXPECT_EQ(HistoryStr(1, 0), Path("中文.pak"));
  EXPECT_TRUE(AllCheckpointsReached());
}

// A wildcard typed in the name line does not close the dialog but filters the files; the folders
// stay listed. "*.*" brings in "noext" too, which has no dot, but not the hidden file.
TEST_F(FileDialogTest, TypedWildcardFiltersTheList) {
  TFileNameRec record;
  Screen().PushText("*.txt");
  Screen().PushKey(kbEnter);
  Checkpoint([&] {
    EXPECT_EQ(Listed(), (Names{"../", "sub/", "Zed/", "c.txt"}));
    EXPECT_EQ(RowText(inputRow, listColumn, 5), "*.txt");
  });
  Screen().PushText("*.*");
  Screen().PushKey(kbEnter);
  Checkpoint([&] {
    EXPECT_EQ(Listed(), (Names{"../", "sub/", "Zed/", "A.PAK", "b.pak", "c.txt", "noext"}));
  });
  Screen().PushKey(kbEsc);
  EXPECT_EQ(Run(record), cmCancel);
  EXPECT_TRUE(AllCheckpointsReached());
}

TEST_F(FileDialogTest, EntersDirectoriesByNameAndLeavesByDotDotWithoutChdir) {
  const fs::path workingDirectory = fs::current_path();
  TFileNameRec record;
  // A typed folder name goes into the folder and keeps the wildcard, so inner.pak is listed there.
  Screen().PushText("sub");
  Screen().PushKey(kbEnter);
  Checkpoint([&] {
    EXPECT_EQ(dialog_->Directory(), Dir("sub"));
    EXPECT_EQ(Listed(), (Names{"../", "inner.pak"}));
    EXPECT_TRUE(ScreenShows(Dir("sub") + "*.PAK"));
  });
  Screen().PushKey(kbTab);  // to the list, on ".."
  // The highlighted entry is copied to the name line, which is why Enter then goes to the parent.
  Checkpoint([&] { EXPECT_EQ(RowText(inputRow, listColumn, 3), "../"); });
  Screen().PushKey(kbEnter);
  Checkpoint([&] {
    EXPECT_EQ(dialog_->Directory(), Dir());
    EXPECT_EQ(Listed().size(), 5u);
  });
  Screen().PushKey(kbEsc);
  EXPECT_EQ(Run(record), cmCancel);
  EXPECT_TRUE(AllCheckpointsReached());
  EXPECT_EQ(fs::current_path(), workingDirectory);
}

TEST_F(FileDialogTest, ReturnsTheFullPathWithTheDefaultExtension) {
  // The added extension is the wildcard's, in its upper case, unless a file with that extension in
  // another case exists: "b" finds b.pak. The name before it must match exactly, so "a" does not
  // become A.PAK, and c.txt does not count for "c". Blanks around the name are dropped, ".." is
  // resolved, and brackets are ordinary characters.
  const struct {
    std::string typed;
    std::string expected;
  } cases[] = {
      {"A.PAK", Path("A.PAK")},
      {"new", Path("new.PAK")},
      {"new.dat", Path("new.dat")},
      // A name without extension means an existing file with the default one
      // in any case; the name itself keeps its case.
      {"sub/inner", Path("sub/inner.pak")},
      {"b", Path("b.pak")},
      {"a", Path("a.PAK")},
      {"c", Path("c.PAK")},
      {"sub/../b.pak", Path("b.pak")},
      {Path("Zed/x"), Path("Zed/x.PAK")},
      {"  padded.PAK ", Path("padded.PAK")},
      {"song[1]", Path("song[1].PAK")},
  };
  for (const auto& c : cases) {
    TFileNameRec record;
    EXPECT_EQ(RunTyped(c.typed, record), cmOK) << c.typed;
    EXPECT_EQ(record.Get(), c.expected) << c.typed;
  }
  EXPECT_EQ(Screen().RanDryCount(), 0);
}

TEST_F(FileDialogTest, ChoosesFromTheListWithKeysAndMouse) {
  TFileNameRec record;
  Screen().PushKey(kbTab);
  for (int i = 0; i < 3; ++i) Screen().PushKey(kbDown);  // ../ sub/ Zed/ A.PAK
  Checkpoint([&] { EXPECT_TRUE(ScreenShows("A.PAK")); });
  Screen().PushKey(kbEnter);
  EXPECT_EQ(Run(record), cmOK);
  EXPECT_EQ(record.Get(), Path("A.PAK"));

  // A typed letter jumps to the next entry starting with it, in either case.
  Screen().PushKey(kbTab);
  // The letters are two searches and not one prefix: "z" goes to "Zed/" and "B" on to "b.pak",
  // entry 4 counted from 0.
  Screen().PushText("zB");
  Checkpoint([&] { EXPECT_EQ(List()->Focused, 4); });
  Screen().PushKey(kbEnter);
  EXPECT_EQ(Run(record), cmOK);
  EXPECT_EQ(record.Get(), Path("b.pak"));

  // A double click on "sub/" enters it; one on "inner.pak" chooses it.
  const TPoint second{listColumn + 1, firstListRow + 1};
  // A double click arrives as a plain click followed by one marked double, so both are queued.
  Screen().PushClick(second);
  Screen().PushClick(second, mbLeftButton, true);
  Checkpoint([&] { EXPECT_EQ(dialog_->Directory(), Dir("sub")); });
  Screen().PushClick(second);
  Screen().PushClick(second, mbLeftButton, true);
  EXPECT_EQ(Run(record), cmOK);
  EXPECT_EQ(record.Get(), Path("sub/inner.pak"));
  EXPECT_TRUE(AllCheckpointsReached());
}

TEST_F(FileDialogTest, HistoryOffersNamesAcceptedUnderTheSameIdOnly) {
  TFileNameRec record;
  ASSERT_EQ(RunTyped("A.PAK", record), cmOK);
  ASSERT_EQ(RunTyped("b.pak", record), cmOK);
  EXPECT_EQ(HistoryCount(1), 2);
  EXPECT_EQ(HistoryStr(1, 0), Path("b.pak")) << "newest first";

  // By key: Down in the name line drops the list down; Down, Enter picks the older.
  Screen().PushKey(kbDown);
  Checkpoint([&] {
    EXPECT_TRUE(ScreenShows(Path("b.pak")));
    EXPECT_TRUE(ScreenShows(Path("A.PAK")));
  });
  // The list opens on the newest name, b.pak, so one more Down reaches A.PAK. The first Enter puts
  // it in the name line, the second accepts the dialog.
  Screen().PushKey(kbDown);
  Screen().PushKey(kbEnter);
  // 20 characters are enough to tell the names apart: the temporary folder takes 17, the slash
  // one, and "A." the last two.
  Checkpoint([&] { EXPECT_EQ(ColumnOf(inputRow, Path("A.PAK").substr(0, 20)), listColumn); });
  Screen().PushKey(kbEnter);
  EXPECT_EQ(Run(record), cmOK);
  EXPECT_EQ(record.Get(), Path("A.PAK"));
  EXPECT_EQ(HistoryStr(1, 0), Path("A.PAK")) << "chosen again, it moves to the front";

  // By mouse: the icon drops the list down, a double click on an entry picks it.
  Screen().PushClick(historyIcon);
  // A.PAK has just moved to the front, so the second entry is now b.pak.
  Screen().PushClick({listColumn + 2, inputRow + 3});  // the second entry
  Screen().PushClick({listColumn + 2, inputRow + 3}, mbLeftButton, true);
  Screen().PushKey(kbEnter);
  EXPECT_EQ(Run(record), cmOK);
  EXPECT_EQ(record.Get(), Path("b.pak"));

  // Another id has its own, empty list: nothing to pick, the name line keeps the wildcard.
  EXPECT_EQ(HistoryCount(2), 0);
  record = TFileNameRec{};
  Screen().PushKey(kbDown);
  // With no list to drop down, this Enter reaches the name line, where the wildcard filters again
  // and the dialog stays open. The blank after "*.PAK" in the check shows that nothing else was
  // put there.
  Screen().PushKey(kbEnter);
  Checkpoint([&] { EXPECT_EQ(RowText(inputRow, listColumn, 6), "*.PAK "); });
  Screen().PushKey(kbEsc);
  EXPECT_EQ(Run(record, "*.PAK", 2), cmCancel);
  EXPECT_TRUE(AllCheckpointsReached());
  EXPECT_EQ(Screen().RanDryCount(), 0);
}

TEST_F(FileDialogTest, CancelEscAndCloseIconLeaveTheRecordUnchanged) {
  const struct {
    const char* how;
    TEvent event;
  } cases[] = {
      {"Esc", TEvent::Key(kbEsc)},
      {"Cancel button", TEvent::MouseAt(evMouseDown, cancelButton)},
      {"close icon", TEvent::MouseAt(evMouseDown, closeIcon)},
  };
  for (const auto& c : cases) {
    TFileNameRec record;
    record.Set("keep.PAK");
    // A valid name is in the line when the dialog is cancelled, so a dialog that stored it anyway
    // would be caught by the record or by the history.
    Screen().PushText("A.PAK");
    Screen().PushEvent(c.event);
    // A click needs its release as well, at the same place and with no button held.
    if (c.event.What == evMouseDown)
      Screen().PushEvent(TEvent::MouseAt(evMouseUp, c.event.Mouse.Where, 0));
    EXPECT_EQ(Run(record), cmCancel) << c.how;
    EXPECT_EQ(record.Get(), "keep.PAK") << c.how;
    EXPECT_EQ(HistoryCount(1), 0) << c.how;
  }
  EXPECT_EQ(HistoryCount(1), 0);
  EXPECT_EQ(Screen().RanDryCount(), 0);
}

TEST_F(FileDialogTest, ReportsAMissingDirectoryAndStaysOpen) {
  TFileNameRec record;
  Screen().PushText("nosuch/x");
  Screen().PushKey(kbEnter);
  // The box is modal: the Enter queued next goes to it and not to the dialog, which then still
  // shows the folder it was in.
  Checkpoint([&] { EXPECT_TRUE(ScreenShows("Invalid directory")); });
  Screen().PushKey(kbEnter);  // closes the error box
  Checkpoint([&] {
    EXPECT_FALSE(ScreenShows("Invalid directory"));
    EXPECT_EQ(dialog_->Directory(), Dir());
  });
  Screen().PushKey(kbEsc);
  EXPECT_EQ(Run(record), cmCancel);
  EXPECT_TRUE(AllCheckpointsReached());
}

// A full path longer than the record's 79 characters is never cut: the path from
// the working directory is returned when it fits, otherwise the dialog says so.
TEST_F(FileDialogTest, LongPathsComeBackRelativeOrAreRefused) {
  const std::string deep(70, 'd');
  fs::create_directory(root_ / deep);
  const fs::path workingDirectory = fs::current_path();
  // The short form is relative to the working directory, so the test moves into root_ and goes
  // back at the end, before TearDown removes that folder.
  fs::current_path(root_);

  TFileNameRec record;
  // 70 + "/f.PAK" makes 76 characters, which fits in 79, while the full path with its 18
  // characters for the temporary folder and slash has 94.
  EXPECT_EQ(RunTyped(deep + "/f", record), cmOK);
  EXPECT_EQ(record.Get(), deep + "/f.PAK");
  EXPECT_EQ(fs::path(record.Get()), fs::relative(root_ / deep / "f.PAK", root_));

  // Relative, this is 70 + 1 + 8 and 4 for ".PAK", 83 characters, so neither form fits and the
  // dialog refuses it.
  Screen().PushText(deep + "/abcdefgh");
  Screen().PushKey(kbEnter);
  Checkpoint([&] { EXPECT_TRUE(ScreenShows("File name is too long")); });
  Screen().PushKey(kbEnter);
  Screen().PushKey(kbEsc);
  record.Set("keep");
  EXPECT_EQ(Run(record), cmCancel);
  EXPECT_EQ(record.Get(), "keep");
  fs::current_path(workingDirectory);
  EXPECT_TRUE(AllCheckpointsReached());
}

TEST_F(FileDialogTest, ChoosingAFolderTakesTheOneTypedOrShownAndGoesIntoAHighlightedOne) {
  // Run fixes its flags, so folder choosing has its own runner. The "." takes the place of the
  // wildcard and stands for the folder shown; files are not listed.
  auto runFolder = [this](TFileNameRec& record) {
    dialog_ = new TFileDialog((root_ / ".").string(), "Add a folder", "Folder",
                              fdOKButton | fdChooseFolder, 1);
    const std::uint16_t result = TProgram::Application->ExecuteDialog(dialog_, &record);
    dialog_ = nullptr;
    return result;
  };
  TFileNameRec record;
  Checkpoint([&] {
    EXPECT_EQ(Listed(), (Names{"../", "sub/", "Zed/"}));
    EXPECT_EQ(RowText(inputRow, listColumn, 2), ". ");
  });
  Screen().PushKey(kbEnter);  // the name line holds ".": the folder shown
  ASSERT_EQ(runFolder(record), cmOK);
  EXPECT_EQ(record.Get(), root_.string());

  Screen().PushText("sub");
  Screen().PushKey(kbEnter);  // a folder typed is taken, not gone into
  ASSERT_EQ(runFolder(record), cmOK);
  EXPECT_EQ(record.Get(), Path("sub"));

  Screen().PushKey(kbTab);  // to the list, on ".."
  Screen().PushKey(kbDown);
  Screen().PushKey(kbDown);   // on "Zed/"
  Screen().PushKey(kbEnter);  // Enter on a highlighted folder goes into it
  Checkpoint([&] {
    EXPECT_EQ(dialog_->Directory(), Dir("Zed"));
    EXPECT_EQ(Listed(), (Names{"../"}));
    EXPECT_EQ(RowText(inputRow, listColumn, 2), ". ");
  });
  Screen().PushKey(kbEnter);  // and then takes the folder shown
  ASSERT_EQ(runFolder(record), cmOK);
  EXPECT_EQ(record.Get(), Path("Zed"));

  Screen().PushText("c.txt");
  Screen().PushKey(kbEnter);  // a file is no folder: the box, and the dialog stays
  Checkpoint([&] { EXPECT_TRUE(ScreenShows("Invalid directory")); });
  // The first Esc closes the box, the second the dialog.
  Screen().PushKey(kbEsc);
  Screen().PushKey(kbEsc);
  EXPECT_EQ(runFolder(record), cmCancel);
  EXPECT_TRUE(AllCheckpointsReached());
}

TEST(WildcardTest, MatchesLikeDos) {
  // "*" and "?" are the special characters; brackets and the backslash stand for themselves. As in
  // DOS, "*.*" and "noext.*" match a name without a dot. A hidden name needs a pattern that starts
  // with a dot itself. "\x82" is no valid UTF-8 by itself and still counts as one character.
  const struct {
    const char* name;
    const char* wildcard;
    bool matches;
  } cases[] = {
      {"a.pak", "*.PAK", true},
      {"A.PAK", "*.pak", true},
      {"a.pak.bak", "*.PAK", false},
      {"noext", "*.*", true},
      {"x.y", "*.*", true},
      {"noext", "noext.*", true},
      {".hidden", "*", false},
      {".hidden", ".*", true},
      {"ab", "a?", true},
      {"abc", "a?", false},
      {"a[1].pak", "a[1].PAK", true},
      {"a1.pak", "a[1].PAK", false},
      {"x\\y", "x\\y", true},
      // A '?' is one character however many bytes it takes; case is ignored beyond ASCII too.
      {"é.pak", "?.PAK", true},
      {"中文.txt", "??.TXT", true},
      {"中文.txt", "?.TXT", false},
      {"É.PAK", "é.pak", true},
      {"\x82.pak", "?.pak", true},
      {"straße.txt", "stra?e.*", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesDosFileWildcard(c.name, c.wildcard), c.matches)
        << c.name << " ~ " << c.wildcard;
  }
}

}  // namespace
