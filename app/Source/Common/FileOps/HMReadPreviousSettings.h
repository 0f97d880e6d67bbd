// The preferences the previous major version left in its own settings store, read once and
// carried into this version's settings on the first start that finds them.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>

#include "HMDocEditOptions.h"
#include "QVQtPath.h"

class KTZSettings;
class QVBookmark;

class HMReadPreviousSettings {
 public:
  ~HMReadPreviousSettings();
  HMReadPreviousSettings(const HMReadPreviousSettings&) = delete;
  HMReadPreviousSettings& operator=(const HMReadPreviousSettings&) = delete;

  // The one object, its values read on first use; null while the previous version left no
  // preferences (its product is not registered, or its store file does not exist): the next call
  // looks again. Main thread.
  static HMReadPreviousSettings* sharedInstance();
  // Tests: the object forgotten, so the next call reads the store again.
  static void resetForTesting();

  // The previous version's preferences store of this edition (null when its product is not
  // registered); the caller owns it.
  static KTZSettings* createPreviousStore();

  // Whether there is anything to carry: true when the previous preferences can be read; 0.
  static int checkNeedToMigrateUserData(bool& outNeeded);
  // Copies the values into this version's settings, then writes them to the store: 0 (1016
  // without previous preferences).
  static int migrateUserData();

  // Where the previous version kept its browse disk cache by default ("…/<name>
  // 2022/DovraBrowseCache").
  static QVQtPath DefaultBrowseCachePath2019();

  // The values read from the previous store (their defaults when it has none).
  QVQtPath browseDiskCacheLocation() const { return fBrowseDiskCache; }
  QString memoryCachePath() const { return fMemoryCachePath; }
  QVQtPath defaultPhotoLocation() const { return fDefaultPhotoLocation; }
  int diskCacheSize() const { return fDiskCacheSize; }
  QString languageName() const { return fLanguage; }
  QColor previewBackgroundColor() const { return fPreviewBackground; }
  // Read when asked, from the same store.
  QColor accentColor() const;
  bool checkForUpdatesOnLaunch() const;
  bool showDocEditOptions() const;
  QStringList getSourcesToHide() const;

 private:
  explicit HMReadPreviousSettings(KTZSettings* store);
  void readSettings();
  bool getBoolValueFromKey(const char* key, bool defaultValue) const;
  int readInt(const char* key, int defaultValue) const;
  // The bookmark stored under key, as its path (path unchanged when none loads): its load code.
  int readBookmark(const char* key, QVQtPath& path) const;

  std::unique_ptr<KTZSettings> fStore;
  QVQtPath fBrowseDiskCache;
  QString fMemoryCachePath;
  QVQtPath fDefaultPhotoLocation;
  int fScrollingControls = 0;
  QColor fPreviewBackground;
  HMDocEditOptions fDocEditOptions;
  bool fWriteSidecars = true;
  bool fApplyLensCorrectionToRaw = true;
  bool fGroupRawPlusJpg = false;
  bool fPhotoshopTargetLayer = true;
  bool fPhotoshopStartWithLastUsed = true;
  int fHostColorSpace = 1;
  int fHostFileType = 0;
  int fHostBitDepth = 16;
  int fHostResolutionUnits = 1;
  int fHostResolution = 300;
  bool fHostStackWithOriginal = true;
  bool fHostUseOriginalSinglePSD = true;
  QString fSyncLastCheckIndex;
  bool fSyncPairs = false;
  double fImageCacheMemoryPercent = 80.0;
  int fMaxVRAMPercent = 80;
  int fDiskCacheSize = 5000;
  QString fRemoteImageSize;
  QString fLanguage;
  bool fFastPanning = true;
  bool fShowLegacyBrowseTab = false;
  int fPortraitDefault = 1;
  int fDenoiseDefault = 2;
  bool fDisableBaseCorrectionOnRaw = false;
  bool fSecondaryPluginFolder = false;
  QVQtPath fSecondaryPluginFolderPath;
  bool fShowFirstRunBrowse = true;
  bool fShowFirstRunEdit = true;
  bool fShowFirstRunResize = true;
};
