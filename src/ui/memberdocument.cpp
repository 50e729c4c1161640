/*
 * Picks a way to show one member by the kind its name gives, then serves it as lines, a picture or
 * a waveform. The openers for pictures, containers and sounds set hex first, so an early failure
 * leaves a dump with the reason in failure_. Containers and sounds keep the member in bytes_, from
 * which ShowPage decodes parts and Waveform takes samples, while text and hex lines are read
 * through blocks_ on request. mode_ is the view now and shownMode_ the one ToggleHex goes back to,
 * so ShowPage and ListParts set both.
 */
#include "ui/memberdocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "media/anypicture.h"
#include "media/quakeimage.h"
#include "runtime/cp437.h"
#include "runtime/displaytext.h"

namespace {

constexpr int kTabWidth = 8;

// Appends a character of the text as UTF-8 for the screen: a tab as blanks to
// the next stop, other control characters as '.'. column counts the cells.
void AppendShown(std::string& out, int& column, char32_t c) {
  // At column 2 a tab becomes 6 blanks; at column 8, already on a stop, it becomes a full 8.
  if (c == '\t') {
    const int blanks = kTabWidth - column % kTabWidth;
    out.append(static_cast<std::size_t>(blanks), ' ');
    column += blanks;
    return;
  }
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) c = '.';
  out += EncodeUtf8(c);
  // A negative width counts as 0, so it cannot move the column back and upset the next tab.
  column += std::max(CharWidth(c), 0);
}

}  // namespace

TMemberDocument::TMemberDocument(std::unique_ptr<TMemberBlocks> blocks, std::string name,
                                 TPaletteFinder findPalette, TMemberReader readMember, int part)
    : blocks_(std::move(blocks)),
      name_(std::move(name)),
      findPalette_(std::move(findPalette)),
      readMember_(std::move(readMember)) {
  const TMediaKind kind = MediaKindOf(name_);
  if (IsPicture(kind)) {
    OpenPicture(kind);
  } else if (HoldsContents(kind)) {
    OpenContents(kind, part);
  } else if (kind == TMediaKind::Wav) {
    OpenWaveform();
  } else {
    OpenText();
  }
  // When the opener fell back to hex this is hex too, and ToggleHex then changes nothing.
  shownMode_ = mode_;
}

bool TMemberDocument::ReadWhole() {
  if (blocks_->Size() > MaxPictureBytes) {
    failure_ = std::string(MediaStatusText(TMediaStatus::TooLarge));
    return false;
  }
  bytes_ = blocks_->Read(0, static_cast<std::size_t>(blocks_->Size()));
  // Blocks yield fewer bytes instead of failing, so a read error shows as a short result. The
  // partial bytes are dropped so that no decoder works on them.
  if (static_cast<std::int64_t>(bytes_.size()) < blocks_->Size()) {
    failure_ = "read error";
    bytes_.clear();
    return false;
  }
  return true;
}

void TMemberDocument::OpenText() {
  const std::vector<std::uint8_t> sample = blocks_->Read(0, SampleBytes);
  encoding_ = DetectTextEncoding(sample);
  // The sample decides for the whole member. Binary leaves lineStarts_ empty, which is fine
  // because hex lines are computed from the size.
  if (encoding_ == TTextEncoding::Binary) {
    mode_ = TViewMode::hex;
    return;
  }
  mode_ = TViewMode::text;
  IndexLines();
}

// Records the offset at which each line starts; Line takes a line's end from the next entry.
// "ab\ncd\n" gives 0 and 3: the break at the end opens no further line. An empty text still has
// one line, at 0.
void TMemberDocument::IndexLines() {
  lineStarts_.assign(1, 0);
  const std::int64_t size = blocks_->Size();
  std::int64_t lineStart = 0;
  for (std::int64_t offset = 0; offset < size;) {
    const std::vector<std::uint8_t> block = blocks_->Read(offset, TMemberBlocks::BlockSize);
    // A failed read ends the index here, keeping the lines found so far.
    if (block.empty()) break;
    for (std::size_t i = 0; i < block.size(); ++i) {
      const std::int64_t at = offset + static_cast<std::int64_t>(i);
      // Without a line break a line is cut after 1024 bytes, so 3000 such bytes start lines at 0,
      // 1024 and 2048. Both offsets count from the member's start, so a line may span two blocks.
      if (block[i] == '\n' || at + 1 - lineStart >= MaxLineBytes) {
        lineStart = at + 1;
        if (lineStart < size) lineStarts_.push_back(lineStart);
      }
    }
    offset += static_cast<std::int64_t>(block.size());
  }
}

