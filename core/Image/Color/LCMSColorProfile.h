// LCMSColorProfile: the colour profile over Little CMS 2, with the process-wide display
// profile, the profile folders, and the listing and import of installed profiles.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFURL.h>

#include "IImageColorProfile.h"
#include "QVThread.h"

class CImageColorProfileDesc;

class LCMSColorProfile : public IImageColorProfile {
 public:
  LCMSColorProfile();  // grid size 32, nothing open
  ~LCMSColorProfile() override;

  int Load(CImageColorProfileDesc* desc) override;
  CFDataRef GetData() const override { return fCubeData; }
  void SetData(CFDataRef data) override;
  int32_t GetGridSize() const override { return fGridSize; }
  void SetGridSize(int32_t size) override { fGridSize = size; }
  CFDataRef GetColorCube() const override { return fCubeData; }
  bool IsValid() const override { return fNative != nullptr; }
  void SetICCName(CFStringRef name) override;
  CFStringRef GetICCName() const override;  // the ICC name, else the display name
  CFStringRef GetDisplayNameCopy() const override;
  CFDataRef CreateICCData() override;
  int SetICCData(CFDataRef data) override;
  // "icc" loads the ICC bytes; else "raw" with "grid_size" becomes the cube data, checked
  // to hold grid_size^3 RGB float entries (grid size at least 2) before it is taken.
  int Load(CFDictionaryRef info) override;
  int LoadStandard(QVColorProfileStandardProfile code) override;
  // sRGB names give the built-in sRGB; other names are file names looked up in the shared,
  // then the user profile folder, then among the printer profiles by display name. Names
  // holding "/", "\" or ".." are refused (1005).
  int LoadNamed(CFStringRef name) override;
  CFMutableDictionaryRef GetInfoCopy() override;
  int CreateCopy(IImageColorProfile** outProfile) override;
  void* GetNativeProfileRef() const override { return fNative; }

  QVColorProfileStandardProfile GetStandardCode() const { return fStandard; }
  void Lock() { QVMutexLock(fLock); }
  void Unlock() { QVMutexUnlock(fLock); }

  // ---- the display profile ----
  // Replaces the display profile by a new one loaded from data; the new profile stays the
  // display profile also when loading fails, and the failure is returned.
  static int SetMonitorICCProfile(CFDataRef data);
  static LCMSColorProfile* GetMonitorProfile();  // borrowed; null before the first set

  // ---- folders, listing and descriptions ----
  // Sets the shared and the per-user "Profiles" folders from the product's family folder.
  static int Initialize(struct __QVProduct* product);
  // Sets (or with nulls, clears) both profile folders directly.
  static void SetColorProfileFolders(CFURLRef factoryFolder, CFURLRef userFolder);
  // New references to the folders; null where not set.
  static void CopyColorProfileFolders(CFURLRef* outFactory, CFURLRef* outUser);
  // Arrays hold their descriptions (core-object callbacks) and are always handed out.
  static int GetICCProfilesCopy(CFArrayRef* outArray);
  static int GetPrinterProfilesCopy(CFArrayRef* outArray);
  static CImageColorProfileDesc* GetColorProfileDescWithDisplayNameCopy(CFStringRef displayName);
  static CImageColorProfileDesc* GetColorProfileDescWithNameCopy(CFStringRef name);
  static int MakeDescFromPath(CFURLRef url, CImageColorProfileDesc** outDesc);
  static CImageColorProfileDesc* MakeSRGBDesc();
  static void UpdateDisplayNameFromDesc(CImageColorProfileDesc* desc);
  static int IsUserColorProfileValid(CFURLRef url, bool* outValid);
  static int ImportColorProfile(CFURLRef url, bool toUser, CFURLRef* outURL);
  static bool IsSRGB(CFStringRef name);
  // The text of the profile description tag ("en", "US"); *outText stays null when the
  // profile has none. 1003 for no profile, 1002 when the text cannot be made.
  static int GetDescriptionTagCopy(void* native, CFStringRef* outText);

 private:
  // Closes the open profile and takes native (may be null) under the lock.
  void ReplaceNative(void* native);
  void SetDisplayName(CFStringRef name);
  int OpenNamedFile(CFStringRef name);

  void* fNative = nullptr;
  int32_t fGridSize = 32;
  CFStringRef fDisplayName = nullptr;
  CFStringRef fICCName = nullptr;
  CFDataRef fCubeData = nullptr;
  QVColorProfileStandardProfile fStandard = kQVColorProfileStandardNone;
  QVMutexRef fLock = nullptr;
};
