// qvtool plist: converts a property list in any format the core reads into the
// system's XML text form or the binary form, through the core's reader and writers.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <CoreFoundation/CoreFoundation.h>

#include "QVToolCommands.h"
#include "QVUtilsPlist.h"

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const std::string& path, CFDataRef data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<std::streamsize>(CFDataGetLength(data)));
  out.close();
  return !out.fail();
}

int RunPlist(const qvtool::Args& args) {
  if (args.size() != 3 || (args[0] != "to-xml" && args[0] != "to-binary")) {
    std::fprintf(stderr, "usage: qvtool plist to-xml|to-binary IN OUT\n");
    return 2;
  }
  std::string bytes;
  if (!ReadFile(args[1], bytes)) {
    std::fprintf(stderr, "qvtool plist: cannot read %s\n", args[1].c_str());
    return 1;
  }
  CFPropertyListRef list = nullptr;
  int rc = QVUtilsCreatePropertyList(reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()),
                                     kCFPropertyListImmutable, &list);
  if (rc != 0) {
    std::fprintf(stderr, "qvtool plist: %s is not a readable property list (%d)\n", args[1].c_str(), rc);
    return 1;
  }
  CFDataRef out = nullptr;
  if (args[0] == "to-xml") {
    out = QVUtilsCreateXMLData(nullptr, list);
    if (!out) rc = kQVResultPlistWrite;
  } else {
    rc = QVUtilsCreatePropertyListData(list, kCFPropertyListBinaryFormat_v1_0, &out);
  }
  CFRelease(list);
  if (rc != 0) {
    std::fprintf(stderr, "qvtool plist: the property list cannot be written in that form (%d)\n", rc);
    return 1;
  }
  const bool written = WriteFile(args[2], out);
  CFRelease(out);
  if (!written) {
    std::fprintf(stderr, "qvtool plist: cannot write %s\n", args[2].c_str());
    return 1;
  }
  return 0;
}

}  // namespace

QVTOOL_COMMAND("plist", "to-xml|to-binary IN OUT", RunPlist);
