// LCMSColorProfile: the shared and per-user "Profiles" folders, the installed profiles
// listed as descriptions, and the import of a user's profile file.
#include <lcms2.h>

#include <cstdlib>
#include <mutex>

#include "BaseCF.h"
#include "CBaseFile.h"
#include "CImageColorProfileDesc.h"
#include "ColorProfileUtil.h"
#include "LCMSColorProfile.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProduct.h"

namespace {

// Keeps the shared and the user's profile folder in two static URLs, and lists, searches and fills
// those folders. Initialize, or SetColorProfileFolders directly, has to run first; until then the
// listing returns kQVResultUnhandled and an import kQVResultInvalidRequest. Readers take retained
// copies through CopyColorProfileFolders, so the mutex is not held during file access.
// GetICCProfilesCopy opens the files and turns them into descriptions through MakeDescFromPath,
// and both lookups search a fresh list of these. The lookup by display name goes on to the printer
// profiles when nothing installed matches.
std::mutex& FolderMutex() {
  static std::mutex m;
  return m;
}
// Both are owned references, null until set, and are touched only under FolderMutex.
CFURLRef sFactoryColorProfileFolder = nullptr;
CFURLRef sUserColorProfileFolder = nullptr;

// The "Profiles" folder of one scope: the file name "Profiles" in the product family's
// common support folder ("Common 2023"), which is created when missing.
int LookUpProfileFolder(QVProductRef product, bool userScope, CFURLRef* outURL) {
  return QVProductGetSupportFileUrlCopy(product, userScope, kQVProductSupportCommon, nullptr, kQVColorProfileSubFolder,
                                        true, outURL);
}

// Appends a description to an array that holds core objects, dropping the caller's reference.
void AppendDesc(CFMutableArrayRef array, CImageColorProfileDesc* desc) {
  CFArrayAppendValue(array, desc);
  desc->Release();
}

// The first match wins. The caller gets its own reference, so it can release the array before
// using the result; a null array finds nothing.
CImageColorProfileDesc* FindIn(CFArrayRef descs, CFStringRef text, bool byDisplayName) {
  const CFIndex count = descs ? CFArrayGetCount(descs) : 0;
  for (CFIndex i = 0; i < count; ++i) {
    auto* desc = static_cast<CImageColorProfileDesc*>(const_cast<void*>(CFArrayGetValueAtIndex(descs, i)));
    if (colorprofile::EqualNoCase(byDisplayName ? desc->GetDisplayName() : desc->GetName(), text)) {
      desc->AddRef();
      return desc;
    }
  }
  return nullptr;
}

}  // namespace

int LCMSColorProfile::Initialize(struct __QVProduct* product) {
  if (!product) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFURLRef factory = nullptr, user = nullptr;
  int err = LookUpProfileFolder(product, false, &factory);
  // Tried only after the shared lookup succeeded, so err holds the first failure.
  if (!err) err = LookUpProfileFolder(product, true, &user);
  if (err) QV_LOG_EVENT(err);
  // The shared folder is kept also when the user folder fails.
  if (factory || user) SetColorProfileFolders(factory, user);
  if (factory) CFRelease(factory);
  if (user) CFRelease(user);
  return err;
}

void LCMSColorProfile::SetColorProfileFolders(CFURLRef factoryFolder, CFURLRef userFolder) {
  std::lock_guard<std::mutex> lock(FolderMutex());
  // Both folders change under one lock, so a reader cannot get a new shared folder paired with an
  // old user folder. A null value clears its folder.
  for (auto [field, value] :
       {std::pair{&sFactoryColorProfileFolder, factoryFolder}, std::pair{&sUserColorProfileFolder, userFolder}}) {
    // Retain before release: if the same URL is set again, releasing first could drop its last
    // reference.
    if (value) CFRetain(value);
    if (*field) CFRelease(*field);
    *field = value;
  }
}

void LCMSColorProfile::CopyColorProfileFolders(CFURLRef* outFactory, CFURLRef* outUser) {
  std::lock_guard<std::mutex> lock(FolderMutex());
  *outFactory = sFactoryColorProfileFolder;
  *outUser = sUserColorProfileFolder;
  // Retained while still locked, or a concurrent SetColorProfileFolders could free the URL first.
  // The caller releases both, and either may be null.
  if (*outFactory) CFRetain(*outFactory);
  if (*outUser) CFRetain(*outUser);
}

