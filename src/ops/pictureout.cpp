/*
 * Turns a path into a decoded picture with a palette, and writes such a picture as PNG. PictureAt
 * takes the path as a member's name first, then as a container and a part, and may follow one
 * reference from a part to another path. Failures travel back as text in Problem, so a caller
 * tests that before using the picture; only WriteMemberPng reports to the user.
 */
#include "ops/pictureout.h"

#include "media/anypicture.h"
#include "media/mediakind.h"
#include "media/pngwrite.h"
#include "media/quakeimage.h"
#include "ops/memberpicture.h"
#include "ops/messages.h"
#include "ops/outcome.h"

namespace {

const TPakEntry* FindMember(TPakFile& pak, std::string_view name) {
  return pak.Index().Find(DosToPakName(name));
}

// Gives the picture its palette: its own, the archive's, the container's, or grey.
void ChoosePalette(TMemberPicture& result, TPakFile& pak,
                   const std::optional<TPicturePalette>& container) {
  // The order matters: a palette file in the archive comes before the one the container carries,
  // and the grey ramp is used only when neither exists. Colours is left alone for RGB pictures and
  // those with their own palette.
  if (!result.Shown.Indexed) {
    result.PaletteSource = "RGB";
  } else if (result.Shown.OwnPalette) {
    result.PaletteSource = "own palette";
  } else if (const auto found = FindPaletteIn(pak)) {
    result.Colours = found->Colours;
    result.PaletteSource = found->Source;
  } else if (container) {
    result.Colours = *container;
    result.PaletteSource = "the wad's palette";
  } else {
    result.Colours = GreyRamp();
    result.PaletteSource = "grey ramp";
  }
}

TMemberPicture Problem(std::string text) {
  TMemberPicture result;
  result.Problem = std::move(text);
  return result;
}

// The decoded picture with its palette chosen, or why there is none.
TMemberPicture WithPalette(TDecodedPicture decoded, TPakFile& pak,
                           const std::optional<TPicturePalette>& container) {
  if (decoded.Status != TMediaStatus::Ok)
    return Problem(std::string(MediaStatusText(decoded.Status)));
  TMemberPicture result;
  result.Shown = std::move(decoded.Picture);
  ChoosePalette(result, pak, container);
  return result;
}

// The member of that name's picture, or (depth allowing) its part's.
TMemberPicture PictureAt(TPakFile& pak, std::string_view path, int depth);

// A container is refused too, but with a hint: for gfx.wad the text asks for gfx.wad/PART.
TMemberPicture PictureOfMember(TPakFile& pak, const TPakEntry& entry, std::string_view name) {
  const TMediaKind kind = MediaKindOf(name);
  if (!IsPicture(kind))
    return Problem(HoldsContents(kind)
                       ? "it holds parts; name one as " + std::string(name) + "/PART"
                       : "not a picture");
  const auto bytes = ReadWholeMember(pak, entry);
  if (!bytes) return Problem("it cannot be read whole");
  return WithPalette(DecodePictureOfKind(kind, *bytes), pak, std::nullopt);
}

TMemberPicture PictureOfPart(TPakFile& pak, const TPakEntry& entry, std::string_view part,
                             int depth) {
  const TMemberContents contents = ReadMemberContents(pak, entry);
  if (!contents.Problem.empty()) return Problem(contents.Problem);
  const TContentItem* item = FindContentItem(contents.Parts, part);
  if (item == nullptr) return Problem("no part of that name");
  // A reference holds a name in place of pixels, and that name is looked up as a new path. The
  // first lookup has depth 0 and the one it leads to depth 1, where a further reference is
  // refused, so two parts that name each other cannot recurse for ever.
  if (item->Coding == TItemCoding::Reference) {
    if (depth > 0) return Problem("it names " + item->Name + ", which names another");
    return PictureAt(pak, item->Name, depth + 1);
  }
  if (item->Coding == TItemCoding::Raw) return Problem("not a picture");
  return WithPalette(DecodeContentItem(*item, contents.Bytes), pak, contents.Parts.OwnPalette);
}

TMemberPicture PictureAt(TPakFile& pak, std::string_view path, int depth) {
  if (const TPakEntry* entry = FindMember(pak, path)) return PictureOfMember(pak, *entry, path);
  const std::size_t end = PartsContainerEnd(pak.Index(), path);
  if (end == std::string_view::npos) return Problem("no such member");
  // The member before the slash is known to exist, since PartsContainerEnd found it in this index.
  return PictureOfPart(pak, *FindMember(pak, path.substr(0, end)), path.substr(end + 1), depth);
}

}  // namespace

