// URL and path conversions of the file units.
#include "BaseFileMgrUtil.h"

#include <vector>

bool BaseURLToPath(CFURLRef url, std::string* path) {
  if (!url) return false;
  UInt8 buffer[kBaseMaxPathBytes];
  if (!CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer)) return false;
  *path = reinterpret_cast<const char*>(buffer);
  return !path->empty();
}

CFURLRef BaseCreateURLFromPath(const std::string& path, bool isFolder) {
  return CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.data()),
                                                 static_cast<CFIndex>(path.size()), isFolder);
}

bool BaseIsSingleName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}
