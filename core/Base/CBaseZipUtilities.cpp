// Helpers shared by the zip writers and reader: entry time stamps, the
// case-insensitive name search used when removing entries, and UTF-8 conversion.
#include "CBaseZipUtilities.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

void CZipUtilities::setTimeInfo(tm_zip_s* date) {
  time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  date->tm_sec = static_cast<uInt>(local.tm_sec);
  date->tm_min = static_cast<uInt>(local.tm_min);
  date->tm_hour = static_cast<uInt>(local.tm_hour);
  date->tm_mday = static_cast<uInt>(local.tm_mday);
  date->tm_mon = static_cast<uInt>(local.tm_mon);
  date->tm_year = static_cast<uInt>(local.tm_year + 1900);
}

bool CZipUtilities::CFStringArraySearch(CFArrayRef array, const char* name) {
  if (!array || !name) return false;
  CFStringRef wanted = CFStringCreateWithCString(kCFAllocatorDefault, name, CFStringGetSystemEncoding());
  if (!wanted) return false;
  bool found = false;
  CFTypeID stringType = CFStringGetTypeID();
  for (CFIndex i = CFArrayGetCount(array) - 1; i >= 0 && !found; --i) {
    CFTypeRef value = CFArrayGetValueAtIndex(array, i);
    if (value && CFGetTypeID(value) == stringType &&
        CFStringCompare(static_cast<CFStringRef>(value), wanted, kCFCompareCaseInsensitive) == kCFCompareEqualTo)
      found = true;
  }
  CFRelease(wanted);
  return found;
}

int CZipUtilities::GoToNextEntry(void* archive) {
  unzFile file = static_cast<unzFile>(archive);
  unz_global_info64 global;
  unz64_file_pos pos;
  if (unzGetGlobalInfo64(file, &global) == UNZ_OK && global.number_entry == 0xFFFF &&
      unzGetFilePos64(file, &pos) == UNZ_OK && pos.num_of_file + 1 >= global.number_entry) {
    // More entries follow only when the count really was truncated.
    int err = unzGoToNextFile(file);
    return err == UNZ_BADZIPFILE ? UNZ_END_OF_LIST_OF_FILE : err;
  }
  return unzGoToNextFile(file);
}

bool CZipUtilities::EntriesOverlap(void* archive) {
  unzFile file = static_cast<unzFile>(archive);
  constexpr uint64_t kLocalHeaderSize = 30;
  std::vector<std::pair<uint64_t, uint64_t>> spans;  // [start, end) of each entry in the file
  for (int err = unzGoToFirstFile(file); err == UNZ_OK; err = GoToNextEntry(file)) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) continue;
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(file, &method, &level, 1) != UNZ_OK) continue;
    // The data follows the local header, whose name the library checked to be as long as
    // the directory's.
    const uint64_t data = unzGetCurrentFileZStreamPos64(file);
    const int localExtra = unzGetLocalExtrafield(file, nullptr, 0);
    unzCloseCurrentFile(file);
    const uint64_t header = kLocalHeaderSize + info.size_filename + uint64_t(localExtra > 0 ? localExtra : 0);
    if (data < header || info.compressed_size > UINT64_MAX - data) return true;
    spans.emplace_back(data - header, data + info.compressed_size);
  }
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i)
    if (spans[i].first < spans[i - 1].second) return true;
  return false;
}
