// UNPACK on its own: members written under their whole names, the patterns,
// and hostile stored names that must never write outside the folder.
#include "ops/unpack.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ops/ops_fixture.h"

namespace {

using UnpackTest = OpsTest;
namespace fs = std::filesystem;

TEST_F(UnpackTest, MembersLandUnderTheirWholeNamesInFoldersMadeAsNeeded) {
  // 5 + 47 + 4 bytes fill the 56-byte name field of a directory entry completely, which leaves no
  // room for a terminating zero.
  const std::string name56 = "maps/" + std::string(47, 'n') + ".bsp";
  ASSERT_EQ(name56.size(), 56u);
  TArchive& archive = OpenArchive({{"progs/m000.mdl", "new"},
                                   {"progs/old/m000.mdl", "old"},
                                   {"empty.txt", ""},
                                   {name56, "56"},
                                   {"A\\B.TXT", "backslash"}});
  // The pattern "**" also matches across slashes, so it selects members at any depth.
  UnpackMembers(archive, Reporter(), "**", "out");
  // Members come in byte order of their names, not in archive order, so upper-case A/B.TXT is
  // first. The total is 3 + 3 + 0 + 2 + 9 = 17 bytes.
  EXPECT_EQ(NewLines(), (std::vector<std::string>{
                            "Unpacking ** into out/",
                            "Unpacking A/B.TXT into out/A/B.TXT",
                            "Unpacking empty.txt into out/empty.txt",
                            "Unpacking " + name56 + " into out/" + name56,
                            "Unpacking progs/m000.mdl into out/progs/m000.mdl",
                            "Unpacking progs/old/m000.mdl into out/progs/old/m000.mdl",
                            "5 members unpacked (17 bytes), 0 not unpacked",
                        }));
  EXPECT_TRUE(NewBoxes().empty());
  EXPECT_NE(std::find(Reporter().Log.begin(), Reporter().Log.end(), "begin: Unpacking"),
            Reporter().Log.end());
  EXPECT_NE(std::find(Reporter().Log.begin(), Reporter().Log.end(),
                      "status: File progs/m000.mdl to out/progs/m000.mdl"),
            Reporter().Log.end());
  EXPECT_EQ(ReadFile("out/progs/m000.mdl"), "new");
  EXPECT_EQ(ReadFile("out/progs/old/m000.mdl"), "old");
  EXPECT_EQ(ReadFile("out/A/B.TXT"), "backslash");  // a stored '\' separates folders
  EXPECT_EQ(ReadFile("out/" + name56), "56");
  // The check for existence has to come first, because file_size throws for a missing file.
  ASSERT_TRUE(fs::exists("out/empty.txt"));
  EXPECT_EQ(fs::file_size("out/empty.txt"), 0u);
}

TEST_F(UnpackTest, ThePatternSelectsAndTheRestGetsNoLine) {
  TArchive& archive = OpenArchive({{"maps/e1m1.bsp", "1"},
                                   {"maps/old/e1m1.bsp", "2"},
                                   {"sound/a.wav", "3"},
                                   {"sound/x/b.wav", "4"},
                                   {"c.wav", "5"}});
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"maps/*.bsp", {"maps/e1m1.bsp"}},
      {"sound/**", {"sound/a.wav", "sound/x/b.wav"}},
      {"**/*.wav", {"c.wav", "sound/a.wav", "sound/x/b.wav"}},
      {"MAPS/**", {}},                                       // case matters
      {"*.wav", {"c.wav", "sound/a.wav", "sound/x/b.wav"}},  // no '/': the base name
      {"/c.wav", {"c.wav"}},                                 // anchored at the root
      {"e1m1.bsp", {"maps/e1m1.bsp", "maps/old/e1m1.bsp"}},
      {"{maps/e1m1.bsp,/c.wav}", {"c.wav", "maps/e1m1.bsp"}},
  };
  for (const auto& [pattern, unpacked] : cases) {
    // Files left by the previous pattern would otherwise be counted for this one.
    fs::remove_all("out");
    Mark();
    UnpackMembers(archive, Reporter(), pattern, "out");
    std::vector<std::string> files;
    // A pattern that selects nothing may leave no folder behind, and iterating over a missing one
    // throws.
    if (fs::exists("out"))
      for (const auto& entry : fs::recursive_directory_iterator("out"))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), "out").string());
    // Directory iteration has no fixed order, so the names are sorted to match the lists above.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, unpacked) << pattern;
    EXPECT_TRUE(NewOfKind(TReportKind::Skip).empty()) << pattern;
  }
}

