// Folder entry records: location, name and modification date.
#include "CBaseFile.h"

#include <sys/stat.h>

#include "BaseFileMgrUtil.h"

namespace {
template <class T>
void Hold(T* field, T value) {
  if (value) CFRetain(value);
  if (*field) CFRelease(*field);
  *field = value;
}
}  // namespace

CBaseFile::CBaseFile() = default;

CBaseFile::CBaseFile(CFURLRef folder, CFStringRef name) {
  if (!folder || !name) return;
  CFHolder<CFURLRef> url(CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folder, name, false));
  SetLocation(url.get());
}

CBaseFile::~CBaseFile() {
  if (fLocation) CFRelease(fLocation);
  if (fModDate) CFRelease(fModDate);
  if (fName) CFRelease(fName);
}

void CBaseFile::Init(CFURLRef url, CFDateRef date) {
  Hold(&fLocation, url);
  SetModDate(date);
}

void CBaseFile::SetLocation(CFURLRef url) {
  Hold(&fLocation, url);
  CFHolder<CFStringRef> name(url ? CFURLCopyLastPathComponent(url) : nullptr);
  SetName(name.get());
}

void CBaseFile::SetLocation(CFURLRef folder, CFStringRef name) {
  CFHolder<CFURLRef> url(
      folder && name ? CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folder, name, false) : nullptr);
  Hold(&fLocation, url.get());
  SetName(name);
}

void CBaseFile::SetModDate(CFDateRef date) { Hold(&fModDate, date); }

void CBaseFile::SetName(CFStringRef name) { Hold(&fName, name); }

int CBaseFile::LoadInfo() {
  std::string path;
  struct stat st;
  if (!BaseURLToPath(fLocation, &path) || stat(path.c_str(), &st) != 0) return -1;
  double seconds = static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) * 1e-9;
  CFHolder<CFDateRef> date(CFDateCreate(kCFAllocatorDefault, seconds - kCFAbsoluteTimeIntervalSince1970));
  if (!date) return -1;
  SetModDate(date.get());
  return 0;
}

CFComparisonResult CBaseFile::CompareByName(const CBaseFile& other) const {
  if (!fName || !other.fName)
    return fName ? kCFCompareGreaterThan : (other.fName ? kCFCompareLessThan : kCFCompareEqualTo);
  return CFStringCompare(
      fName, other.fName,
      kCFCompareCaseInsensitive | kCFCompareNumerically | kCFCompareDiacriticInsensitive | kCFCompareForcedOrdering);
}

CFComparisonResult CBaseFile::CompareByNameFunc(const void* a, const void* b, void*) {
  return static_cast<const CBaseFile*>(a)->CompareByName(*static_cast<const CBaseFile*>(b));
}

CFComparisonResult CBaseFile::CompareByModDate(const CBaseFile& other) const {
  if (!fModDate || !other.fModDate)
    return fModDate ? kCFCompareGreaterThan : (other.fModDate ? kCFCompareLessThan : kCFCompareEqualTo);
  return CFDateCompare(fModDate, other.fModDate, nullptr);
}
