// The document-size bundle in the resize settings archive: "Version" 22, the target ("ResizeTypePref",
// "WidthPref", "HeightPref", "UnitsPref"), the resolution, the algorithm with the settings it uses
// and the crop ("CropRect", "CropEnabled"); missing keys read 0, values out of range are held to it.
#include <cmath>

#include "GDBundleDocumentSize.h"
#include "QVLog.h"
#include "QVUtilsDictionary.h"

namespace {
bool Has(CFDictionaryRef info, CFStringRef key) { return CFDictionaryContainsKey(info, key); }

// A finite value, 0 otherwise.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }
}  // namespace

// Writes only the settings the chosen algorithm uses, so the others are lost on a save and load:
// an AI bundle comes back with bias, threshold and enlarger smoothness at 0. The caller owns the
// returned dictionary and must release it.
CFMutableDictionaryRef GDBundleDocumentSize::createInfo() const {
  CFMutableDictionaryRef info = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                          &kCFTypeDictionaryValueCallBacks);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("Version"), 22.0);
  QVUtilsCFDictionarySetValueInt(info, CFSTR("ResizeTypePref"), fData.type);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("WidthPref"), fData.width);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("HeightPref"), fData.height);
  QVUtilsCFDictionarySetValueInt(info, CFSTR("UnitsPref"), fData.units);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("ResolutionPref"), fResolution);
  QVUtilsCFDictionarySetValueInt(info, CFSTR("DocResUnitsPref"), fDensity);
  QVUtilsCFDictionarySetValueInt(info, CFSTR("Algorithm"), fAlgorithm.algorithm);
  if (fAlgorithm.algorithm == kGDAlgorithmFractal) {
    QVUtilsCFDictionarySetValueInt(info, CFSTR("BiasYPref"), fAlgorithm.biasY);
    QVUtilsCFDictionarySetValueInt(info, CFSTR("ThresholdPref"), fAlgorithm.threshold);
    QVUtilsCFDictionarySetValueInt(info, CFSTR("Smoothness"), fAlgorithm.smoothness);
  } else if (fAlgorithm.algorithm >= kGDAlgorithmAIFirst) {
    // "Smoothness" holds either of two fields, and the stored algorithm tells which. loadInfo must
    // branch the same way, or an AI strength would land in the enlarger's setting.
    QVUtilsCFDictionarySetValueInt(info, CFSTR("Smoothness"), fAlgorithm.aiSmoothness);
  }
  // An uncropped bundle is stored by leaving the key out; loadInfo turns its absence back into
  // kInfinite.
  if (!fCrop.isInfinite()) QVUtilsCFDictionarySetValueQVRectF(info, CFSTR("CropRect"), fCrop.cropRect100());
  QVUtilsCFDictionarySetValueBool(info, CFSTR("CropEnabled"), fCropEnabled);
  return info;
}

// A null archive answers 1005 before any member is touched; every other archive answers 0, with
// bad values corrected on the way. The base size, the pixel budget and the crop preset keep their
// values.
int GDBundleDocumentSize::loadInfo(CFDictionaryRef info) {
  if (!info) return 1005;
  bool clamped = false;
  // Notes in clamped that a value was moved, so that many bad values still give one log line. A
  // NaN would pass both comparisons and stay NaN, which is why doubles go through Finite first.
  auto held = [&clamped](double value, double lo, double hi) {
    if (value < lo || value > hi) clamped = true;
    return std::clamp(value, lo, hi);
  };
  // Starts from the current target, so the type survives when the archive has neither a type nor a
  // positive size.
  ResizeData d = fData;
  d.width = Finite(QVUtilsCFDictionaryGetValueDouble(info, CFSTR("WidthPref")));
  d.height = Finite(QVUtilsCFDictionaryGetValueDouble(info, CFSTR("HeightPref")));
  // Without a stored type, the size decides and width wins: a lone "HeightPref" of 300 gives
  // kGDResizeHeight.
  if (Has(info, CFSTR("ResizeTypePref")))
    d.type = GDResizeType(int(held(QVUtilsCFDictionaryGetValueInt(info, CFSTR("ResizeTypePref")), 0, 6)));
  else if (d.width > 0)
    d.type = kGDResizeWidth;
  else if (d.height > 0)
    d.type = kGDResizeHeight;
  // A units value of 7 becomes 4 and sets the log flag; a missing key reads 0, which is in range
  // and logs nothing.
  d.units = DimUnits(int(held(QVUtilsCFDictionaryGetValueInt(info, CFSTR("UnitsPref")), 0, 4)));
  const double resolution = Finite(QVUtilsCFDictionaryGetValueDouble(info, CFSTR("ResolutionPref")));
  fResolution = held(resolution, 0.0, 100000.0);
  fDensity = QVDensityUnits(int(held(QVUtilsCFDictionaryGetValueInt(info, CFSTR("DocResUnitsPref")), 0, 2)));
  GDAlgorithmSettings a{QVUtilsCFDictionaryGetValueInt(info, CFSTR("Algorithm")), 0, 0, 0, 0};
  // Only negative algorithms are corrected, to 0. There is no upper limit here: any number from
  // kGDAlgorithmAIFirst up is taken as an AI method.
  if (a.algorithm < 0) a.algorithm = int(held(a.algorithm, 0, 0));
  if (a.algorithm >= kGDAlgorithmAIFirst) {
    a.aiSmoothness = int(held(QVUtilsCFDictionaryGetValueInt(info, CFSTR("Smoothness")), 0, 100));
  } else if (a.algorithm == kGDAlgorithmFractal) {
    a.biasY = int(held(QVUtilsCFDictionaryGetValueInt(info, CFSTR("BiasYPref")), 0, 6));
    a.threshold = int(held(QVUtilsCFDictionaryGetValueInt(info, CFSTR("ThresholdPref")), 0, 255));
    a.smoothness = int(held(QVUtilsCFDictionaryGetValueInt(info, CFSTR("Smoothness")), 0, 100));
  }
  fAlgorithm = a;
  fData = d;
  if (Has(info, CFSTR("CropRect"))) {
    _QVRectF crop = QVUtilsCFDictionaryGetValueQVRectF(info, CFSTR("CropRect"));
    // The finite tests are needed beside the size tests, because NaN <= 0 is false. A rejected
    // rectangle becomes the one that cuts nothing.
    if (!std::isfinite(crop.x) || !std::isfinite(crop.y) || !std::isfinite(crop.width) || !std::isfinite(crop.height) ||
        crop.width <= 0 || crop.height <= 0) {
      clamped = true;
      crop = GDFilterCrop::kInfinite;
    }
    fCrop.setCropRect(crop);
  } else {
    fCrop.setCropRect(GDFilterCrop::kInfinite);
  }
  fCropEnabled = QVUtilsCFDictionaryGetValueBool(info, CFSTR("CropEnabled"));
  if (clamped) QVLogUTF8("Resize settings: a value out of range was held to its range");
  // Drops the cached scale, which was computed from the old target and crop; 0 means not computed.
  fScale = 0.0;
  return 0;
}
