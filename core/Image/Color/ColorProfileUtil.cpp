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

bool ReadProfileFile(const char* path, std::vector<uint8_t>* out) {
  // Far above any real profile; a larger file is not one.
  constexpr off_t kMaxProfileBytes = off_t{256} << 20;
  out->clear();
  if (!path) return false;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxProfileBytes;
  if (ok) out->resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (ok && done < out->size()) {
    ssize_t n = read(fd, out->data() + done, out->size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  out->resize(done);
  return ok && done > 0;
}

void* OpenProfileFile(const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadProfileFile(path, &bytes)) return nullptr;
  return cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
}

}  // namespace colorprofile