void TMemberDocument::OpenPicture(TMediaKind kind) {
  mode_ = TViewMode::hex;
  if (!ReadWhole()) return;
  TDecodedPicture decoded = DecodePictureOfKind(kind, bytes_);
  // A palette lump (gfx/palette.lmp) shows as its 256 colours, 16 a row.
  const bool palette =
      decoded.Status == TMediaStatus::Ok && kind == TMediaKind::Lmp && !decoded.Picture.Indexed;
  // The decoded picture replaces the raw bytes, and a hex dump reads through blocks_, so bytes_
  // need not stay filled.
  bytes_.clear();
  if (decoded.Status != TMediaStatus::Ok) {
    failure_ = std::string(MediaStatusText(decoded.Status));
    return;
  }
  ShowPicture(std::move(decoded), palette ? "palette" : "");
}

void TMemberDocument::ShowPicture(TDecodedPicture decoded, const std::string& note) {
  picture_ = std::move(decoded.Picture);
  mode_ = TViewMode::picture;
  pictureNote_ = note;
  // A picture with colours of its own needs no lookup, and palette_ keeps whatever it held before.
  // The note passed in, such as "palette", wins over the default one.
  if (!picture_.Indexed || picture_.OwnPalette) {
    if (pictureNote_.empty()) pictureNote_ = picture_.Indexed ? "own palette" : "RGB";
    return;
  }
  // The finder is asked again for each picture that needs a palette; an empty finder counts as
  // nothing found.
  if (const std::optional<TFoundPalette> found = findPalette_ ? findPalette_() : std::nullopt) {
    palette_ = found->Colours;
    pictureNote_ = "palette " + found->Source;
  } else if (contents_.OwnPalette) {
    palette_ = *contents_.OwnPalette;
    pictureNote_ = "the wad's palette";
  } else {
    palette_ = GreyRamp();
    pictureNote_ = "grey ramp";
  }
}

void TMemberDocument::OpenContents(TMediaKind kind, int part) {
  mode_ = TViewMode::hex;
  if (!ReadWhole()) return;
  // bytes_ stays filled from here on, as ShowPage decodes the container's own parts from it.
  contents_ = ReadContents(kind, bytes_);
  summaryKind_ = contents_.Kind;
  if (kind != TMediaKind::Wad) {
    // A map's or model's header first: what the summary of its kind says.
    const auto size = static_cast<std::uint64_t>(bytes_.size());
    TMediaSummary summary;
    switch (kind) {
      case TMediaKind::Bsp: summary = SummarizeBsp(bytes_, size); break;
      case TMediaKind::Mdl: summary = SummarizeMdl(bytes_, size); break;
      case TMediaKind::Md2: summary = SummarizeMd2(bytes_, size); break;
      default: summary = SummarizeSpr(bytes_, size); break;
    }
    for (const auto& [key, value] : summary.Fields) summaryLines_.push_back(key + ": " + value);
    if (!summary.Kind.empty()) summaryKind_ = summary.Kind;
  }
  if (contents_.Status != TMediaStatus::Ok)
    summaryLines_.push_back("Note: " + std::string(MediaStatusText(contents_.Status)));
  if (contents_.Items.empty()) {
    // With no parts, the lines decide. If the status note is the sole line, or there are none,
    // nothing was learned: the note moves to failure_ and the view stays hex. With header fields
    // as well there are more lines than that, and the summary is shown.
    if (summaryLines_.size() <= (contents_.Status != TMediaStatus::Ok ? 1u : 0u)) {
      failure_ = summaryKind_ + ": " + std::string(MediaStatusText(contents_.Status));
      summaryLines_.clear();
      return;
    }
    mode_ = TViewMode::summary;
    return;
  }
  // pages_ maps a page to its part: if parts 0 and 2 of three can be pictures it holds 0 and 2,
  // and page 1 is part 2.
  for (int i = 0; i < static_cast<int>(contents_.Items.size()); ++i)
    if (ShowsAsPicture(i)) pages_.push_back(i);
  // The summary, a blank line, the column heads, the parts.
  partsLine_ = static_cast<int>(summaryLines_.size()) + (summaryLines_.empty() ? 1 : 2);
  // The list is the default, and ShowPage below may replace it. The default part of -1 is never
  // found in pages_, and a part asked for that has no page leaves the list open.
  mode_ = TViewMode::contents;
  // A model or sprite opens on its first picture, a part asked for on its own.
  const auto asked = std::find(pages_.begin(), pages_.end(), part);
  if (asked != pages_.end())
    ShowPage(static_cast<int>(asked - pages_.begin()));
  else if (part < 0 && kind != TMediaKind::Wad && kind != TMediaKind::Bsp && !pages_.empty())
    ShowPage(0);
}

