// LCMSColorProfile: the four standard profiles (sRGB built in memory, the others from their
// files, or built in memory with the files' bytes while a file is absent) and loading a
// profile by name from the profile folders or the printers.
#include <lcms2.h>

#include <cstdlib>

#include "BaseCF.h"
#include "CImageColorProfileDesc.h"
#include "ColorProfileStandardFiles.h"
#include "ColorProfileUtil.h"
#include "LCMSColorProfile.h"
#include "QVFileMgr.h"
#include "QVLog.h"

namespace {

// sRGB with a description tag that reads like its display name.
cmsHPROFILE CreateBuiltInSRGB() {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  if (!profile) return nullptr;
  cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
  const bool written = mlu && cmsMLUsetWide(mlu, "en", "US", L"sRGB IEC61966-2.1") &&
                       cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
  if (mlu) cmsMLUfree(mlu);
  if (!written) {
    cmsCloseProfile(profile);
    return nullptr;
  }
  return profile;
}

// A name that could leave the profile folders: separators of either kind, or "..".
bool CouldEscapeFolder(CFStringRef name) {
  for (CFStringRef piece : {CFSTR("/"), CFSTR("\\"), CFSTR("..")}) {
    if (CFStringFind(name, piece, 0).location != kCFNotFound) return true;
  }
  return false;
}

// The folder's path, a "/" and the name, opened as a profile; null when it does not open.
// *outErr is 1026 when the folder has no file-system path.
cmsHPROFILE OpenInFolder(CFURLRef folder, const std::string& name, int* outErr) {
  *outErr = kQVResultOK;
  char* path = QVFileMgrGetFileSystemRepresentationUTF8Copy(folder);
  if (!path) {
    *outErr = kQVResultInvalidRequest;
    return nullptr;
  }
  const std::string file = std::string(path) + "/" + name;
  free(path);
  return static_cast<cmsHPROFILE>(colorprofile::OpenProfileFile(file.c_str()));
}

}  // namespace

bool LCMSColorProfile::IsSRGB(CFStringRef name) {
  using colorprofile::EqualNoCase;
  return EqualNoCase(name, kQVColorProfileDisplayNameSRGB) || EqualNoCase(name, CFSTR("sRGB built-in")) ||
         EqualNoCase(name, CFSTR("sRGB"));
}

int LCMSColorProfile::LoadStandard(QVColorProfileStandardProfile code) {
  StMutexLocker lock(fLock);
  const colorprofile::StandardNames* entry = colorprofile::FindStandardNames(code);
  if (!entry) {
    QV_LOG_EVENT(kQVResultUnhandled);
    return kQVResultUnhandled;
  }
  if (code == kQVColorProfileStandardSRGB) {
    cmsHPROFILE native = CreateBuiltInSRGB();
    if (!native) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return kQVResultNotCreated;
    }
    ReplaceNative(native);
  } else if (!colorprofile::StandardProfileFileIsPresent(code)) {
    // No file (yet, or ever: tools and helpers run no start-up): the bytes the start-up
    // would have written, opened in memory.
    CFHolder<CFDataRef> data(colorprofile::CreateStandardProfileData(code));
    cmsHPROFILE native =
        data ? cmsOpenProfileFromMem(CFDataGetBytePtr(data.get()), cmsUInt32Number(CFDataGetLength(data.get())))
             : nullptr;
    if (!native) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return kQVResultNotCreated;
    }
    ReplaceNative(native);
  } else if (const int err = LoadNamed(*entry->fileName)) {
    return err;  // logged by LoadNamed
  }
  SetDisplayName(*entry->displayName);
  SetICCName(*entry->fileName);
  fStandard = code;
  SetData(nullptr);
  return kQVResultOK;
}

int LCMSColorProfile::LoadNamed(CFStringRef name) {
  if (!name || CFStringGetLength(name) == 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (IsSRGB(name) || colorprofile::EqualNoCase(name, kQVColorProfileNameSRGB))
    return LoadStandard(kQVColorProfileStandardSRGB);

  // The name becomes part of a path: it must stay a single file name in the folder.
  std::string utf8;
  if (CouldEscapeFolder(name) || !BaseStringToUTF8(name, &utf8)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }

  CFURLRef factory = nullptr, user = nullptr;
  CopyColorProfileFolders(&factory, &user);
  if (!factory && !user) {
    QV_LOG_EVENT(kQVResultUnhandled);
    return kQVResultUnhandled;
  }
  cmsHPROFILE native = nullptr;
  int err = kQVResultOK;
  for (CFURLRef folder : {factory, user}) {
    if (!folder || native || err) continue;
    native = OpenInFolder(folder, utf8, &err);
  }
  if (factory) CFRelease(factory);
  if (user) CFRelease(user);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }

  if (!native) {
    // Not a file name: the display name the profile lists show, of an installed profile or of a
    // printer's.
    if (CImageColorProfileDesc* desc = GetColorProfileDescWithDisplayNameCopy(name)) {
      std::string path;
      // A built-in profile has no file (it was found above by its names).
      if (desc->GetPath() && !BaseStringToUTF8(desc->GetPath(), &path))
        err = kQVResultFailed;
      else if (!path.empty())
        native = static_cast<cmsHPROFILE>(colorprofile::OpenProfileFile(path.c_str()));
      desc->Release();
    }
    if (err) {
      QV_LOG_EVENT(err);
      return err;
    }
  }

  if (!native) {
    ReplaceNative(nullptr);
    QVLog(CFSTR("Can't find color profile: %@."), name);
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  ReplaceNative(native);
  if (CImageColorProfileDesc* desc = GetColorProfileDescWithNameCopy(name)) {
    SetICCName(desc->GetName());
    SetDisplayName(desc->GetDisplayName());
    desc->Release();
  } else {
    // Not among the installed profiles (a printer profile): the display name comes from
    // the profile itself rather than from whatever was loaded before.
    CFStringRef description = nullptr;
    GetDescriptionTagCopy(native, &description);
    SetDisplayName(description ? description : name);
    if (description) CFRelease(description);
  }
  SetData(nullptr);
  return kQVResultOK;
}
