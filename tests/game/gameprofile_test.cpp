// Which packs of a folder each profile's engine loads, and in which order.
#include "game/gameprofile.h"

#include <gtest/gtest.h>

namespace {

using TNames = std::vector<std::string>;

TEST(GameProfileTest, EachEngineLoadsItsPacksInItsOrder) {
  const TNames folder{"pak2.pak", "pak0.pak", "pak1.pak", "pak10.pak", "zzz.pk3",   "aaa.pak",
                      "B.pak",    "C.PAK",    "pak0.pk3", "x.zip",     "notes.txt", "paks.pak"};
  struct TCase {
    const char* Profile;
    TNames Names;
    TNames Loaded;
  };
  const std::vector<TCase> cases{
      // Numbered paks only, up to the first that is missing.
      {"quake", folder, {"pak0.pak", "pak1.pak", "pak2.pak"}},
      {"quake", {"pak1.pak", "pak2.pak"}, {}},
      {"quake", {"PAK0.PAK", "pak0.pk3"}, {}},
      // Numbered of each kind (gaps skipped), then the others by kind, by name.
      {"quake2",
       folder,
       {"pak0.pak", "pak1.pak", "pak2.pak", "pak10.pak", "pak0.pk3", "B.pak", "aaa.pak", "zzz.pk3",
        "x.zip"}},
      {"quake2", {"pak3.pak", "pak99.pak", "pak100.pak"}, {"pak3.pak", "pak99.pak"}},
      // Every pak, then every pk3, by name without case; extensions in any case.
      {"darkplaces",
       folder,
       {"aaa.pak", "B.pak", "C.PAK", "pak0.pak", "pak1.pak", "pak10.pak", "pak2.pak", "paks.pak",
        "pak0.pk3", "zzz.pk3"}},
      {"darkplaces", {"Z.PK3", "a.pk3", "readme"}, {"a.pk3", "Z.PK3"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Profile);
    const TGameProfile* profile = FindGameProfile(c.Profile);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(PackLoadOrder(c.Names, *profile), c.Loaded);
  }
}

TEST(GameProfileTest, ProfilesAreTheVerifyProfilesWithTheirBaseFolders) {
  ASSERT_EQ(GameProfiles().size(), EngineProfiles().size());
  for (std::size_t i = 0; i < GameProfiles().size(); ++i) {
    EXPECT_EQ(GameProfiles()[i].Name, EngineProfiles()[i].Name);
    EXPECT_EQ(&GameProfileFor(EngineProfiles()[i]), &GameProfiles()[i]);
  }
  EXPECT_EQ(FindGameProfile("quake2")->BaseFolder, "baseq2");
  EXPECT_EQ(FindGameProfile("quake")->BaseFolder, "id1");
  EXPECT_EQ(FindGameProfile("Quake"), nullptr);
}

}  // namespace
