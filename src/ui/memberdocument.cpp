#include "ui/memberdocument.h"

#include <algorithm>

#include "media/quakeimage.h"
#include "media/stbimage.h"
#include "runtime/cp437.h"
#include "runtime/displaytext.h"

namespace {

constexpr int kTabWidth = 8;

// Appends a character of the text as UTF-8 for the screen: a tab as blanks to
// the next stop, other control characters as '.'. column counts the cells.
void AppendShown(std::string& out, int& column, char32_t c) {
  if (c == '\t') {
    const int blanks = kTabWidth - column % kTabWidth;
    out.append(static_cast<std::size_t>(blanks), ' ');
    column += blanks;
    return;
  }
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) c = '.';
  out += EncodeUtf8(c);
  column += std::max(CharWidth(c), 0);
}

}  // namespace

TMemberDocument::TMemberDocument(std::unique_ptr<TMemberBlocks> blocks, std::string name,
                                 const TPaletteFinder& findPalette)
    : blocks_(std::move(blocks)), name_(std::move(name)) {
  const MediaKind kind = MediaKindOf(name_);
  if (IsPicture(kind)) {
    OpenPicture(kind, findPalette);
  } else if (kind == MediaKind::text || kind == MediaKind::wad) {
    OpenText();
  } else {
    OpenSummary(kind);
  }
  shownMode_ = mode_;
}

void TMemberDocument::OpenText() {
  const std::vector<std::uint8_t> sample = blocks_->Read(0, SampleBytes);
  encoding_ = DetectTextEncoding(sample);
  if (encoding_ == TextEncoding::binary) {
    mode_ = TViewMode::hex;
    return;
  }
  mode_ = TViewMode::text;
  IndexLines();
}

void TMemberDocument::IndexLines() {
  lineStarts_.assign(1, 0);
  const std::int64_t size = blocks_->Size();
  std::int64_t lineStart = 0;
  for (std::int64_t offset = 0; offset < size;) {
    const std::vector<std::uint8_t> block = blocks_->Read(offset, TMemberBlocks::BlockSize);
    if (block.empty()) break;
    for (std::size_t i = 0; i < block.size(); ++i) {
      const std::int64_t at = offset + static_cast<std::int64_t>(i);
      if (block[i] == '\n' || at + 1 - lineStart >= MaxLineBytes) {
        lineStart = at + 1;
        if (lineStart < size) lineStarts_.push_back(lineStart);
      }
    }
    offset += static_cast<std::int64_t>(block.size());
  }
}

void TMemberDocument::OpenPicture(MediaKind kind, const TPaletteFinder& findPalette) {
  mode_ = TViewMode::hex;
  if (blocks_->Size() > MaxPictureBytes) {
    failure_ = std::string(MediaStatusText(MediaStatus::tooLarge));
    return;
  }
  const std::vector<std::uint8_t> bytes =
      blocks_->Read(0, static_cast<std::size_t>(blocks_->Size()));
  if (static_cast<std::int64_t>(bytes.size()) < blocks_->Size()) {
    failure_ = "read error";
    return;
  }
  DecodedPicture decoded;
  switch (kind) {
    case MediaKind::lmp: decoded = DecodeLmp(bytes); break;
    case MediaKind::wal: decoded = DecodeWal(bytes); break;
    case MediaKind::pcx: decoded = DecodePcx(bytes); break;
    case MediaKind::tga: decoded = DecodeTga(bytes); break;
    default: decoded = DecodeStbPicture(bytes); break;
  }
  // A palette lump (gfx/palette.lmp) has no size header: it shows as its 256
  // colours, 16 a row.
  if (decoded.status != MediaStatus::ok && kind == MediaKind::lmp &&
      bytes.size() == kPaletteLumpSize) {
    decoded = DecodedPicture{MediaStatus::ok, PaletteSwatch(*PaletteFromLmp(bytes))};
    pictureNote_ = "palette";
  }
  if (decoded.status != MediaStatus::ok) {
    failure_ = std::string(MediaStatusText(decoded.status));
    return;
  }
  picture_ = std::move(decoded.picture);
  mode_ = TViewMode::picture;
  if (!picture_.indexed || picture_.ownPalette) {
    if (pictureNote_.empty()) pictureNote_ = picture_.indexed ? "own palette" : "RGB";
    return;
  }
  if (const std::optional<TFoundPalette> found = findPalette ? findPalette() : std::nullopt) {
    palette_ = found->Colours;
    pictureNote_ = "palette " + found->Source;
  } else {
    palette_ = GreyRamp();
    pictureNote_ = "grey ramp";
  }
}

