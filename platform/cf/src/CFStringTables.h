// Byte-to-Unicode tables for the upper half (0x80..0xFF) of the single-byte encodings
// Mac OS Roman and Windows Latin-1; the lower half is ASCII in both.
#ifndef ZELKCF_CFSTRINGTABLES_H
#define ZELKCF_CFSTRINGTABLES_H

namespace zcf {

extern const char16_t kMacRomanHigh[128];
// Bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control character of the same value.
extern const char16_t kWindowsLatin1High[128];

}  // namespace zcf

#endif
