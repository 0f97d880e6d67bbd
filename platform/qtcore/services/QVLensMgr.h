// The lens manager: the display name of a lens profile, the photos' own lenses as the edit read
// them, and the user's lens overrides (a lens style remembered for every photo of one lens).
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QHash>
#include <QMutex>
#include <QString>

#include <array>
#include <functional>

// A photo's lens as its file names it: camera and lens, and three numbers of the lens (focal
// length, aperture, distance; 0 where not known).
struct QVLensData {
  QString cameraMake, cameraModel, lensMake, lensModel;
  float p1 = 0, p2 = 0, p3 = 0;
};

// What a lens style holds: the profile of the lens database (maker and model, empty: none) and
// the manual corrections (distortion, colour-fringe strength, fall-off amount and midpoint).
struct QVLensStyleSettings {
  QString maker, model;
  std::array<float, 4> manual{};
};

class QVLensMgr {
 public:
  // The manual corrections' keys of the raw decode, in QVLensStyleSettings::manual's order.
  static const char* const kManualKeys[4];
  // Bounds of what is read from a file or a style.
  static constexpr int kMaxOverrides = 2000;
  static constexpr int kMaxNameLength = 256;
  static constexpr qint64 kMaxFileBytes = 512 * 1024;

  static QVLensMgr* sharedInstance();
  // Reads the overrides kept beside the preset service's store (none there: none) and answers
  // the raw engine's lens-override question from them. 0, or a forced start-up failure.
  int initialize();
  // Tests: the overrides' file (empty: kept in memory only); what it holds is read at once.
  void setOverridesFileForTesting(const QString& path);

  // "<maker> <model>", or the model alone when it begins with the maker; empty without a model.
  static QString createDisplayName(const QString& maker, const QString& model);

  // The photo's own lens, noted by the edit when it showed the photo (key: the photo's key).
  void noteLensData(const QString& key, const QVLensData& lens);
  // 0 and the lens noted for key; 1026 when none was.
  int getLensData(const QString& key, QVLensData& out) const;

  // The lens style remembered for the lens (matched as data, case and outer blanks aside);
  // empty: none.
  QString overrideStyleIDWithLens(const QString& lensMake, const QString& lensModel) const;
  // The remembered style's settings for the lens: true when there is an override.
  bool overrideSettingsWithLens(const QString& lensMake, const QString& lensModel, QVLensStyleSettings& out) const;
  // Remembers the style (its settings read now from the preset service) for the lens of the
  // photo with key, and keeps it in the file: 0; 1026 without a noted lens; 1016 for a style
  // the service does not hold or that holds no lens settings; 1003 when the file is not written.
  int setUserLensOverride(const QString& key, const QString& styleID);
  // The same with the settings given (the service is not asked).
  int setUserLensOverride(const QString& key, const QString& styleID, const QVLensStyleSettings& settings);
  // Forgets the overrides whose style is gone (the predicate says so for a style id) and keeps
  // the file in step: the number forgotten.
  int forgetOverridesWhere(const std::function<bool(const QString& styleID)>& gone);
  // Forgets every override (tests).
  void clearOverrides();

  // A lens style's settings as a dictionary (the caller releases it), and back: false for a
  // dictionary that names no lens setting or holds one of the wrong type, a name over
  // kMaxNameLength or a value that is not finite; values are clamped to their ranges.
  static CFDictionaryRef createStyleSettings(const QVLensStyleSettings& settings);
  static bool readStyleSettings(CFDictionaryRef dictionary, QVLensStyleSettings& out);

 private:
  struct Override {
    QString styleID;
    QVLensStyleSettings settings;
  };
  static QString lensKey(const QString& lensMake, const QString& lensModel);
  void load();
  int save() const;  // fLock held

  mutable QMutex fLock;
  QHash<QString, QVLensData> fPhotos;
  QHash<QString, Override> fOverrides;  // by lensKey
  QHash<QString, QString> fLensNames;   // lensKey -> "make\nmodel" as first given
  QString fFile;
  bool fFileChosen = false;
};
