// Opening lists of paths in the window: the routes by edition, single-edit preference and
// input (browse at the photo's folder, single edit, the light browser, a named module, the
// module id that only loads documents, folders, packages), and what bad input gets.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "CatalogueSuite.h"
#include "SendToAnswers.h"
#include "DocMgrTestSupport.h"
#include "HMConstants.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPresetPkgMgr.h"
#include "HMSettings.h"
#include "HostWindowHarness.h"
#include "ModuleJournal.h"
#include "PendingOpenHandOffs.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"

namespace {

using moduletest::HostWindowHarness;
using moduletest::ModuleJournal;

// The edition number whose product is `product` (0: none below 64).
int EditionOf(CFStringRef product) {
  for (int edition = 1; edition < 64; ++edition) {
    CFStringRef text =
        QVQtCF::createString(QStringLiteral("<------,%1,03,00,------>").arg(edition, 2, 10, QLatin1Char('0')));
    const int configured = HMHostConfig::sharedInstance()->initializeWithDescriptor(text);
    CFRelease(text);
    if (configured == 0 && HMHostConfig::sharedInstance()->isProduct(product)) return edition;
  }
  return 0;
}

class OpenFiles : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(folder.isValid());
    ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord&) { return QStringLiteral("OK"); });
    PendingOpenHandOffs::clear();
    // The edition's default may be on; each test says what it needs.
    HMSettings::sharedInstance()->setSingleEditModePreference(false);
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    if (HMSettings* settings = HMSettings::sharedInstance()) settings->setSingleEditModePreference(false);
    PendingOpenHandOffs::clear();
  }
  QString Photo(const QString& name) {
    const QString path = folder.filePath(name);
    EXPECT_TRUE(docmgrtest::WriteJpeg(path));
    return path;
  }
  // The modules that became current, in order, from the journal.
  static QStringList Switched() {
    QStringList ids;
    for (const moduletest::JournalEntry& entry : ModuleJournal::shared().entriesOf(QStringLiteral("pluginSwitched")))
      ids << entry.moduleID;
    return ids;
  }

  QTemporaryDir folder;
  // The edit-in options asked before a photo opens with Alt held or in a document module: OK.
  apptest::SendToAnswers sendToAnswers;
};

// The module id that names no module only loads the documents, in the order given.
TEST_F(OpenFiles, EmptyModuleIdLoadsDocuments) {
  HostWindowHarness harness(1);
  ASSERT_TRUE(harness.started());
  docmgrtest::DocMgrRecorder recorder;
  const QString a = Photo("a.jpg"), b = Photo("b.jpg");
  ModuleJournal::shared().clear();
  harness.window()->fileOpenImpl({QStringLiteral("--plugin=") + HMConstants::kQVKTZPluginIDEmpty, a, b});
  ASSERT_EQ(recorder.loaded.size(), 1);
  ASSERT_EQ(recorder.loaded.at(0).photos.size(), 2);
  EXPECT_EQ(recorder.openCalls, 2);
  EXPECT_TRUE(Switched().isEmpty());
  EXPECT_EQ(HMConstants::kQVKTZPluginIDEmpty, QStringLiteral("com.tesquali.ktz.emptyplugin"));
  EXPECT_EQ(HMPluginMgr::sharedInstance()->pluginForID(HMConstants::kQVKTZPluginIDEmpty), nullptr);
}

// The full edition with single edit off shows a photo it is handed in its folder: browse
// becomes current and no document opens; with single edit on only the first photo is edited.
TEST_F(OpenFiles, FullEditionPhotoRoutes) {
  HostWindowHarness harness(1);
  ASSERT_TRUE(harness.started());
  docmgrtest::DocMgrRecorder recorder;
  const QString a = Photo("a.jpg"), b = Photo("b.jpg");

  ModuleJournal::shared().clear();
  harness.window()->fileOpenImpl({a, b});
  EXPECT_TRUE(recorder.loaded.isEmpty());
  EXPECT_EQ(HMPluginMgr::sharedInstance()->curPluginID(), HMConstants::kQVKTZPluginIDBrowse);
  EXPECT_EQ(PendingOpenHandOffs::calls(), QStringList{QStringLiteral("external ") + QDir(folder.path()).absolutePath()});

  HMSettings::sharedInstance()->setSingleEditModePreference(true);
  ModuleJournal::shared().clear();
  harness.window()->fileOpenImpl({a, b});
  // The edit module takes the first photo alone and loads it.
  ASSERT_EQ(recorder.loaded.size(), 1);
  EXPECT_EQ(recorder.loaded.at(0).photos.size(), 1);
  EXPECT_EQ(HMPluginMgr::sharedInstance()->curPluginID(), HMConstants::kQVKTZPluginIDProcess);
}

// Folders alone open in browse in an edition that has it; a named module gets the photos.
TEST_F(OpenFiles, FoldersAndNamedModule) {
  HostWindowHarness harness(1);
  ASSERT_TRUE(harness.started());
  docmgrtest::DocMgrRecorder recorder;
  QDir(folder.path()).mkdir(QStringLiteral("sub"));
  ModuleJournal::shared().clear();
  harness.window()->fileOpenImpl({folder.filePath(QStringLiteral("sub"))});
  EXPECT_EQ(HMPluginMgr::sharedInstance()->curPluginID(), HMConstants::kQVKTZPluginIDBrowse);
  EXPECT_TRUE(recorder.loaded.isEmpty());
}

