// Stopping a long operation in pakdesk as a person does: Esc, Ctrl-C or a
// click on Cancel in the progress window while the work runs. The work stops
// at its next member, the console says how far it got, the journal keeps the
// command as typed, and keys typed meanwhile still reach the program.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "runtime/termination.h"

namespace {

using StopTest = AppTest;

TEST_F(StopTest, EscCtrlCOrCancelStopsAnUnpackAtTheNextMember) {
  std::vector<TMember> members;
  // Larger than one copy block: each goes on its own, its bar moving.
  for (int i = 0; i < 6; ++i) members.push_back({"m" + std::to_string(i), std::string(70000, 'x')});
  WriteFile("G.PAK", PakBytes(members));
  struct TCase {
    const char* what;
    TEvent input;
  };
  // The Cancel button of the progress window centred on the 80 x 23 desktop.
  const TPoint cancel{38, 13};
  TEvent click;
  click.What = evMouseDown;
  click.Mouse.Where = cancel;
  click.Mouse.Buttons = mbLeftButton;
  const TCase cases[] = {
      {"Esc", TEvent::Key(kbEsc)}, {"Ctrl-C", TEvent::Key(kbCtrlC)}, {"a click on Cancel", click}};
  for (const TCase& c : cases) {
    Start("G.PAK");
    Session().StartRecording();
    std::filesystem::remove_all("out");
    Screen().PushEvent(c.input);
    Screen().PushKey(kbF9);  // typed meanwhile: held for the event loop
    ExecuteCommand("UNPACK ** out");
    const std::vector<std::string> lines = CommandLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Stopped after 1 of 6 members") << c.what;
    EXPECT_EQ(lines.back(), "1 member unpacked (70000 bytes), 0 not unpacked") << c.what;
    EXPECT_EQ(FilesBelow("out").size(), 1u) << c.what;
    std::vector<std::string> journal;
    Session().Journal->ForEach([&](const std::string& line) { journal.push_back(line); });
    EXPECT_EQ(journal.back(), "UNPACK ** out") << c.what;
    // The next command runs whole, and the key typed meanwhile opens the prompt.
    ExecuteCommand("UNPACK m5 again");
    EXPECT_EQ(FilesBelow("again").size(), 1u) << c.what;
    Run();
    EXPECT_TRUE(DryScreenShows("Please enter a command to execute")) << c.what;
    Quit();
    std::filesystem::remove_all("again");
  }
}

}  // namespace
