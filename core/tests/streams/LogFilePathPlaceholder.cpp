// The default log location for these tests: the library's QVLogGetLogFilePathCopy when it
// has one, else $ZELK_HOME/<subfolder>/<name> so the default-file rule can be tested alone.
#include <CoreFoundation/CFURL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "QVLog.h"

extern "C" int QVLogGetLogFilePathCopy(CFStringRef subfolder, CFStringRef fileName, CFURLRef* outURL) {
  using Fn = int (*)(CFStringRef, CFStringRef, CFURLRef*);
  static Fn library = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "QVLogGetLogFilePathCopy"));
  if (library && library != &QVLogGetLogFilePathCopy) return library(subfolder, fileName, outURL);

  const char* home = std::getenv("ZELK_HOME");
  if (!home || !fileName || !outURL) return 1005;
  std::string path = home;
  char part[1024];
  if (subfolder && CFStringGetCString(subfolder, part, sizeof part, kCFStringEncodingUTF8))
    path += std::string("/") + part;
  if (!CFStringGetCString(fileName, part, sizeof part, kCFStringEncodingUTF8)) return 1005;
  path += std::string("/") + part;
  *outURL = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.c_str()),
                                                    static_cast<CFIndex>(path.size()), false);
  return *outURL ? 0 : 1002;
}
