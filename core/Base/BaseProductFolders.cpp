// A product's folders: the family folder, its data and shared content folders, the support
// folder kinds with their size variants and German names, presets, the log file and the
// application bundle.
#include <CoreFoundation/CFURL.h>

#include <string>

#include "BaseFileMgrUtil.h"
#include "BaseProduct.h"
#include "CBaseCoreFile.h"
#include "QVFileMgr.h"
#include "QVLocale.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProductNames.h"

namespace {

bool LanguageIsGerman() {
  CFStringRef language = QVLocaleGetDefaultLanguageCode();
  return language && CFEqual(language, CFSTR("de"));
}

// "<name><separator><subPath>", or the name alone without a sub path. New reference.
CFStringRef PlusSubPath(CFStringRef name, CFStringRef subPath) {
  if (!subPath) return static_cast<CFStringRef>(CFRetain(name));
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@%@%@"), name, QVFileMgrGetPathSeparator(), subPath);
}

bool IsSingleFileName(CFStringRef name) {
  std::string utf8;
  return name && BaseStringToUTF8(name, &utf8) && BaseIsSingleName(utf8);
}

}  // namespace

CFStringRef BaseProduct::CreateFamilyRelativePath(bool userScope, bool sandboxed, int32_t* outFolderType) {
  if (!sandboxed) {
    *outFolderType = userScope ? kQVFolderApplicationSupport : kQVFolderSharedApplicationSupport;
    return CFSTR("Zelk");
  }
  // In the sandbox both scopes lie in the group container's application-support folder.
  *outFolderType = kQVFolderApplicationSupport;
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@%@%@"), CFSTR("Zelk"), QVFileMgrGetPathSeparator(),
                                  userScope ? kQVProductUser : kQVProductGlobal);
}

int BaseProduct::GetZarvoUrlCopy(bool userScope, bool, CFURLRef* outURL) {
  *outURL = nullptr;
  int32_t folderType = 0;
  CFHolder<CFStringRef> relative(CreateFamilyRelativePath(userScope, QVProcessGetSandboxed(), &folderType));
  CFURLRef url = nullptr;
  int result = QVFileMgrGetFolderPathCopy(nullptr, folderType, relative.get(), &url);
  if (result == 0 && !url) result = kQVResultFailed;  // no home to resolve in
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  if (!QVFileMgrPathExists(url)) {
    result = QVFileMgrCreateDirectory(url);
    if (result != 0) {
      QV_LOG_EVENT(result);
      CFRelease(url);
      return result;
    }
  }
  *outURL = url;
  return 0;
}

int BaseProduct::GetSupportURLInternal(bool userScope, bool create, CFURLRef* outURL) {
  *outURL = nullptr;
  std::lock_guard<std::recursive_mutex> guard(fLock);
  CFURLRef& cached = userScope ? fUserDataURL : fSharedDataURL;
  if (cached) {
    *outURL = cached;
    return 0;
  }
  CFURLRef family = nullptr;
  int result = GetZarvoUrlCopy(userScope, false, &family);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  CFURLRef url = CFURLCreateCopyAppendingPathComponent(nullptr, family, GetDataFolder(), true);
  CFRelease(family);
  if (!url) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  if (create && !QVFileMgrPathExists(url)) {
    result = QVFileMgrCreateDirectory(url);
    if (result != 0) {
      QV_LOG_EVENT(result);
      CFRelease(url);
      return result;
    }
  }
  // Kept also when it was not created: a later request with create set gets it unchanged.
  cached = url;
  *outURL = url;
  return 0;
}

