/*
 * Turns the first bytes of a member into rows of names and text values. Each Summarize function
 * gets the header's fields, directly or through the reader of that format, and returns a status, a
 * kind and the rows. Both model formats share ModelSummary, so their rows have the same names and
 * order. The size of the whole member is used for sounds and maps, and ignored for models and
 * sprites. A refused header mostly comes back without rows, but some sounds, maps and sprites
 * whose status is not Ok still carry them.
 */
#include "media/summary.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "media/bspmap.h"
#include "media/bytereader.h"
#include "media/md2model.h"
#include "media/waveform.h"

namespace {

// Counts beyond this are taken as a damaged header rather than shown.
constexpr std::int64_t maxCount = 1 << 24;

TMediaSummary Failure(TMediaStatus status, std::string kind = {}) {
  return TMediaSummary{status, std::move(kind), {}};
}

bool HasMagic(std::span<const std::uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() &&
         std::equal(magic.begin(), magic.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Zero passes, and so does maxCount itself, 16777216; one value outside the range refuses the lot.
bool CountsValid(std::initializer_list<std::int64_t> counts) {
  for (const std::int64_t n : counts)
    if (n < 0 || n > maxCount) return false;
  return true;
}

std::string Number(std::int64_t n) { return std::to_string(n); }

// Seconds with tenths: "12.3 s".
std::string Seconds(std::uint64_t bytes, std::uint64_t bytesPerSecond) {
  // Integer division cuts rather than rounds: 1000000 bytes at 176400 a second give 56 tenths,
  // "5.6 s". bytesPerSecond must not be 0, which SummarizeWav checks before it calls.
  const std::uint64_t tenths = bytes * 10 / bytesPerSecond;
  char text[32];
  std::snprintf(text, sizeof text, "%llu.%llu s", static_cast<unsigned long long>(tenths / 10),
                static_cast<unsigned long long>(tenths % 10));
  return text;
}

std::string WavFormatName(std::uint16_t tag) {
  switch (tag) {
    case 1: return "PCM";
    case 2: return "ADPCM";
    case 3: return "IEEE float";
    case 6: return "A-law";
    case 7: return "mu-law";
    case 0xFFFE: return "extensible";
    // A tag without a name here is shown by its number, such as "format 85".
    default: return "format " + Number(tag);
  }
}

// The rows both model formats (Quake's .mdl, Quake II's .md2) are shown by.
TMediaSummary ModelSummary(const std::string& kind, std::int64_t version, std::int64_t skins,
                           std::int64_t skinWidth, std::int64_t skinHeight, std::int64_t vertices,
                           std::int64_t triangles, std::int64_t frames) {
  return TMediaSummary{
      TMediaStatus::Ok,
      kind,
      {{"Version", Number(version)},
       {"Skins", Number(skins) + " of " + Number(skinWidth) + "x" + Number(skinHeight)},
       {"Vertices", Number(vertices)},
       {"Triangles", Number(triangles)},
       {"Frames", Number(frames)}}};
}

}  // namespace

// Searches in order and returns a copy of the first match; a field whose value is empty looks the
// same as a missing one.
std::string TMediaSummary::Field(const std::string& name) const {
  for (const auto& [key, value] : Fields)
    if (key == name) return value;
  return {};
}

TMediaSummary SummarizeWav(std::span<const std::uint8_t> header, std::uint64_t memberSize) {
  const std::string kind = "WAVE sound";
  const TWavFormat format = ReadWavFormat(header, memberSize);
  // Without a data offset no rows are shown. Otherwise they are, along with whatever status the
  // reader gave, so a sound that is not Ok can still be described.
  if (format.DataOffset == 0) return Failure(format.Status, kind);
  TMediaSummary summary{format.Status, kind, {}};
  summary.Fields = {
      {"Format", WavFormatName(format.Tag)},
      {"Channels", Number(format.Channels)},
      {"Rate", Number(format.Rate) + " Hz"},
      {"Bits", Number(format.Bits)},
      {"Length", format.ByteRate ? Seconds(format.DataSize, format.ByteRate) : "unknown"}};
  return summary;
}

TMediaSummary SummarizeMdl(std::span<const std::uint8_t> header, std::uint64_t memberSize) {
  const std::string kind = "Quake model";
  (void)memberSize;
  // The fields used below end at byte 72, but a header shorter than the full 84 bytes counts as
  // cut.
  if (header.size() < 84) return Failure(TMediaStatus::Truncated, kind);
  if (!HasMagic(header, "IDPO")) return Failure(TMediaStatus::BadHeader, kind);
  TByteReader r(header, 4);
  const std::int64_t version = r.I32();
  r.Skip(40);  // scale, origin, radius, eye position
  // Declarators are evaluated from left to right, so their order must stay that of the fields in
  // the member; the first stands at offset 48.
  const std::int64_t skins = r.I32(), skinWidth = r.I32(), skinHeight = r.I32();
  const std::int64_t vertices = r.I32(), triangles = r.I32(), frames = r.I32();
  if (!CountsValid({skins, skinWidth, skinHeight, vertices, triangles, frames}))
    return Failure(TMediaStatus::BadHeader, kind);
  return ModelSummary(kind, version, skins, skinWidth, skinHeight, vertices, triangles, frames);
}

TMediaSummary SummarizeMd2(std::span<const std::uint8_t> header, std::uint64_t memberSize) {
  const std::string kind = "Quake II model";
  (void)memberSize;
  const TMd2Header model = ReadMd2Header(header);
  if (model.Status != TMediaStatus::Ok) return Failure(model.Status, kind);
  return ModelSummary(kind, model.Version, model.Skins, model.SkinWidth, model.SkinHeight,
                      model.Vertices, model.Triangles, model.Frames);
}

TMediaSummary SummarizeBsp(std::span<const std::uint8_t> header, std::uint64_t memberSize) {
  // Each lump gives the size of one record; counts are lump length / record size.
  struct TCounted {
    const char* name;
    int lump;
    int recordSize;
  };
  static constexpr std::array<TCounted, 5> quake{{{"Planes", 1, 20},
                                                  {"Vertices", 3, 12},
                                                  {"Faces", 7, 20},
                                                  {"Edges", 12, 4},
                                                  {"Models", 14, 64}}};
  // BSP2 widens the face and edge records to 32-bit indices.
  static constexpr std::array<TCounted, 5> bsp2{{{"Planes", 1, 20},
                                                 {"Vertices", 3, 12},
                                                 {"Faces", 7, 28},
                                                 {"Edges", 12, 8},
                                                 {"Models", 14, 64}}};
  // Quake II numbers its lumps differently, with vertices at 2 instead of 3, and its model records
  // take 48 bytes instead of 64.
  static constexpr std::array<TCounted, 5> quake2{{{"Planes", 1, 20},
                                                   {"Vertices", 2, 12},
                                                   {"Faces", 6, 20},
                                                   {"Edges", 11, 4},
                                                   {"Models", 13, 48}}};
  const TBspHeader map = ReadBspHeader(header);
  const std::string kind = map.Format == TBspFormat::Quake2 ? "Quake II map" : "Quake map";
  if (map.Status != TMediaStatus::Ok) return Failure(map.Status, kind);
  // The header is just the start of the map, so the lumps are checked against the size of the
  // whole member. A bad result becomes the status, and the rows are filled in all the same.
  TMediaSummary summary{map.LumpsInside(memberSize), kind, {}};
  summary.Fields.emplace_back("Version",
                              map.Format == TBspFormat::Bsp2 ? "BSP2" : Number(map.Version));
  summary.Fields.emplace_back("Lumps", Number(static_cast<std::int64_t>(map.Lumps.size())));
  // The three tables must keep the same length, since one reference type has to fit them all.
  const auto& counted = map.Format == TBspFormat::Quake2 ? quake2
                        : map.Format == TBspFormat::Bsp2 ? bsp2
                                                         : quake;
  for (const TCounted& c : counted) {
    const TBspLump& lump = map.Lumps[static_cast<std::size_t>(c.lump)];
    // Bytes left over after the last whole record are dropped: 2810 bytes of BSP2 faces give 2810
    // / 28 = 100.
    summary.Fields.emplace_back(c.name, Number(lump.Length / c.recordSize));
  }
  return summary;
}

TMediaSummary SummarizeSpr(std::span<const std::uint8_t> header, std::uint64_t memberSize) {
  (void)memberSize;
  if (HasMagic(header, "IDS2")) {
    const std::string kind = "Quake II sprite";
    TByteReader r(header, 4);
    const std::int64_t version = r.I32(), frames = r.I32();
    if (!r.Ok()) return Failure(TMediaStatus::Truncated, kind);
    if (!CountsValid({frames})) return Failure(TMediaStatus::BadHeader, kind);
    TMediaSummary summary{
        TMediaStatus::Ok, kind, {{"Version", Number(version)}, {"Frames", Number(frames)}}};
    if (frames > 0) {
      // The first frame follows the 12-byte header, and its size stands for the sprite's. When the
      // part read ends before it, the row is left out and the summary stays Ok.
      const std::int64_t width = r.I32(), height = r.I32();
      if (r.Ok()) summary.Fields.emplace_back("Size", Number(width) + "x" + Number(height));
    }
    return summary;
  }
  const std::string kind = "Quake sprite";
  if (header.size() < 36) return Failure(TMediaStatus::Truncated, kind);
  if (!HasMagic(header, "IDSP")) return Failure(TMediaStatus::BadHeader, kind);
  TByteReader r(header, 4);
  const std::int64_t version = r.I32();
  // The version still goes into the rows, so the summary tells which one is not supported.
  if (version != 1)
    return TMediaSummary{TMediaStatus::Unsupported, kind, {{"Version", Number(version)}}};
  const std::int64_t type = r.I32();
  r.Skip(4);  // bounding radius
  const std::int64_t width = r.I32(), height = r.I32(), frames = r.I32();
  if (!CountsValid({type, width, height, frames})) return Failure(TMediaStatus::BadHeader, kind);
  return TMediaSummary{TMediaStatus::Ok,
                       kind,
                       {{"Version", Number(version)},
                        {"Type", Number(type)},
                        {"Size", Number(width) + "x" + Number(height)},
                        {"Frames", Number(frames)}}};
}
