/*
 * Builds media files in memory, field by field, for tests to read back: pictures, sounds, models,
 * sprites, textures, archives and maps. Each builder fills a buffer of its own through the small
 * writers at the top and returns it, so the builders share no state and can be called in any
 * order. Within a builder the order of the writes is the file's layout: resize pads up to the next
 * fixed position, and stored offsets must match where the data lands. The indexed pictures and the
 * textures take their pixels from one common pattern, so a test can work out an expected pixel
 * from its position.
 */
#include "support/media_fixtures.h"

// Low byte first, whatever the host's byte order: 0x1234 becomes 34 12. Bits above the sixteenth
// are dropped, which PutU32 avoids by passing the two halves separately, low half first.
void PutU16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(Bytes& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

void PutText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

// 256 entries of three bytes. The three ramps differ, so a reader that swaps channels or is off by
// an entry gives a wrong colour: entry 200 is 200, 55, 100.
Bytes RampPalette() {
  Bytes palette;
  for (int i = 0; i < 256; ++i)
    palette.insert(palette.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                   static_cast<std::uint8_t>(i / 2)});
  return palette;
}

// Row by row, and wrapped to 8 bits: pixel (3, 2) is 35. Up to 16 by 16 no value occurs twice;
// beyond that they repeat, as (16, 0) and (0, 1) are both 16.
Bytes IndexPattern(int width, int height) {
  Bytes pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(static_cast<std::uint8_t>(x + 16 * y));
  return pixels;
}

