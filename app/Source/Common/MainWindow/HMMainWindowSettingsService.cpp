// The main window's start of the settings-and-presets service: its parameters and folders, the
// service's start, the preset ingestion, and the preset chores at the end of the launch (beta
// styles, legacy effects presets, default presets).
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <memory>

#include "HMApplication.h"
#include "HMDefaultPresets.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMNDSidecarPathResolver.h"
#include "HMSettings.h"
#include "HMThreadedProgressCmd.h"
#include "HMPresetProcessor.h"
#include "QVPresetConverter.h"
#include "QVAnalytics.h"
#include "QVConfig.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDCommonPresetMgr.h"
#include "QVNDService.h"
#include "QVNDSettingsStore.h"
#include "QVPrivateFolder.h"
#include "QVProcess.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {

// The settings-and-presets service cannot start without the catalogue.
constexpr int kSettingsServiceNoCatalogue = 1036;
// The stand-alone effects product, whose presets the first launch converts.
constexpr QVProductIDType kSettingsServiceEffectsProductID = 3;

// The adjustment styles of the beta release, removed once, in this order.
const char* const kSettingsServiceBetaStyles[] = {
    "156b632b-60e0-4c85-b183-ec2773ac13c2", "37018f3f-8337-419e-b306-80385c5cb929",
    "3be0584a-56d8-4a3c-88da-0f07ef20fae2", "3f17894f-75a4-4a3d-b579-ce735038c973",
    "675d965d-977b-4585-87ac-b7b5b93c47db", "a7e0550e-ed1f-4383-9448-88973d818d21",
    "c16ced9b-7d50-44e3-be4f-9d14569f31ab", "ce0966dc-7b49-4517-8580-bfef223814b6",
    "dd28c42f-332c-423e-99b3-c02675fb0969", "e4f23dff-8215-4fcf-8a0a-737d08f6b308",
    "f28f12d4-d56c-4e08-b322-c5e68fec7a77", "f33a0c9a-e9e7-4a14-bb41-4fa7e73228da"};

// The caller passes its own __LINE__, so the log entry points at the failing call and not at this
// helper. Success and a user's cancel are not logged.
void SettingsServiceLogCode(int code, int line) {
  if (code != 0 && code != kQVResultCancelled) QVLogEvent(code, __FILE__, line);
}

// Makes a missing presets folder (private, never through a link); a failure is only logged.
void SettingsServiceMakeFolder(const QVQtPath& folder, CFStringRef failure) {
  // Whatever already stands at the path is left as it is, so this can be called at each start.
  if (QFileInfo::exists(folder.path())) return;
  if (QVPrivateFolder::make(folder.path()) != 0) QVLog(failure);
}

// Shows a sidecar error of the service over the active window; only on the main thread.
void SettingsServiceSidecarError(const QString& photoPath, const QString& message) {
  // Widgets may be used only on the main thread, so a message that arrives on another thread is
  // dropped.
  if (!QVProcessGetIsMainThread()) return;
  ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), QFileInfo(photoPath).fileName(), message,
                           ZarvoMessageBox::Ok);
}

// Converts the legacy presets of folder on a pool thread, then ends the progress run the
// import began (handle 0: it began none, and ends nothing).
void SettingsServiceConvertLegacyPresets(const QString& folder, int progressHandle) {
  {
    // The inner block destroys the converter before the progress run is ended, so its clean-up
    // still falls within the run.
    QVPresetConverter converter;
    converter.setUseFixedPresetIDs(true);
    converter.convert(folder);
  }
  if (progressHandle != 0) ZarvoProgressMgr::sharedInstance()->endProgress(progressHandle);
}

// What the start did with a damaged settings database, as the box after the start says it.
QString SettingsServiceRecoveredText(const QVNDSettingsStore::Recovery& found) {
  const QString kept = QDir::toNativeSeparators(found.keptAt);
  // This case is tested first and so wins if notAFile is set too. Both values go into one arg
  // call, which fills %1 and %2 in a single pass: a "%2" inside the reason text is not mistaken
  // for a placeholder.
  if (found.inMemory)
    return HMMainWindow::tr(
               "The store of your photos' edits cannot be written (%1).  The edits of %n photo(s) were read from it; "
               "edits made now are not kept after the application quits.  The store is:\n%2",
               nullptr, int(found.photos))
        .arg(found.why, kept);
  // No photo count appears here, because the store could not be opened and nothing was read from
  // it.
  if (found.notAFile)
    return HMMainWindow::tr(
               "The store of your photos' edits could not be opened: %1.  It is kept, unchanged, as:\n%2\nA new, "
               "empty store was made.")
        .arg(found.why, kept);
  return HMMainWindow::tr(
             "The store of your photos' edits was damaged (%1).  The edits of %n photo(s) could still be read and "
             "were kept in a new store.  The damaged store is kept, unchanged, as:\n%2",
             nullptr, int(found.photos))
      .arg(found.why, kept);
}

}  // namespace

