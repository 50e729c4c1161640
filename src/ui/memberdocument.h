// What a viewer shows of one member, decided from its name and its first
// bytes: text (ASCII, UTF-8 or code page 437) as lines, a hex dump, a picture,
// or the summary of a sound's, model's or map's header. The document reads the
// member through its blocks as lines are asked for; only a picture is read
// whole, in blocks, up to a limit, to be decoded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/mediakind.h"
#include "media/picture.h"
#include "media/summary.h"
#include "media/textformat.h"
#include "ui/memberblocks.h"

enum class TViewMode { text, hex, picture, summary };

// Looks up the palette for palette pictures without one of their own: the
// palette and the name of the member it came from, or nothing.
struct TFoundPalette {
  Palette Colours;
  std::string Source;
};
using TPaletteFinder = std::function<std::optional<TFoundPalette>()>;

class TMemberDocument {
 public:
  // The longest text line kept as one; longer ones go on over several lines.
  static constexpr std::int64_t MaxLineBytes = 1024;
  // Pictures larger than this are not read.
  static constexpr std::int64_t MaxPictureBytes = std::int64_t{64} << 20;
  // How much of the start of a member the encoding and the header summaries judge.
  static constexpr std::size_t SampleBytes = 65536;

  TMemberDocument(std::unique_ptr<TMemberBlocks> blocks, std::string name,
                  const TPaletteFinder& findPalette);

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
  const Picture* GetPicture() const { return mode_ == TViewMode::picture ? &picture_ : nullptr; }
  const Palette& PicturePalette() const { return palette_; }

  // What the frame says beside the name: "UTF-8", "320x200, palette gfx/palette.lmp",
  // "64x64, grey ramp", "WAVE sound", or why the member is shown as a dump.
  std::string Description() const;
  // The archive engine's code of a failed read, pakOk while all reads succeeded.
  TPakError ReadError() const { return blocks_->Error(); }

 private:
  void OpenText();
  void OpenPicture(MediaKind kind, const TPaletteFinder& findPalette);
  void OpenSummary(MediaKind kind);
  void IndexLines();

  std::unique_ptr<TMemberBlocks> blocks_;
  std::string name_;
  TViewMode mode_ = TViewMode::hex;
  TViewMode shownMode_ = TViewMode::hex;  // what ToggleHex returns to
  TextEncoding encoding_ = TextEncoding::binary;
  std::vector<std::int64_t> lineStarts_;  // text mode: where each line starts
  Picture picture_;
  Palette palette_{};
  std::string pictureNote_;
  std::vector<std::string> summaryLines_;
  std::string summaryKind_;
  std::string failure_;  // why a picture or summary is shown as a dump
};
