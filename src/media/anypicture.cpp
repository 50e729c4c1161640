/*
 * Picks the decoder for a picture by its media kind.
 */
#include "media/anypicture.h"

#include "media/quakeimage.h"
#include "media/stbimage.h"

TDecodedPicture DecodePictureOfKind(TMediaKind kind, std::span<const std::uint8_t> bytes) {
  switch (kind) {
    case TMediaKind::Lmp: {
      TDecodedPicture decoded = DecodeLmp(bytes);
      // DecodeLmp goes first, so a lump of palette size that reads as a picture stays one. The
      // exact size test guards the dereference of PaletteFromLmp's result.
      if (decoded.Status != TMediaStatus::Ok && bytes.size() == paletteLumpSize)
        return TDecodedPicture{TMediaStatus::Ok, PaletteSwatch(*PaletteFromLmp(bytes))};
      return decoded;
    }
    case TMediaKind::Wal: return DecodeWal(bytes);
    case TMediaKind::Pcx: return DecodePcx(bytes);
    case TMediaKind::Tga: return DecodeTga(bytes);
    case TMediaKind::StbImage: return DecodeStbPicture(bytes);
    default: return TDecodedPicture{TMediaStatus::Unsupported, {}};
  }
}