// Both the service's store and the user's Presets folder inside it are built on this path, so a
// change here moves the two together.
QVQtPath HMMainWindow::ndDatastoreLocation() {
  QVQtPath datastore = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct);
  datastore.append(QString::fromUtf8(HMApplication::kNDServiceDatastoreName), true);
  return datastore;
}

// The caller owns the returned params and must release them. As a side effect, missing preset
// folders are made; a folder that cannot be made is logged and its path is still set, so the
// result is 0 even then.
int HMMainWindow::createNDParams(HMSettings* settings, QVNDServiceParams*& params) {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  params = new QVNDServiceParams();
  const QVQtPath datastore = ndDatastoreLocation();
  QVQtPath userPresets = datastore;
  userPresets.append(QStringLiteral("Presets"), true);
  SettingsServiceMakeFolder(userPresets, CFSTR("Could not make the user presets directory."));
  QVQtPath factoryPresets = QVQtPathUtils::getSystemDataPathForProduct(config->mProduct);
  factoryPresets.append(QStringLiteral("Presets"), true);
  SettingsServiceMakeFolder(factoryPresets, CFSTR("Could not make the factory presets directory."));

  // The GUID comes from the catalogue's service, which is why initializeNDService checks that the
  // catalogue runs before it calls this method.
  params->fDatabaseGuid = QVExploreService::sharedInstance()->getDatabaseGuid();
  params->fWriteSidecars = settings->writeNonDestructiveSidecars();
  params->fDatastoreLocation = datastore;
  params->fUserPresetsPath = userPresets;
  params->fFactoryPresetsPath = factoryPresets;
  {
    // The local references end with this block, so the params must hold their own for the two
    // objects to live on.
    QVRef<HMPresetProcessor> processor(new HMPresetProcessor());
    params->setPresetProcessor(processor.get());
    QVRef<HMNDSidecarPathResolver> resolver(new HMNDSidecarPathResolver());
    params->setSidecarPathResolver(resolver.get());
  }
  params->fSidecarErrorFunction = SettingsServiceSidecarError;
  const QHash<QString, QStringList> types = config->photoSettingsPresetTypes();
  // A QHash has no fixed order, so the preset types must not depend on the order of these calls.
  for (auto it = types.cbegin(); it != types.cend(); ++it) params->setPhotoSettingPresetTypes(it.key(), it.value());

  if (config->supportsCommonPresets()) {
    // The user's extras folder of the family (the same for every edition, under ZELK_HOME when it
    // is set): the installation's own content folder is not the user's to write. Never a folder
    // relative to where the program was started.
    QVQtPath common = QVQtPathUtils::getUserExtrasFolderPath(true);
    // When this test fails, the common path keeps the value its constructor gave it, and the
    // method still succeeds without common presets.
    if (!common.isEmpty() && !QDir::isRelativePath(common.path())) {
      common.append(QStringLiteral("Presets"), true);
      SettingsServiceMakeFolder(common, CFSTR("Could not make the common presets directory."));
      params->fCommonPresetsPath = common;
    }
  }
  return 0;
}

// The order matters: the catalogue check, the params, the common preset manager, the metadata
// tools, and then the service's start with the finished params. The result is the code of that
// start, or 1036 without the catalogue.
int HMMainWindow::initializeNDService(HMSettings* settings) {
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!QVExploreService::sRunning) {
    QVLogEvent(kSettingsServiceNoCatalogue, __FILE__, __LINE__);
    return kSettingsServiceNoCatalogue;
  }
  QVNDServiceParams* made = nullptr;
  createNDParams(settings, made);
  // From here the reference owns the params, so they are released on each way out of the method.
  QVRef<QVNDServiceParams> params(made);

  if (HMHostConfig::sharedInstance()->supportsCommonPresets()) {
    // Kept in a member so that it outlives this method. It is started before the service and stays
    // in place even if the service's start then fails.
    mCommonPresetMgr = std::make_shared<QVNDCommonPresetMgr>(
        params.get(), QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey()));
    mCommonPresetMgr->startup();
  }
  if (params->fWriteSidecars) {
    QVQtCF::Ref<CFStringRef> feature(QVQtCF::createString(QString::fromLatin1(kQVAnalyticsUsingZelkSidecars)));
    trackFeatureOncePerRun(feature.get());
  }
  {
    // The tools read photos through the catalogue's service. They must be set before initialize,
    // which receives the params as they stand then.
    QVRef<QVNDPhotoMetadataTools> tools(new QVNDPhotoMetadataTools(QVExploreService::sharedInstanceAddRef()));
    params->setPhotoMetadataTools(tools.get());
  }
  const int code = service->initialize(params.get());
  if (code != 0) {
    SettingsServiceLogCode(code, __LINE__);
  } else {
    // The recovery is asked for only after a successful start. The text goes to the log as well,
    // so the place of the kept store can still be found after the box is closed.
    const QVNDSettingsStore::Recovery found = service->storeRecovery();
    if (found.recovered) {
      const QString text = SettingsServiceRecoveredText(found);
      QVLogUTF8("%s\n", text.toUtf8().constData());
      ZarvoMessageBox::information(this, tr("Photo Edits Recovered"), text);
    }
    QVConfig* debugConfig = QVConfig::sharedInstance();
    // The direct call applies the configuration as it is now; registering the callback alone would
    // leave the present values unread.
    QVNDService::loadConfig(debugConfig);
    debugConfig->registerCallback(QString::fromLatin1(QVNDService::kConfigNdService), QVNDService::loadConfig);
  }
  return code;
}

