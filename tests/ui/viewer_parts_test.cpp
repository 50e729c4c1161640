// The viewer on containers: a wad's lumps and a map's textures listed, Enter on
// one shows it; a model's skins and a sprite's frames stepped with PgUp and
// PgDn; P writes the picture shown as PNG through the PNG command.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "command/session.h"
#include "framework/desktop.h"
#include "support/media_fixtures.h"
#include "ui/memberviewer.h"
#include "ui/pakwindow.h"
#include "ui/viewer_fixture.h"

namespace {

// The fixture's members hold their contents as strings. Building from the iterator range keeps
// zero bytes, which these binary files are full of.
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class ViewerPartsTest : public ViewerTest {
 protected:
  // Runs the program over this one key so that the checks after it see its effect. Enter and Esc
  // can change the current window, so ask Viewer() again after them.
  void Press(std::uint16_t key) {
    Screen().PushKey(key);
    Run();
  }
  std::string Title() { return Row(2); }
};

TEST_F(ViewerPartsTest, AWadListsItsLumpsAndEnterShowsOneWithThePaksPalette) {
  // Three of the four lumps are pictures, so BAR is page 2 of 3 although it is also the second of
  // 4 parts. The 768 bytes of PALETTE are 256 colours of three bytes, listed as 16x16; BAR's 16
  // bytes are two 4-byte dimensions and 4 * 2 pixels.
  const Bytes wad = WadFile({{"PALETTE", '@', Bytes(768, 9)},
                             {"BAR", 'B', LmpPicture(4, 2)},
                             {"NOTES", 'E', Bytes(5, 'x')},
                             {"WALL", 'D', Miptex("wall", 8, 8)}});
  TMemberViewerWindow* list =
      OpenMember({{"gfx.wad", Text(wad)}, {"gfx/palette.lmp", PaletteLump()}}, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_NE(Title().find(" gfx.wad (WAD2, 4 parts) "), std::string::npos) << Title();
  // The headings fill 60 columns and the 12 blanks bring them to the 72 that ViewerRow reads.
  EXPECT_EQ(ViewerRow(1),
            "  Name                     Type             Pixels     Bytes" + std::string(12, ' '));
  EXPECT_EQ(ViewerRow(2).substr(0, 60),
            "  PALETTE                  palette           16x16       768");
  EXPECT_EQ(ViewerRow(3).substr(0, 60),
            "  BAR                      qpic                4x2        16");
  EXPECT_EQ(ViewerRow(4).substr(0, 60),
            "  NOTES                    lump                  -         5");
  // The cursor's row in the selected colour.
  EXPECT_NE(Screen().AttrAt(4, 4), Screen().AttrAt(4, 5));

  Press(kbDown);
  Press(kbEnter);
  TMemberViewerWindow* lump = Viewer();
  // Enter opens a second window over the list, which stays open for Esc to return to.
  ASSERT_NE(lump, list);
  EXPECT_EQ(lump->View().Document().Mode(), TViewMode::picture);
  EXPECT_NE(Title().find(" gfx.wad (BAR, 2 of 3, 4x2, palette gfx/palette.lmp) "),
            std::string::npos)
      << Title();
  EXPECT_EQ(Screen().CellAt(40, 12).Char, U'▀');
  EXPECT_EQ(lump->View().Document().PicturePath(), "gfx.wad/BAR");
  // The lump that is no picture is no page: PgDn goes on to the miptex.
  Press(kbPgDn);
  EXPECT_NE(Title().find(" gfx.wad (WALL, 3 of 3, 8x8, palette gfx/palette.lmp) "),
            std::string::npos)
      << Title();
  Press(kbEsc);
  EXPECT_EQ(Viewer(), list);
  // Enter on what is no picture opens nothing.
  Press(kbDown);
  // Paging to WALL in the picture window left the list's cursor on BAR, so the one Down reaches
  // NOTES.
  Press(kbEnter);
  EXPECT_EQ(Viewer(), list);
}

TEST_F(ViewerPartsTest, ADamagedWadIsAHexDumpSayingWhy) {
  Bytes wad = WadFile({{"BAR", 'B', LmpPicture(4, 2)}});
  // The offset is little-endian, so a low byte of 0xF0 makes it at least 240. The whole wad is
  // about 60 bytes: a 12-byte header, 16 of picture and a 32-byte directory entry.
  wad[8] = 0xF0;  // the directory's offset, past the end
  TMemberViewerWindow* viewer = OpenMember({{"gfx.wad", Text(wad)}}, 0);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->View().Document().Mode(), TViewMode::hex);
  EXPECT_NE(Title().find(" gfx.wad (hex; WAD2: member is truncated) "), std::string::npos)
      << Title();
}

TEST_F(ViewerPartsTest, SpriteFramesAndModelSkinsStepWithPgDnAndPgUp) {
  TMemberViewerWindow* sprite = OpenMember(
      {{"progs/m.mdl", Text(MdlWithSkins(8, 4, 2))}, {"progs/s.spr", Text(SprWithFrames())}}, 1);
  ASSERT_NE(sprite, nullptr);
  EXPECT_NE(Title().find(" progs/s.spr (frame0, 1 of 3, 4x2, grey ramp) "), std::string::npos)
      << Title();
  Press(kbPgDn);
  EXPECT_NE(Title().find(" progs/s.spr (frame1.0, 2 of 3, 3x3, grey ramp) "), std::string::npos)
      << Title();
  Press(kbPgDn);
  Press(kbPgDn);  // stays on the last
  // Page() counts from 0 while the title counts from 1: page 2 is "3 of 3".
  EXPECT_EQ(sprite->View().Document().Page(), 2);
  EXPECT_EQ(sprite->View().Document().GetPicture()->Indices, Bytes(9, 2));
  Press(kbPgUp);
  EXPECT_EQ(sprite->View().Document().Page(), 1);
  // L lists the frames, the cursor on the one shown.
  Screen().PushText("l");
  Run();
  // The list replaces the picture in the same window, so the sprite pointer still serves.
  EXPECT_EQ(sprite->View().Document().Mode(), TViewMode::contents);
  EXPECT_EQ(sprite->View().Selected, 1);
  EXPECT_NE(Title().find(" progs/s.spr (Quake sprite, 3 parts) "), std::string::npos) << Title();
  EXPECT_EQ(ViewerRow(1).substr(0, 10), "Version: 1");

  // Esc on the list closes the viewer instead of going back to the frame: the Up and Enter that
  // follow act on the archive window, whose cursor is still on the sprite. The sprite pointer is
  // not used after this.
  Press(kbEsc);
  Press(kbUp);
  Press(kbEnter);
  TMemberViewerWindow* model = Viewer();
  ASSERT_NE(model, nullptr);
  EXPECT_NE(Title().find(" progs/m.mdl (skin0, 1 of 3, 8x4, grey ramp) "), std::string::npos)
      << Title();
  Press(kbEnd);
  EXPECT_EQ(model->View().Document().PicturePath(), "progs/m.mdl/skin1.1");
}

TEST_F(ViewerPartsTest, AMapListsItsTexturesAfterItsSummary) {
  const Bytes map =
      QuakeBspWithTextures("{\n}\n", {Miptex("+0slime", 16, 8), Miptex("sky4", 8, 8)});
  TMemberViewerWindow* viewer = OpenMember({{"maps/e1m1.bsp", Text(map)}}, 0);
  ASSERT_NE(viewer, nullptr);
  EXPECT_NE(Title().find(" maps/e1m1.bsp (Quake map, 2 parts) "), std::string::npos) << Title();
  EXPECT_EQ(ViewerRow(1).substr(0, 11), "Version: 29");
  // The 210 bytes are a 40-byte header and four mip levels of a 16x8 texture: 128 + 32 + 8 + 2.
  EXPECT_EQ(ViewerRow(10).substr(0, 60),
            "  +0slime                  miptex             16x8       210");
  // Selected counts the textures alone, so the first is 0 although it stands on row 10, below the
  // summary.
  EXPECT_EQ(viewer->View().Selected, 0);
  Press(kbDown);
  Press(kbEnter);
  EXPECT_NE(Title().find(" maps/e1m1.bsp (sky4, 2 of 2, 8x8, grey ramp) "), std::string::npos)
      << Title();
}

TEST_F(ViewerPartsTest, QuakeIIReferencesShowWhatThePakHolds) {
  // The map stores bare names; the viewer adds textures/ and .wal to look them up in the pak. Only
  // the first of the two is there.
  const Bytes map = Quake2BspWithTextures({"e1u1/wall", "e1u1/gone"});
  TMemberViewerWindow* viewer =
      OpenMember({{"maps/base1.bsp", Text(map)},
                  {"models/tank/tris.md2", Text(Md2WithSkins({"models/tank/skin.wal"}))},
                  {"models/tank/skin.wal", Text(WalTexture(16, 8))},
                  {"textures/e1u1/wall.wal", Text(WalTexture(8, 8))}},
                 0);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(ViewerRow(10).substr(0, 55), "  textures/e1u1/wall.wal   texture       in the archive");
  EXPECT_EQ(ViewerRow(11).substr(0, 59),
            "  textures/e1u1/gone.wal   texture       not in the archive");
  Press(kbEnter);
  TMemberViewerWindow* wal = Viewer();
  ASSERT_NE(wal, viewer);
  // A reference opens the member it names, so the title has that member's own name and no part
  // number.
  EXPECT_NE(Title().find(" textures/e1u1/wall.wal (8x8, grey ramp) "), std::string::npos)
      << Title();
  Press(kbEsc);
  Press(kbDown);
  Press(kbEnter);
  EXPECT_EQ(Viewer(), viewer);

  // A model's skins that the pak holds are its pages.
  Press(kbEsc);
  // The archive window's cursor is back on the map. Two Downs reach the model, although it was
  // given second: by name, skin.wal comes before tris.md2.
  Press(kbDown);
  Press(kbDown);
  Press(kbEnter);
  TMemberViewerWindow* model = Viewer();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->View().Document().Description(),
            "models/tank/skin.wal, 1 of 1, 16x8, grey ramp");
  // A skin kept outside the model has its own member's path, unlike progs/m.mdl/skin1.1 for one
  // stored inside.
  EXPECT_EQ(model->View().Document().PicturePath(), "models/tank/skin.wal");
}

