// The catalogue and map services' start.
#include "HMCatalogStartup.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariant>

#include "HMApplication.h"
#include "HMEditBitsWriter.h"
#include "HMExploreUpgradeDatabaseCmd.h"
#include "HMSettings.h"
#include "HMSidecarUpdateDialog.h"
#include "HMToolsForFilterFactory.h"
#include "IQVExploreToolsForUpgrade.h"
#include "PendingPresetCloudStubs.h"
#include "QVConfig.h"
#include "QVDevivIzuvara.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVMappingService.h"
#include "QVNaturalStringCompare.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

// startCatalog asks this twice: before opening, to decide whether the service gets the recovery
// question, and afterwards, to decide whether a recovery is reported. The products listed get
// neither.
bool HMCatalogStartup::asksAboutDamagedCatalog(int productID) {
  return productID != 3 && productID != 11 && productID != 20;
}

// Turns the user's settings and the caller's inputs into the service's parameters. It can also
// write to the settings, so it is more than a plain read.
void HMCatalogStartup::fillParams(HMSettings* settings, const Inputs& inputs, QVExploreParams& params) {
  // A stored interval of exactly one minute (60000 ms) becomes five (300000 ms); any other value,
  // such as 120000, stays. This must come before the scan interval is read further down, or the
  // service would still get the old one.
  if (settings->timeBetweenPolledScans() == 60000) settings->setTimeBetweenPolledScans(300000);
  // The master switch for keywords. Each on/off option below is joined with it, so with the switch
  // off they all go out as false whatever the user stored for them.
  const bool ai = settings->getEnableKeywordAI();
  QVariantList ignore;
  for (const QVQtPath& path : inputs.ignoreMetadataPaths) ignore << QVariant::fromValue(path);
  params.set(QVExploreParams::kIgnoreMetadataPaths, ignore);
  // Watched folders are followed only when the program was started on its own; a launch from a
  // host turns them off.
  params.set(QVExploreParams::kEnableWatchedFolders, inputs.launchedFromHost ? 0 : 1);
  params.set(QVExploreParams::kKeywordAI_UseGPS, ai && settings->getKeywordAI_UseGPS());
  params.set(QVExploreParams::kKeywordAI_AddSeasons, ai && settings->getKeywordAI_AddSeasons());
  // A value and not a switch, so it is passed on even when the keyword feature is off.
  params.set(QVExploreParams::kKeywordAI_HomeHemisphere, settings->getKeywordAI_HomeHemisphere());
  params.set(QVExploreParams::kKeywordAI_ScanPhotographicProperties,
             ai && settings->getKeywordAI_ScanPhotographicProperties());
  params.set(QVExploreParams::kKeywordAI_ScanFaces, ai && settings->getKeywordAI_ScanFaces());
  params.set(QVExploreParams::kKeywordAI_ScanHistogramProperties,
             ai && settings->getKeywordAI_ScanHistogramProperties());
  params.set(QVExploreParams::kKeywordAI_ScanObjects, ai && settings->getKeywordAI_ScanObjects());
  params.set(QVExploreParams::kKeywordAI_EstimateAge, ai && settings->getKeywordAI_EstimateAge());
  params.set(QVExploreParams::kKeywordAI_EstimateGender, ai && settings->getKeywordAI_EstimateGender());
  params.set(QVExploreParams::kKeywordAI_ScanFolderNames, ai && settings->getKeywordAI_ScanFolderNames());
  params.set(QVExploreParams::kKeywordAI_AddRelatedTerms, ai && settings->getKeywordAI_AddRelatedTerms());
  params.set(QVExploreParams::kKeywordAI_AddResultsToStandardKeywords,
             ai && settings->getKeywordAI_AddResultsToStandardKeywords());
  params.set(QVExploreParams::kTimeBetweenWatchedFolderScanMS, settings->timeBetweenPolledScans());
  params.set(QVExploreParams::kDatastore, 2);
  params.set(QVExploreParams::kDatastoreType, 4);
  params.set(QVExploreParams::kRunConsistencyCheck, settings->runExploreServiceConsistencyCheck());
  params.set(QVExploreParams::kMetadataFileExtensions, inputs.metadataFileExtensions);
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(inputs.datastoreLocation));
}

