// ADD and EXTRACT through the whole program on the headless screen: hot keys,
// the menu, the dialogs, typed commands and the command line, with what the
// console, the journal, the archive window and the disk then hold.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "ui/pakwindow.h"
#include "ui/progressdialog.h"

namespace {

namespace fs = std::filesystem;

// Base of the scenarios below: one archive, TEST.PAK, is opened through the command line, keys or
// commands are then fed in, and the helpers read back the console, the journal and the list.
class TransferScenarioTest : public AppTest {
 protected:
  // The journal is installed after the archive is open, so it starts empty and holds only what the
  // test itself runs. ASSERT_NE leaves just this helper when it fails, not the test that called
  // it.
  void StartOn(const std::vector<TMember>& members) {
    WriteFile("TEST.PAK", PakBytes(members));
    Start("TEST.PAK");
    ASSERT_NE(CurrentWindow(), nullptr);
    Session().Journal = std::make_unique<TJournal>();
  }
  // The console lines after the command line's OPEN and its report.
  std::vector<std::string> LinesAfterOpen() const {
    std::vector<std::string> lines = CommandLines();
    // The bound of 2 is lowered to the number of lines there are, as erasing past the end would be
    // undefined.
    lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(2, lines.size()));
    return lines;
  }
  // A session without a journal gives an empty list too, so the callers need no check of their
  // own.
  std::vector<std::string> Journal() const {
    std::vector<std::string> lines;
    if (Session().Journal)
      Session().Journal->ForEach([&](const std::string& l) { lines.push_back(l); });
    return lines;
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    TPakListBox& list = *CurrentWindow()->ListBox;
    for (int i = 0; i < list.Range; ++i) {
      const std::string line = list.GetText(i, 56);
      // Each entry is cut back to its last character that is not a blank. For a line of blanks
      // only, the search returns npos, and adding 1 wraps to 0, which gives an empty string.
      names.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    return names;
  }
};

TEST_F(TransferScenarioTest, F4AddsTheFileTypedIntoTheDialogUnderItsOwnName) {
  StartOn({{"B.TXT", "b"}});
  WriteFile("data.txt", "payload");
  // Keys are queued first and taken by Run: F4 opens the dialog, the text goes into its first
  // field and Enter accepts, leaving the member name blank.
  Screen().PushKey(kbF4);
  Screen().PushText("data.txt");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(LinesAfterOpen(),
            (std::vector<std::string>{"Command>ADD", "Adding file data.txt as data.txt"}));
  // The console echoes the bare ADD, but the journal gets both arguments as the dialog and the
  // default filled them in.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"ADD data.txt data.txt"}));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"B.TXT", "data.txt"}));
  // The list on the screen shows it too, in name order.
  EXPECT_EQ(RowText(4, 2, 8), "data.txt");
}

TEST_F(TransferScenarioTest, AddDialogTakesAMemberNameAndOpensEmpty) {
  StartOn({});
  WriteFile("data.txt", "payload");
  Screen().PushKey(kbF4);
  Run();  // the dialog waits in vain: it shows what it opened with
  // Two waits without input: first the dialog, which is cancelled, then the main loop.
  ASSERT_EQ(DryCount(), 2);
  EXPECT_TRUE(DryScreenShows("Add a file"));
  // The first dry screen is the dialog's. Its two fields stand on rows 10 and 12, 24 columns wide
  // from column 37.
  const std::string& firstLine = Screen().DryScreens[0][10];
  const std::string& secondLine = Screen().DryScreens[0][12];
  EXPECT_EQ(Columns(firstLine, 37, 24), std::string(24, ' '));
  EXPECT_EQ(Columns(secondLine, 37, 24), std::string(24, ' '));
  EXPECT_EQ(LinesAfterOpen(), (std::vector<std::string>{"Command>ADD"}));
  EXPECT_TRUE(Journal().empty());

  Screen().PushKey(kbF4);
  Screen().PushText("data.txt");
  // Tab moves from the file name to the member name.
  Screen().PushKey(kbTab);
  Screen().PushText("DOCS\\DATA.TXT");
  Screen().PushKey(kbEnter);
  Run();
  // The journal keeps the backslash as typed, while the archive lists the member with a forward
  // slash.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"ADD data.txt DOCS\\DATA.TXT"}));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"DOCS/DATA.TXT"}));
}

TEST_F(TransferScenarioTest, TypedAddMakesTheDefaultMemberName) {
  StartOn({});
  // At 60 characters the name is 4 over the 56 bytes a member name may have.
  const std::string longName = std::string(60, 'f');
  WriteFile(longName, "x");
  fs::create_directory("C:");
  WriteFile("C:\\DATA\\FILE.TXT", "y");  // one file whose name holds backslashes
  // The file is looked up under exactly the typed name; only the member name made from it has its
  // backslashes turned into slashes.
  ExecuteCommand("ADD C:\\DATA\\FILE.TXT");
  ExecuteCommand("ADD " + longName);
  EXPECT_EQ(LinesAfterOpen(), (std::vector<std::string>{
                                  // A backslash shows escaped on the console.
                                  "Command>ADD C:\\\\DATA\\\\FILE.TXT",
                                  "Adding file C:\\\\DATA\\\\FILE.TXT as C:/DATA/FILE.TXT",
                                  "Command>ADD " + longName,
                                  "Adding file " + longName + " as " + longName,
                                  "Error : name over 56 bytes (" + longName + ")",
                              }));
  // The refused ADD is journalled as well, with its default member name filled in.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"ADD C:\\DATA\\FILE.TXT C:/DATA/FILE.TXT",
                                                 "ADD " + longName + " " + longName}));
  // The long name is refused, not cut to 56 bytes.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"C:/DATA/FILE.TXT"}));
}