Bytes LmpPicture(int width, int height) {
  Bytes out;
  PutU32(out, static_cast<std::uint32_t>(width));
  PutU32(out, static_cast<std::uint32_t>(height));
  const Bytes pixels = IndexPattern(width, height);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

Bytes WalTexture(int width, int height) {
  Bytes out(32, 0);
  PutText(out, "");
  PutU32(out, static_cast<std::uint32_t>(width));
  PutU32(out, static_cast<std::uint32_t>(height));
  const std::uint32_t mip0 = 100;
  const auto size = static_cast<std::uint32_t>(width * height);
  // The four offsets count from the start of the file, and each level has a quarter of the pixels
  // of the one before. For 16 by 16 they are 100, 356, 420 and 436. The divisions are exact only
  // when width * height is a multiple of 64.
  PutU32(out, mip0);
  PutU32(out, mip0 + size);
  PutU32(out, mip0 + size + size / 4);
  PutU32(out, mip0 + size + size / 4 + size / 16);
  // The padding must end exactly at mip0, since the pixels are appended right behind it.
  out.resize(100, 0);  // animation name, flags, contents, value
  const Bytes pixels = IndexPattern(width, height);
  out.insert(out.end(), pixels.begin(), pixels.end());
  // The three smaller levels are present but zero; only the full-size one carries the pattern.
  out.resize(out.size() + size / 4 + size / 16 + size / 64, 0);
  return out;
}

namespace {

// PCX run-length coding of one line: runs of 2 or more and bytes of 0xC0 and
// above go as a count byte and the value.
void PutPcxLine(Bytes& out, const Bytes& line) {
  // The count has the low six bits of its byte, hence the limit of 63: a run of 70 goes out as
  // 0xFF and the value, then 0xC7 and the value. A lone value of 0xC0 or more would read as a
  // count, so it gets a count of one: 0xC8 becomes 0xC1 0xC8. A lone 7 stays as it is.
  for (std::size_t i = 0; i < line.size();) {
    std::size_t run = 1;
    while (i + run < line.size() && line[i + run] == line[i] && run < 63) ++run;
    if (run > 1 || line[i] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
    out.push_back(line[i]);
    i += run;
  }
}

}  // namespace

Bytes PcxPicture(int width, int height, bool rgb) {
  Bytes out;
  out.push_back(0x0A);
  out.push_back(5);
  out.push_back(1);
  out.push_back(8);
  PutU16(out, 0);
  PutU16(out, 0);
  // The header stores the last column and row, not the size, so both dimensions must be at least
  // 1.
  PutU16(out, static_cast<std::uint32_t>(width - 1));
  PutU16(out, static_cast<std::uint32_t>(height - 1));
  // Puts the plane count at byte 65 and the line length at 66; the second resize completes the
  // 128-byte header, after which the lines start.
  out.resize(65, 0);
  const int bytesPerLine = width + (width & 1);  // lines are padded to even lengths
  out.push_back(rgb ? 3 : 1);
  PutU16(out, static_cast<std::uint32_t>(bytesPerLine));
  out.resize(128, 0);
  const Bytes indices = IndexPattern(width, height);
  for (int y = 0; y < height; ++y) {
    Bytes line;
    // The planes of a row follow each other, a full padded line each. In the rgb form pixel (5, 3)
    // is red 5, green 3, blue 8.
    for (int plane = 0; plane < (rgb ? 3 : 1); ++plane) {
      for (int x = 0; x < bytesPerLine; ++x) {
        std::uint8_t v = 0;
        if (x < width)
          v = !rgb ? indices[static_cast<std::size_t>(y * width + x)]
                   : static_cast<std::uint8_t>(plane == 0   ? x
                                               : plane == 1 ? y
                                                            : x + y);
        line.push_back(v);
      }
    }
    PutPcxLine(out, line);
  }
  if (!rgb) {
    // The marker byte that introduces the palette; with the 768 bytes behind it, it forms the last
    // 769 bytes of the file.
    out.push_back(0x0C);
    const Bytes palette = RampPalette();
    out.insert(out.end(), palette.begin(), palette.end());
  }
  return out;
}

Bytes TgaPicture(int width, int height, bool rle) {
  Bytes out;
  out.push_back(0);  // no id
  out.push_back(0);  // no colour map
  out.push_back(rle ? 10 : 2);
  // The zeros cover the colour map fields and the origin, so that width lands at byte 12; the
  // header ends at 18 bytes.
  out.resize(12, 0);
  PutU16(out, static_cast<std::uint32_t>(width));
  PutU16(out, static_cast<std::uint32_t>(height));
  out.push_back(24);
  out.push_back(0x20);  // rows from the top
  auto putPixel = [&](int x, int y) {
    out.push_back(200);  // blue, green, red
    out.push_back(static_cast<std::uint8_t>(y));
    out.push_back(static_cast<std::uint8_t>(x));
  };
  for (int y = 0; y < height; ++y) {
    if (!rle) {
      for (int x = 0; x < width; ++x) putPixel(x, y);
      continue;
    }
    // The first two pixels of a row differ unless the row is one pixel wide,
    // so the row goes as a raw packet; a repeat packet of the first pixel
    // stands in for a one-pixel row.
    if (width == 1) {
      // A packet stores its pixel count less one, with the top bit set for a repeat: 0x80 is one
      // pixel, repeated once.
      out.push_back(0x80);
      putPixel(0, y);
    } else {
      // With the top bit clear the packet is raw. Only seven bits are left for the count, so a
      // compressed row can be at most 128 pixels wide.
      out.push_back(static_cast<std::uint8_t>(width - 1));
      for (int x = 0; x < width; ++x) putPixel(x, y);
    }
  }
  return out;
}

Bytes WavSound(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
               std::uint32_t dataBytes) {
  Bytes out;
  PutText(out, "RIFF");
  PutU32(out, 36 + dataBytes);
  PutText(out, "WAVE");
  PutText(out, "LIST");  // a chunk before the format, as some editors write
  // The size leaves out the padding byte that an odd-sized chunk needs, so a reader must round 3
  // up to 4 to find the next chunk.
  PutU32(out, 3);
  PutText(out, "abc");
  out.push_back(0);  // its padding byte
  PutText(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, channels);
  PutU32(out, rate);
  // Bytes per second, then bytes per sample frame: 11025 Hz, 2 channels and 16 bits give 44100 and
  // 4.
  PutU32(out, rate * channels * bits / 8);
  PutU16(out, static_cast<std::uint32_t>(channels * bits / 8));
  PutU16(out, bits);
  PutText(out, "data");
  // WavOfSamples relies on this size being the last field before the samples.
  PutU32(out, dataBytes);
  out.resize(out.size() + dataBytes, 0x80);
  return out;
}

// A header only, 84 bytes, with no skin or frame data behind it. The fields sit as in
// MdlWithSkins, so it announces 2 skins of 64 by 32.
Bytes MdlModel() {
  Bytes out;
  PutText(out, "IDPO");
  PutU32(out, 6);
  out.resize(48, 0);
  for (std::uint32_t v : {2u, 64u, 32u, 100u, 150u, 7u, 0u, 0u}) PutU32(out, v);
  PutU32(out, 0);  // size
  return out;
}

Bytes Md2Model() {
  Bytes out;
  PutText(out, "IDP2");
  PutU32(out, 8);
  for (std::uint32_t v : {256u, 128u, 40u, 1u, 250u, 300u, 400u, 500u, 198u}) PutU32(out, v);
  // The header is 68 bytes, 17 fields of four, so all six offsets point at the end of this file:
  // the counts above have no data behind them.
  for (int i = 0; i < 6; ++i) PutU32(out, 68);  // offsets
  return out;
}

Bytes Quake1Bsp() {
  Bytes out;
  PutU32(out, 29);
  const std::uint32_t dataStart = 4 + 15 * 8;
  for (int lump = 0; lump < 15; ++lump) {
    // Lump i holds 60 * (i + 1) bytes, one after the other.
    std::uint32_t offset = dataStart;
    // Sizes differ from lump to lump, so a reader that mixes up two entries shows it. Lump 0 is 60
    // bytes at 124, lump 1 is 120 at 184, lump 2 is 180 at 304; together they make 7200 bytes.
    for (int j = 0; j < lump; ++j) offset += 60u * static_cast<std::uint32_t>(j + 1);
    PutU32(out, offset);
    PutU32(out, 60u * static_cast<std::uint32_t>(lump + 1));
  }
  std::uint32_t total = 0;
  for (int j = 0; j < 15; ++j) total += 60u * static_cast<std::uint32_t>(j + 1);
  out.resize(dataStart + total, 0);
  return out;
}

// Announces 3 frames of at most 24 by 32, but ends after the 36-byte header.
Bytes SprSprite() {
  Bytes out;
  PutText(out, "IDSP");
  PutU32(out, 1);
  PutU32(out, 2);  // type
  PutU32(out, 0);  // radius
  PutU32(out, 24);
  PutU32(out, 32);
  PutU32(out, 3);
  PutU32(out, 0);  // beam length
  PutU32(out, 0);  // sync type
  return out;
}

Bytes Miptex(const std::string& name, int width, int height) {
  Bytes out(name.begin(), name.end());
  // Pads the name with zeros, or cuts it, to its 16-byte field; a name of 16 or more characters is
  // left without a terminator.
  out.resize(16, 0);
  PutU32(out, static_cast<std::uint32_t>(width));
  PutU32(out, static_cast<std::uint32_t>(height));
  const auto size = static_cast<std::uint32_t>(width * height);
  // Offsets count from the start of the texture, whose header is 40 bytes, so they stay valid
  // wherever it is embedded. For 16 by 16 they are 40, 296, 360 and 376, and the whole is 380
  // bytes.
  PutU32(out, 40);
  PutU32(out, 40 + size);
  PutU32(out, 40 + size + size / 4);
  PutU32(out, 40 + size + size / 4 + size / 16);
  const Bytes pixels = IndexPattern(width, height);
  out.insert(out.end(), pixels.begin(), pixels.end());
  out.resize(out.size() + size / 4 + size / 16 + size / 64, 0);
  return out;
}

Bytes WadFile(const std::vector<WadLump>& lumps) {
  Bytes out;
  PutText(out, "WAD2");
  PutU32(out, static_cast<std::uint32_t>(lumps.size()));
  PutU32(out, 0);  // the directory's offset, below
  std::vector<std::uint32_t> offsets;
  for (const WadLump& lump : lumps) {
    offsets.push_back(static_cast<std::uint32_t>(out.size()));
    out.insert(out.end(), lump.data.begin(), lump.data.end());
  }
  const auto directory = static_cast<std::uint32_t>(out.size());
  // The directory's place is known only once the lumps are written, so the zero at bytes 8 to 11
  // is overwritten here, low byte first.
  for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<std::uint8_t>(directory >> 8 * i);
  for (std::size_t i = 0; i < lumps.size(); ++i) {
    PutU32(out, offsets[i]);
    // The size is stored twice, as kept in the file and as unpacked; they agree because the data
    // goes in as it is. An entry comes to 32 bytes.
    PutU32(out, static_cast<std::uint32_t>(lumps[i].data.size()));
    PutU32(out, static_cast<std::uint32_t>(lumps[i].data.size()));
    out.push_back(static_cast<std::uint8_t>(lumps[i].type));
    out.insert(out.end(), 3, 0);
    Bytes name(lumps[i].name.begin(), lumps[i].name.end());
    name.resize(16, 0);
    out.insert(out.end(), name.begin(), name.end());
  }
  return out;
}

namespace {

// A map's header (the magic, or none for Quake) and lumps, laid one after
// the other behind the lump table.
Bytes MapOfLumps(const std::string& magic, std::uint32_t version, const std::vector<Bytes>& lumps) {
  Bytes out;
  PutText(out, magic);
  PutU32(out, version);
  // Taken before the table is written, so the table's own 8 bytes per lump are added. With a
  // four-letter magic and 19 lumps the data starts at 160. An empty lump gets size 0 and the same
  // offset as the next one.
  auto offset = static_cast<std::uint32_t>(out.size() + lumps.size() * 8);
  for (const Bytes& lump : lumps) {
    PutU32(out, offset);
    PutU32(out, static_cast<std::uint32_t>(lump.size()));
    offset += static_cast<std::uint32_t>(lump.size());
  }
  for (const Bytes& lump : lumps) out.insert(out.end(), lump.begin(), lump.end());
  return out;
}

}  // namespace

Bytes QuakeBspWithTextures(const std::string& entities, const std::vector<Bytes>& miptex) {
  std::vector<Bytes> lumps(15);
  PutText(lumps[0], entities);
  lumps[0].push_back(0);
  Bytes& textures = lumps[2];
  PutU32(textures, static_cast<std::uint32_t>(miptex.size()));
  // Texture offsets count from the start of this lump, behind the count and the offset table: two
  // textures of 380 bytes lie at 12 and 392. The table must be complete before the first texture
  // is appended.
  auto offset = static_cast<std::uint32_t>(4 + 4 * miptex.size());
  for (const Bytes& texture : miptex) {
    PutU32(textures, offset);
    offset += static_cast<std::uint32_t>(texture.size());
  }
  for (const Bytes& texture : miptex)
    textures.insert(textures.end(), texture.begin(), texture.end());
  return MapOfLumps("", 29, lumps);
}

Bytes Quake2BspWithTextures(const std::vector<std::string>& names) {
  std::vector<Bytes> lumps(19);
  for (const std::string& name : names) {
    Bytes info(40, 0);  // texture axes, flags, value
    PutText(info, name);
    // Gives the name a 32-byte field, cutting longer ones; with the last field an entry is 76
    // bytes.
    info.resize(72, 0);
    PutU32(info, 0xFFFFFFFF);  // no next frame
    lumps[5].insert(lumps[5].end(), info.begin(), info.end());
  }
  return MapOfLumps("IBSP", 38, lumps);
}

// Two skins, one single and one group. The single one is filled with 0 and picture i of the group
// with 1 + i, so one pixel tells which picture was read. All of the group's times come before its
// first picture. A 4 by 2 skin with a group of 2 gives 84 + 12 + 32 = 128 bytes.
Bytes MdlWithSkins(int width, int height, int groupSize) {
  Bytes out;
  PutText(out, "IDPO");
  PutU32(out, 6);
  out.resize(48, 0);
  for (std::uint32_t v : {2u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                          3u, 1u, 1u, 0u, 0u})
    PutU32(out, v);
  PutU32(out, 0);  // size
  const auto pixels = static_cast<std::size_t>(width * height);
  PutU32(out, 0);  // a single skin
  out.insert(out.end(), pixels, 0);
  PutU32(out, 1);  // a group
  PutU32(out, static_cast<std::uint32_t>(groupSize));
  for (int i = 0; i < groupSize; ++i) PutU32(out, 0x3E800000);  // 0.25 s
  for (int i = 0; i < groupSize; ++i)
    out.insert(out.end(), pixels, static_cast<std::uint8_t>(1 + i));
  return out;
}

Bytes Md2WithSkins(const std::vector<std::string>& skins) {
  Bytes out;
  PutText(out, "IDP2");
  PutU32(out, 8);
  for (std::uint32_t v :
       {64u, 64u, 40u, static_cast<std::uint32_t>(skins.size()), 0u, 0u, 0u, 0u, 0u})
    PutU32(out, v);
  for (int i = 0; i < 6; ++i) PutU32(out, 68);  // offsets: the skins follow the header
  for (const std::string& skin : skins) {
    Bytes name(skin.begin(), skin.end());
    // Each name takes exactly 64 bytes, so skin i starts at 68 + 64 * i.
    name.resize(64, 0);
    out.insert(out.end(), name.begin(), name.end());
  }
  return out;
}

Bytes SprWithFrames() {
  Bytes out;
  PutText(out, "IDSP");
  // The 4 by 3 here is the largest width and the largest height over the pictures below, 4 by 2
  // and 3 by 3. The group counts as one frame, so the count is 2 though three pictures follow,
  // told apart by their fill of 0, 1 and 2.
  for (std::uint32_t v : {1u, 2u, 0u, 4u, 3u, 2u, 0u, 0u}) PutU32(out, v);
  auto picture = [&](std::uint32_t width, std::uint32_t height, std::uint8_t fill) {
    PutU32(out, 0);
    PutU32(out, 0);  // origin
    PutU32(out, width);
    PutU32(out, height);
    out.insert(out.end(), width * height, fill);
  };
  PutU32(out, 0);  // a single frame
  picture(4, 2, 0);
  PutU32(out, 1);  // a group of two
  PutU32(out, 2);
  PutU32(out, 0x3E800000);
  PutU32(out, 0x3E800000);
  picture(3, 3, 1);
  picture(3, 3, 2);
  return out;
}

Bytes WavOfSamples(std::uint16_t channels, std::uint16_t bits, const std::vector<int>& samples) {
  // The samples are counted over all channels, interleaved: three of 16 bits make 6 bytes.
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bits / 8);
  Bytes out = WavSound(channels, 11025, bits, 0);
  // With no data the file ends in the four bytes of the data size, which are cut off and written
  // anew.
  out.resize(out.size() - 4);
  PutU32(out, dataBytes);
  for (const int sample : samples) {
    if (bits == 8)
      out.push_back(static_cast<std::uint8_t>(sample));
    else
      PutU16(out, static_cast<std::uint32_t>(sample) & 0xFFFF);
  }
  return out;
}