// Judges by the coding and, for a reference, by name and presence; nothing is decoded here. A part
// can therefore have a page and still fail in ShowPage.
bool TMemberDocument::ShowsAsPicture(int part) const {
  if (part < 0 || part >= static_cast<int>(contents_.Items.size())) return false;
  const TContentItem& item = contents_.Items[static_cast<std::size_t>(part)];
  switch (item.Coding) {
    case TItemCoding::Raw: return false;
    case TItemCoding::Reference:
      return IsPicture(MediaKindOf(item.Name)) && readMember_.Holds && readMember_.Holds(item.Name);
    default: return true;
  }
}

void TMemberDocument::ShowPage(int n) {
  if (pages_.empty()) return;
  page_ = std::clamp(n, 0, PageCount() - 1);
  const TContentItem& item =
      contents_.Items[static_cast<std::size_t>(pages_[static_cast<std::size_t>(page_)])];
  TDecodedPicture decoded;
  if (item.Coding == TItemCoding::Reference) {
    // A referenced member that cannot be read is reported with the Truncated status, like a
    // decoding failure.
    const auto bytes = readMember_.Read ? readMember_.Read(item.Name) : std::nullopt;
    decoded = bytes ? DecodePictureOfKind(MediaKindOf(item.Name), *bytes)
                    : TDecodedPicture{TMediaStatus::Truncated, {}};
  } else {
    decoded = DecodeContentItem(item, bytes_);
  }
  // Cleared on each page, or Description would go on giving the problem of an earlier one.
  pageProblem_.clear();
  if (decoded.Status == TMediaStatus::Ok) {
    ShowPicture(std::move(decoded), "");
  } else {
    // The page stays, empty, and its frame says why.
    picture_ = TPicture{};
    mode_ = TViewMode::picture;
    pageProblem_ = std::string(MediaStatusText(decoded.Status));
  }
  // Stepping to a page while the dump is showing leaves the dump, and ToggleHex later returns to
  // this page.
  shownMode_ = mode_;
}

void TMemberDocument::ToggleMark(int part) {
  if (part < 0 || part >= static_cast<int>(contents_.Items.size())) return;
  // erase returns 0 when the part was not marked, and then it is inserted.
  if (!marks_.erase(part)) marks_.insert(part);
}

// page_ keeps its value, so PartShown still names the part that was last on show.
void TMemberDocument::ListParts() {
  if (!CanListParts()) return;
  mode_ = shownMode_ = TViewMode::contents;
}

int TMemberDocument::LineOfPart(int part) const { return partsLine_ + part; }

// The blank line and the column heads lie before partsLine_, so they give -1 as the summary does.
int TMemberDocument::PartAtLine(int line) const {
  const int part = line - partsLine_;
  return part >= 0 && part < static_cast<int>(contents_.Items.size()) ? part : -1;
}

std::string TMemberDocument::PicturePath() const {
  if (mode_ != TViewMode::picture || picture_.Width == 0) return {};
  // Without a page the picture is the member itself, not a part of it.
  if (page_ < 0) return name_;
  const TContentItem& item =
      contents_.Items[static_cast<std::size_t>(pages_[static_cast<std::size_t>(page_)])];
  return item.Coding == TItemCoding::Reference ? item.Name : name_ + "/" + item.Name;
}

