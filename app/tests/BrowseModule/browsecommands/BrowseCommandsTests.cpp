// The browse module's commands: Paste into the one selected folder, else the folder shown (two
// folders selected: the folder shown), one undo step that only forwards to the file-operation
// service; a clipboard with nothing local pastes nothing; the undo limit of one step; Escape in
// the detail view after the compare view was pushed returns to the compare view; the exports'
// sync check and their roads to the export manager, none while the progress window runs, the
// export dialog with the preview watcher paused; Browse Directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QMimeData>
#include <QUndoCommand>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BRPreviewWatcher.h"
#include "BrowseFixtures.h"
#include "BrowseModuleTest.h"
#include "HMExportMgr.h"
#include "HMSettings.h"
#include "KTZRunInfo.h"
#include "HMFileOpService.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {

void ClipboardUrls(const QList<QUrl>& urls) {
  auto* data = new QMimeData();
  data->setUrls(urls);
  QGuiApplication::clipboard()->setMimeData(data);
}

class BrowseCommands : public browsetest::ModuleTest {
 protected:
  void SetUp() override {
    fShown = qEnvironmentVariable("ZELK_HOME") + "/Shown";
    fSource = qEnvironmentVariable("ZELK_HOME") + "/Source";
    for (const QString& folder : {fShown + "/a", fShown + "/b", fSource}) ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert", {"-size", "32x24", "xc:teal", fSource + "/x.jpg"}));
    ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert", {"-size", "32x24", "xc:navy", fShown + "/y.jpg"}));
    setUpModule(fShown);
    BRPlugin::sTestInstance = fModule.get();
    activate();
    ASSERT_EQ(grid()->count(), 3);
  }
  void TearDown() override {
    ModuleTest::TearDown();
    BRPlugin::sTestInstance = nullptr;
  }

  QString fShown, fSource;
};

TEST_F(BrowseCommands, PasteGoesIntoTheOneSelectedFolderElseTheFolderShown) {
  HMFileOpService* service = HMFileOpService::sharedInstance();
  const QVExploreKey a = key(fShown + "/a", true), b = key(fShown + "/b", true);
  struct Row {
    QList<QVExploreKey> selected;
    QString target;
  };
  const Row rows[] = {{{a}, fShown + "/a"}, {{a, b}, fShown}, {{}, fShown}};
  for (const Row& row : rows) {
    QFile::remove(row.target + "/x.jpg");
    ClipboardUrls({QUrl::fromLocalFile(fSource + "/x.jpg")});
    if (row.selected.isEmpty())
      grid()->selectKeys({}, QVExploreKey());
    else
      grid()->selectKeys(row.selected, row.selected.first());
    fModule->clearUndoStack();
    const int redos = service->redoCount;
    EXPECT_EQ(fModule->onPasteMenuSlot(), 0) << row.target.toStdString();
    EXPECT_TRUE(QFile::exists(row.target + "/x.jpg")) << row.target.toStdString();
    EXPECT_TRUE(QFile::exists(fSource + "/x.jpg")) << "a copy";
    EXPECT_EQ(fModule->undoStack()->count(), 1) << "one step on the browse history";
    EXPECT_EQ(service->redoCount, redos + 1) << "its first redo only forwards";
    const int undos = service->undoCount;
    fModule->onUndoMenuSlot();
    EXPECT_EQ(service->undoCount, undos + 1);
  }
  // Nothing local on the clipboard: nothing pasted, no step.
  ClipboardUrls({QUrl(QStringLiteral("https://example.com/x.jpg"))});
  grid()->selectKeys({a}, a);
  fModule->clearUndoStack();
  QFile::remove(fShown + "/a/x.jpg");
  EXPECT_EQ(fModule->onPasteMenuSlot(), 1007);
  EXPECT_FALSE(QFile::exists(fShown + "/a/x.jpg"));
  EXPECT_EQ(fModule->undoStack()->count(), 0);
}

class Step : public QUndoCommand {
 public:
  explicit Step(QStringList* log, QString name) : fLog(log), fName(std::move(name)) {}
  void redo() override { fLog->append("redo " + fName); }
  void undo() override { fLog->append("undo " + fName); }

 private:
  QStringList* fLog;
  QString fName;
};

