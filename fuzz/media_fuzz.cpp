// Feeds arbitrary bytes to the media readers: the first byte picks the reader,
// the rest is the member. A decoded picture is also laid out on cells, every
// reference names a file, and every status must be one of the table's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "media/halfblock.h"
#include "media/quakeimage.h"
#include "media/references.h"
#include "media/stbimage.h"
#include "media/summary.h"
#include "media/textformat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> member(data + 1, size - 1);
  DecodedPicture picture;
  MediaSummary summary;
  MediaReferences references;
  switch (data[0] % 14) {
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
    default: (void)PaletteFromPcx(member); break;
  }
  if (picture.status == MediaStatus::ok) {
    const Picture& p = picture.picture;
    const std::size_t pixels =
        static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
    if ((p.indexed ? p.indices.size() : p.rgb.size()) != pixels) std::abort();
    const HalfBlockLayout layout = LayoutHalfBlocks(p, GreyRamp(), 40, 12);
    if (layout.columns > 40 || layout.rows > 12) std::abort();
  }
  for (const MediaReference& reference : references.references)
    if (reference.names.empty() || reference.names[0].empty()) std::abort();
  if (MediaStatusText(summary.status) == "unknown outcome" ||
      MediaStatusText(references.status) == "unknown outcome")
    std::abort();
  return 0;
}
