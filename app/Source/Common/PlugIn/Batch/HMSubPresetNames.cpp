// The sub-presets' translated names, filled once.
#include "HMSubPresetNames.h"

// Builds two lookup tables from English to translated names on the first call and answers from
// them afterwards. The text is translated at that moment, so a translator has to be installed
// before the first call, and a language changed later is not picked up.
HMSubPresetNames* HMSubPresetNames::instance() {
  static HMSubPresetNames* sNames = new HMSubPresetNames();
  return sNames;
}

HMSubPresetNames::HMSubPresetNames() {
  // QT_TR_NOOP marks the literals for lupdate, which cannot see them through tr(name).
  for (const char* name : {QT_TR_NOOP("Black & White"), QT_TR_NOOP("Blue"), QT_TR_NOOP("Cooling"), QT_TR_NOOP("Cyan"),
                           QT_TR_NOOP("Darken"), QT_TR_NOOP("Green"), QT_TR_NOOP("Lighten"), QT_TR_NOOP("Magenta"),
                           QT_TR_NOOP("Orange"), QT_TR_NOOP("Red"), QT_TR_NOOP("Sepia"), QT_TR_NOOP("Tobacco"),
                           QT_TR_NOOP("Violet"), QT_TR_NOOP("Warming"), QT_TR_NOOP("Yellow")})
    fColorFills.insert(QString::fromLatin1(name), tr(name));
  for (const char* name :
       {QT_TR_NOOP("None"), QT_TR_NOOP("Vignette"), QT_TR_NOOP("Strong Vignette"), QT_TR_NOOP("Linear Top"),
        QT_TR_NOOP("Linear Bottom"), QT_TR_NOOP("Linear Left"), QT_TR_NOOP("Linear Right")})
    fBugMasks.insert(QString::fromLatin1(name), tr(name));
}

// The match is exact, case included: "Blue" is found, "blue" gives an empty string.
QString HMSubPresetNames::trColorFillPresetName(const QString& name) { return fColorFills.value(name); }

QString HMSubPresetNames::trBugMaskPresetName(const QString& name) { return fBugMasks.value(name); }
