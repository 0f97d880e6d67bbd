// The window's modules over the module manager (the order of the start, its failures and the
// message they show), the environments of the central area, the colour management and camera
// start, and the migration of the previous version's user data.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStackedWidget>
#include <QStringList>

#include <memory>
#include <string>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMSettings.h"
#include "ModuleJournal.h"
#include "HMSoftProof.h"
#include "HMCameraMgr.h"
#include "PlaceholderModules.h"
#include "QVQtCF.h"
#include "QVQtServer.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"
#include "WidgetTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZarvoModuleButton.h"
#include "ZarvoNestedToolButton.h"
#include "ZarvoVToolbar.h"
#include "ZelkTestSupport.h"
#include "ui_HMMainWindow.h"

namespace {

const char kReinstall[] = "Failed to initialize required components.  Please reinstall and try again.";

class ModuleStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    CFStringRef text = QVQtCF::createString(QStringLiteral("<------,01,03,00,------>"));
    ASSERT_EQ(HMHostConfig::sharedInstance()->initializeWithDescriptor(text), 0);
    CFRelease(text);
    delete HMPluginMgr::exchangeSharedInstanceForTesting(new HMPluginMgr);
    QVStandInResults::clear();
    QVStandInJournal::clear();
    moduletest::ModuleJournal::shared().clear();
    HMSettings::sharedInstance()->setDataMigrationFromPreviousVersionFinished(0);
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return QStringLiteral("OK");
    });
    window = std::make_unique<HMMainWindow>();
  }

  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    QVStandInResults::clear();
    QVStandInJournal::clear();
    // The manager goes before the window that holds its buttons; buttons no widget took go
    // with it, as the program's go with the process.
    QList<ZarvoModuleButton*> loose;
    for (HMPlugin* plugin : HMPluginMgr::sharedInstance()->plugins())
      for (ZarvoModuleButton* button : plugin->buttons())
        if (!button->parent()) loose.append(button);
    delete HMPluginMgr::exchangeSharedInstanceForTesting(nullptr);
    qDeleteAll(loose);
    window.reset();
  }

  // A fresh manager and window, for the next case of a table.
  void Renew() {
    TearDown();
    SetUp();
  }

  // The tile store's folder a launch made under the test's home, or empty.
  static QString TileStoreFolder() {
    const QString name = HMHostConfig::sharedInstance()->productName() + QStringLiteral(" Cache");
    QDirIterator it(QString::fromStdString(widgettest::HomePath()),
                    QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      if (it.fileName() == name && it.fileInfo().isDir()) return it.filePath();
    }
    return QString();
  }

  QStackedWidget* Stack() const { return window->form()->mPluginStack; }

  // The boxes shown, one "title: text" line each, for the failure messages.
  std::string BoxesText() const {
    QStringList lines;
    for (const ZarvoMessageBoxRecord& box : boxes) lines.append(box.title + QStringLiteral(": ") + box.text);
    return lines.join(QLatin1Char('\n')).toStdString();
  }

  std::unique_ptr<HMMainWindow> window;
  QList<ZarvoMessageBoxRecord> boxes;
};

// With the placeholder modules, the launch starts every module with the window as host and
// fills the modules well: the browse button first, then the nested "Edit" over the edit
// personalities; the manager's switch notice reaches the window.
TEST_F(ModuleStartup, ModulesFillTheWellOfTheRealWindow) {
  moduletest::PlaceholderModuleSet modules;
  ASSERT_EQ(window->appDidFinishLaunching(false), 0);
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  EXPECT_EQ(manager->host(), static_cast<KTZHost*>(window.get()));
  EXPECT_EQ(modules.browse().host, static_cast<KTZHost*>(window.get()));
  EXPECT_EQ(modules.edit().host, static_cast<KTZHost*>(window.get()));

  const QList<QAbstractButton*> well = window->form()->mPluginsWell->buttons();
  ASSERT_EQ(well.size(), 2);
  ASSERT_NE(manager->browseButton(), nullptr);
  EXPECT_EQ(well[0], manager->browseButton());
  ASSERT_NE(manager->editButton(), nullptr);
  EXPECT_EQ(well[1], manager->editButton());
  EXPECT_EQ(well[1]->text(), QStringLiteral("Edit"));
  EXPECT_EQ(manager->editButton()->parentWidget(), window->form()->mPluginsWell);
  EXPECT_TRUE(boxes.isEmpty()) << BoxesText();
  // The launch went on to the local server.
  EXPECT_TRUE(QVQtServer::sharedInstance()->isListening());
  // Connected once: disconnecting succeeds, a second time finds nothing.
  EXPECT_TRUE(
      QObject::disconnect(manager, &HMPluginMgr::pluginSwitched, window.get(), &HMMainWindow::pluginSwitchedSlot));
  EXPECT_FALSE(
      QObject::disconnect(manager, &HMPluginMgr::pluginSwitched, window.get(), &HMMainWindow::pluginSwitchedSlot));
}

