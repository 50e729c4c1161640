// The viewer: Enter or a double click on a member opens it in a window of its
// own, as text, hex dump, picture or header summary.
#include "ui/memberviewer.h"

#include <gtest/gtest.h>
#include <string>

#include "command/pakcommands.h"
#include "command/session.h"
#include "framework/desktop.h"
#include "runtime/rgb.h"
#include "ui/pakwindow.h"
#include "ui/viewer_fixture.h"

namespace {

class MemberViewerTest : public ViewerTest {
 protected:
  static std::string Lmp(int width, int height, const std::string& indices) {
    return Int32(width) + Int32(height) + indices;
  }
};

TEST_F(MemberViewerTest, EnterOpensTextWithItsEncodingInTheFrame) {
  std::string text = "first line\r\n\tindented\n";
  for (int i = 3; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
  TMemberViewerWindow* viewer = OpenMember({{"a.bsp", "x"}, {"docs/readme.txt", text}}, 1);
  ASSERT_NE(viewer, nullptr);
  EXPECT_NE(Row(2).find(" docs/readme.txt (ASCII) "), std::string::npos) << Row(2);
  EXPECT_EQ(ViewerRow(1).substr(0, 11), "first line ");
  EXPECT_EQ(ViewerRow(2).substr(0, 16), "        indented");
  EXPECT_EQ(ViewerRow(3).substr(0, 7), "line 3 ");
  // Text colour: the blue window's text, light grey on blue.
  EXPECT_EQ(Screen().AttrAt(4, 3), 0x17);

  Screen().PushKey(kbPgDn);
  Screen().PushKey(kbDown);
  Run();
  // 19 rows: a page moves by 18.
  EXPECT_EQ(viewer->View().TopLine, 19);
  EXPECT_EQ(ViewerRow(1).substr(0, 8), "line 20 ");
  Screen().PushKey(kbCtrlEnd);
  Run();
  EXPECT_EQ(ViewerRow(19).substr(0, 8), "line 40 ");
}

TEST_F(MemberViewerTest, HTogglesTheHexDump) {
  TMemberViewerWindow* viewer = OpenMember({{"note.txt", "Hi there\n"}}, 0);
  ASSERT_NE(viewer, nullptr);
  Screen().PushText("h");
  Run();
  EXPECT_EQ(viewer->View().Document().Mode(), TViewMode::hex);
  EXPECT_NE(Row(2).find(" note.txt (hex) "), std::string::npos) << Row(2);
  EXPECT_EQ(ViewerRow(1).substr(0, 70),
            "00000000  48 69 20 74 68 65 72 65  0a" + std::string(23, ' ') + "Hi there. ");
  // The List menu's Hex dump: back to the text.
  EXPECT_TRUE(TView::CommandEnabled(cmHexDump));
  Screen().PushKey(kbAltL);
  Screen().PushText("x");
  Run();
  EXPECT_EQ(viewer->View().Document().Mode(), TViewMode::text);
  EXPECT_EQ(ViewerRow(1).substr(0, 9), "Hi there ");
  Screen().PushKey(kbEsc);
  Run();
  EXPECT_EQ(Viewer(), nullptr);
  EXPECT_FALSE(TView::CommandEnabled(cmHexDump));
  EXPECT_EQ(TProgram::DeskTop->Current, CurrentWindow());
}

TEST_F(MemberViewerTest, Utf8AndCodePage437TextsShowTheirCharacters) {
  OpenMember({{"cp.txt", "\xC9\xCD\xBB caf\x82\n"},
              {"u.txt", "caf\xC3\xA9 \xE2\x96\x80\x01 and some forty bytes of plain text\n"}},
             0);
  EXPECT_NE(Row(2).find(" cp.txt (CP437) "), std::string::npos) << Row(2);
  EXPECT_EQ(ViewerRow(1).substr(0, std::string("╔═╗ café ").size()), "╔═╗ café ");
  Screen().PushKey(kbEsc);
  Screen().PushKey(kbDown);
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_NE(Row(2).find(" u.txt (UTF-8) "), std::string::npos) << Row(2);
  EXPECT_EQ(ViewerRow(1).substr(0, std::string("café ▀. ").size()), "café ▀. ");
  // Right scrolls by 8 cells, whatever their bytes.
  Screen().PushKey(kbRight);
  Run();
  EXPECT_EQ(ViewerRow(1).substr(0, 9), "and some ");
}

TEST_F(MemberViewerTest, BinaryMembersOpenAsAHexDump) {
  TMemberViewerWindow* viewer = OpenMember({{"data.bin", std::string("\0\1\2\3", 4)}}, 0);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->View().Document().Mode(), TViewMode::hex);
  EXPECT_EQ(ViewerRow(1).substr(0, 21), "00000000  00 01 02 03");
}

// Two pixels a cell: the upper pixel is the character's colour, the lower one
// its background, from gfx/palette.lmp of the archive (index 1 red, 2 blue).
TEST_F(MemberViewerTest, PicturesAreDrawnInUpperHalfBlocksWithTheArchivePalette) {
  // 4x3: a red row, a blue row, a black row.
  const std::string pixels = std::string(4, '\1') + std::string(4, '\2') + std::string(4, '\0');
  TMemberViewerWindow* viewer =
      OpenMember({{"gfx/palette.lmp", PaletteLump()}, {"gfx/pic.lmp", Lmp(4, 3, pixels)}}, 1);
  ASSERT_NE(viewer, nullptr);
  EXPECT_NE(Row(2).find(" gfx/pic.lmp (4x3, palette gfx/palette.lmp) "), std::string::npos)
      << Row(2);
  // 72 x 19 cells hold it as 50 x 38 pixels, centred: columns 15 to 64 of the
  // screen, rows 3 to 21; source row 1 starts at pixel 13, the lower half of row 6.
  const int red = NearestPcColor({255, 0, 0}), blue = NearestPcColor({0, 0, 255});
  EXPECT_EQ(Screen().CellAt(15, 3).Char, U'▀');
  EXPECT_EQ(Screen().AttrAt(15, 3), red << 4 | red);
  EXPECT_EQ(Screen().AttrAt(40, 9), blue << 4 | red);
  EXPECT_EQ(Screen().AttrAt(64, 10), blue << 4 | blue);
  EXPECT_EQ(Screen().AttrAt(40, 21), 0x00);
  // Outside the picture: black blanks.
  EXPECT_EQ(Screen().AttrAt(14, 9), 0x00);
  EXPECT_EQ(Screen().CellAt(14, 9).Char, U' ');
  EXPECT_EQ(Screen().AttrAt(65, 9), 0x00);
}

TEST_F(MemberViewerTest, ZoomingShowsThePictureLarger) {
  const std::string pixels = std::string(4, '\1') + std::string(4, '\2') + std::string(4, '\0');
  TMemberViewerWindow* viewer =
      OpenMember({{"gfx/palette.lmp", PaletteLump()}, {"gfx/pic.lmp", Lmp(4, 3, pixels)}}, 1);
  ASSERT_NE(viewer, nullptr);
  const std::uint8_t red = static_cast<std::uint8_t>(NearestPcColor({255, 0, 0}) * 0x11);
  EXPECT_NE(Screen().AttrAt(13, 3), red);  // left of the picture
  viewer->Zoom();
  Run();
  // The whole desktop: 78 x 21 cells hold 56 x 42 pixels from column 12 on.
  EXPECT_EQ(Screen().AttrAt(12, 2), red);
  EXPECT_EQ(Screen().AttrAt(67, 2), red);
  EXPECT_NE(Screen().AttrAt(68, 2), red);
}

TEST_F(MemberViewerTest, WithoutAPaletteAGreyRampIsUsedAndSaidInTheFrame) {
  const std::string pixels = std::string(2, '\xFF') + std::string(2, '\0');  // white over black
  TMemberViewerWindow* viewer = OpenMember({{"pic.lmp", Lmp(2, 2, pixels)}}, 0);
  ASSERT_NE(viewer, nullptr);
  EXPECT_NE(Row(2).find(" pic.lmp (2x2, grey ramp) "), std::string::npos) << Row(2);
  EXPECT_EQ(Screen().AttrAt(40, 3), 0xFF);
  EXPECT_EQ(Screen().AttrAt(40, 21), 0x00);
}

TEST_F(MemberViewerTest, ABrokenPictureIsShownAsADumpSayingWhy) {
  TMemberViewerWindow* viewer = OpenMember({{"pic.lmp", Lmp(100, 100, "abc")}}, 0);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->View().Document().Mode(), TViewMode::hex);
  EXPECT_NE(Row(2).find(" pic.lmp (hex; member is truncated) "), std::string::npos) << Row(2);
}

