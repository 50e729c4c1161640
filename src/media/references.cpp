/*
 * Collects the files that a map, model, sprite or compiled program names. FindReferences chooses a
 * reader by the member's name through SourceOf, which HoldsReferences asks too, so both agree on
 * which members count. Each reader takes over the status of its parser and appends what it finds
 * through Add, with the place of the mention; a file named twice is listed twice. A reference
 * holds one name, except for a sky's side, which lists the alternatives. A map can bring
 * references along with a status other than Ok.
 */
#include "media/references.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "media/bspmap.h"
#include "media/entities.h"
#include "media/md2model.h"
#include "media/progs.h"
#include "media/sprite.h"

namespace {

// The engines' longest file name (MAX_QPATH); a longer string names no file.
constexpr std::size_t maxPath = 64;

// The sizes must be compared first: std::equal reads as many characters from b as a has.
bool EqualsFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The size test keeps the subtraction from wrapping. A text that is nothing but the ending matches
// as well.
bool EndsWithFolded(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && EqualsFolded(text.substr(text.size() - end.size()), end);
}

enum class TReferenceSource { None, Map, Model, Sprite, Progs };

TReferenceSource SourceOf(std::string_view name) {
  // The programs are matched by their whole name, so one inside a folder is not taken; the other
  // kinds go by their ending.
  if (EqualsFolded(name, "progs.dat") || EqualsFolded(name, "qwprogs.dat"))
    return TReferenceSource::Progs;
  if (EndsWithFolded(name, ".bsp")) return TReferenceSource::Map;
  if (EndsWithFolded(name, ".md2")) return TReferenceSource::Model;
  if (EndsWithFolded(name, ".sp2")) return TReferenceSource::Sprite;
  return TReferenceSource::None;
}

void Add(TMediaReferences& out, std::vector<std::string> names, std::string where) {
  out.References.push_back(TMediaReference{std::move(names), std::move(where)});
}

// A sky's six sides, each a picture in any of the formats the engines load.
void AddSky(TMediaReferences& out, std::string_view folder, std::string_view sky,
            const std::string& where) {
  // Gives six references of four names each. In Quake II, sky "unit1_" has for its first side
  // "env/unit1_rt.tga", then the same with .pcx, .png and .jpg.
  static constexpr std::array<std::string_view, 6> sides{"rt", "bk", "lf", "ft", "up", "dn"};
  static constexpr std::array<std::string_view, 4> pictures{".tga", ".pcx", ".png", ".jpg"};
  for (const std::string_view side : sides) {
    std::vector<std::string> names;
    for (const std::string_view picture : pictures)
      names.push_back(std::string(folder) + std::string(sky) + std::string(side) +
                      std::string(picture));
    Add(out, std::move(names), where);
  }
}

// The file a Quake II changelevel's map names: "*unit$spawn" is the map
// "unit"; a cinematic, a picture or a demo is played instead of a map.
std::string Quake2LevelFile(std::string_view level) {
  if (!level.empty() && level.front() == '*') level.remove_prefix(1);
  // Without a '$', find returns npos and substr keeps the whole text. "*base2$start" becomes
  // "base2", and in the end "maps/base2.bsp".
  level = level.substr(0, level.find('$'));
  // A value such as "*" or "$start" names no level; the caller adds nothing for an empty result.
  if (level.empty()) return {};
  if (EndsWithFolded(level, ".cin")) return "video/" + std::string(level);
  if (EndsWithFolded(level, ".pcx")) return "pics/" + std::string(level);
  if (EndsWithFolded(level, ".dm2")) return "demos/" + std::string(level);
  return "maps/" + std::string(level) + ".bsp";
}

bool IsNoiseKey(std::string_view key) {
  return key == "noise" ||
         (key.size() == 6 && key.substr(0, 5) == "noise" && key[5] >= '1' && key[5] <= '4');
}

void EntityReferences(TMediaReferences& out, const TMapEntity& entity, std::size_t number,
                      bool quake2) {
  const std::string entityAt = "entity " + std::to_string(number) + " ";
  const bool world = entity.Value("classname") == "worldspawn";
  const bool changelevel = entity.Value("classname").find("changelevel") != std::string_view::npos;
  for (const auto& [key, value] : entity.Pairs) {
    // The calls of front() below need a value that isn't empty.
    if (value.empty()) continue;
    const std::string where = entityAt + key;
    if (key == "model") {
      // A model such as "*1" is a part of the map itself, not a file.
      if (value.front() != '*') Add(out, {value}, where);
    } else if (IsNoiseKey(key)) {
      // Quake II plays "*name" from the player's model's sounds, and adds the
      // extension a noise was given without.
      if (quake2 && value.front() == '*') continue;
      // In Quake II "world/wind" becomes "sound/world/wind.wav"; in Quake the value is used as it
      // stands.
      const bool bare = quake2 && value.find(".wav") == std::string::npos;
      Add(out, {"sound/" + value + (bare ? ".wav" : "")}, where);
    } else if (key == "map" && changelevel) {
      const std::string file = quake2 ? Quake2LevelFile(value) : "maps/" + value + ".bsp";
      if (!file.empty()) Add(out, {file}, where);
    } else if (world && (key == "sky" || (!quake2 && key == "skyname"))) {
      // Only worldspawn gets here: with "sky" in both games, with "skyname" only outside Quake II.
      AddSky(out, quake2 ? "env/" : "gfx/env/", value, where);
    }
  }
}

TMediaReferences MapReferences(std::span<const std::uint8_t> member) {
  TMediaReferences out;
  const TBspHeader header = ReadBspHeader(member);
  if (header.Status != TMediaStatus::Ok) {
    out.Status = header.Status;
    return out;
  }
  out.Status = header.LumpsInside(member.size());
  const bool quake2 = header.Format == TBspFormat::Quake2;
  const TMapEntities entities = ParseMapEntities(BspEntityText(header, member));
  // Keeps the first problem: the entities' status counts only when the lumps were all right. The
  // references found are kept either way.
  if (out.Status == TMediaStatus::Ok) out.Status = entities.Status;
  for (std::size_t i = 0; i < entities.Entities.size(); ++i)
    EntityReferences(out, entities.Entities[i], i, quake2);
  for (const std::string& texture : BspQuake2TextureNames(header, member))
    Add(out, {"textures/" + texture + ".wal"}, "texture " + texture);
  return out;
}

TMediaReferences ModelReferences(std::span<const std::uint8_t> member) {
  TMediaReferences out;
  const TMd2Skins skins = ReadMd2Skins(member);
  out.Status = skins.Status;
  // i counts the empty names too, so "skin 2" is the third place in the model's table even when an
  // earlier one is blank.
  for (std::size_t i = 0; i < skins.Names.size(); ++i)
    if (!skins.Names[i].empty()) Add(out, {skins.Names[i]}, "skin " + std::to_string(i));
  return out;
}

// A Quake II sprite names a picture for each frame.
TMediaReferences SpriteReferences(std::span<const std::uint8_t> member) {
  TMediaReferences out;
  const TContents frames = ReadSprFrames(member);
  out.Status = frames.Status;
  // Frames with any other coding are passed over but still counted, so the number is the item's
  // place in the list.
  for (std::size_t i = 0; i < frames.Items.size(); ++i)
    if (frames.Items[i].Coding == TItemCoding::Reference)
      Add(out, {frames.Items[i].Name}, "frame " + std::to_string(i));
  return out;
}

// A string of the program names a file when it is a path of one of the kinds
// the program precaches: models, sprites and maps by their path, sounds
// relative to sound/.
std::string ProgsFileName(std::string_view text) {
  // front() needs a text that isn't empty, which holds because ReadProgsStrings leaves empty
  // strings out.
  if (text.size() > maxPath || text.front() == '*') return {};
  // Compared as unsigned, since bytes of 0x80 and up would be negative where char is signed and so
  // count as blanks.
  if (std::any_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '"'; }))
    return {};
  // The size test drops an extension standing alone: ".mdl" names no file, "progs/player.mdl" is
  // returned unchanged.
  for (const std::string_view path : {".mdl", ".spr", ".bsp", ".md2", ".sp2"})
    if (EndsWithFolded(text, path) && text.size() > path.size()) return std::string(text);
  if (EndsWithFolded(text, ".wav") && text.size() > 4) return "sound/" + std::string(text);
  return {};
}

TMediaReferences ProgsReferences(std::span<const std::uint8_t> member) {
  TMediaReferences out;
  const TProgsStrings strings = ReadProgsStrings(member);
  out.Status = strings.Status;
  // The place given is the string's offset in the table, not its position in Strings, which leaves
  // gaps for the empty ones.
  for (const TProgsString& string : strings.Strings)
    if (std::string file = ProgsFileName(string.Text); !file.empty())
      Add(out, {std::move(file)}, "string " + std::to_string(string.Offset));
  return out;
}

}  // namespace

bool HoldsReferences(std::string_view memberName) {
  return SourceOf(memberName) != TReferenceSource::None;
}

TMediaReferences FindReferences(std::string_view memberName, std::span<const std::uint8_t> member) {
  switch (SourceOf(memberName)) {
    case TReferenceSource::Map: return MapReferences(member);
    case TReferenceSource::Model: return ModelReferences(member);
    case TReferenceSource::Sprite: return SpriteReferences(member);
    case TReferenceSource::Progs: return ProgsReferences(member);
    case TReferenceSource::None: break;
  }
  // Reached only for a name that HoldsReferences answers with false.
  return TMediaReferences{TMediaStatus::Unsupported, {}};
}
