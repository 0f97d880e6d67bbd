// The settings-and-presets service's start at launch: its parameters and the three presets
// folders (private, made when missing), the common-preset manager of the editions that share
// presets, the start without a catalogue, the sidecar error box (main thread only), the preset
// ingestion with the first-launch flag and the new catalogue, the beta styles removed once,
// and the legacy effects presets converted with or without a modal window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>

#include <thread>

#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "QVPresetConverter.h"
#include "QVExploreService.h"
#include "QVNDCommonPresetMgr.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"
#include "ZelkTestSupport.h"

namespace {

const char* const kSettingsFullEdition = "<------,01,03,00,------>";

class SettingsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    SettingsServiceUseEdition(kSettingsFullEdition);
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.title + " | " + record.text;
      return QStringLiteral("OK");
    });
    QVStandInJournal::clear();
    QVNDService::sharedInstance()->resetForTesting();
    QVPresetConverter::clearForTesting();
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    QVStandInResults::clear();
    QVStandInJournal::clear();
    QVExploreService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
    SettingsServiceUseEdition(kSettingsFullEdition);
  }
  static void SettingsServiceUseEdition(const char* descriptor) {
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(QString::fromLatin1(descriptor)));
    ASSERT_EQ(HMHostConfig::sharedInstance()->initializeWithDescriptor(text.get()), 0) << descriptor;
  }
  static bool PrivateFolder(const QVQtPath& path) {
    struct stat info {};
    return lstat(path.path().toLocal8Bit().constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_mode & 0777) == 0700;
  }
  // The shared presets folder of the stand-alone effects product, where the legacy import looks.
  static QString LegacyPresetsFolder() {
    CFURLRef url = nullptr;
    EXPECT_EQ(QVProductGetSupportURLCopy(QVProductGetProductByID(3, nullptr), false, kQVProductSupportPresets, nullptr,
                                         false, &url),
              0);
    const QString folder = QVQtPathUtils::pathFromURL(url);
    if (url) CFRelease(url);
    return folder;
  }

  QStringList boxes;
};

// The parameters as the launch fills them, the folders made private, the manager of common
// presets running over the same parameters, and the start journalled between the stack
// configuration and the lens profiles.
TEST_F(SettingsServiceTest, ParametersFoldersAndOrder) {
  HMSettings::sharedInstance()->setWriteNonDestructiveSidecars(true);
  HMMainWindow window;
  ASSERT_EQ(window.appDidFinishLaunching(false), 0);
  QVNDServiceParams* params = QVNDService::sharedInstance()->params();
  ASSERT_NE(params, nullptr);
  HMHostConfig* config = HMHostConfig::sharedInstance();
  ASSERT_TRUE(config->supportsCommonPresets());

  EXPECT_TRUE(params->fWriteSidecars);
  EXPECT_FALSE(params->fSecondFlag);
  EXPECT_TRUE(params->fDatastoreLocation.path().endsWith("/NDService"))
      << params->fDatastoreLocation.path().toStdString();
  EXPECT_EQ(params->fUserPresetsPath.path(), params->fDatastoreLocation.path() + "/Presets");
  EXPECT_EQ(params->fFactoryPresetsPath.path(),
            QVQtPathUtils::getSystemDataPathForProduct(config->mProduct).path() + "/Presets");
  EXPECT_EQ(params->fCommonPresetsPath.path(), QVQtPathUtils::getUserExtrasFolderPath(false).path() + "/Presets");
  for (const QVQtPath& folder : {params->fUserPresetsPath, params->fFactoryPresetsPath, params->fCommonPresetsPath})
    EXPECT_TRUE(PrivateFolder(folder)) << folder.path().toStdString();
  EXPECT_FALSE(params->fDatabaseGuid.isEmpty());
  EXPECT_EQ(params->fDatabaseGuid, QVExploreService::sharedInstance()->getDatabaseGuid());
  EXPECT_NE(params->presetProcessor(), nullptr);
  EXPECT_NE(params->sidecarPathResolver(), nullptr);
  ASSERT_NE(params->photoMetadataTools(), nullptr);
  EXPECT_EQ(params->photoMetadataTools()->explore(), QVExploreService::sharedInstance());
  const QHash<QString, QStringList> types = config->photoSettingsPresetTypes();
  ASSERT_FALSE(types.isEmpty());
  EXPECT_EQ(params->photoSettingPresetTypes().size(), types.size());
  for (auto it = types.cbegin(); it != types.cend(); ++it)
    EXPECT_EQ(params->photoSettingPresetTypes().value(it.key()), it.value()) << it.key().toStdString();

  ASSERT_NE(window.commonPresetMgr(), nullptr);
  EXPECT_TRUE(window.commonPresetMgr()->isRunning());
  EXPECT_EQ(window.commonPresetMgr()->params(), params);

  const QStringList starts = QVStandInJournal::starts();
  const auto at = [&starts](const char* name) { return starts.indexOf(QString::fromLatin1(name)); };
  ASSERT_GE(at("QVNDService"), 0);
  EXPECT_LT(at("QVCoreStackConfig2"), at("QVNDCommonPresetMgr"));
  EXPECT_LT(at("QVNDCommonPresetMgr"), at("QVNDService"));
  EXPECT_LT(at("QVNDService"), at("QVLensMgr"));
}

