// URL and path conversions of the file units.
#include "BaseFileMgrUtil.h"

#include <vector>

bool BaseURLToPath(CFURLRef url, std::string* path) {
  if (!url) return false;
  UInt8 buffer[kBaseMaxPathBytes];
  if (!CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer)) return false;
  *path = reinterpret_cast<const char*>(buffer);
  // An empty path counts as failure too, so a true result comes with at least one byte of path.
  return !path->empty();
}

// The length is passed explicitly, so no terminator is needed. The URL follows the Create rule:
// the caller must release it.
CFURLRef BaseCreateURLFromPath(const std::string& path, bool isFolder) {
  return CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.data()),
                                                 static_cast<CFIndex>(path.size()), isFolder);
}

bool BaseIsSingleName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string BaseTempPatternBeside(const std::string& folder, const std::string& name) {
  static const std::string kTail = ".zelk-XXXXXX";
  constexpr size_t kNameMax = 255;
  std::string kept = name;
  // 255 less the leading dot and the 12 bytes of the tail leaves 242 bytes for the name.
  const size_t room = kNameMax - 1 - kTail.size();
  if (kept.size() > room) {
    // With a three-byte character starting at byte 240, cut steps from 242 to 240, and that
    // character is dropped whole.
    size_t cut = room;
    // Never inside a character: step back over continuation bytes to the start of the one cut.
    while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
    kept.resize(cut);
  }
  // The root folder becomes empty text here, so the result starts with one slash rather than two.
  return (folder == "/" ? std::string() : folder) + "/." + kept + kTail;
}
