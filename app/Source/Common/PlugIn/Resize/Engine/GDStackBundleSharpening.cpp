// The resize sharpening bundle's factory and its host settings.
#include "GDStackBundleSharpening.h"

#include "QVCoreFilterMgr.h"
#include "QVCoreStackItem.h"
#include "QVLog.h"
#include "QVUtilsDictionary.h"

// Translates the sharpening settings of the stack's items into the host's flat set of keys. The
// bundle asks which method is on, reads that method's item, scales its values and writes them over
// a set of defaults; the protections come from a separate item that is needed whichever method is
// on.
GDStackBundleSharpening::GDStackBundleSharpening(const QString& classID)
    : QVCoreStackBundleSharpening(classID, QVCoreFilterMgr::sharedInstance()->bundleDesc(classID)) {}

GDStackBundleSharpening::~GDStackBundleSharpening() = default;

QVCoreStackNode* GDStackBundleSharpening::create(const QString& classID) {
  return new GDStackBundleSharpening(classID);
}

QVCoreStackBundle* GDStackBundleSharpening::createCopy() const { return new GDStackBundleSharpening(*this); }

int GDStackBundleSharpening::savePhotoShopInfo(CFMutableDictionaryRef info) const {
  if (!info) return 1005;
  const QVCoreStackItem* protect = stackItemWithClassID(QStringLiteral("QVCoreFilterProtectColors"));
  // Looked up before anything is written, so a failure here leaves info untouched; the later one
  // leaves the enabled key behind.
  if (!protect) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const double darks = protect->paramFloat(CFSTR("ProtectColorsProtectDarks"));
  const double lites = protect->paramFloat(CFSTR("ProtectColorsProtectLites"));
  QVUtilsCFDictionarySetValueBool(info, CFSTR("SharpeningEnabledPref"), enabled());
  // Sent as they are for whatever the chosen method does not set: high pass, for one, still writes
  // a radius of 2.
  double radius = 2, amount = 25, threshold = 0, detail = 0, halo = 0;
  int method = -1;
  const char* itemID = nullptr;
  // The order decides when several methods are on: high pass, then progressive, then unsharp mask.
  // With none on, itemID stays null, the method key is not written and the defaults go out.
  if (isHighPassFilterEnabled()) {
    method = 1;
    itemID = "QVCoreFilterSharpenHighPass";
  } else if (isProgressiveFilterEnabled()) {
    method = 2;
    itemID = "QVCoreFilterSharpenProgressive";
  } else if (isUnsharpMaskFilterEnabled()) {
    method = 0;
    itemID = "QVCoreFilterUnsharpMask";
  }
  if (itemID) {
    const QVCoreStackItem* item = stackItemWithClassID(QString::fromLatin1(itemID));
    if (!item) {
      QV_LOG_EVENT(1026);
      return 1026;
    }
    if (method == 1) {
      // High pass has twice the factor of the other methods: 0.5 becomes 100 here and 50 there.
      amount = item->paramFloat(CFSTR("SharpenHighPassAmount")) * 200.0;
      // The high-pass radius travels under the halo key, not the radius key.
      halo = item->paramInt(CFSTR("SharpenHighPassRadius"));
    } else if (method == 2) {
      amount = item->paramFloat(CFSTR("SharpenProgressiveAmount")) * 100.0;
      threshold = item->paramInt(CFSTR("SharpenProgressiveSmoothing"));
      detail = item->paramFloat(CFSTR("SharpenProgressiveDetail"));
    } else {
      radius = item->paramFloat(CFSTR("UnsharpMaskRadius"));
      amount = item->paramFloat(CFSTR("UnsharpMaskStrength")) * 100.0;
    }
    QVUtilsCFDictionarySetValueInt(info, CFSTR("SharpeningPrefMethod"), method);
  }
  // The integer keys lose their fraction: a radius of 1.7 is written as 1.
  QVUtilsCFDictionarySetValueInt(info, CFSTR("SharpeningPrefRadius"), int(radius));
  QVUtilsCFDictionarySetValueInt(info, CFSTR("SharpeningPrefAmount"), int(amount));
  QVUtilsCFDictionarySetValueInt(info, CFSTR("SharpeningPrefShadowThresholx"), int(darks * 100.0));
  QVUtilsCFDictionarySetValueInt(info, CFSTR("SharpeningPrefHiliteThreshold"), int(lites * 100.0));
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("SharpeningPrefThreshold"), threshold);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("SharpeningPrefDetail"), detail);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("SharpeningPrefHalo"), halo);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("SharpeningPrefSkinThreshold"), 0.0);
  return 0;
}
