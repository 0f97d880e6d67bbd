// CFBundle: the main bundle of the running executable (info compiled in from the build,
// replaceable at start-up) and loadable bundle folders with Info.plist and a shared object.
#include <CoreFoundation/CFBundle.h>
#include <CoreFoundation/CFPropertyList.h>

#include "CFInternal.h"
#include "CFURLInternal.h"

#include <dlfcn.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

// Property-list reading lives in its own units; bundles work without it (no Info.plist info).
#pragma weak CFPropertyListCreateWithData

using namespace zcf;

#ifndef ZELK_BUNDLE_IDENTIFIER
#define ZELK_BUNDLE_IDENTIFIER ""
#endif
#ifndef ZELK_BUNDLE_SHORT_VERSION
#define ZELK_BUNDLE_SHORT_VERSION ""
#endif
#ifndef ZELK_BUNDLE_VERSION
#define ZELK_BUNDLE_VERSION ""
#endif
#ifndef ZELK_COPYRIGHT
#define ZELK_COPYRIGHT ""
#endif

const CFStringRef kCFBundleInfoDictionaryVersionKey = CFSTR("CFBundleInfoDictionaryVersion");
const CFStringRef kCFBundleExecutableKey = CFSTR("CFBundleExecutable");
const CFStringRef kCFBundleIdentifierKey = CFSTR("CFBundleIdentifier");
const CFStringRef kCFBundleVersionKey = CFSTR("CFBundleVersion");
const CFStringRef kCFBundleDevelopmentRegionKey = CFSTR("CFBundleDevelopmentRegion");
const CFStringRef kCFBundleNameKey = CFSTR("CFBundleName");
const CFStringRef kCFBundleLocalizationsKey = CFSTR("CFBundleLocalizations");

// Bundles are unique per folder and live until the process ends (like loaded code, which
// cannot be safely unloaded while pointers into it may exist), so retain and release are no-ops.
struct __CFBundle final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDBundle;
  __CFBundle(bool main, QString folder, QString executable, CFDictionaryRef infoDict)
      : Object(kTypeID, true),
        isMain(main),
        folderPath(std::move(folder)),
        executablePath(std::move(executable)),
        info(infoDict) {}

  void describe(QString& out, int, bool) const override {
    out += QStringLiteral("CFBundle <") + folderPath + QStringLiteral(">");
  }

  const bool isMain;
  const QString folderPath;
  const QString executablePath;  // empty when there is none
  // Replaced only for the main bundle; earlier dictionaries are kept alive for borrowers.
  std::atomic<CFDictionaryRef> info;
  std::mutex loadLock;
  void* handle = nullptr;
};

namespace {

QString executableFilePath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return QString();
  return QString::fromUtf8(buf, n);
}

CFMutableDictionaryRef newInfo() {
  return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

void setText(CFMutableDictionaryRef d, CFStringRef key, const QString& value) {
  CFStringRef s = makeString(value);
  CFDictionarySetValue(d, key, s);
  CFRelease(s);
}

CFDictionaryRef builtInMainInfo(const QString& exePath) {
  CFMutableDictionaryRef d = newInfo();
  QString name = QFileInfo(exePath).fileName();
  setText(d, kCFBundleIdentifierKey, QStringLiteral(ZELK_BUNDLE_IDENTIFIER));
  setText(d, CFSTR("CFBundleShortVersionString"), QStringLiteral(ZELK_BUNDLE_SHORT_VERSION));
  setText(d, kCFBundleVersionKey, QStringLiteral(ZELK_BUNDLE_VERSION));
  setText(d, CFSTR("NSHumanReadableCopyright"), QStringLiteral(ZELK_COPYRIGHT));
  setText(d, kCFBundleNameKey, name);
  setText(d, kCFBundleExecutableKey, name);
  setText(d, kCFBundleInfoDictionaryVersionKey, QStringLiteral("6.0"));
  CFDictionaryRef result = CFDictionaryCreateCopy(nullptr, d);
  CFRelease(d);
  return result;
}

std::mutex gMainLock;

__CFBundle* mainBundle() {
  static __CFBundle* bundle = [] {
    QString exe = executableFilePath();
    return new __CFBundle(true, QFileInfo(exe).absolutePath(), exe, builtInMainInfo(exe));
  }();
  return bundle;
}

std::mutex gTableLock;
std::map<QString, __CFBundle*>& bundleTable() {
  static auto* table = new std::map<QString, __CFBundle*>;
  return *table;
}

CFDictionaryRef readInfoPlist(const QString& folder) {
  for (const QString& candidate :
       {folder + QStringLiteral("/Contents/Info.plist"), folder + QStringLiteral("/Info.plist")}) {
    QFile file(candidate);
    if (!file.open(QIODevice::ReadOnly)) continue;
    if (!CFPropertyListCreateWithData) return nullptr;  // property lists not built in
    QByteArray bytes = file.read(16 * 1024 * 1024);
    CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size());
    CFPropertyListRef plist = CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, nullptr, nullptr);
    CFRelease(data);
    if (plist && CFGetTypeID(plist) == CFDictionaryGetTypeID()) return static_cast<CFDictionaryRef>(plist);
    if (plist) CFRelease(plist);
    return nullptr;
  }
  return nullptr;
}

