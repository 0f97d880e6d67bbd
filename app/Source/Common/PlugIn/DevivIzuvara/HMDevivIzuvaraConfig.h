// The application's configuration of the sync service: this device's name and GUID and the
// service's record in "ZelkSync.settings" of the product's data folder, and the sync values of the settings.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QSize>
#include <QString>

#include "QVDevivIzuvara.h"

class QWidget;

class HMDevivIzuvaraConfig : public IQVDevivIzuvaraConfig {
 public:
  static HMDevivIzuvaraConfig* sharedInstance();
  // The start: the settings file read (a missing, oversized or damaged one leaves the defaults),
  // this device's name (the host name) and GUID made when missing and then written. 0, 1003
  // when the file cannot be written, or the result a test forced for
  // "HMDevivIzuvaraConfig::initialize". A second start with both set writes nothing.
  static int initialize(const QString& productKey);
  static QString productKeyForTesting();

  // This computer's name on the service and its GUID.
  QString getClientName() const { return fClientName; }
  // The name kept and, once the start has run, written to the settings file.
  void setClientName(const QString& name);
  QString clientGUID() const { return fClientGuid; }
  // The size of the pictures sent to the service ("Standard" or "2X") and whether sidecars are
  // written; the image size is kept in the settings file.
  QString imageSize() const { return fImageSize; }
  void setImageSize(const QString& size);
  bool writeSidecars() const { return fWriteSidecars; }
  void setWriteSidecars(bool write) { fWriteSidecars = write; }
  // Simultaneous transfers (never 0: a 0 read back is made 4 again at start).
  int transferJobs() const { return fTransferJobs; }

  // Where the service's record, log and database lie (empty before the start), and the browse
  // disk-cache folder it shares.
  QString settingsFilePath() const { return fSettingsPath; }
  QString loggingPath() const { return fLoggingPath; }
  QString databasePath() const { return fDatabasePath; }
  QString diskCachePath() const;

  // The record as the settings file holds it, and back: values of the wrong type keep their defaults.
  QJsonObject toJson() const;
  void fromJson(const QJsonObject& object);
  // The settings file: read (0 always) and written whole through a temporary file, 0600 (0 or 1003).
  int readSettingsFile();
  int writeSettingsFile(const QString& path) const;
  int save() const { return writeSettingsFile(fSettingsPath); }

  // What the service is told of this device and edition.
  static int majorVersion(const QString& version);  // "3.5.2" → 3; "" or no leading number → 0
  int majorVersion() const;
  QString deviceType() const { return QStringLiteral("Computer"); }
  QSize fitSize() const { return QSize(2000, 2000); }
  int diskCacheSize() const { return 0; }
  // The sync values of the settings; each setter writes the settings to disk at once.
  bool getSyncPairs() const;
  void setSyncPairs(bool sync);
  bool isFirstRun() const;
  void setFirstRun(bool firstRun);
  QString getLastCheckIndex() const;
  void setLastCheckIndex(const QString& index);
  QDateTime getLastCheckTimestamp() const;
  void setLastCheckTimestamp(const QDateTime& when);
  // "Signed in to %1 as %2" once a storage service is authorised; empty while none is.
  QString signedInMessage() const;
  // Only one service: nothing to switch (0).
  int switchService() { return 0; }
  // The warning that an operation needs the internet, over the active window.
  static void warnOperationCanNotBeDoneNotReachable();

  // The editions that offer sync: not the stand-alone resize, effects, HDR and portrait ones.
  static bool editionOffersSync();
  // Whether the sync service can be used here: an edition that offers it and the service enabled
  // (never, while the engine is signed out), or what a test set.
  bool canBeUsed() const;
  void setUsableForTesting(bool usable) { fUsableForTesting = usable; }
  // Whether the sync configuration shows in the menus: only while the service can be used.
  bool isVisible() const { return canBeUsed(); }
  // The sync settings over parent: the preferences at their sync page.
  static void showSettings(QWidget* parent);
  // Tests: back to the record as constructed, with no paths.
  void resetForTesting();

 private:
  QString fClientName;
  QString fClientGuid;
  QString fImageSize = QStringLiteral("Standard");
  QString fUserId;
  QString fLastExtrasCheck;
  int fTransferJobs = 4;
  bool fEnrolled = false;
  bool fWriteSidecars = false;
  bool fUsableForTesting = false;
  QString fSettingsPath;
  QString fLoggingPath;
  QString fDatabasePath;
};