void TMemberDocument::OpenSummary(MediaKind kind) {
  const std::vector<std::uint8_t> header = blocks_->Read(0, SampleBytes);
  const auto size = static_cast<std::uint64_t>(blocks_->Size());
  MediaSummary summary;
  switch (kind) {
    case MediaKind::wav: summary = SummarizeWav(header, size); break;
    case MediaKind::mdl: summary = SummarizeMdl(header, size); break;
    case MediaKind::md2: summary = SummarizeMd2(header, size); break;
    case MediaKind::bsp: summary = SummarizeBsp(header, size); break;
    default: summary = SummarizeSpr(header, size); break;
  }
  if (summary.fields.empty()) {
    mode_ = TViewMode::hex;
    failure_ = summary.kind + ": " + std::string(MediaStatusText(summary.status));
    return;
  }
  mode_ = TViewMode::summary;
  summaryKind_ = summary.kind;
  for (const auto& [key, value] : summary.fields) summaryLines_.push_back(key + ": " + value);
  if (summary.status != MediaStatus::ok)
    summaryLines_.push_back("Note: " + std::string(MediaStatusText(summary.status)));
}

void TMemberDocument::ToggleHex() { mode_ = mode_ == TViewMode::hex ? shownMode_ : TViewMode::hex; }

int TMemberDocument::LineCount() const {
  switch (mode_) {
    case TViewMode::text: return static_cast<int>(lineStarts_.size());
    case TViewMode::summary: return static_cast<int>(summaryLines_.size());
    case TViewMode::picture: return 0;
    case TViewMode::hex: break;
  }
  const std::int64_t lines = (blocks_->Size() + 15) / 16;
  return static_cast<int>(std::min<std::int64_t>(lines, INT32_MAX));
}

std::string TMemberDocument::Line(int n) {
  if (n < 0 || n >= LineCount()) return {};
  if (mode_ == TViewMode::summary) return summaryLines_[static_cast<std::size_t>(n)];
  if (mode_ == TViewMode::hex) {
    const std::int64_t offset = std::int64_t{n} * 16;
    return FormatHexLine(static_cast<std::uint64_t>(offset), blocks_->Read(offset, 16));
  }
  const std::int64_t start = lineStarts_[static_cast<std::size_t>(n)];
  const std::int64_t end = static_cast<std::size_t>(n) + 1 < lineStarts_.size()
                               ? lineStarts_[static_cast<std::size_t>(n) + 1]
                               : blocks_->Size();
  std::vector<std::uint8_t> bytes = blocks_->Read(start, static_cast<std::size_t>(end - start));
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  std::string shown;
  int column = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    if (encoding_ == TextEncoding::utf8 && bytes[i] >= 0x80) {
      const Utf8Char c = DecodeUtf8(std::span(bytes).subspan(i));
      AppendShown(shown, column, c.codePoint);
      i += std::max<std::size_t>(c.length, 1);
    } else {
      // ASCII as it is; a high byte of a code page 437 text as its glyph.
      AppendShown(shown, column, bytes[i] < 0x80 ? char32_t{bytes[i]} : kCp437ToUnicode[bytes[i]]);
      ++i;
    }
  }
  return shown;
}

std::string TMemberDocument::Description() const {
  switch (mode_) {
    case TViewMode::text: return std::string(TextEncodingName(encoding_));
    case TViewMode::picture:
      return std::to_string(picture_.width) + "x" + std::to_string(picture_.height) + ", " +
             pictureNote_;
    case TViewMode::summary: return summaryKind_;
    case TViewMode::hex: break;
  }
  return failure_.empty() ? "hex" : "hex; " + failure_;
}