QString findExecutable(const QString& folder, const QString& name) {
  if (name.isEmpty()) return QString();
  for (const QString& dir :
       {folder + QStringLiteral("/Contents/MacOS"), folder + QStringLiteral("/Contents/Linux"), folder}) {
    for (const QString& file :
         {name, name + QStringLiteral(".so"), QStringLiteral("lib") + name + QStringLiteral(".so")}) {
      QFileInfo fi(dir + QLatin1Char('/') + file);
      if (fi.isFile()) return fi.absoluteFilePath();
    }
  }
  return QString();
}

__CFBundle* bundleOf(CFTypeRef cf) { return cast<__CFBundle>(cf); }

CFURLRef fileURL(const QString& path, bool isDirectory) {
  if (path.isEmpty()) return nullptr;
  CFStringRef s = makeString(path);
  CFURLRef u = CFURLCreateWithFileSystemPath(nullptr, s, kCFURLPOSIXPathStyle, isDirectory);
  CFRelease(s);
  return u;
}

QString resourcesPath(const __CFBundle* b) {
  for (const QString& dir :
       {b->folderPath + QStringLiteral("/Contents/Resources"), b->folderPath + QStringLiteral("/Resources")})
    if (QFileInfo(dir).isDir()) return dir;
  return b->folderPath;
}

}  // namespace

CFTypeID CFBundleGetTypeID(void) { return kCFTypeIDBundle; }

CFBundleRef CFBundleGetMainBundle(void) { return mainBundle(); }

void CFBundleSetMainBundleInfo(CFDictionaryRef info) {
  __CFBundle* b = mainBundle();
  std::lock_guard<std::mutex> guard(gMainLock);
  CFDictionaryRef builtIn = builtInMainInfo(b->executablePath);
  CFDictionaryRef next = builtIn;
  if (info) {
    CFMutableDictionaryRef merged = CFDictionaryCreateMutableCopy(nullptr, 0, builtIn);
    CFDictionaryApplyFunction(
        info,
        [](const void* key, const void* value, void* ctx) {
          CFTypeRef copy = copyPropertyListValue(value);
          CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(ctx), key, copy);
          CFRelease(copy);
        },
        merged);
    next = CFDictionaryCreateCopy(nullptr, merged);
    CFRelease(merged);
    CFRelease(builtIn);
  }
  // The previous dictionary is kept, not released: callers may still hold it borrowed.
  static auto* retired = new std::vector<CFDictionaryRef>;
  retired->push_back(b->info.exchange(next, std::memory_order_acq_rel));
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID) {
  if (!isString(bundleID)) return nullptr;
  if (CFEqual(CFBundleGetIdentifier(mainBundle()), bundleID)) return mainBundle();
  std::lock_guard<std::mutex> guard(gTableLock);
  for (auto& [path, b] : bundleTable())
    if (CFEqual(CFBundleGetIdentifier(b), bundleID)) return b;
  return nullptr;
}

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundleURL) {
  CFURLRef abs = bundleURL ? CFURLCopyAbsoluteURL(bundleURL) : nullptr;
  if (!abs) return nullptr;
  CFStringRef pathString = CFURLCopyFileSystemPath(abs, kCFURLPOSIXPathStyle);
  CFRelease(abs);
  if (!pathString) return nullptr;
  QString folder = QDir::cleanPath(stringText(pathString));
  CFRelease(pathString);
  if (!QFileInfo(folder).isDir()) return nullptr;
  std::lock_guard<std::mutex> guard(gTableLock);
  auto it = bundleTable().find(folder);
  if (it != bundleTable().end()) return it->second;
  CFDictionaryRef info = readInfoPlist(folder);
  if (!info) {
    CFMutableDictionaryRef empty = newInfo();
    info = CFDictionaryCreateCopy(nullptr, empty);
    CFRelease(empty);
  }
  QString exeName = stringText(static_cast<CFStringRef>(CFDictionaryGetValue(info, kCFBundleExecutableKey)));
  if (exeName.isEmpty() || exeName.contains(QLatin1Char('/'))) exeName = QFileInfo(folder).completeBaseName();
  auto* b = new __CFBundle(false, folder, findExecutable(folder, exeName), info);
  bundleTable().emplace(folder, b);
  return b;
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) {
  __CFBundle* b = bundleOf(bundle);
  return b ? fileURL(b->folderPath, true) : nullptr;
}

CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle) {
  __CFBundle* b = bundleOf(bundle);
  return b ? fileURL(b->executablePath, false) : nullptr;
}

CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle) {
  __CFBundle* b = bundleOf(bundle);
  return b ? fileURL(resourcesPath(b), true) : nullptr;
}

CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName) {
  __CFBundle* b = bundleOf(bundle);
  if (!b || !isString(resourceName)) return nullptr;
  QString name = stringText(resourceName);
  QString type = stringText(resourceType);
  if (!type.isEmpty()) name += (type.startsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + type;
  QString sub = stringText(subDirName);
  if (name.contains(QLatin1String("..")) || sub.contains(QLatin1String(".."))) return nullptr;
  QString path = resourcesPath(b) + QLatin1Char('/') + (sub.isEmpty() ? QString() : sub + QLatin1Char('/')) + name;
  QFileInfo fi(path);
  if (!fi.exists()) return nullptr;
  return fileURL(fi.absoluteFilePath(), fi.isDir());
}

CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle) {
  __CFBundle* b = bundleOf(bundle);
  return b ? b->info.load(std::memory_order_acquire) : nullptr;
}

CFDictionaryRef CFBundleGetLocalInfoDictionary(CFBundleRef bundle) { return CFBundleGetInfoDictionary(bundle); }

CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key) {
  CFDictionaryRef info = CFBundleGetInfoDictionary(bundle);
  return info && key ? CFDictionaryGetValue(info, key) : nullptr;
}

CFStringRef CFBundleGetIdentifier(CFBundleRef bundle) {
  CFTypeRef v = CFBundleGetValueForInfoDictionaryKey(bundle, kCFBundleIdentifierKey);
  return isString(v) ? static_cast<CFStringRef>(v) : nullptr;
}

UInt32 CFBundleGetVersionNumber(CFBundleRef bundle) {
  CFTypeRef v = CFBundleGetValueForInfoDictionaryKey(bundle, kCFBundleVersionKey);
  if (!isString(v)) return 0;
  QStringList parts = stringText(static_cast<CFStringRef>(v)).split(QLatin1Char('.'));
  int numbers[3] = {0, 0, 0};
  for (int i = 0; i < 3 && i < parts.size(); ++i) {
    bool ok = false;
    numbers[i] = parts[i].toInt(&ok);
    if (!ok || numbers[i] < 0) return 0;
  }
  if (numbers[0] > 99 || numbers[1] > 9 || numbers[2] > 9) return 0;
  UInt32 major = UInt32((numbers[0] / 10) << 4 | (numbers[0] % 10));
  return major << 24 | UInt32(numbers[1]) << 20 | UInt32(numbers[2]) << 16 | 0x8000;
}

CFStringRef CFBundleGetDevelopmentRegion(CFBundleRef bundle) {
  CFTypeRef v = CFBundleGetValueForInfoDictionaryKey(bundle, kCFBundleDevelopmentRegionKey);
  return isString(v) ? static_cast<CFStringRef>(v) : CFSTR("en");
}

CFStringRef CFBundleCopyLocalizedString(CFBundleRef, CFStringRef key, CFStringRef value, CFStringRef) {
  if (isString(value) && CFStringGetLength(value) > 0) return CFStringCreateCopy(nullptr, value);
  return isString(key) ? CFStringCreateCopy(nullptr, key) : nullptr;
}

Boolean CFBundleLoadExecutable(CFBundleRef bundle) {
  __CFBundle* b = bundleOf(bundle);
  if (!b) return false;
  if (b->isMain) return true;
  std::lock_guard<std::mutex> guard(b->loadLock);
  if (b->handle) return true;
  if (b->executablePath.isEmpty()) return false;
  b->handle = dlopen(b->executablePath.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
  if (!b->handle) {
    const char* error = dlerror();
    warn("CFBundleLoadExecutable", error ? error : "dlopen failed");
  }
  return b->handle != nullptr;
}

Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle) {
  __CFBundle* b = bundleOf(bundle);
  if (!b) return false;
  if (b->isMain) return true;
  std::lock_guard<std::mutex> guard(b->loadLock);
  return b->handle != nullptr;
}

void CFBundleUnloadExecutable(CFBundleRef bundle) {
  __CFBundle* b = bundleOf(bundle);
  if (!b || b->isMain) return;
  std::lock_guard<std::mutex> guard(b->loadLock);
  if (b->handle) dlclose(b->handle);
  b->handle = nullptr;
}

void* CFBundleGetDataPointerForName(CFBundleRef bundle, CFStringRef symbolName) {
  __CFBundle* b = bundleOf(bundle);
  if (!b || !isString(symbolName)) return nullptr;
  QByteArray name = stringText(symbolName).toUtf8();
  if (b->isMain) return dlsym(RTLD_DEFAULT, name.constData());
  if (!CFBundleLoadExecutable(bundle)) return nullptr;
  std::lock_guard<std::mutex> guard(b->loadLock);
  return b->handle ? dlsym(b->handle, name.constData()) : nullptr;
}

void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName) {
  return CFBundleGetDataPointerForName(bundle, functionName);
}