TEST_F(UnpackTest, HostileNamesAreRefusedAndNothingIsWrittenOutsideTheFolder) {
  // The folder "outside" lies beside "out" and stands for what the archive must not reach.
  fs::create_directories("outside");
  WriteFile("outside/keep.txt", "keep");
  fs::create_directories("out/real");
  // What stands in the destination already: a link to a folder outside, a link
  // to a file outside, and a hard link to a file outside.
  fs::create_directory_symlink("../outside", "out/linked");
  // The target is resolved from within out, so it names the file beside that folder.
  fs::create_symlink("../outside/keep.txt", "out/filelink.txt");
  WriteFile("outside/hard.txt", "hard");
  // A hard link cannot be told from a plain file by its kind, so this name is not refused. Its
  // shared bytes are kept by replacing the file instead of writing into it.
  fs::create_hard_link("outside/hard.txt", "out/hard.txt");
  WriteFile("out/real/other.txt", "other");

  // The first seven names are bad in themselves and are refused for their text. The next three
  // meet a link in the destination, "hard.txt" and "good.txt" succeed, and "real" names a folder
  // that already stands there.
  TArchive& archive = OpenArchive({
      {"/abs.txt", "x"},
      {"../evil.txt", "x"},
      {"a/../../evil2.txt", "x"},
      {"a//b.txt", "x"},
      {"./dot.txt", "x"},
      {"..\\back.txt", "x"},
      {"sub\\..\\..\\back2.txt", "x"},
      {"linked/keep.txt", "overwritten"},
      {"linked/new/x.txt", "x"},
      {"filelink.txt", "through the link"},
      {"hard.txt", "replaced"},
      {"real", "a folder stands here"},
      {"good.txt", "good"},
  });
  UnpackMembers(archive, Reporter(), "**", "out");
  // The order follows the bytes as stored: ../evil.txt precedes ..\back.txt because '/' is below
  // '\', although the second is shown with a slash. One refusal does not stop the run, so each of
  // the 11 gets its own box.
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{
                            // In the index's byte order, a stored '\' read as '/'.
                            "Error : bad name component (../evil.txt)",
                            "Error : bad name component (../back.txt)",
                            "Error : bad name component (./dot.txt)",
                            "Error : name begins with / (/abs.txt)",
                            "Error : bad name component (a/../../evil2.txt)",
                            "Error : bad name component (a//b.txt)",
                            "Error : a link stands in the way (out/filelink.txt)",
                            "Error : a link stands in the way (out/linked/keep.txt)",
                            "Error : a link stands in the way (out/linked/new/x.txt)",
                            "Error : can't create file out/real",
                            "Error : bad name component (sub/../../back2.txt)",
                        }));
  // The two are good.txt with 4 bytes and hard.txt with 8; the 11 others match the boxes above.
  EXPECT_EQ(NewLines().back(), "2 members unpacked (12 bytes), 11 not unpacked");
  EXPECT_EQ(ReadFile("out/good.txt"), "good");
  // The hard link's name now holds the member; the file it shared keeps its bytes.
  EXPECT_EQ(ReadFile("out/hard.txt"), "replaced");
  EXPECT_EQ(ReadFile("outside/hard.txt"), "hard");
  EXPECT_EQ(ReadFile("outside/keep.txt"), "keep");
  EXPECT_EQ(ReadFile("out/real/other.txt"), "other");
  // The links must still be links: replacing one by a plain file would also leave the outside
  // untouched, but it would change what stood in the destination.
  EXPECT_TRUE(fs::is_symlink("out/linked"));
  EXPECT_TRUE(fs::is_symlink("out/filelink.txt"));
  // Nothing but what was there before beside the folder and in "outside".
  std::vector<std::string> outside;
  // The listing includes folders, so a "new" made through out/linked would show up here.
  for (const auto& entry : fs::directory_iterator("outside"))
    outside.push_back(entry.path().filename());
  std::sort(outside.begin(), outside.end());
  EXPECT_EQ(outside, (std::vector<std::string>{"hard.txt", "keep.txt"}));
  // These are the places the names would reach if they were followed: out/a/../../evil2.txt, for
  // instance, is evil2.txt in the work folder. The last one is at the root of the file system.
  for (const char* stray :
       {"abs.txt", "evil.txt", "evil2.txt", "back.txt", "back2.txt", "/abs.txt"})
    EXPECT_FALSE(fs::exists(stray)) << stray;
}

// Of two entries of one name the first stays, the one QuakeSpasm reads; of a
// stored "a\\b.txt" and "a/b.txt", which make one path, the later replaces the
// earlier. Each second write is said.
TEST_F(UnpackTest, OneDestinationWrittenTwiceIsSaidAndTheOpenArchiveIsNotReplaced) {
  TArchive& archive = OpenArchive({{"same.txt", "first"},
                                   {"same.txt", "second"},
                                   {"a/b.txt", "slash"},
                                   {"a\\b.txt", "backslash"},
                                   {"TEST.PAK", "pak"}});
  // The archive's bytes are taken before the run to compare with those after it.
  const std::string before = ReadFile("TEST.PAK");
  // Unpacking into the current folder makes the member TEST.PAK aim at the very archive it is
  // being read from.
  UnpackMembers(archive, Reporter(), "**", ".");
  EXPECT_EQ(ReadFile("same.txt"), "first");
  EXPECT_EQ(ReadFile("a/b.txt"), "backslash");
  // The slash name sorts before the backslash name, so it is written first and then replaced. The
  // warning shows the stored backslash doubled, which tells the two names apart.
  EXPECT_EQ(NewOfKind(TReportKind::Warning),
            (std::vector<std::string>{
                "Warning : ./a/b.txt written twice: a\\\\b.txt replaces a/b.txt",
                "Warning : same.txt twice: QuakeSpasm reads the first, kept in ./same.txt"}));
  // The member that would overwrite the open archive is refused with an error, and the other
  // members are still unpacked.
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{"Error : can't create file ./TEST.PAK"}));
  EXPECT_EQ(ReadFile("TEST.PAK"), before);
}

TEST_F(UnpackTest, AFolderTextOfControlCharactersMeansTheCurrentFolder) {
  TArchive& archive = OpenArchive({{"a/b.txt", "b"}});
  // Nothing is left of this text once its control characters are gone, and an empty folder means
  // the current one, shown as "./".
  UnpackMembers(archive, Reporter(), "**", "\t\r\n");
  EXPECT_EQ(NewLines().front(), "Unpacking ** into ./");
  EXPECT_EQ(ReadFile("a/b.txt"), "b");
}

}  // namespace