TEST_F(TransferScenarioTest, MenuExtractWithTheDialogDefaultsExtractsIntoTheCurrentDirectory) {
  StartOn({{"DOC/A.TXT", "alpha"}, {"B.BIN", "bin"}});
  // Alt-P opens the Pak menu, the letter x picks Extract, and Enter accepts the dialog as it
  // stands.
  Screen().PushKey(kbAltP);
  Screen().PushKey(GetCharCode('x'));
  Screen().PushKey(kbEnter);
  Run();
  // Members go in name order, so B.BIN comes first although it was stored second. The folder DOC
  // is dropped from the output name, an empty directory field becomes "./", and the 8 bytes are 5
  // for alpha plus 3 for bin.
  EXPECT_EQ(LinesAfterOpen(), (std::vector<std::string>{
                                  "Command>EXTRACT",
                                  "Extracting file *.* into ./",
                                  "Extracting file B.BIN into ./B.BIN",
                                  "Extracting file DOC/A.TXT into ./A.TXT",
                                  "2 members extracted (8 bytes), 0 not extracted",
                              }));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"EXTRACT *.* ./"}));
  EXPECT_EQ(ReadFile("A.TXT"), "alpha");
  EXPECT_EQ(ReadFile("B.BIN"), "bin");
  // The progress window must be gone once the command has returned.
  EXPECT_EQ(ProgressDialog, nullptr);
  EXPECT_EQ(DryCount(), 1);  // only the main loop, at the end of the input
  // The archive window has the focus back: the next key reaches it.
  EXPECT_TRUE(CurrentWindow()->GetState(sfSelected));
}

