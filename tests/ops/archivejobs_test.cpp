// pakrun's reading jobs on files: their lines and exit statuses.
#include "ops/archivejobs.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "ops/ops_fixture.h"

namespace {

class ArchiveJobsTest : public OpsTest {
 protected:
  std::ostringstream out;
  std::ostringstream err;
  const TEngineProfile& quake = EngineProfiles().front();
};

}  // namespace

TEST_F(ArchiveJobsTest, VerifyStatusFollowsErrorsAndWithStrictWarnings) {
  WriteFile("clean.pak", PakBytes({{"maps/e1m1.bsp", "abc"}}));
  WriteFile("warned.pak", PakBytes({{"Maps/E1M1.bsp", "abc"}}));
  WriteFile("twice.pak", PakBytes({{"a.cfg", "1"}, {"a.cfg", "2"}}));
  EXPECT_EQ(VerifyArchives({"clean.pak"}, quake, true, out, err), 0);
  EXPECT_EQ(out.str(),
            "Verified clean.pak for quake: 0 errors, 0 warnings, 1 member, a file of 79 bytes\n");
  EXPECT_EQ(VerifyArchives({"warned.pak"}, quake, false, out, err), 0);
  EXPECT_EQ(VerifyArchives({"warned.pak"}, quake, true, out, err), 1);
  out.str("");
  EXPECT_EQ(VerifyArchives({"twice.pak", "missing.pak"}, quake, false, out, err), 1);
  EXPECT_EQ(out.str(),
            "Error : 2 entries (1, 2) that QuakeSpasm reads as a.cfg; it finds entry 1\n"
            "Verified twice.pak for quake: 1 error, 0 warnings, 2 members, a file of 142 bytes\n");
  EXPECT_EQ(err.str(), "Error : No such file or directory (missing.pak)\n");
  // A directory outside the file is a finding, not a refusal.
  WriteFile("cut.pak", PakBytes({{"a", "1"}}).substr(0, 40));
  out.str("");
  EXPECT_EQ(VerifyArchives({"cut.pak"}, quake, false, out, err), 1);
  EXPECT_EQ(out.str().substr(0, 22), "Error : the directory ");
}

TEST_F(ArchiveJobsTest, ListingsOfSeveralArchives) {
  WriteFile("a.pak", PakBytes({{"x\xff\n", "hello"}}));
  WriteFile("b.pak", PakBytes({}));
  EXPECT_EQ(ListArchives({"a.pak", "b.pak"}, TListFormat::Json, out, err), 0);
  std::istringstream lines(out.str());
  std::string first;
  std::string second;
  std::getline(lines, first);
  std::getline(lines, second);
  const nlohmann::json a = nlohmann::json::parse(first);
  EXPECT_EQ(a["archive"], "a.pak");
  EXPECT_EQ(a["members"][0]["name_hex"], "78ff0a");
  EXPECT_EQ(a["members"][0]["sha256"],
            "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824");
  EXPECT_EQ(nlohmann::json::parse(second)["totals"]["members"], 0);
  out.str("");
  EXPECT_EQ(ListArchives({"a.pak", "none.pak"}, TListFormat::Text, out, err), 1);
  EXPECT_EQ(out.str().substr(0, 7), "a.pak:\n");
  EXPECT_NE(err.str().find("(none.pak)"), std::string::npos);
}

TEST_F(ArchiveJobsTest, DiffAndWhich) {
  WriteFile("a.pak", PakBytes({{"same", "1"}, {"changed", "old"}, {"gone", "x"}}));
  WriteFile("b.pak", PakBytes({{"same", "1"}, {"changed", "new"}, {"new", "y"}}));
  EXPECT_EQ(DiffArchives("a.pak", "a.pak", out, err), 0);
  EXPECT_EQ(DiffArchives("a.pak", "b.pak", out, err), 1);
  EXPECT_EQ(out.str(), "Only in a.pak: gone\nOnly in b.pak: new\nDiffers: changed\n");
  EXPECT_EQ(DiffArchives("a.pak", "nothing.pak", out, err), 2);
  out.str("");
  EXPECT_EQ(WhichArchive("same", {"a.pak", "b.pak"}, quake, out, err), 0);
  EXPECT_EQ(out.str(), "same: provided by b.pak\nsame: shadowed in a.pak\n");
  err.str("");
  EXPECT_EQ(WhichArchive("SAME", {"a.pak", "b.pak"}, quake, out, err), 1);
  EXPECT_EQ(err.str(), "Error : SAME is in none of the paks\n");
  out.str("");
  EXPECT_EQ(WhichArchive("SAME", {"a.pak", "b.pak"}, *FindEngineProfile("quake2"), out, err), 0);
  EXPECT_EQ(out.str(), "SAME: provided by b.pak\nSAME: shadowed in a.pak\n");
}