// The caller releases *outArray even after kQVResultUnhandled, when it holds an empty array.
int LCMSColorProfile::GetICCProfilesCopy(CFArrayRef* outArray) {
  if (!outArray) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &CBaseCore::sArrayCallbacks);
  *outArray = array;
  if (!array) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  CFURLRef factory = nullptr, user = nullptr;
  CopyColorProfileFolders(&factory, &user);
  if (!factory && !user) {
    QV_LOG_EVENT(kQVResultUnhandled);
    return kQVResultUnhandled;
  }
  // Shared folder first, so FindIn prefers its profile when both folders hold the same name; such
  // duplicates are both listed.
  for (CFURLRef folder : {factory, user}) {
    if (!folder) continue;
    CFArrayRef entries = nullptr;
    QVFileMgrGetFolderContentsCopy(folder, nullptr, kQVFileSortByName, &entries);  // a missing folder lists nothing
    const CFIndex count = entries ? CFArrayGetCount(entries) : 0;
    for (CFIndex i = 0; i < count; ++i) {
      auto* file = static_cast<CBaseFile*>(const_cast<void*>(CFArrayGetValueAtIndex(entries, i)));
      CImageColorProfileDesc* desc = nullptr;
      // The result is ignored so that one unreadable file does not end the listing; desc stays
      // null for it.
      MakeDescFromPath(file->GetLocation(), &desc);
      if (desc) AppendDesc(array, desc);
    }
    if (entries) CFRelease(entries);
    CFRelease(folder);
  }
  // A successful listing is never empty: sRGB is added, but only when no installed profile was
  // found.
  if (CFArrayGetCount(array) == 0) AppendDesc(array, MakeSRGBDesc());
  return kQVResultOK;
}

