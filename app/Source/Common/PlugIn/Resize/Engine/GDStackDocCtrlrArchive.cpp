// The resize document's archives: its layer's settings read, written, snapshot and merged, and
// the host application's information dictionary of the output.
#include "GDStackDocCtrlr.h"
#include "GDStackSettings.h"
#include "QVLog.h"
#include "QVUtilsDictionary.h"

namespace {
// Every key of from set into into (the keys of from replace those of into).
void SetEach(CFDictionaryRef from, CFMutableDictionaryRef into) {
  CFDictionaryApplyFunction(
      from,
      [](const void* key, const void* value, void* context) {
        CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(context), key, value);
      },
      into);
}
}  // namespace

int GDStackDocCtrlr::loadArchive(CFDataRef data) {
  CFDictionaryRef info = nullptr;
  if (int err = GDStackSettings::readArchive(data, &info)) return err;
  const int err = fBundle.loadInfo(info);
  CFRelease(info);
  return err;
}

int GDStackDocCtrlr::createPresetArchive(CFDataRef& outData) const {
  outData = GDStackSettings::createArchive(fBundle);
  return outData ? 0 : 1002;
}

int GDStackDocCtrlr::mergeArchive(CFDataRef data) {
  CFDictionaryRef preset = nullptr;
  if (int err = GDStackSettings::readArchive(data, &preset)) return err;
  CFMutableDictionaryRef merged = fBundle.createInfo();
  SetEach(preset, merged);
  CFRelease(preset);
  const int err = fBundle.loadInfo(merged);
  CFRelease(merged);
  return err;
}

int GDStackDocCtrlr::mergeArchiveFiltered(int settingsFlags, CFDataRef data) {
  CFDictionaryRef info = nullptr;
  if (int err = GDStackSettings::readArchive(data, &info)) return err;
  const bool group = GDStackSettings::holdsResizeGroup(info);
  CFRelease(info);
  if (!group) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  // The flags name the settings the archive was chosen for; a preset archive holds every setting
  // of the bundles it has, so all it holds is merged whatever they are.
  (void)settingsFlags;
  return mergeArchive(data);
}

int GDStackDocCtrlr::syncArchive(CFDataRef data) {
  CFDictionaryRef info = nullptr;
  if (int err = GDStackSettings::readArchive(data, &info)) return err;
  if (!GDStackSettings::holdsResizeGroup(info)) {
    CFRelease(info);
    QV_LOG_EVENT(1016);
    return 1016;
  }
  // The group completed: a bundle at its defaults takes the archive's keys, then all of it is
  // merged.
  GDBundleDocumentSize complete;
  CFMutableDictionaryRef merged = complete.createInfo();
  SetEach(info, merged);
  CFRelease(info);
  const int err = fBundle.loadInfo(merged);
  CFRelease(merged);
  return err;
}

int GDStackDocCtrlr::createPhotoshopInfo(CFMutableDictionaryRef& outInfo) const {
  outInfo = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                      &kCFTypeDictionaryValueCallBacks);
  const GDBundleDocumentSize& b = fBundle;
  const _QVRectF crop = b.cropRect();
  const GDAlgorithmSettings& a = b.algorithmSettings();
  QVUtilsCFDictionarySetValueDouble(outInfo, CFSTR("ResolutionPref"), b.docResolution());
  QVUtilsCFDictionarySetValueInt(outInfo, CFSTR("DocResUnitsPref"), b.docDensityUnits() == kQVDensityPerInch ? 0 : 1);
  QVUtilsCFDictionarySetValueDouble(outInfo, CFSTR("WidthPref"), b.width(kDimPixels));
  QVUtilsCFDictionarySetValueDouble(outInfo, CFSTR("HeightPref"), b.height(kDimPixels));
  QVUtilsCFDictionarySetValueInt(outInfo, CFSTR("UnitsPref"), 0);
  QVUtilsCFDictionarySetValueBool(outInfo, CFSTR("ConstrainPref"), true);
  QVUtilsCFDictionarySetValueBool(outInfo, CFSTR("LockCropPref"), false);
  QVUtilsCFDictionarySetValueDouble(outInfo, CFSTR("LeftUnscaledPref"), crop.x);
  QVUtilsCFDictionarySetValueDouble(outInfo, CFSTR("TopUnscaledPref"), crop.y);
  QVUtilsCFDictionarySetValueDouble(outInfo, CFSTR("WidthUnscaledPref"), crop.width);
  QVUtilsCFDictionarySetValueDouble(outInfo, CFSTR("HeightUnscaledPref"), crop.height);
  QVUtilsCFDictionarySetValueDouble(outInfo, CFSTR("CropAnglePref"), 0.0);
  QVUtilsCFDictionarySetValueDouble(outInfo, CFSTR("WidthMagPref"), b.imageScaleFactor());
  QVUtilsCFDictionarySetValueDouble(outInfo, CFSTR("HeightMagPref"), b.imageScaleFactor());
  QVUtilsCFDictionarySetValueInt(outInfo, CFSTR("Algorithm"), a.algorithm);
  if (a.algorithm < kGDAlgorithmAIFirst) {
    QVUtilsCFDictionarySetValueInt(outInfo, CFSTR("BiasYPref"), a.biasY);
    QVUtilsCFDictionarySetValueInt(outInfo, CFSTR("ThresholdPref"), a.threshold);
  }
  QVUtilsCFDictionarySetValueInt(outInfo, CFSTR("Smoothness"), b.smoothness());
  return 0;
}
