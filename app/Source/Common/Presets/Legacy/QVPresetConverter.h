// Turns old effects presets (".QVEffects" property lists of effect layers) into presets of the
// edit stack: the file's layer list, the old filter types and the bundles they become.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QVCoreStackBundle;
class QVNDPresetCategory;
class TWFilterData;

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

  // What became of one file.
  struct FileResult {
    QString file;              // the file's path
    QString preset;            // the name it was saved under (empty: not saved)
    int result = 0;            // 0, or the code of the failure
    QString reason;            // why it was refused ("no layer list" ...)
    QStringList bundles;       // the bundle class ids made, in order
    QStringList skipped;       // why each layer left out was ("unsupported filter type 'filterGroup'")
  };
  // The counts of a folder run and the lines it logged.
  struct Report {
    int found = 0;
    int converted = 0;
    int errors = 0;
    QStringList messages;
    QList<FileResult> files;
  };

  QVPresetConverter();
  ~QVPresetConverter();
  QVPresetConverter(const QVPresetConverter&) = delete;
  QVPresetConverter& operator=(const QVPresetConverter&) = delete;

  // The developer run leaves presets of an existing name alone; the import keeps both, saving
  // the new one under the next free name ("Warm Tone 2").
  void setUseFixedPresetIDs(bool fixed) { fSkipExisting = fixed; }
  void setSkipExisting(bool skip) { fSkipExisting = skip; }

  // Converts the files "*.QVEffects" of every category folder of folder, one level deep
  // ("Favorites" skipped, "Black and White" kept as "Black & White"); 0, the report in report().
  int convert(const QString& folder);
  // Converts one file into a preset of that name in the user category of that name (made when
  // missing): 0; 1005 for an empty argument; 1016 for a file without a layer list; 1003 when no
  // layer converts or nothing can be stored; the preset service's code otherwise.
  int convertAPreset(const QString& category, const QString& name, const QString& path);
  const Report& report() const { return fReport; }
  const FileResult& lastFile() const { return fLast; }

  // One bundle per convertible layer (the caller releases each); why each other layer was left out.
  void convertLayers(const QVariantList& layers, QList<QVCoreStackBundle*>& outBundles, QStringList& outSkipped);
  // Writes one layer's filter data into its freshly made bundle: false for a type not converted.
  bool convert(int typeID, const TWFilterData& data, QVCoreStackBundle* bundle);
  // The bundles as the settings of a preset (an edit stack holding them in its effects group).
  static int createPresetData(const QList<QVCoreStackBundle*>& bundles, QByteArray& outData);

  // The folders handed to convert(folder) in this process (tests).
  static QStringList convertedFoldersForTesting();
  static void clearForTesting();

 private:
  int convertFile(const QString& category, const QString& name, const QString& path, FileResult& out);
  int findOrMakeCategory(const QString& name, bool make, QVNDPresetCategory*& outCategory);
  int presetNamesIn(QVNDPresetCategory* category, QMap<QString, QString>& outNames);
  void log(const QString& line);

  // Converters of the old filters, one per type.
  static void convertSplitTone(const TWFilterData& data, QVCoreStackBundle* bundle);
  static void convertBlackAndWhite(const TWFilterData& data, QVCoreStackBundle* bundle);
  static void convertColorEnhancer(const TWFilterData& data, QVCoreStackBundle* bundle);
  static void convertCrossProcess(const TWFilterData& data, QVCoreStackBundle* bundle);
  static void convertBleachBypass(const TWFilterData& data, QVCoreStackBundle* bundle);
  static void convertVintage(const TWFilterData& data, QVCoreStackBundle* bundle);
  static void convertAntique(const TWFilterData& data, QVCoreStackBundle* bundle);

  bool fSkipExisting = false;
  QString fCurrentFile;
  Report fReport;
  FileResult fLast;
};
