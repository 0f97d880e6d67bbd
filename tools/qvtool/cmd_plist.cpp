// qvtool plist: converts a property list in any format the core reads into the
// system's XML text form or the binary form, through the core's reader and writers.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <CoreFoundation/CoreFoundation.h>

#include "Files.h"
#include "QVToolCommands.h"
#include "QVUtilsPlist.h"

namespace {

// Reads the input whole, parses it into a property list, serialises that in the requested form and
// only then opens the output. A failed read or conversion therefore leaves OUT untouched, and OUT
// may name the same file as IN. The write is judged after close, because buffered bytes may reach
// the file only then.
bool WriteFile(const std::string& path, CFDataRef data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<std::streamsize>(CFDataGetLength(data)));
  out.close();
  return !out.fail();
}

int RunPlist(const qvtool::Invocation& call) {
  const qvtool::Args& args = call.args();
  // The form is checked before any file is read, so below, anything but "to-xml" means binary.
  if (args[0] != "to-xml" && args[0] != "to-binary") throw qvtool::UsageError("unknown form '" + args[0] + "'");
  std::string bytes;
  if (!qvtool::ReadWholeFile(args[1], bytes)) {
    std::fprintf(stderr, "qvtool plist: cannot read %s: %s\n", args[1].c_str(), std::strerror(errno));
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
    // The XML writer reports failure only by a null result, so a code is set here to share the
    // check below with the binary writer.
    if (!out) rc = kQVResultPlistWrite;
  } else {
    rc = QVUtilsCreatePropertyListData(list, kCFPropertyListBinaryFormat_v1_0, &out);
  }
  // The serialised data stands on its own, so the list can go before the result is checked.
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

QVTOOL_COMMAND("plist", "to-xml|to-binary IN OUT",
               "Converts a property list in any form the core reads to the XML text form or the binary form.", {}, 3, 3,
               RunPlist);
