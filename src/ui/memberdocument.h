// What a viewer shows of one member, decided from its name and its first
// bytes: text (ASCII, UTF-8 or code page 437) as lines, a hex dump, a picture,
// the summary of a sound's, model's or map's header, the parts of a container
// (a wad's lumps, a map's textures, a model's skins), or a sound's waveform.
// The document reads the member through its blocks as lines are asked for; a
// picture, a container and a sound are read whole, up to a limit.
//
// The pictures a container holds (and the members it names that the archive
// holds: a Quake II map's textures, a model's skins) are its pages: a model or
// sprite opens on its first, a part chosen from a wad or map on that one, and
// the viewer steps through them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "media/contents.h"
#include "media/mediakind.h"
#include "media/picture.h"
#include "media/summary.h"
#include "media/textformat.h"
#include "media/waveform.h"
#include "ui/memberblocks.h"

enum class TViewMode { text, hex, picture, summary, contents, waveform };

// Looks up the palette for palette pictures without one of their own: the
// palette and the name of the member it came from, or nothing.
struct TFoundPalette {
  TPicturePalette Colours;
  std::string Source;
};
using TPaletteFinder = std::function<std::optional<TFoundPalette>()>;
// The other members of the archive, as a container names them: whether the
// archive holds one, and its bytes whole (nothing when it cannot be read).
struct TMemberReader {
  std::function<bool(const std::string&)> Holds;
  std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)> Read;
};

class TMemberDocument {
 public:
  // The longest text line kept as one; longer ones go on over several lines.
  static constexpr std::int64_t MaxLineBytes = 1024;
  // Pictures larger than this are not read.
  static constexpr std::int64_t MaxPictureBytes = std::int64_t{64} << 20;
  // How much of the start of a member the encoding and the header summaries judge.
  static constexpr std::size_t SampleBytes = 65536;

  // part >= 0 opens on that part of a container, as a picture.
  TMemberDocument(std::unique_ptr<TMemberBlocks> blocks, std::string name,
                  TPaletteFinder findPalette, TMemberReader readMember = {}, int part = -1);

  const std::string& Name() const { return name_; }
  TViewMode Mode() const { return mode_; }
  // Between the hex dump and what the member is shown as otherwise.
  void ToggleHex();

  // Lines of the text, the hex dump or the summary.
  int LineCount() const;
  // Line n as UTF-8 for the screen: tabs expanded, line ends dropped, control
  // characters as '.', code page 437 bytes as their glyphs.
  std::string Line(int n);

  // The picture in picture mode, else null; and its palette.
  const TPicture* GetPicture() const { return mode_ == TViewMode::picture ? &picture_ : nullptr; }
  const TPicturePalette& PicturePalette() const { return palette_; }
  // What the PNG command names the picture shown by: the member, MEMBER/PART
  // for a part, the member a reference names; empty when none is shown.
  std::string PicturePath() const;

  // A container's parts (contents mode lists them after the summary's lines).
  const TContents& Parts() const { return contents_; }
  // The line that shows part i in contents mode, and the part a line shows (-1
  // for the summary's lines).
  int LineOfPart(int part) const;
  int PartAtLine(int line) const;
  // Whether part i can be shown as a picture: one the container holds, or a
  // member it names that the archive holds.
  bool ShowsAsPicture(int part) const;

  // The pages: the parts that show as pictures. Page() is the one shown, -1
  // when the document shows no part.
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int Page() const { return page_; }
  // The part the page shown is, or -1.
  int PartShown() const { return page_ < 0 ? -1 : pages_[static_cast<std::size_t>(page_)]; }
  // Shows page n (clamped), as a picture, or as a summary line saying why not.
  void ShowPage(int n);

  // Marks of parts in the list, for EXTRACT of the marked ones.
  void ToggleMark(int part);
  bool Marked(int part) const { return marks_.count(part) != 0; }
  const std::set<int>& MarkedParts() const { return marks_; }

  // From a page back to the list of parts, when the container has one.
  bool CanListParts() const { return !contents_.Items.empty(); }
  void ListParts();

  // The waveform's peaks over so many columns (computed once a width).
  const TWaveform& Waveform(int columns);
  // The lines over the waveform: length, rate, format, peak level, problems.
  const std::vector<std::string>& WaveformLines() const { return summaryLines_; }

  // What the frame says beside the name: "UTF-8", "320x200, palette gfx/palette.lmp",
  // "64x64, grey ramp", "WAVE sound", or why the member is shown as a dump.
  std::string Description() const;
  // The archive engine's code of a failed read, pakOk while all reads succeeded.
  TPakError ReadError() const { return blocks_->Error(); }

 private:
  void OpenText();
  void OpenPicture(TMediaKind kind);
  void OpenContents(TMediaKind kind, int part);
  void OpenWaveform();
  void IndexLines();
  std::string ContentsLine(int n) const;
  // Reads the whole member into bytes_; false (with failure_ said) when it
  // is too large or cannot be read.
  bool ReadWhole();
  // Shows a decoded picture with the palette it takes: its own, else the
  // archive's, else the container's, else grey.
  void ShowPicture(TDecodedPicture decoded, const std::string& note);

  std::unique_ptr<TMemberBlocks> blocks_;
  std::string name_;
  TPaletteFinder findPalette_;
  TMemberReader readMember_;
  std::vector<std::uint8_t> bytes_;  // the whole member, for a container or a sound
  TContents contents_;
  std::vector<int> pages_;  // the parts that show as pictures
  int page_ = -1;
  std::set<int> marks_;
  int partsLine_ = 0;  // contents mode: the line of the first part
  TWavFormat wavFormat_;
  TWaveform waveform_;
  int waveformColumns_ = -1;
  TViewMode mode_ = TViewMode::hex;
  TViewMode shownMode_ = TViewMode::hex;  // what ToggleHex returns to
  TTextEncoding encoding_ = TTextEncoding::Binary;
  std::vector<std::int64_t> lineStarts_;  // text mode: where each line starts
  TPicture picture_;
  TPicturePalette palette_{};
  std::string pictureNote_;
  std::vector<std::string> summaryLines_;
  std::string summaryKind_;
  std::string failure_;      // why a picture or summary is shown as a dump
  std::string pageProblem_;  // why the page shown has no picture
};
