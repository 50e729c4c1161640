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
constexpr std::int64_t kMaxCount = 1 << 24;

MediaSummary Failure(MediaStatus status, std::string kind = {}) {
  return MediaSummary{status, std::move(kind), {}};
}

bool HasMagic(std::span<const std::uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() &&
         std::equal(magic.begin(), magic.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool CountsValid(std::initializer_list<std::int64_t> counts) {
  for (const std::int64_t n : counts)
    if (n < 0 || n > kMaxCount) return false;
  return true;
}

std::string Number(std::int64_t n) { return std::to_string(n); }

// Seconds with tenths: "12.3 s".
std::string Seconds(std::uint64_t bytes, std::uint64_t bytesPerSecond) {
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
    default: return "format " + Number(tag);
  }
}

// The rows both model formats (Quake's .mdl, Quake II's .md2) are shown by.
MediaSummary ModelSummary(const std::string& kind, std::int64_t version, std::int64_t skins,
                          std::int64_t skinWidth, std::int64_t skinHeight, std::int64_t vertices,
                          std::int64_t triangles, std::int64_t frames) {
  return MediaSummary{
      MediaStatus::ok,
      kind,
      {{"Version", Number(version)},
       {"Skins", Number(skins) + " of " + Number(skinWidth) + "x" + Number(skinHeight)},
       {"Vertices", Number(vertices)},
       {"Triangles", Number(triangles)},
       {"Frames", Number(frames)}}};
}

}  // namespace

std::string MediaSummary::Field(const std::string& name) const {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

MediaSummary SummarizeWav(std::span<const std::uint8_t> header, std::uint64_t memberSize) {
  const std::string kind = "WAVE sound";
  const TWavFormat format = ReadWavFormat(header, memberSize);
  if (format.DataOffset == 0) return Failure(format.Status, kind);
  MediaSummary summary{format.Status, kind, {}};
  summary.fields = {
      {"Format", WavFormatName(format.Tag)},
      {"Channels", Number(format.Channels)},
      {"Rate", Number(format.Rate) + " Hz"},
      {"Bits", Number(format.Bits)},
      {"Length", format.ByteRate ? Seconds(format.DataSize, format.ByteRate) : "unknown"}};
  return summary;
}

MediaSummary SummarizeMdl(std::span<const std::uint8_t> header, std::uint64_t memberSize) {
  const std::string kind = "Quake model";
  (void)memberSize;
  if (header.size() < 84) return Failure(MediaStatus::truncated, kind);
  if (!HasMagic(header, "IDPO")) return Failure(MediaStatus::badHeader, kind);
  ByteReader r(header, 4);
  const std::int64_t version = r.I32();
  r.Skip(40);  // scale, origin, radius, eye position
  const std::int64_t skins = r.I32(), skinWidth = r.I32(), skinHeight = r.I32();
  const std::int64_t vertices = r.I32(), triangles = r.I32(), frames = r.I32();
  if (!CountsValid({skins, skinWidth, skinHeight, vertices, triangles, frames}))
    return Failure(MediaStatus::badHeader, kind);
  return ModelSummary(kind, version, skins, skinWidth, skinHeight, vertices, triangles, frames);
}

MediaSummary SummarizeMd2(std::span<const std::uint8_t> header, std::uint64_t memberSize) {
  const std::string kind = "Quake II model";
  (void)memberSize;
  const Md2Header model = ReadMd2Header(header);
  if (model.status != MediaStatus::ok) return Failure(model.status, kind);
  return ModelSummary(kind, model.version, model.skins, model.skinWidth, model.skinHeight,
                      model.vertices, model.triangles, model.frames);
}

MediaSummary SummarizeBsp(std::span<const std::uint8_t> header, std::uint64_t memberSize) {
  // Each lump gives the size of one record; counts are lump length / record size.
  struct Counted {
    const char* name;
    int lump;
    int recordSize;
  };
  static constexpr std::array<Counted, 5> kQuake{{{"Planes", 1, 20},
                                                  {"Vertices", 3, 12},
                                                  {"Faces", 7, 20},
                                                  {"Edges", 12, 4},
                                                  {"Models", 14, 64}}};
  // BSP2 widens the face and edge records to 32-bit indices.
  static constexpr std::array<Counted, 5> kBsp2{{{"Planes", 1, 20},
                                                 {"Vertices", 3, 12},
                                                 {"Faces", 7, 28},
                                                 {"Edges", 12, 8},
                                                 {"Models", 14, 64}}};
  static constexpr std::array<Counted, 5> kQuake2{{{"Planes", 1, 20},
                                                   {"Vertices", 2, 12},
                                                   {"Faces", 6, 20},
                                                   {"Edges", 11, 4},
                                                   {"Models", 13, 48}}};
  const BspHeader map = ReadBspHeader(header);
  const std::string kind = map.format == BspFormat::quake2 ? "Quake II map" : "Quake map";
  if (map.status != MediaStatus::ok) return Failure(map.status, kind);
  MediaSummary summary{map.LumpsInside(memberSize), kind, {}};
  summary.fields.emplace_back("Version",
                              map.format == BspFormat::bsp2 ? "BSP2" : Number(map.version));
  summary.fields.emplace_back("Lumps", Number(static_cast<std::int64_t>(map.lumps.size())));
  const auto& counted = map.format == BspFormat::quake2 ? kQuake2
                        : map.format == BspFormat::bsp2 ? kBsp2
                                                        : kQuake;
  for (const Counted& c : counted) {
    const BspLump& lump = map.lumps[static_cast<std::size_t>(c.lump)];
    summary.fields.emplace_back(c.name, Number(lump.length / c.recordSize));
  }
  return summary;
}

MediaSummary SummarizeSpr(std::span<const std::uint8_t> header, std::uint64_t memberSize) {
  (void)memberSize;
  if (HasMagic(header, "IDS2")) {
    const std::string kind = "Quake II sprite";
    ByteReader r(header, 4);
    const std::int64_t version = r.I32(), frames = r.I32();
    if (!r.Ok()) return Failure(MediaStatus::truncated, kind);
    if (!CountsValid({frames})) return Failure(MediaStatus::badHeader, kind);
    MediaSummary summary{
        MediaStatus::ok, kind, {{"Version", Number(version)}, {"Frames", Number(frames)}}};
    if (frames > 0) {
      const std::int64_t width = r.I32(), height = r.I32();
      if (r.Ok()) summary.fields.emplace_back("Size", Number(width) + "x" + Number(height));
    }
    return summary;
  }
  const std::string kind = "Quake sprite";
  if (header.size() < 36) return Failure(MediaStatus::truncated, kind);
  if (!HasMagic(header, "IDSP")) return Failure(MediaStatus::badHeader, kind);
  ByteReader r(header, 4);
  const std::int64_t version = r.I32();
  if (version != 1)
    return MediaSummary{MediaStatus::unsupported, kind, {{"Version", Number(version)}}};
  const std::int64_t type = r.I32();
  r.Skip(4);  // bounding radius
  const std::int64_t width = r.I32(), height = r.I32(), frames = r.I32();
  if (!CountsValid({type, width, height, frames})) return Failure(MediaStatus::badHeader, kind);
  return MediaSummary{MediaStatus::ok,
                      kind,
                      {{"Version", Number(version)},
                       {"Type", Number(type)},
                       {"Size", Number(width) + "x" + Number(height)},
                       {"Frames", Number(frames)}}};
}