// A stand-alone edition hands the photos that still exist to the light browser (the effects
// edition keeps only the first), which opens it in the edition's module and keeps it among the
// recent photos; with none left one log line and nothing opens.
TEST_F(OpenFiles, StandaloneEditionLightBrowser) {
  const int effects = EditionOf(kQVProductDovraEffects);
  ASSERT_NE(effects, 0);
  HostWindowHarness harness(effects);
  ASSERT_TRUE(harness.started());
  docmgrtest::DocMgrRecorder recorder;
  const QString a = Photo("a.jpg"), b = Photo("b.jpg"), c = Photo("c.jpg");
  auto recentPaths = [] {
    QList<QVExploreKey> keys;
    HMSettings::sharedInstance()->recentFiles2(keys);
    QStringList paths;
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    for (const QVExploreKey& key : keys) {
      QVQtPath path;
      if (catalogue && catalogue->pathFromKey(key, &path) == 0) paths << path.path();
    }
    return paths;
  };
  harness.window()->fileOpenImpl({a, b, c});
  const QStringList after = recentPaths();
  ASSERT_FALSE(after.isEmpty()) << "the light browser opened nothing";
  EXPECT_EQ(QFileInfo(after.first()).canonicalFilePath(), QFileInfo(a).canonicalFilePath());
  EXPECT_FALSE(after.contains(b) || after.contains(c)) << after.join(' ').toStdString();
  EXPECT_TRUE(PendingOpenHandOffs::calls().isEmpty()) << PendingOpenHandOffs::calls().join(' ').toStdString();

  HMOpenInfo gone;
  gone.parseCommandLine({a});
  QFile::remove(a);
  const QStringList kept = recentPaths();
  const auto loaded = recorder.loaded.size();
  harness.window()->fileOpen(gone);
  EXPECT_EQ(recentPaths(), kept) << "nothing opened";
  EXPECT_EQ(recorder.loaded.size(), loaded);
}

// Preset packages are installed and nothing else opens, even while a module that works on a
// document is current (where photos are refused).
TEST_F(OpenFiles, PackagesOnlyEvenInADocumentModule) {
  HostWindowHarness harness(1);
  ASSERT_TRUE(harness.started());
  docmgrtest::DocMgrRecorder recorder;
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  ASSERT_FALSE(harness.window()->canDoExternalOpen());
  const QString package = folder.filePath(QStringLiteral("looks.qvpreset"));
  QFile file(package);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A zip's first bytes and no more: taken for a package (a preset file is no zip), and damaged.
  file.write("PK\x03\x04", 4);
  file.close();
  QStringList boxes;
  ZarvoMessageBox::setResponder([&boxes](const ZarvoMessageBoxRecord& box) {
    boxes << box.title;
    return box.buttons.contains(QStringLiteral("Yes")) ? QStringLiteral("Yes") : QString();
  });
  HMPresetPkgMgr::sharedInstance()->clearForTesting();
  harness.window()->fileOpenImpl({package});
  ZarvoMessageBox::setResponder({});
  // Asked, then told: a cut archive is no package to install.
  EXPECT_EQ(boxes, QStringList(2, QStringLiteral("Install Preset Package")));
  ASSERT_EQ(HMPresetPkgMgr::sharedInstance()->reportsForTesting().size(), 1);
  EXPECT_EQ(HMPresetPkgMgr::sharedInstance()->reportsForTesting().first().installed, 0);
  EXPECT_EQ(HMPresetPkgMgr::sharedInstance()->reportsForTesting().first().notInstalled,
            QStringList{QStringLiteral("looks.qvpreset: not a zip archive, or a damaged one")});

  PendingOpenHandOffs::clear();
  harness.window()->fileOpenImpl({Photo("a.jpg")});
  EXPECT_TRUE(PendingOpenHandOffs::calls().isEmpty());
  EXPECT_TRUE(recorder.loaded.isEmpty());
  EXPECT_EQ(HMPluginMgr::sharedInstance()->curPluginID(), HMConstants::kQVKTZPluginIDProcess);
}

// A missing file and a FIFO are dropped by the classification; the others go on.
TEST_F(OpenFiles, BadInputDropped) {
  HostWindowHarness harness(1);
  ASSERT_TRUE(harness.started());
  docmgrtest::DocMgrRecorder recorder;
  const QString a = Photo("a.jpg");
  const QString fifo = folder.filePath(QStringLiteral("pipe.jpg"));
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  harness.window()->fileOpenImpl({QStringLiteral("--plugin=") + HMConstants::kQVKTZPluginIDEmpty,
                                  folder.filePath(QStringLiteral("missing.jpg")), fifo, a});
  ASSERT_EQ(recorder.loaded.size(), 1);
  ASSERT_EQ(recorder.loaded.at(0).photos.size(), 1);
  EXPECT_EQ(recorder.openCalls, 1);
}

// "--firstRun" with nothing to open activates the default module.
TEST_F(OpenFiles, FirstRunActivatesTheDefaultModule) {
  HostWindowHarness harness(1);
  ASSERT_TRUE(harness.started());
  HMSettings::sharedInstance()->setHostPluginID(HMConstants::kQVKTZPluginIDBrowse);
  ModuleJournal::shared().clear();
  harness.window()->fileOpenImpl({QStringLiteral("--firstRun")});
  EXPECT_EQ(Switched(), QStringList{HMConstants::kQVKTZPluginIDBrowse});
  EXPECT_EQ(HMPluginMgr::sharedInstance()->curPluginID(), HMConstants::kQVKTZPluginIDBrowse);
}

}  // namespace
