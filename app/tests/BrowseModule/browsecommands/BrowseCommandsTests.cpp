// The browse module's commands: Paste into the one selected folder, else the folder shown (two
// folders selected: the folder shown), one undo step that only forwards to the file-operation
// service; a clipboard with nothing local pastes nothing; the undo limit of one step; Escape in
// the detail view after the compare view was pushed returns to the compare view.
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

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BrowseFixtures.h"
#include "BrowseModuleTest.h"
#include "HMSettings.h"
#include "KTZRunInfo.h"
#include "PendingStartupStubs.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"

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

}  // namespace
