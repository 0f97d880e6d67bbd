// libFuzzer target of the property-list readers: any input is read in every format the
// detector picks, with immutable and with mutable results; whatever reads is written
// again in binary and XML form, and writing what those read back must give the same bytes.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Serialises, reads the result back and serialises again; the two byte strings must be
// equal. A writer may refuse a value (XML cannot carry every string or date); a reader
// must never refuse what the writer wrote.
void CheckRewrite(CFPropertyListRef plist, CFPropertyListFormat format) {
  CFDataRef first = CFPropertyListCreateData(nullptr, plist, format, 0, nullptr);
  if (!first) {
    if (format == kCFPropertyListBinaryFormat_v1_0) {
      std::fprintf(stderr, "binary writer refused a value the reader gave\n");
      std::abort();
    }
    return;
  }
  CFErrorRef error = nullptr;
  CFPropertyListRef back = CFPropertyListCreateWithData(nullptr, first, kCFPropertyListImmutable, nullptr, &error);
  if (!back) {
    std::fprintf(stderr, "reader refused what the writer wrote (format %ld)\n", static_cast<long>(format));
    std::abort();
  }
  CFDataRef second = CFPropertyListCreateData(nullptr, back, format, 0, nullptr);
  if (!second || CFDataGetLength(first) != CFDataGetLength(second) ||
      std::memcmp(CFDataGetBytePtr(first), CFDataGetBytePtr(second), static_cast<size_t>(CFDataGetLength(first))) !=
          0) {
    std::fprintf(stderr, "rewrite differs (format %ld)\n", static_cast<long>(format));
    std::abort();
  }
  CFRelease(second);
  CFRelease(back);
  CFRelease(first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  CFDataRef data = CFDataCreateWithBytesNoCopy(nullptr, bytes, static_cast<CFIndex>(size), kCFAllocatorNull);
  if (!data) return 0;
  for (CFOptionFlags options : {kCFPropertyListImmutable, kCFPropertyListMutableContainersAndLeaves}) {
    CFPropertyListFormat format = 0;
    CFErrorRef error = nullptr;
    CFPropertyListRef plist = CFPropertyListCreateWithData(nullptr, data, options, &format, &error);
    if (!plist) {
      if (!error) {
        std::fprintf(stderr, "reader failed without an error\n");
        std::abort();
      }
      CFRelease(error);
      continue;
    }
    if (!CFPropertyListIsValid(plist, kCFPropertyListBinaryFormat_v1_0)) {
      std::fprintf(stderr, "reader gave an invalid property list\n");
      std::abort();
    }
    CheckRewrite(plist, kCFPropertyListBinaryFormat_v1_0);
    CheckRewrite(plist, kCFPropertyListXMLFormat_v1_0);
    CFPropertyListRef copy = CFPropertyListCreateDeepCopy(nullptr, plist, kCFPropertyListImmutable);
    if (copy) CFRelease(copy);
    CFRelease(plist);
  }
  CFRelease(data);
  return 0;
}
