// conduitclient: plays a host catalogue application's plug-in over the conduit client library:
// hands photos to the application (started when it is not running), waits for the session and
// prints where the edited photo is saved and every file the application wrote.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <CoreFoundation/CoreFoundation.h>

#include "QVProxySupport.h"

namespace {

// Exit code 64 keeps a bad command line apart from main's 1 (a failure) and 2 (a cancelled
// session).
int Usage() {
  std::fprintf(stderr,
               "usage: conduitclient --edit FILE | --layers FILE... | --batch first|every FILE... | --hdr FILE...\n"
               "                     [--plugin ID] [--host NAME] [--timeout S] [--product KEY]\n");
  return 64;
}

// The caller owns the returned string and releases it.
CFStringRef NewString(const std::string& text) {
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()),
                                 kCFStringEncodingUTF8, false);
}

// Null gives an empty string. CFStringGetLength counts UTF-16 units, not bytes, so the buffer
// takes the worst case and is cut to the bytes really written: "é" has length 1 but ends as 2
// bytes.
std::string Utf8(CFStringRef text) {
  if (!text) return {};
  const CFIndex length = CFStringGetLength(text);
  const CFIndex size = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8) + 1;
  std::string bytes(size_t(size), '\0');
  CFIndex used = 0;
  CFStringGetBytes(text, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false,
                   reinterpret_cast<UInt8*>(bytes.data()), size, &used);
  bytes.resize(size_t(used));
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode, batch, plugin, host = "lightroom", product;
  unsigned long timeout = 0;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the option and moves i past it, so the loop does not read it again
    // as a file; false when the option comes last.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (arg == "--edit" || arg == "--layers" || arg == "--hdr") {
      // Only one mode may be given. The files are not taken here: they reach the last branch one
      // by one, so options may stand between them.
      if (!mode.empty()) return Usage();
      mode = arg.substr(2);
    } else if (arg == "--batch") {
      if (!mode.empty() || !value(batch) || (batch != "first" && batch != "every")) return Usage();
      mode = "batch";
    } else if (arg == "--plugin") {
      if (!value(plugin)) return Usage();
    } else if (arg == "--host") {
      if (!value(host)) return Usage();
    } else if (arg == "--product") {
      if (!value(product)) return Usage();
    } else if (arg == "--timeout") {
      std::string text;
      if (!value(text)) return Usage();
      char* end = nullptr;
      timeout = std::strtoul(text.c_str(), &end, 10);
      // The whole text must be a number from 1 to 86400: "30s" stops at the "s", and "abc" or an
      // empty text gives 0. Zero is refused because it stands for "not given" below.
      if (!end || *end || timeout == 0 || timeout > 86400) return Usage();
    } else if (!arg.empty() && arg[0] == '-') {
      // A file whose name begins with a dash has to be given with a folder, as "./-a.jpg".
      return Usage();
    } else {
      // The application is handed absolute paths of existing files.
      char resolved[PATH_MAX];
      if (!realpath(arg.c_str(), resolved)) {
        std::fprintf(stderr, "conduitclient: %s: %s\n", arg.c_str(), std::strerror(errno));
        return 1;
      }
      files.push_back(resolved);
    }
  }
  // --edit takes exactly one file, the other modes one or more.
  if (mode.empty() || files.empty() || (mode == "edit" && files.size() != 1)) return Usage();
  // These two modes fix the plug-in, whatever --plugin said, so the configuration file below
  // serves only --edit and --batch.
  if (mode == "layers") plugin = "com.tesquali.ktz.dovralayersplugin";
  if (mode == "hdr") plugin = "com.tesquali.ktz.hdrplugin";

  CFStringRef hostText = NewString(host);
  QVProxyCommunicatorRef communicator = nullptr;
  if (plugin.empty() && product.empty()) {
    // The plug-in's own configuration beside the library names the product and the module.
    communicator = QVProxyCommunicatorCreateFromResource(0, CFSTR("QVProxySupport.plist"), hostText);
  } else {
    // Reached when at least one of the two is known; the other gets its default, so --product
    // alone still runs the process plug-in.
    CFStringRef productText = NewString(product.empty() ? "Zelk Lumora" : product);
    CFStringRef pluginText = NewString(plugin.empty() ? "com.tesquali.ktz.processplugin" : plugin);
    communicator = QVProxyCommunicatorCreate(productText, pluginText, hostText);
    CFRelease(productText);
    CFRelease(pluginText);
  }
  CFRelease(hostText);
  if (mode == "batch")
    QVProxyCommunicatorSetBatchAction(communicator, batch == "first" ? kQVBatchActionPauseOnFirst
                                                                     : kQVBatchActionPauseOnEvery);
  // Without --timeout the library's own limit is left alone.
  if (timeout) QVProxyCommunicatorSetSessionTimeout(communicator, uint32_t(timeout));

  int rc = QVProxyCommunicatorConnect(communicator);
  if (rc == 0) {
    // The array retains what is added, so each path is released right after it is appended.
    CFMutableArrayRef paths = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const std::string& file : files) {
      CFStringRef path = NewString(file);
      CFArrayAppendValue(paths, path);
      CFRelease(path);
    }
    rc = QVProxyCommunicatorProcessImages(communicator, paths);
    CFRelease(paths);
  }
  if (rc == 0) {
    // The save path and the results are borrowed from the communicator: they are not released
    // here, and must be printed before it is released.
    if (CFStringRef save = QVProxyCommunicatorGetSavePath(communicator))
      std::printf("save path: %s\n", Utf8(save).c_str());
    if (CFArrayRef results = QVProxyCommunicatorResultImages(communicator))
      for (CFIndex i = 0; i < CFArrayGetCount(results); ++i)
        std::printf("result: %s\n", Utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(results, i))).c_str());
  }
  QVProxyCommunicatorRelease(communicator);
  if (rc == 0) return 0;
  // This code gets its own exit status, so a script can tell a cancelled session from a failure.
  if (rc == 1007) {
    std::fprintf(stderr, "conduitclient: the session was cancelled in the application (or it stopped answering)\n");
    return 2;
  }
  std::fprintf(stderr, "conduitclient: failed (%d)\n", rc);
  return 1;
}