// With the limit of one step, a second change drops the undo step of the first.
TEST_F(BrowseCommands, TheUndoLimitKeepsOneStep) {
  QStringList log;
  fModule->pushUndoAction(new Step(&log, "first"));
  fModule->pushUndoAction(new Step(&log, "second"));
  fModule->onUndoMenuSlot();
  fModule->onUndoMenuSlot();
  EXPECT_EQ(log, (QStringList{"redo first", "redo second", "undo second"}));
}

TEST_F(BrowseCommands, EscapeInTheDetailViewReturnsToAPushedCompareView) {
  const QVExploreKey photo = key(fShown + "/y.jpg");
  grid()->selectKeys({photo}, photo);
  ASSERT_EQ(controller()->openCompareView(), 0);
  controller()->pushActiveView(ZarvoViewModeWidget::DetailMode);
  ASSERT_TRUE(controller()->isDetailView());
  fModule->onViewModeGridView();
  EXPECT_TRUE(controller()->isCompareView()) << "back to the pushed view";
  EXPECT_FALSE(controller()->isDetailView());
  fModule->onViewModeGridView();
  EXPECT_FALSE(controller()->isCompareView());
  EXPECT_FALSE(controller()->isDetailView()) << "then the grid";
}

// The boxes shown while a test runs, by their text.
class Boxes {
 public:
  Boxes() {
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      texts << record.text;
      return QString();
    });
  }
  ~Boxes() { ZarvoMessageBox::setResponder({}); }
  QStringList texts;
};

// While the sync service runs, its photos of which this machine holds neither the editable
// preview nor the original leave the export, with one warning; photos of this catalogue stay.
TEST_F(BrowseCommands, TheSyncCheckLeavesOutWhatThisMachineCannotExport) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  const QVExploreKey local = key(fShown + "/y.jpg");
  const QVExploreKey none(QVExploreKey::kOriginSync, QStringLiteral("remote-none"));
  const QVExploreKey editable(QVExploreKey::kOriginSync, QStringLiteral("remote-editable"));
  const QVExploreKey original(QVExploreKey::kOriginSync, QStringLiteral("remote-original"));
  engine->setAvailableForTesting(QStringLiteral("remote-editable"), true, false);
  engine->setAvailableForTesting(QStringLiteral("remote-original"), false, true);
  const QString notYet = QStringLiteral("The editable preview for one or more photos is not yet available.");
  const QString notHere = QStringLiteral(
      "The editable preview for one or more photos is not on this machine. Please connect to the internet to get it.");
  struct Row {
    const char* what;
    bool active;
    QList<QVExploreKey> keys;
    bool answer;
    QList<QVExploreKey> left;
    int warnings;
  };
  const Row rows[] = {
      {"inactive, nothing", false, {}, true, {}, 0},
      {"inactive, untouched", false, {none, local}, true, {none, local}, 0},
      {"active, nothing", true, {}, false, {}, 0},
      {"active, only one without either", true, {none}, false, {}, 1},
      {"active, the rest exported", true, {none, local, editable, original}, true, {local, editable, original}, 1},
      {"active, all exportable", true, {local, editable, original}, true, {local, editable, original}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine->setSyncActiveForTesting(row.active);
    Boxes boxes;
    QList<QVExploreKey> keys = row.keys;
    EXPECT_EQ(fModule->checkExportForSync(keys, nullptr), row.answer);
    EXPECT_EQ(keys, row.left);
    ASSERT_EQ(boxes.texts.size(), row.warnings);
    for (const QString& text : boxes.texts) EXPECT_TRUE(text == notYet || text == notHere) << text.toStdString();
  }
  engine->setSyncActiveForTesting(false);
  engine->setAvailableForTesting(QString(), false, false);
}