// Success does not promise a description: a file that has another extension, does not open or is
// not RGB gives kQVResultOK and a null *outDesc.
int LCMSColorProfile::MakeDescFromPath(CFURLRef url, CImageColorProfileDesc** outDesc) {
  if (!outDesc || !url) {
    if (outDesc) *outDesc = nullptr;
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outDesc = nullptr;
  CFStringRef fileName = CFURLCopyLastPathComponent(url);
  if (!fileName || CFStringGetLength(fileName) == 0) {
    if (fileName) CFRelease(fileName);
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  int err = kQVResultOK;
  CFStringRef path = QVFileMgrGetFileSystemRepresentationCopy(url);
  std::string utf8;
  bool named = false;
  // The search is case-sensitive, hence the four spellings: "a.ICC" is opened, "a.Icc" is not. It
  // only filters by name; the opened profile decides the rest.
  for (CFStringRef ext : {CFSTR(".icc"), CFSTR(".icm"), CFSTR(".ICC"), CFSTR(".ICM")})
    named = named || (path && CFStringFind(path, ext, 0).location != kCFNotFound);
  cmsHPROFILE native = nullptr;
  if (named && BaseStringToUTF8(path, &utf8))
    native = static_cast<cmsHPROFILE>(colorprofile::OpenProfileFile(utf8.c_str()));
  if (native && colorprofile::IsRGBProfile(native)) {
    CFStringRef description = nullptr;
    err = GetDescriptionTagCopy(native, &description);  // a failure is logged there
    if (!err) {
      auto* desc = new CImageColorProfileDesc;
      // An absent or empty description falls back to the file name, so the entry still has
      // something to show.
      desc->SetDisplayName(description && CFStringGetLength(description) ? description : fileName);
      desc->SetName(fileName);
      desc->SetType(colorprofile::DescTypeOfProfile(native));
      desc->SetPath(path);
      *outDesc = desc;
    }
    if (description) CFRelease(description);
  }
  if (native) cmsCloseProfile(native);
  if (path) CFRelease(path);
  CFRelease(fileName);
  return err;
}

// No path is set because sRGB has no file; LoadNamed tests for that before it opens anything. The
// caller owns the returned reference.
CImageColorProfileDesc* LCMSColorProfile::MakeSRGBDesc() {
  auto* desc = new CImageColorProfileDesc;
  desc->SetName(kQVColorProfileNameSRGB);
  desc->SetDisplayName(kQVColorProfileDisplayNameSRGB);
  desc->SetType(kQVColorProfileDescTypeOther);
  return desc;
}

CImageColorProfileDesc* LCMSColorProfile::GetColorProfileDescWithNameCopy(CFStringRef name) {
  if (!name) return nullptr;
  CFArrayRef installed = nullptr;
  // The error can be ignored, since a failed listing leaves a null or empty array and FindIn
  // handles both.
  GetICCProfilesCopy(&installed);
  CImageColorProfileDesc* found = FindIn(installed, name, false);
  if (installed) CFRelease(installed);
  return found;
}

CImageColorProfileDesc* LCMSColorProfile::GetColorProfileDescWithDisplayNameCopy(CFStringRef displayName) {
  if (!displayName) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  // Answered before the listing, so sRGB is found even with no folders set, and no installed file
  // can take its place.
  if (IsSRGB(displayName)) return MakeSRGBDesc();
  CFArrayRef descs = nullptr;
  const int err = GetICCProfilesCopy(&descs);
  CImageColorProfileDesc* found = err ? nullptr : FindIn(descs, displayName, true);
  if (descs) CFRelease(descs);
  if (err) return nullptr;  // logged by the listing
  if (found) return found;
  descs = nullptr;
  // In a sandboxed process this list is empty, and the lookup then returns null.
  GetPrinterProfilesCopy(&descs);
  found = FindIn(descs, displayName, true);
  if (descs) CFRelease(descs);
  return found;
}

// Reads the description through a temporary profile. When loading fails or the description is
// empty, the old display name stays, which is why GetPrinterProfilesCopy sets the file name
// beforehand.
void LCMSColorProfile::UpdateDisplayNameFromDesc(CImageColorProfileDesc* desc) {
  if (!desc) return;
  QVRef<LCMSColorProfile> profile(new LCMSColorProfile);
  if (profile->Load(desc)) return;
  CFStringRef description = nullptr;
  GetDescriptionTagCopy(profile->GetNativeProfileRef(), &description);
  if (description && CFStringGetLength(description) > 0) desc->SetDisplayName(description);
  if (description) CFRelease(description);
}

// The result only tells whether the arguments were usable. A file that does not open, or a CMYK
// profile, returns kQVResultOK with *outValid false.
int LCMSColorProfile::IsUserColorProfileValid(CFURLRef url, bool* outValid) {
  if (outValid) *outValid = false;
  if (!url || !outValid) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  char* path = QVFileMgrGetFileSystemRepresentationUTF8Copy(url);
  if (!path) return kQVResultOK;
  cmsHPROFILE native = static_cast<cmsHPROFILE>(colorprofile::OpenProfileFile(path));
  free(path);
  if (native) {
    *outValid = colorprofile::IsRGBProfile(native);
    cmsCloseProfile(native);
  }
  return kQVResultOK;
}

int LCMSColorProfile::ImportColorProfile(CFURLRef url, bool toUser, CFURLRef* outURL) {
  if (outURL) *outURL = nullptr;
  if (!url || !outURL) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (!QVFileMgrPathExists(url)) {
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  CFStringRef fileName = CFURLCopyLastPathComponent(url);
  if (!fileName || CFStringGetLength(fileName) == 0) {
    if (fileName) CFRelease(fileName);
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  // Refused before any folder is touched. LoadNamed, for one, answers the sRGB name from memory,
  // so an imported file of that name would not be opened there.
  for (CFStringRef builtIn : {kQVColorProfileNameSRGB, kQVColorProfileNameAdobeRGB1998, kQVColorProfileNameProPhoto}) {
    if (colorprofile::EqualNoCase(fileName, builtIn)) {
      CFRelease(fileName);
      return kQVResultBuiltInProfileName;
    }
  }
  CFURLRef factory = nullptr, user = nullptr;
  CopyColorProfileFolders(&factory, &user);
  // Borrowed from one of the two copies, so both stay retained until the file has been copied.
  CFURLRef target = toUser ? user : factory;
  int err = kQVResultOK;
  CFURLRef copy = nullptr;
  if (!target) {
    err = kQVResultInvalidRequest;
  } else if (!QVFileMgrPathExists(target) && (err = QVFileMgrCreateDirectory(target)) != 0) {
    // err holds the folder's failure
  } else {
    copy = CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, target, fileName, false);
    err = copy ? QVFileMgrCopyFile(url, copy) : kQVResultNotCreated;
  }
  if (factory) CFRelease(factory);
  if (user) CFRelease(user);
  CFRelease(fileName);
  if (err) {
    // The URL is handed out only after a successful copy; on failure *outURL keeps the null set at
    // the start.
    if (copy) CFRelease(copy);
    QV_LOG_EVENT(err);
    return err;
  }
  *outURL = copy;
  return kQVResultOK;
}
