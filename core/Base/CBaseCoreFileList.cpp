// Folder listings: file records or POSIX paths of the visible entries, filtered by
// extension and optionally sorted by name.
#include <dirent.h>

#include <cerrno>

#include "BaseFileMgrUtil.h"
#include "CBaseCoreFile.h"
#include "CBaseFile.h"
#include "QVBase.h"
#include "QVLog.h"

namespace {

// The entry's extension matches one of the strings of extensions, ignoring case; an entry
// without extension matches none.
bool ExtensionMatches(CFURLRef entry, CFArrayRef extensions) {
  CFHolder<CFStringRef> ext(CFURLCopyPathExtension(entry));
  if (!ext) return false;
  for (CFIndex i = 0, n = CFArrayGetCount(extensions); i < n; ++i) {
    CFTypeRef v = CFArrayGetValueAtIndex(extensions, i);
    if (v && CFGetTypeID(v) == CFStringGetTypeID() &&
        CFStringCompare(ext.get(), static_cast<CFStringRef>(v), kCFCompareCaseInsensitive) == kCFCompareEqualTo)
      return true;
  }
  return false;
}

// Walks the visible entries of a folder in the order the folder gives them.
template <class F>
int WalkFolder(CFURLRef folder, F&& each) {
  std::string path;
  if (!BaseURLToPath(folder, &path)) return ENOENT;
  DIR* dir = opendir(path.c_str());
  if (!dir) return errno;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    CFHolder<CFStringRef> name(BaseCreateString(e->d_name));
    if (!name) continue;  // not UTF-8: no name can be made for it
    each(path, std::string(e->d_name), name.get());
  }
  closedir(dir);
  return 0;
}

}  // namespace

int CBaseCoreFile::GetFolderContentsCopy(CFURLRef folder, CFArrayRef extensions, QVFileSortOrder order,
                                         CFArrayRef* outArray) {
  if (!outArray) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFMutableArrayRef records = CFArrayCreateMutable(kCFAllocatorDefault, 0, QVUtilsGetArrayCallbacks());
  *outArray = records;
  if (!records) return kQVResultNotCreated;
  if (!folder) return ENOENT;
  return WalkFolder(folder, [&](const std::string&, const std::string&, CFStringRef name) {
    QVRef<CBaseFile> record(new CBaseFile(folder, name));
    if (record->LoadInfo() != 0) return;
    if (extensions && !ExtensionMatches(record->GetLocation(), extensions)) return;
    CFIndex at = CFArrayGetCount(records);
    if (order == kQVFileSortByName) {
      // After every record that does not sort after it: equal names keep their order.
      at = 0;
      for (CFIndex n = CFArrayGetCount(records); at < n; ++at) {
        const CBaseFile* other = static_cast<const CBaseFile*>(CFArrayGetValueAtIndex(records, at));
        if (record->CompareByName(*other) == kCFCompareLessThan) break;
      }
    }
    CFArrayInsertValueAtIndex(records, at, record.get());
  });
}

int CBaseCoreFile::GetFolderPathsCopy(CFURLRef folder, CFArrayRef extensions, QVFileSortOrder order,
                                      CFArrayRef* outArray) {
  if (!outArray) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFMutableArrayRef paths = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  *outArray = paths;
  if (!paths) return kQVResultNotCreated;
  if (!folder) return ENOENT;
  int err = WalkFolder(folder, [&](const std::string& folderPath, const std::string& name, CFStringRef) {
    std::string full = folderPath.back() == '/' ? folderPath + name : folderPath + "/" + name;
    if (extensions) {
      CFHolder<CFURLRef> entry(BaseCreateURLFromPath(full, false));
      if (!entry || !ExtensionMatches(entry.get(), extensions)) return;
    }
    CFHolder<CFStringRef> s(BaseCreateString(full));
    if (s) CFArrayAppendValue(paths, s.get());
  });
  if (err == 0 && order == kQVFileSortByName && CFArrayGetCount(paths) > 1) {
    CFArraySortValues(
        paths, CFRangeMake(0, CFArrayGetCount(paths)),
        [](const void* a, const void* b, void*) {
          return CFStringCompare(static_cast<CFStringRef>(a), static_cast<CFStringRef>(b), 0);
        },
        nullptr);
  }
  return err;
}