// Climbs from hex to summary to waveform as more of the sound proves usable, and stops at the last
// view that worked. The header is judged from the sample alone; the whole member is read once the
// samples are known to be plottable.
void TMemberDocument::OpenWaveform() {
  mode_ = TViewMode::hex;
  const std::vector<std::uint8_t> header = blocks_->Read(0, SampleBytes);
  const auto size = static_cast<std::uint64_t>(blocks_->Size());
  wavFormat_ = ReadWavFormat(header, size);
  if (wavFormat_.DataOffset == 0) {
    failure_ = "WAVE sound: " + wavFormat_.Problem;
    return;
  }
  summaryKind_ = "WAVE sound";
  const TMediaSummary summary = SummarizeWav(header, size);
  summaryLines_.push_back(summary.Field("Length") + ", " + summary.Field("Rate") + ", " +
                          summary.Field("Format") + " " + summary.Field("Bits") + "-bit, " +
                          summary.Field("Channels") +
                          (wavFormat_.Channels == 1 ? " channel" : " channels"));
  if (!wavFormat_.Problem.empty()) summaryLines_.push_back("Note: " + wavFormat_.Problem);
  mode_ = TViewMode::summary;
  if (!WavSamplesReadable(wavFormat_)) {
    summaryLines_.push_back("Samples: not plotted (" + summary.Field("Format") + ", " +
                            summary.Field("Bits") + " bits)");
    return;
  }
  if (!ReadWhole()) {
    summaryLines_.push_back("Samples: not plotted (" + failure_ + ")");
    // The reason now stands in the summary, so it is removed from failure_, where the hex
    // description would repeat it.
    failure_.clear();
    return;
  }
  // A single column is enough here, as just the overall peak level is wanted.
  const float peak =
      WavPeaks(wavFormat_,
               std::span(bytes_).subspan(static_cast<std::size_t>(wavFormat_.DataOffset)), 1)
          .PeakLevel;
  char level[48];
  // A peak of 1.0 gives 0.0 dBFS and 0.5 gives -6.0. Silence is kept apart because the logarithm
  // of 0 is minus infinity.
  if (peak > 0)
    std::snprintf(level, sizeof level, "Peak level: %.1f dBFS", 20 * std::log10(peak));
  else
    std::snprintf(level, sizeof level, "Peak level: silence");
  // Goes right after the line of length and rate, before any note; that first line was added
  // above, so the position exists.
  summaryLines_.insert(summaryLines_.begin() + 1, level);
  mode_ = TViewMode::waveform;
}

const TWaveform& TMemberDocument::Waveform(int columns) {
  // waveformColumns_ starts at -1, so the first request computes. The result is a reference to the
  // cached waveform, which a call with another width overwrites.
  if (columns != waveformColumns_) {
    waveformColumns_ = columns;
    waveform_ = WavPeaks(wavFormat_,
                         std::span(bytes_).subspan(static_cast<std::size_t>(
                             std::min<std::uint64_t>(wavFormat_.DataOffset, bytes_.size()))),
                         columns);
  }
  return waveform_;
}

void TMemberDocument::ToggleHex() { mode_ = mode_ == TViewMode::hex ? shownMode_ : TViewMode::hex; }

int TMemberDocument::LineCount() const {
  switch (mode_) {
    case TViewMode::text: return static_cast<int>(lineStarts_.size());
    case TViewMode::summary: return static_cast<int>(summaryLines_.size());
    case TViewMode::contents: return partsLine_ + static_cast<int>(contents_.Items.size());
    case TViewMode::picture:
    case TViewMode::waveform: return 0;
    case TViewMode::hex: break;
  }
  // Rounds up to whole lines of 16 bytes: 33 bytes take 3 lines, an empty member none.
  const std::int64_t lines = (blocks_->Size() + 15) / 16;
  return static_cast<int>(std::min<std::int64_t>(lines, INT32_MAX));
}