// Sidecars off reach the parameters; editions without shared presets get no common folder and
// no manager.
TEST_F(SettingsServiceTest, SidecarSwitchAndEditionsWithoutCommonPresets) {
  const char* editions[] = {kSettingsFullEdition, "<------,19,03,00,------>", "<------,01,01,01,------>"};
  for (const char* edition : editions) {
    SettingsServiceUseEdition(edition);
    HMSettings::sharedInstance()->setWriteNonDestructiveSidecars(false);
    QVNDService::sharedInstance()->resetForTesting();
    HMMainWindow window;
    ASSERT_EQ(window.appDidFinishLaunching(false), 0) << edition;
    QVNDServiceParams* params = QVNDService::sharedInstance()->params();
    ASSERT_NE(params, nullptr) << edition;
    EXPECT_FALSE(params->fWriteSidecars) << edition;
    const bool common = HMHostConfig::sharedInstance()->supportsCommonPresets();
    EXPECT_EQ(params->fCommonPresetsPath.isEmpty(), !common) << edition;
    EXPECT_EQ(window.commonPresetMgr() != nullptr, common) << edition;
    QVExploreService::shutdown();
  }
}

// Without a running catalogue the service does not start: 1036, logged.
TEST_F(SettingsServiceTest, NoCatalogueNoStart) {
  QVExploreService::sRunning = false;
  zelktest::LogCapture log;
  HMMainWindow window;
  EXPECT_EQ(window.initializeNDService(HMSettings::sharedInstance()), 1036);
  EXPECT_TRUE(log.Contains("Event (1036) on line "));
  EXPECT_FALSE(QVStandInJournal::starts().contains("QVNDService"));
  EXPECT_EQ(QVNDService::sharedInstance()->params(), nullptr);
}

// A presets folder that cannot be made is only logged: the record still comes back whole.
TEST_F(SettingsServiceTest, UnmakeablePresetsFolderIsOnlyLogged) {
  HMMainWindow window;
  QVNDServiceParams* made = nullptr;
  QVQtPath datastore = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct);
  datastore.append("NDService", true);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(datastore.path()).path()));
  QFile blocker(datastore.path());  // a file where the store's folder belongs
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  zelktest::LogCapture log;
  EXPECT_EQ(window.createNDParams(HMSettings::sharedInstance(), made), 0);
  QVRef<QVNDServiceParams> params(made);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(log.Contains("Could not make the user presets directory."));
  EXPECT_FALSE(log.Contains("Could not make the factory presets directory."));
  EXPECT_TRUE(QFileInfo(datastore.path()).isFile());
  EXPECT_FALSE(params->fUserPresetsPath.isEmpty());
  EXPECT_NE(params->sidecarPathResolver(), nullptr);
}

