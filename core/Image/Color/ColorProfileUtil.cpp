// Small helpers of the colour profile unit.
#include "ColorProfileUtil.h"

#include <fcntl.h>
#include <lcms2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "QVColorProfile.h"

namespace colorprofile {

namespace {

// Finds the standard profiles' names and moves profiles between files, memory and open Little CMS
// handles. Both look-ups scan this one table, whose entries point at the exported name variables
// and are dereferenced only when a look-up runs. Loading goes from a path through ReadProfileFile
// to OpenProfileFile; saving goes through SaveProfile, whose result the caller owns and must
// release.
const StandardNames kStandards[] = {
    {kQVColorProfileStandardSRGB, &kQVColorProfileNameSRGB, &kQVColorProfileDisplayNameSRGB},
    {kQVColorProfileStandardAdobeRGB1998, &kQVColorProfileNameAdobeRGB1998, &kQVColorProfileDisplayNameAdobeRGB1998},
    {kQVColorProfileStandardProPhoto, &kQVColorProfileNameProPhoto, &kQVColorProfileDisplayNameProPhoto},
    {kQVColorProfileStandardProPhoto22, &kQVColorProfileNameProPhoto22, &kQVColorProfileDisplayNameProPhoto22},
};

}  // namespace

const StandardNames* FindStandardNames(QVColorProfileStandardProfile code) {
  for (const StandardNames& entry : kStandards) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

const StandardNames* FindStandardNamesByName(CFStringRef name) {
  for (const StandardNames& entry : kStandards) {
    if (EqualNoCase(name, *entry.fileName) || EqualNoCase(name, *entry.displayName)) return &entry;
  }
  return nullptr;
}

bool EqualNoCase(CFStringRef a, CFStringRef b) {
  // The null tests come first because CFStringCompare needs two real strings.
  return a && b && CFStringCompare(a, b, kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

int DescTypeOfProfile(void* native) {
  switch (cmsGetDeviceClass(static_cast<cmsHPROFILE>(native))) {
    case cmsSigDisplayClass:
      return kQVColorProfileDescTypeDisplay;
    case cmsSigOutputClass:
      return kQVColorProfileDescTypePrinter;
    case cmsSigInputClass:
      return kQVColorProfileDescTypeScanner;
    default:
      return kQVColorProfileDescTypeOther;
  }
}

bool IsRGBProfile(void* native) { return cmsGetColorSpace(static_cast<cmsHPROFILE>(native)) == cmsSigRgbData; }

namespace {

CFMutableDataRef SaveProfile(void* native) {
  cmsUInt32Number size = 0;
  // With a null buffer Little CMS only reports the size needed; the second call below fills a
  // block of that length.
  if (!native || !cmsSaveProfileToMem(static_cast<cmsHPROFILE>(native), nullptr, &size) || size == 0) {
    QV_LOG_EVENT(kQVResultFailed);
    return nullptr;
  }
  CFMutableDataRef data = CFDataCreateMutable(kCFAllocatorDefault, static_cast<CFIndex>(size));
  if (!data) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return nullptr;
  }
  CFDataSetLength(data, static_cast<CFIndex>(size));
  // The length is checked before the bytes are written, so a block that did not grow to size is
  // never written past its end.
  if (static_cast<cmsUInt32Number>(CFDataGetLength(data)) != size ||
      !cmsSaveProfileToMem(static_cast<cmsHPROFILE>(native), CFDataGetMutableBytePtr(data), &size)) {
    CFRelease(data);
    QV_LOG_EVENT(kQVResultFailed);
    return nullptr;
  }
  return data;
}

}  // namespace

CFDataRef CreateProfileBytes(void* native) { return SaveProfile(native); }

CFDataRef CreateBuiltProfileBytes(void* native) {
  CFMutableDataRef bytes = SaveProfile(native);
  // The header's date and time: bytes 24 to 35 (year, month, day, hours, minutes, seconds, each
  // a big-endian 16-bit number). A profile ID (bytes 84 to 99) would cover them; the profiles
  // built here have none, and one that had would keep its date.
  constexpr CFIndex kDateOffset = 24, kIDOffset = 84, kIDBytes = 16, kHeaderBytes = 128;
  constexpr uint16_t kBuiltDate[6] = {2026, 1, 1, 0, 0, 0};
  // Null, already logged by SaveProfile, and data shorter than a header go back unchanged, so the
  // fixed offsets below stay inside the block.
  if (!bytes || CFDataGetLength(bytes) < kHeaderBytes) return bytes;
  uint8_t* header = CFDataGetMutableBytePtr(bytes);
  for (CFIndex i = 0; i < kIDBytes; ++i)
    if (header[kIDOffset + i] != 0) return bytes;
  for (int i = 0; i < 6; ++i) {
    // High byte first: the year 2026 is 0x07EA, so byte 24 becomes 0x07 and byte 25 0xEA.
    header[kDateOffset + 2 * i] = uint8_t(kBuiltDate[i] >> 8);
    header[kDateOffset + 2 * i + 1] = uint8_t(kBuiltDate[i] & 0xff);
  }
  return bytes;
}

bool ReadProfileFile(const char* path, std::vector<uint8_t>* out) {
  // Far above any real profile; a larger file is not one.
  constexpr off_t kMaxProfileBytes = off_t{256} << 20;
  out->clear();
  if (!path) return false;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The checks use the open descriptor, not the path, so they describe the very file that is read;
  // they also bound the allocation to 256 MiB.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxProfileBytes;
  if (ok) out->resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (ok && done < out->size()) {
    ssize_t n = read(fd, out->data() + done, out->size() - done);
    // A read interrupted by a signal is tried again; end of file or another error ends the loop.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  // Drops the unread tail, so out holds only bytes that came from the file.
  out->resize(done);
  return ok && done > 0;
}

void* OpenProfileFile(const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadProfileFile(path, &bytes)) return nullptr;
  // Little CMS copies the block when it opens it for reading, so the vector may go when this
  // returns. The size limit keeps the cast to 32 bits exact.
  return cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
}

}  // namespace colorprofile
