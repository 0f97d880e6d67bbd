// The file-based standard profiles: version 2.1 matrix-shaper profiles made with Little CMS
// from the colour spaces' definitions, written into the shared "Profiles" folder when missing.
#include "ColorProfileStandardFiles.h"

#include <lcms2.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BaseCF.h"
#include "BaseFolders.h"
#include "CBaseCoreFile.h"
#include "ColorProfileUtil.h"
#include "LCMSColorProfile.h"
#include "QVFileMgr.h"
#include "QVLog.h"

namespace colorprofile {

namespace {

// One colour space: chromaticities of its white and primaries, and its tone curve as a
// Little CMS parametric curve (type 1: a pure gamma; type 4: a gamma with a linear toe).
struct ColorSpaceDefinition {
  QVColorProfileStandardProfile code;
  cmsCIExyY white;
  cmsCIExyYTRIPLE primaries;
  int curveType;
  cmsFloat64Number curve[5];
  cmsUInt32Number model;  // header device model, 0 for none
};

constexpr cmsCIExyY kD65 = {0.3127, 0.3290, 1.0};
constexpr cmsCIExyY kD50 = {0.3457, 0.3585, 1.0};
constexpr cmsCIExyYTRIPLE kAdobeRGBPrimaries = {{0.6400, 0.3300, 1.0}, {0.2100, 0.7100, 1.0}, {0.1500, 0.0600, 1.0}};
constexpr cmsCIExyYTRIPLE kROMMPrimaries = {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
constexpr cmsUInt32Number kModelROMM = 0x524F4D4D;  // "ROMM"

const ColorSpaceDefinition kDefinitions[] = {
    // Adobe RGB (1998): D65, gamma 563/256 (2.19921875).
    {kQVColorProfileStandardAdobeRGB1998, kD65, kAdobeRGBPrimaries, 1, {563.0 / 256.0}, 0},
    // ROMM RGB: D50, gamma 1.8 above 1/32 of full scale, linear with slope 1/16 below it
    // (the two meet at 1/512).
    {kQVColorProfileStandardProPhoto, kD50, kROMMPrimaries, 4, {1.8, 1.0, 0.0, 1.0 / 16.0, 1.0 / 32.0}, kModelROMM},
    // ROMM primaries and white with a plain gamma of 2.2.
    {kQVColorProfileStandardProPhoto22, kD50, kROMMPrimaries, 1, {2.2}, 0},
};

bool WriteText(cmsHPROFILE profile, cmsTagSignature tag, CFStringRef text) {
  const std::string utf8 = BaseUTF8(text);
  const std::wstring wide(utf8.begin(), utf8.end());  // the names are ASCII
  cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
  const bool written = mlu && cmsMLUsetWide(mlu, "en", "US", wide.c_str()) && cmsWriteTag(profile, tag, mlu);
  if (mlu) cmsMLUfree(mlu);
  return written;
}

cmsHPROFILE CreateProfile(const ColorSpaceDefinition& def, CFStringRef description) {
  cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, def.curveType, def.curve);
  if (!curve) return nullptr;
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&def.white, &def.primaries, curves);
  cmsFreeToneCurve(curve);
  if (!profile) return nullptr;
  // Version 2 profiles carry the illuminant's own white as media white point.
  cmsCIEXYZ white;
  cmsxyY2XYZ(&white, &def.white);
  cmsSetProfileVersion(profile, 2.1);
  cmsSetHeaderModel(profile, def.model);
  if (!WriteText(profile, cmsSigProfileDescriptionTag, description) ||
      !cmsWriteTag(profile, cmsSigMediaWhitePointTag, &white)) {
    cmsCloseProfile(profile);
    return nullptr;
  }
  return profile;
}

// True when the file at path opens as a profile whose header names what the made one names:
// its own length, the profile signature, an RGB colour space and the XYZ connection space.
// A profile of the user's own that passes is kept.
bool IsIntactCopy(const std::string& path, CFDataRef made) {
  constexpr size_t kHeaderBytes = 128;
  std::vector<uint8_t> bytes;
  if (!made || !ReadProfileFile(path.c_str(), &bytes) || bytes.size() < kHeaderBytes ||
      CFDataGetLength(made) < static_cast<CFIndex>(kHeaderBytes))
    return false;
  const uint32_t declared = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
  const uint8_t* header = CFDataGetBytePtr(made);
  if (declared != bytes.size() || std::memcmp(bytes.data() + 16, header + 16, 8) != 0 ||  // colour and PCS
      std::memcmp(bytes.data() + 36, header + 36, 4) != 0)                                // "acsp"
    return false;
  cmsHPROFILE opened = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
  if (!opened) return false;
  cmsCloseProfile(opened);
  return true;
}

std::string PathOf(CFURLRef folder) {
  std::string path;
  if (char* p = folder ? QVFileMgrGetFileSystemRepresentationUTF8Copy(folder) : nullptr) {
    path = p;
    free(p);
  }
  return path;
}

}  // namespace

