// Bookmarks and their stored form.
#include "QVBookmark.h"

#include "QVQtCF.h"
#include "QVUtilsPlist.h"

namespace {
// Converts between a path with its folder flag and a versioned dictionary, stored as a binary
// property list. Loading bytes parses them and hands the dictionary to the other load, while
// saving serializes what getInfoCopy builds, so both forms share one set of keys. Creating and
// loading both go through Usable, which keeps a non-empty bookmark's path absolute.
const CFStringRef kKeyVersion = CFSTR("v");
const CFStringRef kKeyPath = CFSTR("path");
const CFStringRef kKeyFolder = CFSTR("folder");
}  // namespace

// The test is on text alone and the file system is not consulted, so a path to something that no
// longer exists still passes.
bool QVBookmark::Usable(const QString& path) {
  return !path.isEmpty() && path.startsWith('/') && !path.contains(QChar(0));
}

QVBookmark* QVBookmark::create(const QString& path, bool isFolder) {
  if (!Usable(path)) return nullptr;
  auto* bookmark = new QVBookmark();
  bookmark->fPath = path;
  bookmark->fIsFolder = isFolder;
  return bookmark;
}

int QVBookmark::load(CFDictionaryRef info) {
  // Clearing before the first check is what leaves the bookmark empty on every failure return,
  // even if it held a path before.
  fPath.clear();
  fIsFolder = false;
  if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID()) return 1005;
  CFTypeRef version = CFDictionaryGetValue(info, kKeyVersion);
  int v = 0;
  // A lossy conversion makes CFNumberGetValue fail, so 1.5 is refused, as are 0 and -1. A version
  // of 2 is accepted and read with the same keys.
  if (!version || CFGetTypeID(version) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(version), kCFNumberIntType, &v) || v < 1)
    return 1005;
  QString path = QVQtCF::toQString(CFDictionaryGetValue(info, kKeyPath));
  if (!Usable(path)) return 1005;
  CFTypeRef folder = CFDictionaryGetValue(info, kKeyFolder);
  // Members are assigned after the last check that can fail, so a refused dictionary leaves no
  // half-loaded state.
  fPath = path;
  // A missing flag or one of another type counts as a file, not as an error.
  fIsFolder =
      folder && CFGetTypeID(folder) == CFBooleanGetTypeID() && CFBooleanGetValue(static_cast<CFBooleanRef>(folder));
  return 0;
}

int QVBookmark::load(const QByteArray& bytes) {
  CFPropertyListRef list = QVQtCF::createPropertyList(bytes, kMaxBytes);
  // Owns the parsed list until load returns; the QString path is held separately from it.
  QVQtCF::Ref<CFPropertyListRef> holder(list);
  // A failed parse or a list that is not a dictionary becomes null, which the other load turns
  // into 1005.
  return load(list && CFGetTypeID(list) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(list) : nullptr);
}

CFDictionaryRef QVBookmark::getInfoCopy() const {
  if (fPath.isEmpty()) return nullptr;
  CFMutableDictionaryRef info =
      CFDictionaryCreateMutable(nullptr, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  int version = kFormVersion;
  QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &version));
  QVQtCF::Ref<CFStringRef> path(QVQtCF::createString(fPath));
  CFDictionarySetValue(info, kKeyVersion, number.get());
  CFDictionarySetValue(info, kKeyPath, path.get());
  CFDictionarySetValue(info, kKeyFolder, fIsFolder ? kCFBooleanTrue : kCFBooleanFalse);
  return info;
}

QByteArray QVBookmark::save() const {
  QVQtCF::Ref<CFDictionaryRef> info(getInfoCopy());
  if (!info) return QByteArray();
  QVQtCF::Ref<CFDataRef> data;
  if (QVUtilsCreatePropertyListData(info.get(), kCFPropertyListBinaryFormat_v1_0, data.out()) != 0) return QByteArray();
  return QVQtCF::toByteArray(data.get());
}