// The service's sidecar errors show a warning titled with the file name, on the main thread only.
TEST_F(SettingsServiceTest, SidecarErrorBoxOnlyOnTheMainThread) {
  HMMainWindow window;
  QVNDServiceParams* made = nullptr;
  ASSERT_EQ(window.createNDParams(HMSettings::sharedInstance(), made), 0);
  QVRef<QVNDServiceParams> params(made);
  ASSERT_TRUE(bool(params->fSidecarErrorFunction));
  std::thread worker([&params] { params->fSidecarErrorFunction("/photos/b.jpg", "not written"); });
  worker.join();
  EXPECT_TRUE(boxes.isEmpty());
  params->fSidecarErrorFunction("/photos/a.jpg", "The sidecar could not be written.");
  EXPECT_EQ(boxes, QStringList({"a.jpg | The sidecar could not be written."}));
}

// The first launch ingests with its flag and, the catalogue being new, forgets every sidecar's
// metadata; the next launch over the same catalogue only ingests.
TEST_F(SettingsServiceTest, IngestionFollowsFirstLaunchAndNewCatalogue) {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setProductIsFirstLaunch(true);
  QVNDService* service = QVNDService::sharedInstance();
  {
    HMMainWindow window;
    ASSERT_EQ(window.appDidFinishLaunching(false), 0);
    EXPECT_TRUE(QVExploreService::sharedInstance()->newDatabase());
  }
  EXPECT_EQ(service->ingestionsForTesting(), QList<bool>({true}));
  EXPECT_EQ(service->sidecarMetadataDeletionsForTesting(), 1);
  EXPECT_FALSE(settings->productIsFirstLaunch());
  QVExploreService::shutdown();
  {
    HMMainWindow window;
    ASSERT_EQ(window.appDidFinishLaunching(false), 0);
    EXPECT_FALSE(QVExploreService::sharedInstance()->newDatabase());
  }
  EXPECT_EQ(service->ingestionsForTesting(), QList<bool>({true, false}));
  EXPECT_EQ(service->sidecarMetadataDeletionsForTesting(), 1);
}

// Ingestion failures are logged, never fatal: the launch goes on. (The first launch makes the
// catalogue new, so the sidecar metadata is forgotten only then.)
TEST_F(SettingsServiceTest, IngestionFailuresAreLoggedOnly) {
  for (const char* operation : {"QVNDService::deleteAllSidecarMetadata", "QVNDService::ingestPresets"}) {
    QVStandInResults::clear();
    QVStandInResults::force(operation, 1025);
    zelktest::LogCapture log;
    HMMainWindow window;
    EXPECT_EQ(window.appDidFinishLaunching(false), 0) << operation;
    EXPECT_TRUE(window.launched()) << operation;
    EXPECT_EQ(log.Count("Event (1025) on line "), 1) << operation;
    QVExploreService::shutdown();
  }
}

