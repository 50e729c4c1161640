// Feeds arbitrary bytes to the media readers: the first byte picks the reader,
// the rest is the member. A decoded picture is also laid out on cells (and a
// small one written as PNG), every reference names a file, every part a
// container lists lies inside it and is decoded, and every status must be one
// of the table's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "media/contents.h"
#include "media/halfblock.h"
#include "media/pngwrite.h"
#include "media/quakeimage.h"
#include "media/references.h"
#include "media/stbimage.h"
#include "media/summary.h"
#include "media/textformat.h"
#include "media/waveform.h"

namespace {

// A status other than Ok ends the check at once, as refusing a member is a valid outcome; only a
// picture claimed as decoded has to hold up.
void CheckPicture(const TDecodedPicture& picture) {
  if (picture.Status != TMediaStatus::Ok) return;
  const TPicture& p = picture.Picture;
  const std::size_t pixels = static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height);
  // One element per pixel in either form: a 7 by 5 picture needs 35 entries in Indices, or 35 in
  // Rgb, not 105.
  if ((p.Indexed ? p.Indices.size() : p.Rgb.size()) != pixels) std::abort();
  const THalfBlockLayout layout = LayoutHalfBlocks(p, GreyRamp(), 40, 12);
  if (layout.Columns > 40 || layout.Rows > 12) std::abort();
  // The limit is on area, not on each side, so a 4096 by 1 picture is still encoded.
  if (pixels <= 64 * 64 && !EncodePng(p, GreyRamp())) std::abort();
}

void CheckContents(TMediaKind kind, std::span<const std::uint8_t> member) {
  const TContents contents = ReadContents(kind, member);
  // The test is on the wording, so rewording that text in MediaStatusText alone would leave this
  // check and the one at the end of the target matching nothing.
  if (MediaStatusText(contents.Status) == "unknown outcome") std::abort();
  for (const TContentItem& item : contents.Items) {
    if (item.Coding != TItemCoding::Reference && item.Offset + item.Size > member.size())
      std::abort();
    // Raw items have had their bounds checked above but hold no picture to decode; references have
    // neither check.
    if (item.Coding != TItemCoding::Raw && item.Coding != TItemCoding::Reference)
      CheckPicture(DecodeContentItem(item, member));
  }
}

void CheckWaveform(std::span<const std::uint8_t> member) {
  const TWavFormat format = ReadWavFormat(member, member.size());
  // A truncated sound goes on like a whole one, so its peaks are worked out from whatever data is
  // there.
  if (format.Status != TMediaStatus::Ok && format.Status != TMediaStatus::Truncated) return;
  // Must come before the subspan below, whose offset may equal the size (an empty span) but not
  // pass it.
  if (format.DataOffset > member.size()) std::abort();
  const TWaveform waveform =
      WavPeaks(format, member.subspan(static_cast<std::size_t>(format.DataOffset)), 77);
  if (waveform.PeakLevel < 0 || waveform.PeakLevel > 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The return above keeps size - 1 from wrapping; an input of one byte gives an empty member.
  const std::span<const std::uint8_t> member(data + 1, size - 1);
  TDecodedPicture picture;
  TMediaSummary summary;
  TMediaReferences references;
  // The remainder gives every byte a reader: 255 becomes 13, and 10, the one value without a case,
  // takes the default. The corpus writers store these numbers, so renumbering a case sends their
  // seeds to another reader.
  switch (data[0] % 22) {
    case 0: picture = DecodeLmp(member); break;
    case 1: picture = DecodeWal(member); break;
    case 2: picture = DecodePcx(member); break;
    case 3: picture = DecodeTga(member); break;
    case 4: summary = SummarizeWav(member, member.size()); break;
    case 5: summary = SummarizeMdl(member, member.size()); break;
    case 6: summary = SummarizeMd2(member, member.size()); break;
    case 7: summary = SummarizeBsp(member, member.size()); break;
    case 8: summary = SummarizeSpr(member, member.size()); break;
    case 9: (void)DetectTextEncoding(member); break;
    case 11: references = FindReferences("maps/m.bsp", member); break;
    case 12: references = FindReferences("progs.dat", member); break;
    case 13: references = FindReferences("models/m.md2", member); break;
    case 14: CheckContents(TMediaKind::Wad, member); break;
    case 15: CheckContents(TMediaKind::Bsp, member); break;
    case 16: CheckContents(TMediaKind::Mdl, member); break;
    case 17: CheckContents(TMediaKind::Md2, member); break;
    case 18: CheckContents(TMediaKind::Spr, member); break;
    case 19: CheckWaveform(member); break;
    case 20: picture = DecodeMiptex(member); break;
    case 21: references = FindReferences("sprites/s.sp2", member); break;
    default: (void)PaletteFromPcx(member); break;
  }
  // These checks run whichever case was taken, so default-constructed results have to pass them
  // too.
  CheckPicture(picture);
  for (const TMediaReference& reference : references.References)
    if (reference.Names.empty() || reference.Names[0].empty()) std::abort();
  if (MediaStatusText(summary.Status) == "unknown outcome" ||
      MediaStatusText(references.Status) == "unknown outcome")
    std::abort();
  return 0;
}