TEST_F(ViewerPartsTest, PWritesThePictureShownAsPngThroughTheCommand) {
  const Bytes wad = WadFile({{"BAR", 'B', LmpPicture(4, 2)}});
  TMemberViewerWindow* list = OpenMember({{"gfx.wad", Text(wad)}}, 0);
  ASSERT_NE(list, nullptr);
  Press(kbEnter);
  // All the keys are queued before Run: p asks for a file name, and the text and Enter answer it.
  Screen().PushText("p");
  Screen().PushText("bar.png");
  Screen().PushKey(kbEnter);
  Run();
  // The PNG signature starts with a byte that is not text, so the letters are at 1 to 3.
  EXPECT_EQ(ReadFile("bar.png").substr(1, 3), "PNG");
  const std::vector<std::string> lines = CommandLines();
  // Guards the size() - 2 below.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Command>PNG gfx.wad/BAR");
  EXPECT_EQ(lines.back(), "Writing picture gfx.wad/BAR into bar.png");
  EXPECT_EQ(Session().Current(), &list->ArchiveWindow().Archive());
}

TEST_F(ViewerPartsTest, MarkedLumpsAreExtractedRawOneCommandEach) {
  const Bytes wad = WadFile({{"BAR", 'B', LmpPicture(4, 2)},
                             {"*LAVA", 'D', Miptex("*lava", 8, 8)},
                             {"BAZ", 'B', LmpPicture(2, 2)}});
  std::filesystem::create_directory("out");
  TMemberViewerWindow* list = OpenMember({{"gfx.wad", Text(wad)}}, 0);
  ASSERT_NE(list, nullptr);
  // Ins marks BAR and moves on; Space marks *LAVA.
  Press(kbIns);
  Screen().PushText(" ");
  Run();
  EXPECT_EQ(ViewerRow(2).substr(0, 10), "√ BAR   ");
  EXPECT_EQ(ViewerRow(3).substr(0, 10), "√ *LAVA ");
  EXPECT_EQ(ViewerRow(4).substr(0, 8), "  BAZ   ");
  Screen().PushText("x");
  Screen().PushText("out");
  Screen().PushKey(kbEnter);
  Run();
  // Raw means the lump's stored bytes, dimensions included, not a converted picture.
  EXPECT_EQ(ReadFile("out/BAR"), Text(LmpPicture(4, 2)));
  EXPECT_EQ(ReadFile("out/*LAVA"), Text(Miptex("*lava", 8, 8)));
  EXPECT_FALSE(std::filesystem::exists("out/BAZ"));
  std::vector<std::string> echoes;
  // Keeps the echoed commands and drops the messages they print between them.
  for (const std::string& line : CommandLines())
    if (line.starts_with("Command>")) echoes.push_back(line);
  // The star in the lump's name is escaped in the command, with two backslashes once the C++
  // literal is read, while the file written is plainly *LAVA.
  EXPECT_EQ(echoes,
            (std::vector<std::string>{"Command>OPEN G.PAK", "Command>EXTRACT gfx.wad/BAR out",
                                      "Command>EXTRACT gfx.wad/\\\\*LAVA out"}));
  // The marks are gone.
  EXPECT_EQ(ViewerRow(2).substr(0, 5), "  BAR");
}

}  // namespace