// The twelve beta styles go once, in their order, with failures logged (not a cancel) and the
// flag set either way; once set, nothing is deleted.
TEST_F(SettingsServiceTest, BetaStylesRemovedOnce) {
  const QStringList betaStyles = {"156b632b-60e0-4c85-b183-ec2773ac13c2", "37018f3f-8337-419e-b306-80385c5cb929",
                                  "3be0584a-56d8-4a3c-88da-0f07ef20fae2", "3f17894f-75a4-4a3d-b579-ce735038c973",
                                  "675d965d-977b-4585-87ac-b7b5b93c47db", "a7e0550e-ed1f-4383-9448-88973d818d21",
                                  "c16ced9b-7d50-44e3-be4f-9d14569f31ab", "ce0966dc-7b49-4517-8580-bfef223814b6",
                                  "dd28c42f-332c-423e-99b3-c02675fb0969", "e4f23dff-8215-4fcf-8a0a-737d08f6b308",
                                  "f28f12d4-d56c-4e08-b322-c5e68fec7a77", "f33a0c9a-e9e7-4a14-bb41-4fa7e73228da"};
  HMSettings* settings = HMSettings::sharedInstance();
  QVNDService* service = QVNDService::sharedInstance();
  HMMainWindow window;
  struct Case {
    int forced;
    int events;
  } cases[] = {{1025, 12}, {1007, 0}};
  for (const Case& c : cases) {
    settings->setFixedAdjustmentStylesFromBetaRelease(false);
    QVStandInResults::force("QVNDService::deletePreset", c.forced);
    zelktest::LogCapture log;
    window.fixAdjustmentStylesFromBetaRelease(service);
    EXPECT_EQ(log.Count("Event (" + std::to_string(c.forced) + ") on line "), c.events);
    EXPECT_TRUE(settings->fixedAdjustmentStylesFromBetaRelease());
  }
  QVStandInResults::clear();
  settings->setFixedAdjustmentStylesFromBetaRelease(false);
  window.fixAdjustmentStylesFromBetaRelease(service);
  EXPECT_EQ(service->deletedPresetsForTesting(), betaStyles);
  EXPECT_TRUE(settings->fixedAdjustmentStylesFromBetaRelease());
  window.fixAdjustmentStylesFromBetaRelease(service);
  EXPECT_EQ(service->deletedPresetsForTesting(), betaStyles);
}

// The legacy effects presets: nothing without their folder; with it, the conversion runs under
// the shared progress, or without any progress while a modal window is up, and the import
// returns only once the conversion has finished.
TEST_F(SettingsServiceTest, LegacyEffectsPresets) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const QString folder = LegacyPresetsFolder();
  ASSERT_FALSE(folder.isEmpty());
  {
    zelktest::LogCapture log;
    HMMainWindow::importLegacyEffectsPresets();
    EXPECT_TRUE(log.Contains("Importing legacy effects presets."));
    EXPECT_TRUE(QVPresetConverter::convertedFoldersForTesting().isEmpty());
  }
  ASSERT_TRUE(QDir().mkpath(folder));

  progress->setTitle("before");
  {
    QDialog modal;
    modal.setModal(true);
    modal.show();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    HMMainWindow::importLegacyEffectsPresets();
  }
  EXPECT_EQ(QVPresetConverter::convertedFoldersForTesting(), QStringList({folder}));
  EXPECT_EQ(progress->title(), "before");  // no progress was begun
  EXPECT_FALSE(progress->progressRunning());

  HMMainWindow::importLegacyEffectsPresets();
  EXPECT_EQ(QVPresetConverter::convertedFoldersForTesting(), QStringList({folder, folder}));
  EXPECT_EQ(progress->title(), "Converting Legacy Presets");
  EXPECT_FALSE(progress->progressRunning());
}

// Only a first launch imports the legacy presets, and writes the flag down before the beta fix.
TEST_F(SettingsServiceTest, FirstLaunchImportsLegacyPresetsOnce) {
  ASSERT_TRUE(QDir().mkpath(LegacyPresetsFolder()));
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setProductIsFirstLaunch(true);
  for (int launch = 0; launch < 2; ++launch) {
    HMMainWindow window;
    ASSERT_EQ(window.appDidFinishLaunching(false), 0);
    QVExploreService::shutdown();
  }
  EXPECT_EQ(QVPresetConverter::convertedFoldersForTesting().size(), 1);
  EXPECT_FALSE(settings->productIsFirstLaunch());
  EXPECT_TRUE(settings->fixedAdjustmentStylesFromBetaRelease());
}

}  // namespace
