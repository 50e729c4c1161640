// Members that refer to other files, assembled byte by byte: maps with an
// entity text (and Quake II texture names), progs.dat with a string table,
// Quake II models with skins and sprites with frames. Header-only, as archive_files.h, so that
// every test program can build them; the bytes are strings, as archive members are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TReferenceFiles {
  enum class TMap { Quake, Bsp2, Quake2 };

  // A map whose entity lump holds entities (NUL-ended, as compilers write it),
  // whose Quake II texture info names textures, and whose other lumps are
  // empty; Quake maps get an embedded texture lump of 8 bytes.
  static std::string Map(TMap kind, const std::string& entities,
                         const std::vector<std::string>& textures = {}) {
    const bool quake2 = kind == TMap::Quake2;
    const int lumps = quake2 ? 19 : 15;
    std::string header = quake2 ? "IBSP" + U32(38) : kind == TMap::Bsp2 ? "BSP2" : U32(29);
    std::vector<std::string> data(static_cast<std::size_t>(lumps));
    data[0] = entities + '\0';
    if (quake2) {
      for (const std::string& texture : textures) {
        std::string info(40, '\0');  // texture axes, flags, value
        std::string name = texture;
        name.resize(32, '\0');
        data[5] += info + name + U32(0xFFFFFFFF);
      }
    } else {
      data[2] = U32(1) + U32(8);  // one texture offset, pointing past itself
    }
    std::uint32_t at = static_cast<std::uint32_t>(header.size() + 8 * lumps);
    std::string body;
    for (const std::string& lump : data) {
      header += U32(at) + U32(static_cast<std::uint32_t>(lump.size()));
      body += lump;
      at += static_cast<std::uint32_t>(lump.size());
    }
    return header + body;
  }

  // A version 6 program with the given strings in its table (after the
  // empty string every table begins with), and no code.
  static std::string Progs(const std::vector<std::string>& strings) {
    std::string table(1, '\0');
    for (const std::string& s : strings) table += s + '\0';
    std::string header = U32(6) + U32(0);
    for (int i = 0; i < 4; ++i) header += U32(60) + U32(0);  // statements ... functions
    header += U32(60) + U32(static_cast<std::uint32_t>(table.size()));
    header += U32(60) + U32(0) + U32(0);  // globals, entity fields
    return header + table;
  }

  // A Quake II model that names these skins, 64 bytes each, after the header.
  static std::string Md2(const std::vector<std::string>& skins) {
    std::string out = "IDP2" + U32(8) + U32(64) + U32(64) + U32(40) +
                      U32(static_cast<std::uint32_t>(skins.size()));
    for (int i = 0; i < 5; ++i) out += U32(0);  // vertices ... frames
    const std::uint32_t end = 68 + 64 * static_cast<std::uint32_t>(skins.size());
    out += U32(68);
    for (int i = 0; i < 4; ++i) out += U32(end);  // texture coordinates ... gl commands
    out += U32(end);
    for (std::string skin : skins) {
      skin.resize(64, '\0');
      out += skin;
    }
    return out;
  }

  // A Quake II sprite whose frames name these pictures, 64 bytes each after
  // the frame's size and origin.
  static std::string Sp2(const std::vector<std::string>& frames) {
    std::string out = "IDS2" + U32(2) + U32(static_cast<std::uint32_t>(frames.size()));
    for (std::string frame : frames) {
      frame.resize(64, '\0');
      out += U32(32) + U32(32) + U32(16) + U32(16) + frame;
    }
    return out;
  }

  static std::string U32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
      bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
  }
};