TEST_F(TransferScenarioTest, PakMenuExtractShowsTheDialogWithItsDefaults) {
  StartOn({{"A.TXT", "a"}});
  Screen().PushKey(kbAltP);
  Screen().PushKey(GetCharCode('x'));
  Run();
  // The dialog waited in vain (and got Esc), then the main loop.
  ASSERT_EQ(DryCount(), 2);
  EXPECT_TRUE(DryScreenShows("Extract files"));
  // The wildcard field opens with "*.*", 3 characters and 21 blanks making up its 24 columns; the
  // directory field opens empty.
  EXPECT_EQ(Columns(Screen().DryScreens[0][10], 37, 24), "*.*" + std::string(21, ' '));
  EXPECT_EQ(Columns(Screen().DryScreens[0][12], 37, 24), std::string(24, ' '));
  // Ended by the Esc of the dry queue: cancelled, nothing written or journalled.
  EXPECT_EQ(LinesAfterOpen(), (std::vector<std::string>{"Command>EXTRACT"}));
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(fs::exists("A.TXT"));
}

TEST_F(TransferScenarioTest, EscInEitherDialogDoesNothing) {
  StartOn({{"A.TXT", "a"}});
  WriteFile("data.txt", "d");
  Screen().PushKey(kbF4);
  Screen().PushText("data.txt");
  Screen().PushKey(kbEsc);
  Screen().PushKey(kbAltP);
  Screen().PushKey(GetCharCode('x'));
  Screen().PushKey(kbEsc);
  Run();
  // Each dialog was closed by its own Esc from the queue, so only the main loop ran out of input.
  EXPECT_EQ(DryCount(), 1);
  // The echo comes before the dialog, so a cancelled command still leaves its line on the console,
  // though none in the journal.
  EXPECT_EQ(LinesAfterOpen(), (std::vector<std::string>{"Command>ADD", "Command>EXTRACT"}));
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A.TXT"}));
  EXPECT_FALSE(fs::exists("A.TXT"));
}

TEST_F(TransferScenarioTest, TypedExtractWithAWildcardOnlyUsesTheCurrentDirectory) {
  StartOn({{"A.TXT", "a"}, {"B.BIN", "b"}});
  Screen().PushKey(kbF9);
  Screen().PushText("EXTRACT *.TXT");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(DryCount(), 1);
  // A member that does not match gets a line of its own but is not counted as "not extracted". The
  // summary uses the singular for one member and one byte.
  EXPECT_EQ(LinesAfterOpen(),
            (std::vector<std::string>{"Command>EXTRACT *.TXT", "Extracting file *.TXT into ./",
                                      "Extracting file A.TXT into ./A.TXT", "B.BIN was skipped",
                                      "1 member extracted (1 byte), 0 not extracted"}));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"EXTRACT *.TXT ./"}));
  EXPECT_EQ(ReadFile("A.TXT"), "a");
}

TEST_F(TransferScenarioTest, ExtractionNeverCreatesAnotherOpenArchive) {
  // TEST.PAK holds a member of the other archive's name; OTHER.PAK is open too.
  const std::string other = PakBytes({{"KEEP.TXT", "kept"}});
  // The second archive has to be on disk before the program starts, or OPEN would create an empty
  // one in its place.
  WriteFile("OTHER.PAK", other);
  StartOn({{"OTHER.PAK", "not an archive"}, {"A.TXT", "a"}});
  TPakWindow* extracting = CurrentWindow();
  ExecuteCommand("OPEN OTHER.PAK");
  ASSERT_NE(CurrentWindow(), extracting);
  ExecuteCommand("OPEN TEST.PAK");
  // Opening an archive that is already open brings back its existing window, so the pointer is the
  // same as before.
  ASSERT_EQ(CurrentWindow(), extracting);
  ExecuteCommand("EXTRACT *.* ./");
  const std::vector<std::string> lines = CommandLines();
  // The line is searched for rather than expected at a fixed place, since the lines of the other
  // member and the summary surround it.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Error : can't create file ./OTHER.PAK (Device or resource busy)"),
            lines.end());
  EXPECT_EQ(ReadFile("A.TXT"), "a");
  // Read while both archives are still open: the refusal must leave the file on disk as it was,
  // not truncated.
  EXPECT_EQ(ReadFile("OTHER.PAK"), other);
  // Written back at the end, the other archive still holds its member.
  app_.reset();
  EXPECT_EQ(ReadFile("OTHER.PAK"), other);
}