std::string TMemberDocument::Line(int n) {
  if (n < 0 || n >= LineCount()) return {};
  if (mode_ == TViewMode::summary) return summaryLines_[static_cast<std::size_t>(n)];
  if (mode_ == TViewMode::contents) return ContentsLine(n);
  if (mode_ == TViewMode::hex) {
    const std::int64_t offset = std::int64_t{n} * 16;
    return FormatHexLine(static_cast<std::uint64_t>(offset), blocks_->Read(offset, 16));
  }
  const std::int64_t start = lineStarts_[static_cast<std::size_t>(n)];
  const std::int64_t end = static_cast<std::size_t>(n) + 1 < lineStarts_.size()
                               ? lineStarts_[static_cast<std::size_t>(n) + 1]
                               : blocks_->Size();
  // The range still includes the line's own break, which the loop below strips, both bytes of a CR
  // LF pair included.
  std::vector<std::uint8_t> bytes = blocks_->Read(start, static_cast<std::size_t>(end - start));
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  std::string shown;
  int column = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    if (encoding_ == TTextEncoding::Utf8 && bytes[i] >= 0x80) {
      const TUtf8Char c = DecodeUtf8(std::span(bytes).subspan(i));
      AppendShown(shown, column, c.CodePoint);
      // Moves on by at least one byte, so a decoded length of 0 cannot stall the loop.
      i += std::max<std::size_t>(c.Length, 1);
    } else {
      // ASCII as it is; a high byte of a code page 437 text as its glyph.
      AppendShown(shown, column, bytes[i] < 0x80 ? char32_t{bytes[i]} : kCp437ToUnicode[bytes[i]]);
      ++i;
    }
  }
  return shown;
}

std::string TMemberDocument::ContentsLine(int n) const {
  const int summary = static_cast<int>(summaryLines_.size());
  if (n < summary) return summaryLines_[static_cast<std::size_t>(n)];
  if (n < partsLine_ - 1) return {};
  // snprintf cuts a row that would not fit, so a long name cannot overrun the buffer.
  char line[160];
  if (n == partsLine_ - 1) {
    std::snprintf(line, sizeof line, "  %-24s %-13s %9s %9s", "Name", "Type", "Pixels", "Bytes");
    return line;
  }
  // Line has checked n against LineCount, so a part is found here and the index is not -1.
  const int part = PartAtLine(n);
  const TContentItem& item = contents_.Items[static_cast<std::size_t>(part)];
  // The screen shows any byte of a name as a glyph.
  const std::string& name = item.Name;
  // The mark column: a check mark on a marked part.
  const char* mark = Marked(part) ? "\u221a " : "  ";
  // For a reference the row tells whether the archive holds the member, in place of pixels and
  // bytes.
  if (item.Coding == TItemCoding::Reference) {
    std::snprintf(line, sizeof line, "%s%-24s %-13s %s", mark, name.c_str(),
                  std::string(item.Type).c_str(),
                  readMember_.Holds && readMember_.Holds(item.Name) ? "in the archive"
                                                                    : "not in the archive");
    return line;
  }
  const std::string pixels = item.Width > 0 && item.Height > 0
                                 ? std::to_string(item.Width) + "x" + std::to_string(item.Height)
                                 : "-";
  std::snprintf(line, sizeof line, "%s%-24s %-13s %9s %9llu", mark, name.c_str(),
                std::string(item.Type).c_str(), pixels.c_str(),
                static_cast<unsigned long long>(item.Size));
  return line;
}

std::string TMemberDocument::Description() const {
  switch (mode_) {
    case TViewMode::text: return std::string(TextEncodingName(encoding_));
    case TViewMode::picture: {
      std::string page;
      // The second of five pages reads like "NAME, 2 of 5, 64x64, grey ramp"; if it failed to
      // decode, the problem stands in place of size and palette.
      if (page_ >= 0) {
        const TContentItem& item =
            contents_.Items[static_cast<std::size_t>(pages_[static_cast<std::size_t>(page_)])];
        page = item.Name + ", " + std::to_string(page_ + 1) + " of " + std::to_string(PageCount()) +
               ", ";
        if (!pageProblem_.empty()) return page + pageProblem_;
      }
      return page + std::to_string(picture_.Width) + "x" + std::to_string(picture_.Height) + ", " +
             pictureNote_;
    }
    case TViewMode::contents:
      return summaryKind_ + ", " + std::to_string(contents_.Items.size()) +
             (contents_.Items.size() == 1 ? " part" : " parts");
    case TViewMode::waveform: return summaryKind_;
    case TViewMode::summary: return summaryKind_;
    case TViewMode::hex: break;
  }
  // Also reached when the user switched to the dump; failure_ is then empty unless opening had
  // failed.
  return failure_.empty() ? "hex" : "hex; " + failure_;
}