// The three exports hand the selection to the export manager; its "not part of this version"
// answer is the box that says so; "Export with Previous" without previous settings does nothing.
TEST_F(BrowseCommands, ExportsHandTheSelectionToTheExportManager) {
  HMExportMgr* exports = HMExportMgr::sharedInstance();
  exports->clearExportCallsForTesting();
  exports->setPreviousSettingsForTesting({}, false);
  const QVExploreKey photo = key(fShown + "/y.jpg"), folder = key(fShown + "/a", true);
  grid()->selectKeys({folder, photo}, photo);
  {
    Boxes boxes;
    EXPECT_EQ(fModule->onExportSlot(), 1025);
    ASSERT_EQ(exports->selectionCalls().size(), 1u);
    EXPECT_EQ(exports->selectionCalls().front().primary, photo);
    EXPECT_EQ(exports->selectionCalls().front().keys.size(), 2u);
    EXPECT_TRUE(exports->selectionCalls().front().dialog);
    EXPECT_EQ(boxes.texts, QStringList{"Export is not available in this version."});
  }
  {
    Boxes boxes;
    EXPECT_EQ(fModule->onExportWithPreviousSlot(), 1007) << "no previous settings";
    EXPECT_TRUE(exports->exportCalls().empty());
    EXPECT_TRUE(boxes.texts.isEmpty());
  }
  exports->setExportResultForTesting(0);
  EXPECT_EQ(fModule->onExportWithPresetSlot("preset-1"), 0);
  exports->setPreviousSettingsForTesting({"preset-2", "preset-3"}, true);
  EXPECT_EQ(fModule->onExportWithPreviousSlot(), 0);
  ASSERT_EQ(exports->exportCalls().size(), 2u);
  EXPECT_EQ(exports->exportCalls().at(0).presetIDs, std::vector<std::string>{"preset-1"});
  EXPECT_EQ(exports->exportCalls().at(0).photos.size(), 2u);
  EXPECT_EQ(exports->exportCalls().at(1).presetIDs, (std::vector<std::string>{"preset-2", "preset-3"}));
  EXPECT_TRUE(exports->exportCalls().at(1).background) << "as the previous export ran";
  exports->setExportResultForTesting(1025);
  exports->setPreviousSettingsForTesting({}, false);
  exports->clearExportCallsForTesting();
}

// While the progress window runs an operation no export starts; the export dialog runs with the
// preview watcher paused, which watches again afterwards.
TEST_F(BrowseCommands, ExportsWaitForTheProgressWindowAndPauseTheWatcher) {
  HMExportMgr* exports = HMExportMgr::sharedInstance();
  exports->clearExportCallsForTesting();
  exports->setPreviousSettingsForTesting({"preset-2"}, false);
  const QVExploreKey photo = key(fShown + "/y.jpg");
  grid()->selectKeys({photo}, photo);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const int run = progress->beginProgress(nullptr);
  ASSERT_TRUE(progress->progressRunning());
  EXPECT_EQ(fModule->onExportSlot(), 1007);
  EXPECT_EQ(fModule->onExportWithPresetSlot("preset-1"), 1007);
  EXPECT_EQ(fModule->onExportWithPreviousSlot(), 1007);
  EXPECT_TRUE(exports->selectionCalls().empty());
  EXPECT_TRUE(exports->exportCalls().empty());
  progress->endProgress(run);
  ASSERT_FALSE(progress->progressRunning());

  const BRPreviewWatcher* watcher = controller()->previewWatcher();
  ASSERT_NE(watcher, nullptr);
  ASSERT_FALSE(watcher->isPaused()) << "the module is active";
  std::optional<bool> pausedDuring;
  exports->setDialogHookForTesting([&] { pausedDuring = watcher->isPaused(); });
  exports->setExportResultForTesting(0);
  EXPECT_EQ(fModule->onExportSlot(), 0);
  exports->setDialogHookForTesting(nullptr);
  EXPECT_EQ(pausedDuring, std::optional<bool>(true));
  EXPECT_FALSE(watcher->isPaused());
  exports->setExportResultForTesting(1025);
  exports->setPreviousSettingsForTesting({}, false);
  exports->clearExportCallsForTesting();
}

// Browse Directory offers the folder of the last opened photo and opens the chosen folder in the
// grid, the folder chooser as the location's source; a cancelled choice changes nothing.
TEST_F(BrowseCommands, BrowseDirectoryOpensTheChosenFolder) {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setBrowseLastBrowsedPath(nullptr);
  settings->setLastOpenedPath(QVQtPath(fSource + "/x.jpg"));
  QString offered;
  const QString before = controller()->currentViewPath();
  EXPECT_EQ(fModule->onBrowseMenuSlot(nullptr,
                                      [&](const QString& start) {
                                        offered = start;
                                        return QString();
                                      }),
            1007);
  EXPECT_EQ(QDir(offered), QDir(fSource));
  EXPECT_EQ(controller()->currentViewPath(), before);
  EXPECT_EQ(fModule->onBrowseMenuSlot(nullptr, [&](const QString&) { return fSource; }), 0);
  EXPECT_TRUE(browsetest::WaitFor([&] { return QDir(controller()->currentViewPath()) == QDir(fSource); }, 20000));
  EXPECT_EQ(controller()->locationSource(), kLocSourceBrowseDirectory);
}

}  // namespace