// Tries the slashes from the last to the first, so the longest container name wins. With a.wad in
// the index, "a.wad/b/c" is tried as "a.wad/b", then as "a.wad", which returns 5 and leaves "b/c"
// as the part. A slash at position 0 ends the search, which also keeps slash - 1 from wrapping.
std::size_t PartsContainerEnd(const TPakIndex& index, std::string_view path) {
  for (std::size_t slash = path.rfind('/'); slash != std::string_view::npos && slash > 0;
       slash = path.rfind('/', slash - 1)) {
    const std::string_view member = path.substr(0, slash);
    if (HoldsContents(MediaKindOf(member)) && index.Find(DosToPakName(member)) != nullptr)
      return slash;
  }
  return std::string_view::npos;
}

std::optional<std::vector<std::uint8_t>> ReadWholeMember(TPakFile& pak, const TPakEntry& entry) {
  // The sign is tested before the cast below, which would turn a negative length into a huge size.
  if (entry.Length < 0 || entry.Length > kMaxDecodedMemberBytes) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entry.Length));
  const TPakResult<std::uint32_t> read =
      pak.ReadRange(entry, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  // A short read counts as a failure, so callers never get a buffer with an unfilled tail.
  if (!read.Ok() || read.Value != bytes.size()) return std::nullopt;
  return bytes;
}

// The first name in gamePaletteNames that gives a palette wins; one that is absent, unreadable or
// not accepted by GameFilePalette is passed over.
std::optional<TArchivePalette> FindPaletteIn(TPakFile& pak) {
  for (const std::string_view name : gamePaletteNames) {
    const TPakEntry* entry = FindMember(pak, name);
    if (entry == nullptr) continue;
    const auto bytes = ReadWholeMember(pak, *entry);
    if (!bytes) continue;
    if (const auto palette = GameFilePalette(name, *bytes))
      return TArchivePalette{*palette, std::string(name)};
  }
  return std::nullopt;
}

TMemberContents ReadMemberContents(TPakFile& pak, const TPakEntry& entry) {
  TMemberContents result;
  auto bytes = ReadWholeMember(pak, entry);
  if (!bytes) {
    result.Problem = "it cannot be read whole";
    return result;
  }
  result.Bytes = std::move(*bytes);
  result.Parts = ReadContents(MediaKindOf(PakToDosName(entry.Name)), result.Bytes);
  // A bad status is a problem only when no part was found; a damaged container that still yields
  // some parts can be used.
  if (result.Parts.Status != TMediaStatus::Ok && result.Parts.Items.empty())
    result.Problem = std::string(MediaStatusText(result.Parts.Status));
  return result;
}

TMemberPicture ReadMemberPicture(TPakFile& pak, std::string_view path) {
  return PictureAt(pak, path, 0);
}

bool WriteMemberPng(TPakFile& pak, std::string_view path, const std::string& file,
                    TReporter& reporter, const std::function<bool()>& mayReplace) {
  const TMemberPicture picture = ReadMemberPicture(pak, path);
  if (!picture.Problem.empty()) {
    reporter.Report(TReportKind::Refusal,
                    FormatText(txNoPictureAt, {std::string(path), picture.Problem}));
    return false;
  }
  const auto png = EncodePng(picture.Shown, picture.Colours);
  TDosStream out(file, stReplace);
  if (png && out.Status == stOk) out.Write(png->data(), static_cast<std::uint32_t>(png->size()));
  // Without an encoded picture Commit is not called, and the cause passed on is 0, so the line
  // carries no system text.
  if (!png || !out.Commit(mayReplace)) {
    ReportOutcome(reporter, TOutcome(TFault::NotCreated, png ? out.ErrorInfo : 0),
                  {.Written = file});
    return false;
  }
  reporter.Report(TReportKind::Progress, FormatText(txWritingPicture, {std::string(path), file}));
  return true;
}
