// The resize film-grain bundle's factory, its grain and its host settings.
#include "GDStackBundleFilmGrain.h"

#include "QVCoreFilterMgr.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "QVUtilsDictionary.h"

namespace {
// Reads the grain's values from the stack item of this filter class and hands them to the host's
// dictionary. The getters look the item up at each call and keep no copy, so a changed item shows
// at once; the host's keys are filled through the same getters and so get their fallbacks too.
const QString kGrainFilter = QStringLiteral("QVCoreFilterFilmGrain");
}

GDStackBundleFilmGrain::GDStackBundleFilmGrain(const QString& classID)
    : QVCoreStackBundle(classID, QVCoreFilterMgr::sharedInstance()->bundleDesc(classID)) {}

GDStackBundleFilmGrain::~GDStackBundleFilmGrain() = default;

QVCoreStackNode* GDStackBundleFilmGrain::create(const QString& classID) { return new GDStackBundleFilmGrain(classID); }

QVCoreStackBundle* GDStackBundleFilmGrain::createCopy() const { return new GDStackBundleFilmGrain(*this); }

double GDStackBundleFilmGrain::grainAmount() const {
  const QVCoreStackItem* item = stackItemWithClassID(kGrainFilter);
  return item ? item->paramFloat(CFSTR("FilmGrainAmount")) : 0.0;
}

double GDStackBundleFilmGrain::grainSize() const {
  const QVCoreStackItem* item = stackItemWithClassID(kGrainFilter);
  return item ? item->paramFloat(CFSTR("FilmGrainSize")) : 0.0;
}

QString GDStackBundleFilmGrain::grainName() const {
  const QVCoreStackItem* item = stackItemWithClassID(kGrainFilter);
  CFStringRef name = item ? item->paramCFString(CFSTR("FilmGrainName")) : nullptr;
  return name ? QVQtCF::toQString(name) : QString();
}

int GDStackBundleFilmGrain::savePhotoShopInfo(CFMutableDictionaryRef info) const {
  if (!info) return 1005;
  QVUtilsCFDictionarySetValueBool(info, CFSTR("GrainEnabledPref"), enabled());
  // The conversion cuts the fraction off: an amount of 0.456 is written as 45.
  QVUtilsCFDictionarySetValueInt(info, CFSTR("GrainStrengthPref"), int(grainAmount() * 100.0));
  QVUtilsCFDictionarySetValueInt(info, CFSTR("GrainSizePref"), int(grainSize()));
  CFStringRef name = QVQtCF::createString(grainName());
  CFDictionarySetValue(info, CFSTR("GrainNamePref"), name);
  // This drops the reference made above, so info has to retain its values, as a dictionary with
  // the kCFType callbacks does.
  CFRelease(name);
  return 0;
}