int HMMainWindow::ingestPresetsNDService() {
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  const bool firstLaunch = HMSettings::sharedInstance()->productIsFirstLaunch();
  // The worker's function uses this plain pointer, while the local reference keeps the service
  // alive until the method returns.
  QVNDService* ingesting = service.get();
  HMThreadedProgressCmd command;
  command.setCancelEnabled(false);
  command.execute(
      tr("Configuring Non-Destructive Edits"), true,
      [ingesting, firstLaunch](__QVProgress*) {
        // Codes are logged on the spot, because the method itself returns 0 whatever happens here:
        // a failed ingestion does not show in its result.
        int code = ingesting->ingestPresets(firstLaunch);
        SettingsServiceLogCode(code, __LINE__);
        // Only a newly made catalogue database leads to this deletion, and it comes after the
        // ingestion.
        if (QVExploreService::sharedInstance()->newDatabase()) {
          code = ingesting->deleteAllSidecarMetadata();
          SettingsServiceLogCode(code, __LINE__);
        }
        return code;
      },
      this);
  return 0;
}

// A null service stands for the shared one. The settings flag makes later calls return at once.
void HMMainWindow::fixAdjustmentStylesFromBetaRelease(QVNDService* service) {
  HMSettings* settings = HMSettings::sharedInstance();
  if (settings->fixedAdjustmentStylesFromBetaRelease()) return;
  if (!service) service = QVNDService::sharedInstance();
  // A failed deletion is logged and the loop goes on: if the third of the twelve fails, the other
  // nine are still tried. The flag is then set all the same, so a failed style is not tried again
  // at the next launch.
  for (const char* style : kSettingsServiceBetaStyles)
    SettingsServiceLogCode(service->deletePreset(QString::fromLatin1(style), true, QString()), __LINE__);
  settings->setFixedAdjustmentStylesFromBetaRelease(true);
}

// The conversion runs on a pool thread while this method waits in an event loop, so the window
// keeps handling events, yet the caller goes on only when the conversion has ended.
void HMMainWindow::importLegacyEffectsPresets() {
  QVLog(CFSTR("Importing legacy effects presets."));
  QVProductRef effects = QVProductGetProductByID(kSettingsServiceEffectsProductID, nullptr);
  if (!effects) {
    QVLogEvent(kQVResultBadParam, __FILE__, __LINE__);
    return;
  }
  CFURLRef url = nullptr;
  const int code = QVProductGetSupportURLCopy(effects, false, kQVProductSupportPresets, nullptr, false, &url);
  if (code != 0) {
    SettingsServiceLogCode(code, __LINE__);
    return;
  }
  const QString folder = QVQtPathUtils::pathFromURL(url);
  // By the Core Foundation rule a function with Copy in its name leaves the release to the caller.
  // CFRelease must not be given null, hence the test.
  if (url) CFRelease(url);
  // Having no legacy folder is no error. The return comes before a progress run is begun, so there
  // is none to end.
  if (folder.isEmpty() || !QFileInfo::exists(folder)) return;

  const QString title = tr("Converting Legacy Presets");
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  int handle = 0;
  // Under an open modal window no progress run is begun. The handle stays 0, and the conversion
  // goes on without showing progress.
  if (!QApplication::activeModalWidget()) {
    handle = progress->beginProgress(ZarvoMainWindow::activeWindow());
    progress->setTitle(title);
    progress->setCancelEnabled(false);
    progress->setCancelVisible(false);
  }
  QFutureWatcher<void> watcher;
  QEventLoop wait;
  QObject::connect(&watcher, &QFutureWatcher<void>::finished, &wait, &QEventLoop::quit);
  // A QPromise cannot be copied, so the task shares it through a pointer, which also keeps it
  // alive until the task is done with it. The watcher was connected before it got the future, so
  // the finish cannot slip past it.
  auto done = std::make_shared<QPromise<void>>();
  watcher.setFuture(done->future());
  done->start();
  // The task holds its own copies of the folder and the handle. It ends the progress run before it
  // finishes the promise, so the run is already over when the wait ends.
  QThreadPool::globalInstance()->start([done, folder, handle] {
    SettingsServiceConvertLegacyPresets(folder, handle);
    done->finish();
  });
  if (handle != 0 && !QApplication::activeModalWidget()) progress->runProgressIndeterminate(title, handle);
  // The watcher's notice is an event of this thread: it cannot pass between the test and the loop.
  if (!watcher.isFinished()) wait.exec();
}

int HMMainWindow::loadDefaultPresets() {
  auto* presets = new HMDefaultPresets();
  const int result = presets->update();
  // Deletion is left to the event loop, so events still pending for the object when update returns
  // do not meet a destroyed one.
  presets->deleteLater();
  return result;
}
