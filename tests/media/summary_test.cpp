// Header summaries of sounds, models, maps and sprites.
#include "media/summary.h"

#include <functional>
#include <gtest/gtest.h>

#include "support/media_fixtures.h"

namespace {

using Summarizer = std::function<TMediaSummary(std::span<const std::uint8_t>, std::uint64_t)>;

// One format's sample and what its summary must say. The tests loop over these, so a new format
// needs an entry in Cases and a header length in RefuseEveryTruncatedHeader.
struct Case {
  std::string name;
  Summarizer summarize;
  Bytes member;
  // Compared as a whole vector, so the order counts and an extra field fails the test too.
  std::vector<std::pair<std::string, std::string>> fields;
};

// Each member is built whole by a fixture. The sound's length follows from its numbers: 22050
// frames of 2 channels at 2 bytes make 88200 bytes a second, hence 1.0 s.
std::vector<Case> Cases() {
  return {
      {"wav",
       SummarizeWav,
       WavSound(2, 22050, 16, 88200),
       {{"Format", "PCM"},
        {"Channels", "2"},
        {"Rate", "22050 Hz"},
        {"Bits", "16"},
        {"Length", "1.0 s"}}},
      {"mdl",
       SummarizeMdl,
       MdlModel(),
       {{"Version", "6"},
        {"Skins", "2 of 64x32"},
        {"Vertices", "100"},
        {"Triangles", "150"},
        {"Frames", "7"}}},
      {"md2",
       SummarizeMd2,
       Md2Model(),
       {{"Version", "8"},
        {"Skins", "1 of 256x128"},
        {"Vertices", "250"},
        {"Triangles", "400"},
        {"Frames", "198"}}},
      {"bsp",
       SummarizeBsp,
       Quake1Bsp(),
       {{"Version", "29"},
        {"Lumps", "15"},
        {"Planes", "6"},
        {"Vertices", "20"},
        {"Faces", "24"},
        {"Edges", "195"},
        {"Models", "14"}}},
      {"spr",
       SummarizeSpr,
       SprSprite(),
       {{"Version", "1"}, {"Type", "2"}, {"Size", "24x32"}, {"Frames", "3"}}},
  };
}

TEST(MediaSummaries, ReadTheHeaderFields) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TMediaSummary summary = c.summarize(c.member, c.member.size());
    EXPECT_EQ(summary.Status, TMediaStatus::Ok);
    EXPECT_FALSE(summary.Kind.empty());
    EXPECT_EQ(summary.Fields, c.fields);
  }
}

// Only the header is read: a sound's data may lie beyond the bytes given, but
// not beyond the member.
TEST(MediaSummaries, SoundLengthComesFromTheMemberSize) {
  const Bytes wav = WavSound(1, 11025, 8, 22050);
  // 64 bytes reach past the 56 where a sound's fields end, so the header is complete while nearly
  // all the data is left out.
  const auto header = std::span(wav).first(64);
  EXPECT_EQ(SummarizeWav(header, wav.size()).Field("Length"), "2.0 s");
  // At 8 bits mono, 11025 bytes are one second. The length shown is that of the data the member
  // still holds, not the 2.0 s the chunk promises.
  const TMediaSummary cut = SummarizeWav(header, wav.size() - 11025);
  EXPECT_EQ(cut.Status, TMediaStatus::Truncated);
  EXPECT_EQ(cut.Field("Length"), "1.0 s");
}

TEST(MediaSummaries, RefuseEveryTruncatedHeader) {
  for (const Case& c : Cases()) {
    // Header lengths: where the summary's fields end.
    const std::size_t headerEnd = c.name == "wav"   ? 56
                                  : c.name == "bsp" ? 124
                                  : c.name == "mdl" ? 84
                                  : c.name == "md2" ? 68
                                                    : 36;
    // The member size shrinks along with the bytes, starting from an empty span. Which failure is
    // given is left open; only Ok is wrong.
    for (std::size_t length = 0; length < headerEnd; ++length) {
      SCOPED_TRACE(c.name + " cut to " + std::to_string(length));
      const TMediaSummary summary = c.summarize(std::span(c.member).first(length), length);
      EXPECT_NE(summary.Status, TMediaStatus::Ok);
    }
  }
}

TEST(MediaSummaries, RefuseBadMagicAndHostileCounts) {
  Bytes mdl = MdlModel();
  // The count is a little-endian 32-bit number, so all four bytes must be set to make it -1.
  mdl[60] = 0xFF, mdl[61] = 0xFF, mdl[62] = 0xFF, mdl[63] = 0xFF;  // -1 vertices
  Bytes md2 = Md2Model();
  md2[0] = 'X';
  Bytes bsp = Quake1Bsp();
  // The low byte of the version, which is 29 in the good map.
  bsp[0] = 28;
  Bytes wav = WavSound(0, 11025, 8, 100);  // no channels
  EXPECT_EQ(SummarizeMdl(mdl, mdl.size()).Status, TMediaStatus::BadHeader);
  EXPECT_EQ(SummarizeMd2(md2, md2.size()).Status, TMediaStatus::BadHeader);
  EXPECT_EQ(SummarizeBsp(bsp, bsp.size()).Status, TMediaStatus::BadHeader);
  EXPECT_EQ(SummarizeWav(wav, wav.size()).Status, TMediaStatus::BadHeader);
  // A lump beyond the member: the counts are shown, the map is called truncated.
  const Bytes map = Quake1Bsp();
  // All the bytes are passed and only the size is one short, so the verdict has to come from the
  // size argument.
  EXPECT_EQ(SummarizeBsp(map, map.size() - 1).Status, TMediaStatus::Truncated);
}

}  // namespace
