// Pictures of members out as PNG (the PNG verb's operation and pakrun's --png
// job), the parts of a wad, map or model listed (pakrun's --list), and
// EXTRACT and UNPACK of parts.
#include "ops/pictureout.h"

#include <sstream>

#include "media/picture.h"
#include "ops/archivejobs.h"
#include "ops/ops_fixture.h"
#include "ops/partsout.h"
#include "support/media_fixtures.h"
#include "support/png_reader.h"

namespace {

// Builds small game archives in memory, runs the picture, listing and part-extraction operations
// on them, and checks the files, report lines and exit codes that result. Wad, map and picture
// bytes come from the fixture builders, pass through Text to become members, and are opened as an
// archive or written to disk for the jobs that take a file name. Written PNGs are decoded again by
// ReadBack, so colours and transparency are compared rather than raw file bytes. Reports pile up
// in the reporter or in the out and err streams, which the tests empty between steps.
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Lump sizes matter to the listing test: 768 bytes of palette, 8 + 12 * 6 = 80 for CONBACK, 128 *
// 128 = 16384 for CONCHARS and 5 for NOTES, 17237 together. Changing a lump here means changing
// that text.
Bytes GfxWad() {
  Bytes ownPalette(768, 0);
  for (std::size_t i = 0; i < 768; i += 3) ownPalette[i] = 200;  // index i as (200, 0, 0)
  return WadFile({{"PALETTE", '@', ownPalette},
                  {"CONBACK", 'B', LmpPicture(12, 6)},
                  {"CONCHARS", 'D', IndexPattern(128, 128)},
                  {"NOTES", 'E', Bytes(5, 'x')}});
}

// A wad whose one lump overlaps its header.
Bytes OneLump() {
  Bytes wad = WadFile({{"LUMP", 'B', LmpPicture(2, 2)}});
  // The directory entry is the last 32 bytes of the wad and starts with the lump's offset, low
  // byte first. Setting that byte to 4 puts the lump inside the 12-byte header.
  wad[wad.size() - 32] = 4;
  return wad;
}

class PictureOutTest : public OpsTest {
 protected:
  // The written PNG's pixels as RGB triples and alpha.
  struct Shown {
    std::vector<TRgb> colours;
    Bytes alpha;
    std::uint32_t width = 0, height = 0;
  };
  // Turns the indexed PNG into per-pixel colours, so a test does not depend on how the writer
  // ordered its palette. A palette too short for an index makes at() throw instead of reading past
  // the end.
  Shown ReadBack(const std::string& file) {
    const std::string text = ReadFile(file);
    const png_reader::ReadPng png = png_reader::ParsePng(Bytes(text.begin(), text.end()));
    Shown shown{{}, {}, png.width, png.height};
    for (const std::uint8_t index : png.pixels) {
      shown.colours.push_back(TRgb{png.palette.at(3 * index), png.palette.at(3 * index + 1),
                                   png.palette.at(3 * index + 2)});
      // A PNG transparency table may be shorter than the palette; indices beyond its end are
      // opaque, hence 255.
      shown.alpha.push_back(index < png.transparency.size() ? png.transparency[index] : 255);
    }
    return shown;
  }
  std::ostringstream out, err;
};

// The paths cover a plain member, lumps inside a wad, a texture stored in a Quake map, and a Quake
// 2 map's texture, whose pixels come from the separate .wal member. The lower-case gfx.wad/conback
// also has to find the lump CONBACK.
TEST_F(PictureOutTest, MembersAndPartsWithTheArchivesPalette) {
  TArchive& archive =
      OpenArchive({{"gfx/palette.lmp", Text(RampPalette())},
                   {"gfx/conback.lmp", Text(LmpPicture(5, 3))},
                   {"gfx.wad", Text(GfxWad())},
                   {"maps/e1m1.bsp", Text(QuakeBspWithTextures("", {Miptex("+0slime", 16, 8)}))},
                   {"maps/base1.bsp", Text(Quake2BspWithTextures({"e1u1/wall"}))},
                   {"textures/e1u1/wall.wal", Text(WalTexture(8, 8))}});
  struct Case {
    std::string path;
    std::uint32_t width, height;
    Bytes indices;
    bool clear255;  // a qpic: index 255 is transparent
  };
  Bytes conback = IndexPattern(5, 3);
  const std::vector<Case> cases{
      {"gfx/conback.lmp", 5, 3, conback, true},
      {"gfx.wad/conback", 12, 6, IndexPattern(12, 6), true},
      {"gfx.wad/CONCHARS", 128, 128, IndexPattern(128, 128), false},
      {"maps/e1m1.bsp/+0slime", 16, 8, IndexPattern(16, 8), false},
      {"maps/base1.bsp/textures/e1u1/wall.wal", 8, 8, IndexPattern(8, 8), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Lines gather across calls, so without this the count of one below would fail from the second
    // case on.
    Reporter().Lines.clear();
    ASSERT_TRUE(WriteMemberPng(archive.File(), c.path, "out.png", Reporter()));
    ASSERT_EQ(Reporter().Lines.size(), 1u);
    EXPECT_EQ(Reporter().Lines[0].Text, "Writing picture " + c.path + " into out.png");
    const Shown shown = ReadBack("out.png");
    EXPECT_EQ(shown.width, c.width);
    EXPECT_EQ(shown.height, c.height);
    // Sizes must agree before the loop indexes colours and alpha by the expected pixel count.
    ASSERT_EQ(shown.colours.size(), c.indices.size());
    for (std::size_t i = 0; i < c.indices.size(); ++i) {
      // The ramp palette maps index i to (i, 255 - i, i / 2), so index 100 must come back as (100,
      // 155, 50). The wad's palette would give (200, 0, 0) instead.
      const std::uint8_t index = c.indices[i];
      // The pak's palette, not the wad's own red one.
      ASSERT_EQ(shown.colours[i], (TRgb{index, static_cast<std::uint8_t>(255 - index),
                                        static_cast<std::uint8_t>(index / 2)}))
          << "pixel " << i;
      // CONCHARS is the exception to the clear255 flag: its transparent index is 0, not 255. In
      // the two map texture cases no index is transparent.
      if (c.path != "gfx.wad/CONCHARS")
        ASSERT_EQ(shown.alpha[i], c.clear255 && index == 255 ? 0 : 255) << "pixel " << i;
      else
        ASSERT_EQ(shown.alpha[i], index == 0 ? 0 : 255) << "pixel " << i;
    }
  }
}

TEST_F(PictureOutTest, AWadsOwnPaletteWithoutTheArchivesAndEveryFailureSaid) {
  TArchive& archive = OpenArchive(
      {{"gfx.wad", Text(GfxWad())}, {"broken.wad", Text(OneLump())}, {"readme.txt", "hello"}});
  ASSERT_TRUE(WriteMemberPng(archive.File(), "gfx.wad/CONBACK", "own.png", Reporter()));
  // Any pixel would do, as the wad's palette gives the same red for each index.
  EXPECT_EQ(ReadBack("own.png").colours.at(7), (TRgb{200, 0, 0}));

  struct Failure {
    std::string path, file, line;
  };
  // Six of the rows aim at a.png and fail before it is created. The last two name a good picture
  // and fail on the destination: a missing folder, and the open archive's own file.
  const std::vector<Failure> failures{
      {"gfx/missing.lmp", "a.png", "Error : no picture at gfx/missing.lmp: no such member"},
      {"gfx.wad/NOSUCH", "a.png", "Error : no picture at gfx.wad/NOSUCH: no part of that name"},
      {"gfx.wad/NOTES", "a.png", "Error : no picture at gfx.wad/NOTES: not a picture"},
      {"gfx.wad", "a.png",
       "Error : no picture at gfx.wad: it holds parts; name one as gfx.wad/PART"},
      {"readme.txt", "a.png", "Error : no picture at readme.txt: not a picture"},
      {"broken.wad/LUMP", "a.png",
       "Error : no picture at broken.wad/LUMP: parts overlap each other"},
      {"gfx.wad/CONBACK", "no/such/folder/a.png",
       "Error : can't create file no/such/folder/a.png (no such folder: no/such/folder)"},
      {"gfx.wad/CONBACK", "TEST.PAK",
       "Error : can't create file TEST.PAK (Device or resource busy)"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.path);
    Reporter().Lines.clear();
    // The callback decides whether the destination may be written. It answers false for TEST.PAK,
    // which would otherwise be replaced while the archive is still open on it.
    EXPECT_FALSE(WriteMemberPng(archive.File(), f.path, f.file, Reporter(),
                                [&] { return !archive.IsOpenArchiveFile(f.file); }));
    ASSERT_EQ(Reporter().Lines.size(), 1u);
    EXPECT_TRUE(ShowsBox(Reporter().Lines[0].Kind));
    EXPECT_EQ(Reporter().Lines[0].Text, f.line);
  }
  // Checked once after the loop: a failure that left an empty or partial a.png behind in any row
  // shows here.
  EXPECT_FALSE(std::filesystem::exists("a.png"));
}

TEST_F(PictureOutTest, PartsListedFromAPakOrAWadOnDisk) {
  WriteFile("gfx.wad", Text(GfxWad()));
  WriteFile("game.pak", PakBytes({{"gfx.wad", Text(GfxWad())},
                                  {"maps/base1.bsp", Text(Quake2BspWithTextures({"e1u1/wall"}))},
                                  {"broken.wad", Text(OneLump())}}));
  const std::string listing =
      "PALETTE          palette          16x16      768\n"
      "CONBACK          qpic              12x6       80\n"
      "CONCHARS         console font   128x128    16384\n"
      "NOTES            lump                 -        5\n"
      "4 parts, 17237 bytes\n";
  // The empty second argument means that the file on disk is itself the container, not a pak
  // holding one.
  EXPECT_EQ(ListParts("gfx.wad", "", TListFormat::Text, out, err), 0);
  EXPECT_EQ(out.str(), listing);
  out.str("");
  // The general listing job has to recognise a wad and give the same text as the parts listing.
  EXPECT_EQ(ListArchives({"gfx.wad"}, TListFormat::Text, out, err), 0);
  EXPECT_EQ(out.str(), listing);
  out.str("");
  EXPECT_EQ(ListParts("game.pak", "gfx.wad", TListFormat::Tsv, out, err), 0);
  // 63 characters are the 30 of the heading line, the 26 of the PALETTE line and the 7 of CONBACK,
  // newlines included.
  EXPECT_EQ(out.str().substr(0, 63),
            "# name\ttype\twidth\theight\tsize\nPALETTE\tpalette\t16\t16\t768\nCONBACK");
  out.str("");
  EXPECT_EQ(ListParts("game.pak", "maps/base1.bsp", TListFormat::Text, out, err), 0);
  // The map only names this texture and game.pak has no such .wal, so there is no size to show and
  // the total is 0 bytes.
  EXPECT_EQ(out.str(), "textures/e1u1/wall.wal texture\n1 part, 0 bytes\n");
  EXPECT_EQ(err.str(), "");

  out.str("");
  // Both failures write to the same err, so the text below also fixes their order; out has to stay
  // empty.
  EXPECT_EQ(ListParts("game.pak", "broken.wad", TListFormat::Text, out, err), 1);
  EXPECT_EQ(ListParts("game.pak", "nothere.wad", TListFormat::Text, out, err), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "Error : parts overlap each other (game.pak: broken.wad)\n"
            "Error : no such member (game.pak: nothere.wad)\n");
}

TEST_F(PictureOutTest, PakrunsJobWritesThePngAndSaysWhy) {
  WriteFile("game.pak", PakBytes({{"gfx.wad", Text(GfxWad())}}));
  EXPECT_EQ(WriteMemberPngFile("game.pak", "gfx.wad/CONBACK", "c.png", out, err), 0);
  EXPECT_EQ(out.str(), "Writing picture gfx.wad/CONBACK into c.png\n");
  EXPECT_EQ(ReadBack("c.png").width, 12u);
  // The two failures differ in stage: the first opens the pak and finds no such part, the second
  // cannot open the pak at all.
  EXPECT_EQ(WriteMemberPngFile("game.pak", "gfx.wad/NONE", "d.png", out, err), 1);
  EXPECT_EQ(WriteMemberPngFile("none.pak", "gfx.wad/NONE", "d.png", out, err), 1);
  EXPECT_EQ(err.str(),
            "Error : no picture at gfx.wad/NONE: no part of that name\n"
            "Error : No such file or directory (none.pak)\n");
}

}  // namespace

namespace {

class PartsOutTest : public OpsTest {};

TEST_F(PartsOutTest, ExtractAndUnpackWriteTheMatchingPartsRaw) {
  const Bytes conback = LmpPicture(12, 6), conchars = IndexPattern(128, 128);
  // The lump named ".." is there for the UNPACK step: joined to the target folder it would point
  // at the parent.
  const Bytes wad = WadFile({{"CONBACK", 'B', conback},
                             {"CONCHARS", 'D', conchars},
                             {"..", 'B', LmpPicture(1, 1)},
                             {"SB_AMMO", 'B', LmpPicture(2, 2)}});
  TArchive& archive = OpenArchive({{"gfx.wad", Text(wad)}, {"maps/x.bsp", "x"}});
  // True needs both a container in the archive and a pattern after it. The refused ones lack a
  // pattern, name a plain folder, or name a wad the archive does not hold.
  EXPECT_TRUE(NamesContainerParts(archive, "gfx.wad/con*"));
  EXPECT_FALSE(NamesContainerParts(archive, "gfx.wad"));
  EXPECT_FALSE(NamesContainerParts(archive, "maps/**"));
  EXPECT_FALSE(NamesContainerParts(archive, "other.wad/*"));

  // With the last argument false the folder is not made, as the "missing" case at the end shows,
  // so it must exist first.
  std::filesystem::create_directory("out");
  ExtractContainerParts(archive, Reporter(), "gfx.wad/con*", "out", false);
  EXPECT_EQ(ReadFile("out/CONBACK"), Text(conback));
  EXPECT_EQ(ReadFile("out/CONCHARS"), Text(conchars));
  EXPECT_FALSE(std::filesystem::exists("out/SB_AMMO"));
  // One line for the whole request and one for each of the two matches; con* matches the
  // upper-case names.
  ASSERT_EQ(Reporter().Lines.size(), 3u);
  EXPECT_EQ(Reporter().Lines[0].Text, "Extracting file gfx.wad/con* into out/");
  EXPECT_EQ(Reporter().Lines[1].Text, "Extracting file gfx.wad/CONBACK into out/CONBACK");

  // UNPACK makes the folder; a part whose name is no file name is refused.
  Reporter().Lines.clear();
  ExtractContainerParts(archive, Reporter(), "gfx.wad/*", "new/parts", true);
  EXPECT_EQ(ReadFile("new/parts/SB_AMMO"), Text(LmpPicture(2, 2)));
  EXPECT_FALSE(std::filesystem::exists("new/SB_AMMO"));
  // Counts lines of a kind that shows a box. Of the four lumps just ".." may add one.
  int refused = 0;
  for (const auto& line : Reporter().Lines) refused += ShowsBox(line.Kind);
  EXPECT_EQ(refused, 1);

  // Nothing matches: an error line; EXTRACT into a missing folder: one each.
  Reporter().Lines.clear();
  ExtractContainerParts(archive, Reporter(), "gfx.wad/nothing", "out", false);
  ExtractContainerParts(archive, Reporter(), "gfx.wad/sb_*", "missing", false);
  // Two calls with two lines each: the opening line, then the error, which is why indices 1 and 3
  // are checked.
  ASSERT_EQ(Reporter().Lines.size(), 4u);
  EXPECT_EQ(Reporter().Lines[1].Text, "Error : no member matches gfx.wad/nothing");
  EXPECT_EQ(Reporter().Lines[3].Text,
            "Error : can't create file missing/SB_AMMO (no such folder: missing)");
}

}  // namespace
