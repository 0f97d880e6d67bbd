// Settings archives: the checked read and the canonical write.
#include "PCStackArchive.h"

#include "QVLog.h"
#include "QVQtCF.h"
#include "model/QVStackDictionary.h"

// Turns settings archives from bytes into property-list dictionaries and back, under one size cap
// for both directions. Reading passes through readXMLDictionary, which checks size and form, then
// read, which asks for a version, then readStack, which finds the part that describes one stack.
// Failures on the read path give 1005 and leave the outputs null. Roots handed out belong to the
// caller, while a stack form is only borrowed from its root.
const CFStringRef PCStackArchive::kVersionKey = CFSTR("QVStackArchiveVersion");
const CFStringRef PCStackArchive::kKindKey = CFSTR("kind");
const CFStringRef PCStackArchive::kLayersKey = CFSTR("layers");

int PCStackArchive::readXMLDictionary(CFDataRef data, CFIndex maxBytes, CFDictionaryRef& outRoot, const char** why) {
  outRoot = nullptr;
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return 1005;
  };
  if (!data || CFGetTypeID(data) != CFDataGetTypeID() || CFDataGetLength(data) == 0) return refuse("no data");
  // Exactly maxBytes still passes; one byte more is refused before anything is parsed.
  if (CFDataGetLength(data) > maxBytes) return refuse("larger than the cap");
  // Only the XML form: the first character that is not blank opens a tag.
  const UInt8* bytes = CFDataGetBytePtr(data);
  CFIndex first = 0;
  const CFIndex length = CFDataGetLength(data);
  // A UTF-8 byte order mark is stepped over first. With EF BB BF, a space and then '<', first goes
  // from 0 to 3, then to 4, and the data is accepted.
  if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) first = 3;
  while (first < length &&
         (bytes[first] == ' ' || bytes[first] == '\t' || bytes[first] == '\r' || bytes[first] == '\n'))
    ++first;
  // A binary property list starts with the letters "bplist", so it stops here and never reaches
  // the parser.
  if (first >= length || bytes[first] != '<') return refuse("not an XML property list");
  CFPropertyListFormat format = 0;
  CFErrorRef error = nullptr;
  CFPropertyListRef root = CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, &format, &error);
  if (error) CFRelease(error);
  if (!root) return refuse("does not parse (or declares entities)");
  // The parser accepts other formats and other top-level types, so both are checked before the
  // cast; a refused root must be released here.
  if (format != kCFPropertyListXMLFormat_v1_0 || CFGetTypeID(root) != CFDictionaryGetTypeID()) {
    CFRelease(root);
    return refuse("no XML dictionary at the top");
  }
  outRoot = static_cast<CFDictionaryRef>(root);
  return 0;
}

int PCStackArchive::read(CFDataRef archive, CFDictionaryRef& outRoot) {
  outRoot = nullptr;
  auto refuse = [](const char* why) {
    QVLogUTF8("PCStackArchive: a settings archive is refused: %s (1005)", why);
    return 1005;
  };
  const char* why = nullptr;
  CFDictionaryRef root = nullptr;
  // Each refusal in readXMLDictionary sets the reason, so why is not null when it is logged.
  if (readXMLDictionary(archive, kMaxArchiveBytes, root, &why) != 0) return refuse(why);
  int64_t version = 0;
  // There is no upper bound: version 0 or a missing one is refused, while any number from 1 up is
  // accepted.
  if (!QVStackDictionary::integer(root, kVersionKey, &version) || version < 1) {
    CFRelease(root);
    return refuse("no version");
  }
  outRoot = root;
  return 0;
}

int PCStackArchive::write(CFDictionaryRef root, CFDataRef& outArchive) {
  outArchive = nullptr;
  if (!root) return 1005;
  CFErrorRef error = nullptr;
  outArchive = CFPropertyListCreateData(nullptr, root, kCFPropertyListXMLFormat_v1_0, 0, &error);
  if (error) CFRelease(error);
  if (!outArchive) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Never an archive that read would refuse: the settings it held would be lost at the next load.
  if (CFDataGetLength(outArchive) > kMaxArchiveBytes) {
    CFRelease(outArchive);
    outArchive = nullptr;
    QV_LOG_EVENT(1002);
    return 1002;
  }
  return 0;
}

QString PCStackArchive::kind(CFDictionaryRef root) { return QVStackDictionary::string(root, kKindKey); }

CFDictionaryRef PCStackArchive::stackForm(CFDictionaryRef root) {
  if (!root) return nullptr;
  const QString what = kind(root);
  // A stack archive is its own stack form; a document archive gives its first layer, and any other
  // kind gives null.
  if (what == QLatin1String("stack")) return root;
  if (what != QLatin1String("document")) return nullptr;
  bool wrong = false;
  CFArrayRef layers = QVStackDictionary::array(root, kLayersKey, &wrong);
  if (!layers || CFArrayGetCount(layers) < 1) return nullptr;
  CFTypeRef first = CFArrayGetValueAtIndex(layers, 0);
  return (first && CFGetTypeID(first) == CFDictionaryGetTypeID()) ? static_cast<CFDictionaryRef>(first) : nullptr;
}

int PCStackArchive::readStack(CFDataRef archive, CFDictionaryRef& outRoot, CFDictionaryRef& outStackForm) {
  outStackForm = nullptr;
  if (int err = read(archive, outRoot)) return err;
  // The form points into outRoot or is outRoot itself, so the caller must keep the root for as
  // long as it uses the form, and release only the root.
  outStackForm = stackForm(outRoot);
  if (outStackForm) return 0;
  QVLogUTF8("PCStackArchive: the archive holds no stack (1005)");
  CFRelease(outRoot);
  outRoot = nullptr;
  return 1005;
}