TEST_F(TransferScenarioTest, WithoutAnArchiveBothCommandsSaySoAndTouchNothing) {
  WriteFile("data.txt", "d");
  Start();
  // StartOn cannot serve here, as it requires an open window, so the journal is installed by hand.
  Session().Journal = std::make_unique<TJournal>();
  // Each verb is tried with and without arguments. The bare forms would otherwise ask in a dialog,
  // so they show that the missing archive is noticed first.
  for (const std::string command : {"ADD data.txt", "ADD", "EXTRACT *.* OUT", "EXTRACT"}) {
    // Counted anew for each command, so that exactly one further box is required of each.
    const int boxes = DryCount();
    ExecuteCommand(command);
    EXPECT_EQ(CommandLines().back(), "Error : no pak file is open") << command;
    ASSERT_EQ(DryCount(), boxes + 1) << command;
    EXPECT_TRUE(DryScreenShows("no pak file is open")) << command;
  }
  EXPECT_FALSE(DryScreenShows("Add a file"));
  EXPECT_FALSE(DryScreenShows("Extract files"));
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(ProgressDialog, nullptr);
  EXPECT_FALSE(fs::exists("OUT"));
}

TEST_F(TransferScenarioTest, ScriptOnTheCommandLineAddsAndExtracts) {
  WriteFile("data.txt", "scripted");
  fs::create_directory("OUT");
  // The wildcard DATA.TXT has no folder, yet it matches DIR/DATA.TXT, and the file lands directly
  // in OUT. Lines end in CR LF.
  WriteFile("JOB.CMD", "CREATE NEW.PAK\r\nADD data.txt DIR/DATA.TXT\r\nEXTRACT DATA.TXT OUT\r\n");
  // The script has run to its end when Start returns, so the results can be checked without a call
  // to Run.
  Start("/F=JOB.CMD");
  EXPECT_EQ(ReadFile("OUT/DATA.TXT"), "scripted");
  ASSERT_NE(CurrentWindow(), nullptr);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"DIR/DATA.TXT"}));
}

TEST_F(TransferScenarioTest, AMemberNamedWithTheErrorMarkerRaisesNoBox) {
  // Added, extracted and skipped: the kind of each line decides, never its text.
  StartOn({});
  WriteFile("a.txt", "a");
  fs::create_directory("OUT");
  const int boxes = DryCount();
  // The member name begins like an error line, and its blank makes the quotes necessary.
  ExecuteCommand("ADD a.txt \"Error :A.TXT\"");
  ExecuteCommand("EXTRACT *.TXT OUT");
  ExecuteCommand("EXTRACT *.BIN OUT");
  // The one box says that *.BIN matched nothing; none is the member's.
  EXPECT_EQ(DryCount(), boxes + 1);
  // Where nothing matches, the error line takes the place of the summary, after the line for the
  // skipped member.
  EXPECT_EQ(LinesAfterOpen(), (std::vector<std::string>{
                                  "Command>ADD a.txt \"Error :A.TXT\"",
                                  "Adding file a.txt as Error :A.TXT",
                                  "Command>EXTRACT *.TXT OUT",
                                  "Extracting file *.TXT into OUT/",
                                  "Extracting file Error :A.TXT into OUT/Error :A.TXT",
                                  "1 member extracted (1 byte), 0 not extracted",
                                  "Command>EXTRACT *.BIN OUT",
                                  "Extracting file *.BIN into OUT/",
                                  "Error :A.TXT was skipped",
                                  "Error : no member matches *.BIN",
                              }));
  EXPECT_EQ(ReadFile("OUT/Error :A.TXT"), "a");
}

}  // namespace
