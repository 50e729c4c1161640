// Pak > Verify in pakdesk: it asks for the profile, offering the last one used,
// writes its lines to the console and shows it, and raises one error box for
// the whole run however many errors it finds.
#include "app/app_fixture.h"
#include "framework/event.h"

namespace {

using VerifyMenuTest = AppTest;

}  // namespace

TEST_F(VerifyMenuTest, AsksForTheProfileShowsTheConsoleAndBoxesOnce) {
  // Two pairs of equal names and a name without its NUL: three errors.
  WriteFile("G.PAK", PakBytes({{"a.cfg", "1"},
                               {"a.cfg", "2"},
                               {"b.cfg", "3"},
                               {"b.cfg", "4"},
                               {std::string(56, 'x'), "5"}}));
  Start("G.PAK");
  ASSERT_FALSE(app_->Console->GetState(sfVisible));
  Screen().DryScreens.clear();
  ExecuteCommand("VERIFY darkplaces");
  // One box, the summary's, for the three errors; the console is shown.
  ASSERT_EQ(DryCount(), 1);
  EXPECT_EQ(DryScreenWith("Verified G.PAK"), 0);
  EXPECT_TRUE(app_->Console->GetState(sfVisible));
  EXPECT_EQ(CommandLines().size(), 7u);  // OPEN, its line, VERIFY, three errors, the summary

  // Pak > Verify asks, offering the profile used last (the question, left
  // unanswered, is cancelled and nothing runs).
  Screen().DryScreens.clear();
  Screen().PushKey(kbAltP);
  Screen().PushKey(GetCharCode('v'));
  Run();
  const int asked = DryScreenWith("Verify for an engine");
  ASSERT_GE(asked, 0);
  bool offered = false;
  for (const auto& row : Screen().DryScreens[asked])
    offered = offered || row.find("darkplaces ") != std::string::npos;
  EXPECT_TRUE(offered);
  EXPECT_EQ(CommandLines().back(), "Command>VERIFY");
  // Taken with Enter, it runs with that profile, with one box again.
  Screen().DryScreens.clear();
  Screen().PushKey(kbAltP);
  Screen().PushKey(GetCharCode('v'));
  Screen().PushKey(kbEnter);
  Run();
  // The box, then the program waiting for the next key.
  ASSERT_EQ(DryCount(), 2);
  EXPECT_EQ(DryScreenWith("Verified G.PAK"), 0);
  EXPECT_EQ(CommandLines().back().substr(0, 39), "Verified G.PAK for darkplaces: 3 errors");
}

TEST_F(VerifyMenuTest, AnUnknownProfileNamesTheValidOnes) {
  WriteFile("G.PAK", PakBytes({{"a", "1"}}));
  Start("G.PAK");
  ExecuteCommand("VERIFY doom");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(CommandLines().back(), "Error : unknown profile doom (quake, quake2, darkplaces)");
  ExecuteCommand("verify QUAKE2");
  EXPECT_EQ(CommandLines().back(),
            "Verified G.PAK for quake2: 0 errors, 0 warnings, 1 member, a file of 77 bytes");
}
