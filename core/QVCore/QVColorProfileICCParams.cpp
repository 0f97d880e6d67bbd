// The ICC header check: colour space and standard code from the raw header bytes of a
// version 2.1 profile.
#include <cstring>

#include "QVColorProfile.h"

// Copies the first 128 bytes of an ICC profile and reads colour space and standard code from fixed
// offsets. Both outputs are reset first, so a refusal leaves 0 and kQVColorProfileStandardNone.
// Bytes 8 and 9 must be 2 and 0x10: version 2.4, with 0x40, is refused. A space such as "GRAY"
// still answers kQVResultOK, with colour space 0.
extern "C" int QVColorProfileGetICCParams(CFDataRef iccData, int32_t* outColorSpace,
                                          QVColorProfileStandardProfile* outStandard) {
  if (outColorSpace) *outColorSpace = 0;
  if (outStandard) *outStandard = kQVColorProfileStandardNone;
  if (!iccData || !outColorSpace || !outStandard) return kQVResultBadParam;
  if (CFDataGetLength(iccData) < 128) return kQVResultBadICCHeader;

  unsigned char header[128];
  std::memcpy(header, CFDataGetBytePtr(iccData), sizeof header);
  if (header[8] != 2 || header[9] != 0x10 || std::memcmp(header + 36, "acsp", 4) != 0) return kQVResultBadICCHeader;

  const unsigned char* space = header + 16;
  if (std::memcmp(space, "RGB ", 4) == 0)
    *outColorSpace = 2;
  else if (std::memcmp(space, "CMYK", 4) == 0)
    *outColorSpace = 3;

  const unsigned char* model = header + 52;
  if (std::memcmp(model, "ROMM", 4) == 0)
    *outStandard = kQVColorProfileStandardProPhoto;
  else if (std::memcmp(model, "sRGB", 4) == 0)
    *outStandard = kQVColorProfileStandardSRGB;
  return kQVResultOK;
}