// Only gives back the answer: true for Ok, false for anything else. The strings are looked up
// under the "HMMainWindow" context, and another context name would miss their translations.
bool HMCatalogStartup::askRecoverCatalog(QWidget* parent) {
  const QString title = QCoreApplication::translate("HMMainWindow", "Recover Photo Catalog?");
  // No backup exists to recover from: what can still be read of the damaged file is, and the
  // file itself is kept.
  const QString text = QCoreApplication::translate(
      "HMMainWindow",
      "The catalog of photos is damaged.  Click 'Ok' to bring the photos and what is known of them that can still "
      "be read into a new catalog; the damaged catalog is kept as it is.  Click 'Cancel' to exit the application.");
  return ZarvoMessageBox::warning(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// Builds the text without showing it. A file that was no catalogue gets a message of its own with
// no counts; otherwise two part sentences, how many photos came back and how much is known of
// them, are set into a third.
QString HMCatalogStartup::recoveredText(const QVExploreService::RecoveryReport& report) {
  if (report.notAFile)
    return QCoreApplication::translate("HMMainWindow",
                                       "The catalog of photos could not be opened: %1.  It is kept, unchanged, "
                                       "as:\n%2\nA new, empty catalog was made.")
        .arg(report.why, QDir::toNativeSeparators(report.keptAt));
  // A negative photosBefore means the earlier count is unknown, and the total is left out. With 90
  // photos and 100 before, the text reads "90 of 100 photos came back"; with -1 it is "90 photos
  // came back".
  const QString came = report.photosBefore >= 0
                           ? QCoreApplication::translate("HMMainWindow", "%1 of %2 photos came back")
                                 .arg(report.photos)
                                 .arg(report.photosBefore)
                           : QCoreApplication::translate("HMMainWindow", "%1 photos came back").arg(report.photos);
  // With 90 photos and 90 with marks the text says "each with"; with 60 it says "60 of them" and
  // explains the other 30.
  const QString marks =
      report.withMarks >= report.photos
          ? QCoreApplication::translate("HMMainWindow", "each with its ratings, labels and other information")
          : QCoreApplication::translate("HMMainWindow",
                                        "%1 of them with their ratings, labels and other information; the others are "
                                        "catalogued again from their files")
                .arg(report.withMarks);
  // All three values go in with one call, which replaces the markers in a single pass. With
  // chained calls, a kept path that itself contains "%2" would be taken for a marker.
  return QCoreApplication::translate("HMMainWindow",
                                     "The catalog of photos was damaged.  %1, %2.  The damaged catalog is kept, "
                                     "unchanged, as:\n%3")
      .arg(came, marks, QDir::toNativeSeparators(report.keptAt));
}

// The same text goes to the log and to the box, so the place of the kept file can still be found
// after the box is closed.
void HMCatalogStartup::tellRecovered(QWidget* parent, const QVExploreService::RecoveryReport& report) {
  const QString text = recoveredText(report);
  QVLogUTF8("%s\n", text.toUtf8().constData());
  ZarvoMessageBox::information(parent, QCoreApplication::translate("HMMainWindow", "Photo Catalog Recovered"), text);
}

// Opens the catalogue, fits it with its helpers, upgrades it if needed and starts the loader last.
// A non-zero result stops the start at that step. outUpgrade is assigned only when an upgrade is
// needed, and then the caller owns the command, even if the upgrade failed.
int HMCatalogStartup::startCatalog(HMSettings* settings, const Inputs& inputs, const std::function<bool()>& askRecover,
                                   QWidget* parent, std::unique_ptr<HMExploreUpgradeDatabaseCmd>& outUpgrade) {
  QVExploreParams params;
  fillParams(settings, inputs, params);
  if (asksAboutDamagedCatalog(inputs.productID)) params.fDamagedDatabaseCallback = askRecover;
  // A photo whose settings sidecar another program changed: settled by the user's answer.
  params.fSidecarUpdateCallback = [](const QString& path, bool& changed) {
    // Captures nothing from this function, so it doesn't depend on the locals here still existing
    // when the service calls it.
    return HMSidecarUpdateDialog::settleConflict(path, changed);
  };

  QVExploreService* explore = QVExploreService::sharedInstance();
  bool needsUpgrade = false;
  // Everything below works on the opened service, so a failure ends the start here. needsUpgrade
  // is filled in by this call and acted on only after the helpers are set.
  int rc = explore->initialize(nullptr, &params, false, needsUpgrade);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  const QVExploreService::RecoveryReport recovery = explore->recoveryReport();
  if (recovery.recovered && asksAboutDamagedCatalog(inputs.productID)) tellRecovered(parent, recovery);
  explore->loadConfig(QVConfig::sharedInstance());
  // The configuration was loaded once just above; the callback repeats that and hands it to
  // QVDevivIzuvara as well. It fetches both instances anew at each call instead of holding
  // pointers.
  QVConfig::sharedInstance()->registerCallback(QString::fromUtf8(QVExploreService::kConfigExploreService),
                                               [](QVConfig* config) {
                                                 QVExploreService::sharedInstance()->loadConfig(config);
                                                 QVDevivIzuvara::sharedInstance()->loadConfig(config);
                                               });
  // The comparison and the sort key have to agree on the order of names; change them together.
  // Both are in place before the loader thread starts.
  explore->fStringCompare = NaturalStringCompare;
  explore->fStringSortKey = NaturalStringSortKey;
  {
    // The service keeps its own reference; ours ends here.
    QVRef<HMToolsForFilterFactory> tools(new HMToolsForFilterFactory());
    explore->setToolsForFilterFactory(tools.get());
  }
  // The photos' edit bits follow their settings records from now on.
  HMEditBitsWriter::install();
  if (needsUpgrade) {
    // The tools live until the upgrade has returned.
    QVRef<IQVExploreToolsForUpgrade> tools(inputs.makeUpgradeTools ? inputs.makeUpgradeTools() : nullptr);
    // Without a maker function the command is given null tools. The command itself is kept in
    // outUpgrade, beyond this block.
    outUpgrade = std::make_unique<HMExploreUpgradeDatabaseCmd>(ZarvoProgressMgr::sharedInstance(), tools.get());
    rc = outUpgrade->upgrade();
    // Code 1007 goes back to the caller without a log entry. Code 1069 first shows its box, then
    // falls through to the general check, where it is logged and returned like other failures.
    if (rc == 1007) return rc;
    if (rc == 1069) {
      ZarvoMessageBox::critical(
          parent, QCoreApplication::translate("HMMainWindow", "Photo Database Conversion Error"),
          QCoreApplication::translate("HMMainWindow",
                                      "The previous version of the Zelk photo database could not be converted to the "
                                      "new version.  If you have a previous version of Zelk software running, please "
                                      "close it and run the new version again"));
    }
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      return rc;
    }
  }
  // Last on purpose: the loader starts only once the helpers are set and any upgrade has
  // succeeded. Its result becomes the result of the whole start.
  return explore->runLoaderThread();
}

// Independent of startCatalog: it uses the configuration and the folder passed in. The log level
// is set before the cache is opened, so that it already applies there.
int HMCatalogStartup::startMap(const QVQtPath& appDataFolder) {
  QVMappingService* maps = QVMappingService::sharedInstance();
  maps->fLogLevel =
      QVConfig::sharedInstance()->valueInt(QStringLiteral("mapping_service"), QStringLiteral("log_level"), 0);
  // Works on a path of its own, so the caller's folder stays as it was. For "/data" the cache goes
  // to "/data/Maps".
  QVQtPath folder(appDataFolder.path(), true);
  folder.append(QString::fromUtf8(HMApplication::kMapCacheDatastoreName), true);
  const int rc = maps->initializeCache(folder);
  // A failure is logged and also returned, which leaves it to the caller whether to go on without
  // maps.
  if (rc != 0) QV_LOG_EVENT(rc);
  return rc;
}