CFDataRef CreateStandardProfileData(QVColorProfileStandardProfile code) {
  const StandardNames* names = FindStandardNames(code);
  for (const ColorSpaceDefinition& def : kDefinitions) {
    if (def.code != code || !names) continue;
    cmsHPROFILE profile = CreateProfile(def, *names->displayName);
    if (!profile) return nullptr;
    CFDataRef data = CreateBuiltProfileBytes(profile);
    cmsCloseProfile(profile);
    return data;
  }
  return nullptr;
}

CFDataRef CreateLinearProPhotoData() {
  const ColorSpaceDefinition linear = {kQVColorProfileStandardOther, kD50, kROMMPrimaries, 1, {1.0}, 0};
  cmsHPROFILE profile = CreateProfile(linear, CFSTR("ProPhoto Linear RGB"));
  if (!profile) return nullptr;
  CFDataRef data = CreateBuiltProfileBytes(profile);
  cmsCloseProfile(profile);
  return data;
}

int WriteMissingStandardProfiles() {
  CFURLRef factory = nullptr, user = nullptr;
  LCMSColorProfile::CopyColorProfileFolders(&factory, &user);
  const std::string shared = PathOf(factory ? factory : user);
  const std::string other = PathOf(factory ? user : nullptr);
  if (factory) CFRelease(factory);
  if (user) CFRelease(user);
  if (shared.empty()) {
    QV_LOG_EVENT(kQVResultUnhandled);
    return kQVResultUnhandled;
  }
  for (const ColorSpaceDefinition& def : kDefinitions) {
    const std::string name = BaseUTF8(*FindStandardNames(def.code)->fileName);
    CFHolder<CFDataRef> data(CreateStandardProfileData(def.code));
    if (!data) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return kQVResultNotCreated;
    }
    // The copy that loading finds first (the shared folder's, else the other's) is made
    // again where it lies when it is damaged; a missing one is made in the shared folder.
    std::string target = shared + "/" + name;
    if (!CBaseCoreFile::PathExists(target) && !other.empty() && CBaseCoreFile::PathExists(other + "/" + name))
      target = other + "/" + name;
    if (CBaseCoreFile::PathExists(target) && IsIntactCopy(target, data.get())) continue;
    if (int err = BaseFoldersCreatePrivate(target.substr(0, target.rfind('/')))) {
      QV_LOG_EVENT(err);
      return err;
    }
    if (int err = CBaseCoreFile::WriteFileContentsPath(data.get(), target, 0600)) {
      QV_LOG_EVENT(err);
      return err;
    }
  }
  return kQVResultOK;
}

bool StandardProfileFileIsPresent(QVColorProfileStandardProfile code) {
  const StandardNames* names = FindStandardNames(code);
  if (!names) return false;
  const std::string name = BaseUTF8(*names->fileName);
  CFURLRef factory = nullptr, user = nullptr;
  LCMSColorProfile::CopyColorProfileFolders(&factory, &user);
  bool present = false;
  for (CFURLRef folder : {factory, user}) {
    const std::string path = PathOf(folder);
    if (!path.empty() && CBaseCoreFile::PathExists(path + "/" + name)) present = true;
  }
  if (factory) CFRelease(factory);
  if (user) CFRelease(user);
  return present;
}

}  // namespace colorprofile
