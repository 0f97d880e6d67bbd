// The file-system path of a file URL.
#include "URLPath.h"

#include <climits>

bool DocURLPath(CFURLRef url, std::string* outPath) {
  char buffer[PATH_MAX] = {};
  if (!url || !CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(buffer), sizeof buffer))
    return false;
  if (buffer[0] == '\0') return false;
  *outPath = buffer;
  return true;
}