int BaseProduct::GetCommonContentFolderCopy(bool userScope, bool, CFURLRef* outURL) {
  *outURL = nullptr;
  CFURLRef family = nullptr;
  int result = GetZarvoUrlCopy(userScope, false, &family);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  CFHolder<CFStringRef> name(
      CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %@"), kQVProductContent, GetVersion()));
  *outURL = CFURLCreateCopyAppendingPathComponent(nullptr, family, name.get(), true);
  CFRelease(family);
  if (!*outURL) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  return 0;
}

CFStringRef BaseProduct::GetPresetPath(bool userScope) {
  return !userScope && LanguageIsGerman() ? kQVProductPresetsDE : kQVProductPresets;
}

CFStringRef BaseProduct::CreateLargeAndSmallSubPath(CFStringRef kind, CFStringRef size, CFStringRef subPath) {
  CFMutableStringRef path = CFStringCreateMutable(nullptr, 0);
  CFStringRef separator = QVFileMgrGetPathSeparator();
  const bool small = CFEqual(size, kQVProductSmall);
  CFStringAppend(path, kind);
  CFStringAppend(path, separator);
  if (fSizeSplit) {
    CFStringAppend(path, subPath);
    if (small) {
      CFStringAppend(path, separator);
      CFStringAppend(path, kQVProductSmall);
    }
  } else if (small) {
    CFStringAppend(path, kQVProductSmall);  // the large variant is the kind's folder itself
  }
  return path;
}

int BaseProduct::GetSupportUrlCopy(bool userScope, QVProductSupportType type, CFStringRef subPath, bool create,
                                   CFURLRef* outURL) {
  // 1. The base folder.
  CFURLRef base = nullptr;
  int result = 0;
  switch (type) {
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
      result = GetCommonContentFolderCopy(userScope, false, &base);
      break;
    case 18:
      result = GetZarvoUrlCopy(userScope, false, &base);
      break;
    default:
      result = GetSupportURLInternal(userScope, create, &base);
      if (result == 0) CFRetain(base);
      break;
  }
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  CFHolder<CFURLRef> baseHolder(base);

  // 2, 3. The folder below the base.
  auto sized = [&](CFStringRef kind, bool small) -> CFStringRef {
    if (!subPath) return static_cast<CFStringRef>(CFRetain(kind));
    return CreateLargeAndSmallSubPath(kind, small ? kQVProductSmall : kQVProductLarge, subPath);
  };
  CFStringRef relative = nullptr;  // new reference
  bool itself = false;
  switch (type) {
    case 1:
    case 2:
      itself = true;
      break;
    case 3:
      relative = PlusSubPath(GetPresetPath(userScope), subPath);
      break;
    case 4:
      relative = static_cast<CFStringRef>(CFRetain(kQVProductFilmGrains));
      break;
    case 5:
    case 6:
      relative = sized(kQVProductBorders, type == 5);
      break;
    case 7:
    case 8:
      relative = sized(kQVProductTextures, type == 7);
      break;
    case 9:
      relative = PlusSubPath(kQVProductBackgrounds, subPath);
      break;
    case 10:
      relative = PlusSubPath(LanguageIsGerman() ? kQVProductFactoryPresetsDE : kQVProductFactoryPresets, subPath);
      break;
    case 11:
      relative = static_cast<CFStringRef>(CFRetain(kQVProductTonerPresets));
      break;
    case 12:
      relative = static_cast<CFStringRef>(CFRetain(kQVProductTutorial));
      break;
    case 13:
      relative = static_cast<CFStringRef>(CFRetain(kQVProductDuotonePresets));
      break;
    case 14:
      relative = static_cast<CFStringRef>(CFRetain(kQVProductPhotoFilterPresets));
      break;
    case 15:
      relative = static_cast<CFStringRef>(
          CFRetain(subPath ? subPath : (LanguageIsGerman() ? kQVProductFavoritesDE : kQVProductFavorites)));
      break;
    case 16:
      relative = static_cast<CFStringRef>(CFRetain(kQVProductLensPresets));
      break;
    case 18:
      relative = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %@"), kQVProductCommon, GetVersion());
      break;
    case 20:
      relative = PlusSubPath(kQVProductColorTables, subPath);
      break;
    case 21:
      relative = PlusSubPath(kQVProductCustomBrushes, subPath);
      break;
    case 22:
      relative = PlusSubPath(kQVProductWatermarks, subPath);
      break;
    case 23:
    case 24:
      relative = sized(kQVProductSunFlare, type == 23);
      break;
    case 25:
    case 26:
      relative = sized(kQVProductSky, type == 25);
      break;
    default:
      break;  // no folder of this kind
  }
  CFHolder<CFStringRef> relativeHolder(relative);
  CFURLRef url = nullptr;
  if (itself) {
    url = static_cast<CFURLRef>(CFRetain(base));
  } else if (relative) {
    // A sub path with a ".." component is refused here (logged by the path function).
    url = QVFileMgrCreatePathAppendingPartialPath(base, relative);
    if (!url) {
      QV_LOG_EVENT(kQVResultBadParam);
      return kQVResultBadParam;
    }
  }

  // 4, 5. Created on request; a kind without a folder gives null and succeeds.
  if (create && url) {
    result = QVFileMgrCreateDirectory(url);
    if (result != 0) {
      QV_LOG_EVENT(result);
      CFRelease(url);
      return result;
    }
  }
  *outURL = url;
  return 0;
}

int BaseProduct::GetSupportFileUrlCopy(bool userScope, QVProductSupportType type, CFStringRef subPath,
                                       CFStringRef fileName, bool create, CFURLRef* outURL) {
  *outURL = nullptr;
  if (!IsSingleFileName(fileName)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFURLRef folder = nullptr;
  int result = GetSupportUrlCopy(userScope, type, subPath, create, &folder);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  if (!folder) return 0;
  *outURL = CFURLCreateCopyAppendingPathComponent(nullptr, folder, fileName, false);
  CFRelease(folder);
  return 0;
}

int BaseProduct::CreatePresetPath(CFStringRef subPath, CFStringRef presetName, bool factory, CFURLRef* outURL) {
  *outURL = nullptr;
  CFStringRef ext = GetPresetExt();
  CFHolder<CFStringRef> fileName(ext ? CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@.%@"), presetName, ext)
                                     : nullptr);
  // A preset name becomes a file name: it must stay one name in the presets folder.
  if (!fileName.get() || !IsSingleFileName(fileName.get())) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFURLRef folder = nullptr;
  int result = factory ? GetSupportUrlCopy(false, kQVProductSupportFactoryPresets, subPath, false, &folder)
                       : GetSupportUrlCopy(true, kQVProductSupportPresets, subPath, false, &folder);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  *outURL = CFURLCreateCopyAppendingPathComponent(nullptr, folder, fileName.get(), false);
  CFRelease(folder);
  return 0;
}

int BaseProduct::GetLogFilePathCopy(CFURLRef* outURL) {
  *outURL = nullptr;
  CFURLRef folder = nullptr;
  int result = GetSupportURLInternal(true, true, &folder);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  CFHolder<CFStringRef> name(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ Log.txt"), GetName()));
  *outURL = CFURLCreateCopyAppendingPathComponent(nullptr, folder, name.get(), false);
  return 0;
}

int BaseProduct::GetLaunchURL(CFURLRef* outURL) {
  *outURL = nullptr;
  std::lock_guard<std::recursive_mutex> guard(fLock);
  if (fLaunchURL) {
    *outURL = fLaunchURL;
    return 0;
  }
  CFURLRef folder = nullptr;
  int result = QVFileMgrGetFolderPathCopy(nullptr, kQVFolderApplications, GetExecFolder(), &folder);
  if (result == 0 && !folder) result = kQVResultFailed;
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  CFHolder<CFURLRef> folderHolder(folder);
  std::string path, execName;
  BaseURLToPath(folder, &path);
  BaseStringToUTF8(GetExecName(), &execName);
  // A folder named with " (x86)" (in any case) stands for the same application without it.
  std::string lower = path;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const size_t mark = lower.find(" (x86)");
  CFURLRef launch = nullptr;
  if (mark != std::string::npos) {
    std::string shortened = path.substr(0, mark) + path.substr(mark + 6);
    while (shortened.size() > 1 && shortened.back() == '/') shortened.pop_back();
    const std::string bundle = shortened + "/" + execName;
    if (CBaseCoreFile::PathExists(bundle)) launch = BaseCreateURLFromPath(bundle, true);
  }
  if (!launch) launch = CFURLCreateCopyAppendingPathComponent(nullptr, folder, GetExecName(), false);
  if (!launch) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  fLaunchURL = launch;
  *outURL = launch;
  return 0;
}

int BaseProduct::Launch(CFArrayRef arguments, uint32_t flags, int32_t* outPID) {
  CFURLRef url = nullptr;
  int result = GetLaunchURL(&url);
  if (result == 0) result = QVProcessLaunchApplication2(url, arguments, flags, outPID);
  QV_LOG_EVENT(result);
  return result;
}
