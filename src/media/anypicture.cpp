#include "media/anypicture.h"

#include "media/quakeimage.h"
#include "media/stbimage.h"

DecodedPicture DecodePictureOfKind(MediaKind kind, std::span<const std::uint8_t> bytes) {
  switch (kind) {
    case MediaKind::lmp: {
      DecodedPicture decoded = DecodeLmp(bytes);
      if (decoded.status != MediaStatus::ok && bytes.size() == kPaletteLumpSize)
        return DecodedPicture{MediaStatus::ok, PaletteSwatch(*PaletteFromLmp(bytes))};
      return decoded;
    }
    case MediaKind::wal: return DecodeWal(bytes);
    case MediaKind::pcx: return DecodePcx(bytes);
    case MediaKind::tga: return DecodeTga(bytes);
    case MediaKind::stbImage: return DecodeStbPicture(bytes);
    default: return DecodedPicture{MediaStatus::unsupported, {}};
  }
}
