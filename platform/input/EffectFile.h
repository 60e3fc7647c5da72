// platform/input/EffectFile.h: files of force-feedback effects (".ffe")
//
// A RIFF file. Every number is 32 bits wide and little-endian.
//
//   "RIFF", size of the rest of the file, "FORC", then chunks to the end of the file:
//   a four-letter id, the size of the body, the body, and a pad byte after an odd size.
//
// A chunk "efct" is one effect, and the effects of a file are played together. Chunks with other
// ids, and what follows these 32 bytes in a longer body, are skipped.
//
//   offset  field of EffectDesc  range
//        0  type                 a ForceType
//        4  uDuration            milliseconds, or 0xFFFFFFFF for no end
//        8  iDirection           0..35999
//       12  iMagnitude           -10000..10000
//       16  iEndMagnitude        -10000..10000
//       20  uPeriod              milliseconds; not 0 for a wave
//       24  uAttackTime          milliseconds
//       28  uFadeTime            milliseconds
#pragma once

#include <span>
#include <vector>

#include "platform/input/EffectDesc.h"

namespace plat {

// The effects in file order. A missing or damaged file is logged and gives none.
std::vector<EffectDesc> ReadEffectFile(const char *szPath);

bool WriteEffectFile(const char *szPath, std::span<const EffectDesc> effects);

} // namespace plat