TEST_F(MemberViewerTest, SoundsShowTheirWaveformAndSayWhatIsWrong) {
  // 8-bit mono, 288 frames over the 72 columns: silence, then full swings.
  std::string samples = std::string(144, '\x80');
  for (int i = 0; i < 72; ++i) samples += std::string{'\x00', '\xff'};
  std::string wav = "RIFF" + Int32(36 + 288) + "WAVEfmt " + Int32(16);
  wav += std::string{1, 0, 1, 0} + Int32(8000) + Int32(8000) + std::string{1, 0, 8, 0};
  wav += "data" + Int32(288) + samples;
  // A data chunk that promises more than the member holds is said.
  const std::string cut = wav.substr(0, wav.size() - 88);
  TMemberViewerWindow* viewer = OpenMember({{"sound/cut.wav", cut}, {"sound/hit.wav", wav}}, 1);
  ASSERT_NE(viewer, nullptr);
  EXPECT_NE(Row(2).find(" sound/hit.wav (WAVE sound) "), std::string::npos) << Row(2);
  EXPECT_EQ(ViewerRow(1).substr(0, 36), "0.0 s, 8000 Hz, PCM 8-bit, 1 channel");
  EXPECT_EQ(ViewerRow(2).substr(0, 20), "Peak level: 0.0 dBFS");
  // 16 rows of 32 levels: silence is a line at level 16, the upper half of
  // the ninth row; a full swing fills every row.
  const auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  EXPECT_EQ(ViewerRow(4), std::string(36, ' ') + repeat("█", 36));
  EXPECT_EQ(ViewerRow(12), repeat("▀", 36) + repeat("█", 36));
  EXPECT_EQ(ViewerRow(19), std::string(36, ' ') + repeat("█", 36));
  EXPECT_EQ(Screen().AttrAt(60, 6), 0x0A);  // green on black

  Screen().PushKey(kbEsc);
  Screen().PushKey(kbUp);
  Screen().PushKey(kbEnter);
  Run();
  ASSERT_NE(Viewer(), nullptr);
  EXPECT_EQ(ViewerRow(3).substr(0, 61),
            "Note: the data chunk promises 288 bytes, the member holds 200");
}

