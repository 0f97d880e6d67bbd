// LCMSColorProfile: the colour profile over Little CMS 2, its conversions and colour cubes,
// the process-wide display profile, the profile folders and the installed profiles.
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

  // ---- colour cubes (LCMSColorProfileCubes.cpp) ----
  using IImageColorProfile::CreateRGBColorCube;
  int CreateRGBColorCube(QVColorSpaceType space) override;
  int CreateRGBColorCube(IImageColorProfile* target, QVColorSpaceType space) override;
  int CreateRGBColorCube2(QVColorSpaceType space, int32_t unused) override;
  int CreateRGBColorCubeSoftProof(QVColorSpaceType space, IImageColorProfile* proof, QVColorProfileRenderIntent intent,
                                  IImageColorProfile* display, bool gamutCheck, bool simulatePaper, int32_t gridSize,
                                  CFDataRef* outData) override;
  int CreateRGBColorCube(IImageColorProfile* target, QVColorSpaceType space, int32_t gridSize,
                         CFDataRef* outData) override;

  CFMutableDictionaryRef GetInfoCopy() override;
  int CreateCopy(IImageColorProfile** outProfile) override;

  // ---- conversions (LCMSColorProfileConvert.cpp) ----
  int ApplyToImageRect(struct __QVImage* source, struct __QVImage* destination, _QVRect rect) override;
  int ApplyToImage(struct __QVImage* image, int32_t threads, struct __QVProgress* progress) override;
  int ConvertProfile(IImageColorProfile* target, struct __QVImage* source, struct __QVImage* destination, _QVRect rect,
                     int32_t threads, QVColorProfileRenderIntent intent) override;
  int CreateConversion(IImageColorProfile* target, struct __QVImage* source, struct __QVImage* destination,
                       QVColorProfileRenderIntent intent, LCMSImageConversion** outConversion) override;
  int ConvertColor(IImageColorProfile* target, uint8_t* red, uint8_t* green, uint8_t* blue,
                   QVColorProfileRenderIntent intent) override;
  int ConvertColor(IImageColorProfile* target, _QVVec3F* color, QVColorProfileRenderIntent intent) override;
  int ConvertColorSoftProof(IImageColorProfile* proof, QVColorProfileRenderIntent intent, IImageColorProfile* display,
                            bool simulatePaper, _QVVec3F* color) override;
  int ValidColorTransform(IImageColorProfile* target, struct __QVImage* source, struct __QVImage* destination,
                          QVColorProfileRenderIntent intent, bool* outValid) override;
  void* GetNativeProfileRef() const override { return fNative; }

  // The largest cube edge accepted anywhere (grid^3 entries of 12 bytes stay far inside
  // 64 bits and a build stays within memory).
  static constexpr int32_t kMaxGridSize = 1024;

  QVColorProfileStandardProfile GetStandardCode() const { return fStandard; }
  // The standard code of any profile object of this interface (0 for others and null).
  static QVColorProfileStandardProfile StandardCodeOf(IImageColorProfile* profile);
  void Lock() { QVMutexLock(fLock); }
  void Unlock() { QVMutexUnlock(fLock); }

  // ---- the display profile ----
  // Replaces the display profile by a new one loaded from data; the new profile stays the
  // display profile also when loading fails, and the failure is returned.
  static int SetMonitorICCProfile(CFDataRef data);
  static LCMSColorProfile* GetMonitorProfile();   // borrowed; null before the first set
  static LCMSColorProfile* CopyMonitorProfile();  // a new reference, or null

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
  // Builds a cube towards target with the profile's grid size and keeps it, unless nothing
  // is open or a cube is already held.
  int KeepCubeTowards(IImageColorProfile* target, QVColorSpaceType space);

  void* fNative = nullptr;
  int32_t fGridSize = 32;
  CFStringRef fDisplayName = nullptr;
  CFStringRef fICCName = nullptr;
  CFDataRef fCubeData = nullptr;
  QVColorProfileStandardProfile fStandard = kQVColorProfileStandardNone;
  QVMutexRef fLock = nullptr;
};
