// Turns old effects presets (".QVEffects" property lists of effect layers) into presets of the
// edit stack: the file's layer list, the old filter types and the bundles they become.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class QVPresetConverter {
 public:
  // The old filter types; 7 and 8 have a bundle but no type string, 1000 is the master opacity.
  enum FilterTypeID : int {
    kAdjustableGradient = 0,
    kAdjustmentBrush = 1,
    kAntique = 2,
    kBlackWhite = 3,
    kBleachBypass = 4,
    kBlur = 5,
    kBorders = 6,
    kChannelMixer = 7,
    kColorBalance = 8,
    kColorEnhancer = 9,
    kCrossProcess = 10,
    kClarity = 11,
    kGlow = 12,
    kGrunge = 13,
    kHDRLook = 14,
    kLensBlur = 15,
    kLensFlare = 16,
    kNoiseReduction = 17,
    kPhotoFilter = 18,
    kPortraitEnhancer = 19,
    kSharpening = 20,
    kDuotone = 21,
    kSunshine = 22,
    kTexturizer = 23,
    kToneEnhancer = 24,
    kVignette = 25,
    kVintage = 26,
    kMasterOpacity = 1000,
    kFactoryPreset = 1001
  };

  static const QString kLayerListKey;   // "layerList"
  static const QString kFilterTypeKey;  // "filterType"
  // Bounds on what one file may hold.
  static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
  static constexpr int kMaxLayers = 256;
  static constexpr int kMaxDepth = 64;

  // The old type string of an id ("filterDuotone"); empty for an id without one.
  static QString filterTypeString(int typeID);
  // The id of a type string, compared exactly; -1 for an unknown one.
  static int filterTypeID(const QString& type);
  // The bundle class id an id becomes ("split_tone"); empty for an id without one.
  static QString bundleClassID(int typeID);
  // The old filter's own preset name ("Black & White").
  static QString filterPresetName(int typeID);
  static QStringList filterTypeStrings();
  static QList<int> bundleTypeIDs();

  // The layers of a file, each a dictionary; false with the reason ("no layer list", "larger
  // than 16 MB", "more than 256 layers", "nested deeper than 64") when the file is refused.
  static bool createLayerList(const QString& path, QVariantList& outLayers, QString& outReason);
  // The same over bytes already read.
  static bool layerListFromBytes(const QByteArray& bytes, QVariantList& outLayers, QString& outReason);

  // v mapped linearly from a…b onto c…d, unclamped; -1 when either range is empty.
  static float remap(float v, float a, float b, float c, float d);

  void setUseFixedPresetIDs(bool fixed) { fFixedIDs = fixed; }
  // 1025 (not supported): nothing is converted yet; the folder is recorded.
  int convert(const QString& folder);
  // 1025 (not supported): one legacy effects preset file is not converted yet.
  int convertAPreset(const QString& category, const QString& name, const QString& path) {
    (void)category, (void)name, (void)path;
    return 1025;
  }
  static QStringList convertedFoldersForTesting();
  static void clearForTesting();

 private:
  bool fFixedIDs = false;
};