TEST_F(MemberViewerTest, ADoubleClickOpensAndClosingTheArchiveClosesItsViewers) {
  WriteFile("G.PAK", PakBytes({{"a.txt", "alpha\n"}, {"b.txt", "beta\n"}}));
  Start("G.PAK");
  Screen().PushClick({3, 4}, mbLeftButton, true);
  Run();
  TMemberViewerWindow* viewer = Viewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->View().Document().Name(), "b.txt");
  ExecuteCommand("REC");
  CurrentWindow()->Close();
  // Closing the viewers as the window goes turns to no archive: none is
  // current, and the recording holds no OPEN of the closed one.
  EXPECT_EQ(Session().Current(), nullptr);
  ASSERT_NE(Session().Journal, nullptr);
  EXPECT_EQ(Session().Journal->Count(), 0);
  int viewers = 0;
  TProgram::DeskTop->ForEach(
      [&](TView* view) { viewers += dynamic_cast<TMemberViewerWindow*>(view) != nullptr; });
  EXPECT_EQ(viewers, 0);
}

TEST_F(MemberViewerTest, AViewerWhoseMemberIsDeletedMovedOrReplacedCloses) {
  // The viewer reads its member a block at a time from where the member was
  // when it opened; a member that COMPACT moved is no longer there.
  std::string big;
  for (int i = 1; big.size() < 200000; ++i) big += "line " + std::to_string(i) + "\n";
  WriteFile("c.txt", "c\n");
  TMemberViewerWindow* viewer =
      OpenMember({{"a.bin", std::string(100000, 'a')}, {"big.txt", big}, {"c.txt", "c\n"}}, 1);
  ASSERT_NE(viewer, nullptr);
  auto viewerCount = [] {
    int viewers = 0;
    TProgram::DeskTop->ForEach(
        [&](TView* view) { viewers += dynamic_cast<TMemberViewerWindow*>(view) != nullptr; });
    return viewers;
  };
  ExecuteCommand("DELETE a.bin");  // big.txt stays where it is
  EXPECT_EQ(viewerCount(), 1);
  Screen().PushKey(kbEnter);  // Yes, compacting may end the undo of the DELETE
  ExecuteCommand("COMPACT");
  EXPECT_EQ(viewerCount(), 0) << "big.txt now lies where a.bin was";

  Screen().PushKey(kbUp);
  Screen().PushKey(kbEnter);  // big.txt again
  Run();
  EXPECT_EQ(viewerCount(), 1);
  ExecuteCommand("RENAME big.txt b.txt");
  EXPECT_EQ(viewerCount(), 0);
  Screen().PushKey(kbDown);
  Screen().PushKey(kbEnter);
  Run();
  ASSERT_NE(Viewer(), nullptr);
  ASSERT_EQ(Viewer()->View().Document().Name(), "c.txt");
  ExecuteCommand("ADD c.txt c.txt");  // replaced: its bytes are elsewhere now
  EXPECT_EQ(viewerCount(), 0);
}

}  // namespace