// The modules start after the services and the tile store and before the local server; a
// failure of either (the tile store's
// folder taken by a file, the last module's start refused) ends the launch with the reinstall
// box over the window, titled with the product name, and the failure logged; the modules do not
// start when the tile store failed.
TEST_F(ModuleStartup, FailuresShowTheReinstallBox) {
  struct Case {
    const char* what;
    bool plantFile;
    int watermarkResult;
    int expected;
    bool modulesStarted;
  } cases[] = {
      {"tile store folder is a file", true, 0, ENOTDIR, false},
      {"last module refuses to start", false, 1025, 1025, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    moduletest::PlaceholderModuleSet modules;
    modules.watermark().startupResult = c.watermarkResult;
    QString folder;
    if (c.plantFile) {
      // A first launch makes the tile store's folder; a file then takes its place.
      ASSERT_EQ(window->appDidFinishLaunching(false), 0);
      Renew();
      modules.browse().host = nullptr;
      folder = TileStoreFolder();
      ASSERT_FALSE(folder.isEmpty());
      ASSERT_TRUE(QDir(folder).removeRecursively());
      QFile file(folder);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    boxes.clear();
    QVStandInJournal::clear();
    zelktest::LogCapture log;
    EXPECT_EQ(window->appDidFinishLaunching(false), c.expected);
    EXPECT_FALSE(window->launched());
    // The services before the modules all started.
    EXPECT_TRUE(QVStandInJournal::starts().contains(QStringLiteral("QVExportCacheMgr")));
    EXPECT_EQ(modules.browse().host != nullptr, c.modulesStarted);
    EXPECT_FALSE(QVQtServer::sharedInstance()->isListening());
    ASSERT_EQ(boxes.size(), 1) << BoxesText();
    EXPECT_EQ(boxes[0].title, HMHostConfig::sharedInstance()->productName());
    EXPECT_EQ(boxes[0].text, QString::fromLatin1(kReinstall));
    EXPECT_EQ(boxes[0].buttons.size(), 1);
    EXPECT_TRUE(log.Contains("HMMainWindow::initializePlugins() "));
    EXPECT_TRUE(log.Contains("HMMainWindow::initialize() "));
    if (c.plantFile) QFile::remove(folder);
    Renew();
  }
}

// The launch makes the browse module current, then the application's open-files event hands the
// window its arguments with "--firstRun" and the default module (browse) is asked for again: it
// stays current, entered once and never left, so its location is not stored and opened twice.
TEST_F(ModuleStartup, TheBrowseModuleIsEnteredOnceAtLaunch) {
  moduletest::PlaceholderModuleSet modules;
  moduletest::ModuleJournal& journal = moduletest::ModuleJournal::shared();
  ASSERT_EQ(window->appDidFinishLaunching(false), 0);
  window->fileOpenSlot({QStringLiteral("--firstRun")});
  QCoreApplication::processEvents();
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  EXPECT_EQ(manager->curPluginID(), HMConstants::kQVKTZPluginIDBrowse);
  int activations = 0;
  for (const moduletest::JournalEntry& entry : journal.entriesOf(QStringLiteral("activate")))
    if (entry.moduleID == HMConstants::kQVKTZPluginIDBrowse) ++activations;
  EXPECT_EQ(activations, 1) << journal.operations().join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(journal.count(QStringLiteral("deactivate")), 0) << journal.operations().join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(boxes.isEmpty()) << BoxesText();
  // The launch's activation is told so (the module offers its start-up greeting then); the
  // activations after it are not.
  EXPECT_EQ(manager->curPlugin()->runInfo().activationReason, 1);
  for (const QString& id : {HMConstants::kQVKTZPluginIDProcess, HMConstants::kQVKTZPluginIDBrowse}) {
    HMPluginSwitchInfo next(id);
    ASSERT_TRUE(manager->switchToPluginID(next)) << id.toStdString();
    ASSERT_EQ(manager->curPluginID(), id);
    EXPECT_EQ(manager->curPlugin()->runInfo().activationReason, 0) << id.toStdString();
  }
}

// A module that is not the last one may fail to start: the launch goes on without its buttons.
TEST_F(ModuleStartup, AnEarlierModuleFailingKeepsTheLaunch) {
  moduletest::PlaceholderModuleSet modules;
  modules.browse().startupResult = 1025;
  zelktest::LogCapture log;
  ASSERT_EQ(window->appDidFinishLaunching(false), 0);
  EXPECT_TRUE(boxes.isEmpty()) << BoxesText();
  EXPECT_TRUE(log.Contains("HMPluginMgr::startupPlugins() "));
  const QList<QAbstractButton*> well = window->form()->mPluginsWell->buttons();
  ASSERT_EQ(well.size(), 1);
  EXPECT_EQ(well[0], HMPluginMgr::sharedInstance()->editButton());
}

// The environments: the form's layers page is registered at construction; a switch takes the
// shown page out of the stack; asking for the shown one changes nothing; a name never
// registered is ignored with one log line; a page recorded under no name answers empty.
TEST_F(ModuleStartup, Environments) {
  QStackedWidget* stack = Stack();
  QWidget* layers = stack->findChild<QWidget*>(QStringLiteral("mLayersPage"));
  ASSERT_NE(layers, nullptr);
  EXPECT_EQ(window->pluginEnvironment(), kKTZPluginEnvironmentLayers);

  auto* light = new QWidget;
  EXPECT_EQ(window->registerEnvironment(kKTZPluginEnvironmentBrowseLight, light), 0);
  EXPECT_EQ(light->parentWidget(), stack);
  EXPECT_EQ(window->environments().value(kKTZPluginEnvironmentBrowseLight), light);
  EXPECT_EQ(window->pluginEnvironment(), kKTZPluginEnvironmentLayers);
  // Registered again: still one page.
  const int registered = stack->count();
  window->registerEnvironment(kKTZPluginEnvironmentBrowseLight, light);
  EXPECT_EQ(stack->count(), registered);

  window->setPluginEnvironment(kKTZPluginEnvironmentBrowseLight);
  EXPECT_EQ(stack->currentWidget(), light);
  EXPECT_EQ(stack->indexOf(layers), -1);
  EXPECT_TRUE(layers->isHidden());
  EXPECT_EQ(window->pluginEnvironment(), kKTZPluginEnvironmentBrowseLight);

  const int pages = stack->count();
  window->setPluginEnvironment(kKTZPluginEnvironmentBrowseLight);
  EXPECT_EQ(stack->count(), pages);
  EXPECT_EQ(stack->currentWidget(), light);

  {
    zelktest::LogCapture log;
    window->setPluginEnvironment(QStringLiteral("Nowhere"));
    EXPECT_EQ(log.Count("Nowhere"), 1);
    EXPECT_EQ(stack->currentWidget(), light);
  }

  window->setPluginEnvironment(kKTZPluginEnvironmentLayers);
  EXPECT_EQ(stack->currentWidget(), layers);
  EXPECT_FALSE(layers->isHidden());
  EXPECT_EQ(stack->indexOf(light), -1);

  // A later registration replaces the entry; the page shown under the old one is now unnamed.
  auto* other = new QWidget;
  window->registerEnvironment(kKTZPluginEnvironmentLayers, other);
  EXPECT_EQ(window->environments().value(kKTZPluginEnvironmentLayers), other);
  EXPECT_EQ(stack->currentWidget(), layers);
  EXPECT_EQ(window->pluginEnvironment(), QString());
}

// Colour management makes the soft-proof state and starts the camera manager, which loads
// its setting tables from the program's resources.
TEST_F(ModuleStartup, ColourManagementAndCameras) {
  zelktest::LogCapture log;
  EXPECT_EQ(window->initializeCMS(), 0);
  EXPECT_NE(window->softProof(), nullptr);
  EXPECT_EQ(window->softProof()->parent(), window.get());
  EXPECT_FALSE(log.Contains("Event ("));
  EXPECT_EQ(HMCameraMgr::sharedInstance()->loadMappingTables(), 0);
}

// The migration runs at a launch until the setting says it finished, before any service starts;
// without a previous version's data it does nothing and finishes at once; once finished it is not
// run again.
TEST_F(ModuleStartup, MigrationUntilFinished) {
  for (const int finished : {0, 1}) {
    SCOPED_TRACE(testing::Message() << finished);
    HMSettings::sharedInstance()->setDataMigrationFromPreviousVersionFinished(finished);
    QVStandInJournal::clear();
    EXPECT_EQ(window->appDidFinishLaunching(false), 0);
    EXPECT_EQ(HMSettings::sharedInstance()->dataMigrationFromPreviousVersionFinished(), 1);
    EXPECT_TRUE(QVStandInJournal::starts().contains(QStringLiteral("PCStackCtrlr")));
    Renew();
  }
}

}  // namespace
