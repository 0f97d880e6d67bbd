// The bottom bar over the real window: the exit modes of "Done" and "Cancel", the sync button's
// three states, the view-mode buttons, the print button by selection, a new target document,
// the module manager switching modules over the window, the finishing buttons whole at the
// least window width, and browse's footer controls whole while a background job runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <string>

#include <stdlib.h>
#include <unistd.h>

#include "BRPlugin.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "DocMgrTestSupport.h"
#include "HMDocMgr.h"
#include "HMEmitter.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMToolManager.h"
#include "HostWindowHarness.h"
#include "ModuleJournal.h"
#include "QVCoreView.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"
#include "WidgetTestSupport.h"
#include "ZarvoBackgroundProgressWidget.h"
#include "ZarvoBrowseFilter.h"
#include "ZarvoMessageBox.h"
#include "ZarvoViewModeWidget.h"
#include "ui_HMMainWindow.h"

namespace moduletest {
namespace {

// Before main: a screen for the offscreen platform wide enough for the window at 1920 x 1080 (its
// own is 800 x 600, where the window's least width would not fit).
const bool kWideScreen = [] {
  char path[] = "/tmp/zelk-bottombar-screen-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  const std::string json =
      R"({"synthesizeToolbars": false, "windowFrameMargins": false, "screens": [)"
      R"({"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  const bool written = write(fd, json.data(), json.size()) == ssize_t(json.size());
  close(fd);
  setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + path).c_str(), 1);
  return written;
}();

class BottomBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    // The bars stay usable without a document (the flag's own test clears it).
    window().setToolWellAlwaysOn(true);
    ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord&) { return QStringLiteral("OK"); });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    BRPlugin::sTestInstance = nullptr;
    for (QVPhotoLocation* location : browse.testSelection) location->Release();
    docmgrtest::DocMgrRecorder::CloseAll();
    recorder.saved.clear();
  }
  HMMainWindow& window() { return *harness.window(); }
  docmgrtest::DocMgrRecorder recorder;
  Ui::HMMainWindow* ui() { return harness.ui(); }
  static ModuleJournal& journal() { return ModuleJournal::shared(); }

  // Leaves the active module through a click and answers the exit mode its deactivation got.
  int ExitModeOfClick(QAbstractButton* button) {
    journal().clear();
    window().setApplyButtonsEnabled(true);
    button->click();
    QCoreApplication::processEvents();
    const QList<JournalEntry> entries = journal().entriesOf(QStringLiteral("deactivate"));
    return entries.isEmpty() ? -1 : entries.first().exitMode;
  }

  // A selection of files (or folders) made in the test's home.
  void Select(const QStringList& names) {
    for (QVPhotoLocation* location : browse.testSelection) location->Release();
    browse.testSelection.clear();
    const QString home = QString::fromStdString(widgettest::HomePath());
    for (const QString& name : names) {
      const bool folder = name.endsWith(QLatin1Char('/'));
      const QString path = home + QLatin1Char('/') + name;
      if (folder) {
        QDir().mkpath(path);
      } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      }
      QVExploreKey key;
      const QVQtPath location(folder ? path.chopped(1) : path, folder);
      ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(location, &key), 0);
      browse.testSelection.append(new QVPhotoLocation(key, location, false));
    }
    BRPlugin::sTestInstance = &browse;
  }

  HostWindowHarness harness;
  BRPlugin browse;
};

// "Done" leaves with 2 for a layers document, edit mode 2 or a module without the
// non-destructive flag, else with 3; "Cancel" with 1. In browse "Done" saves the document.
TEST_F(BottomBar, DoneAndCancelExitModes) {
  const struct {
    const char* what;
    QString home;
    int editMode;
    bool nonDestructive;
    int expected;
  } cases[] = {
      {"photo opened normally", HMConstants::kQVKTZPluginIDBrowse, 0, true, kKTZExitModeNonDestructive},
      {"layers document", HMConstants::kQVKTZPluginIDDovraLayers, 0, true, kKTZExitModeApply},
      {"edit mode 2", HMConstants::kQVKTZPluginIDBrowse, 2, true, kKTZExitModeApply},
      {"destructive module", HMConstants::kQVKTZPluginIDBrowse, 0, false, kKTZExitModeApply},
  };
  HMDoc doc;
  for (const auto& c : cases) {
    harness.modules().document.description.nonDestructive = c.nonDestructive;
    docmgrtest::DocMgrRecorder::CloseAll();
    ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess)) << c.what;
    harness.manager()->curPlugin()->info().nonDestructive = c.nonDestructive;
    doc.homePluginID = c.home;
    doc.editMode = c.editMode;
    docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
    EXPECT_EQ(ExitModeOfClick(ui()->mButtonSave), c.expected) << c.what;
  }
  docmgrtest::DocMgrRecorder::CloseAll();
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  EXPECT_EQ(ExitModeOfClick(ui()->mButtonClose), kKTZExitModeCancel);

  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  recorder.saved.clear();  // the cases above saved on their way out of the edit module
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  EXPECT_EQ(ExitModeOfClick(ui()->mButtonSave), -1);
  EXPECT_EQ(recorder.saved, QList<HMDoc*>{&doc});
  docmgrtest::DocMgrRecorder::CloseAll();
}

// Sync wins over sync-all; "Previous" pastes and never syncs; nothing possible disables it.
TEST_F(BottomBar, SyncButtonStates) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  const struct {
    QMap<int, bool> states;
    bool enabled;
    const char *text, *tip, *call;
  } cases[] = {
      {{{16, true}, {17, true}}, true, "Sync", "Sync Settings", "syncPhotoSettings"},
      {{{17, true}}, true, "Sync", "Sync Settings", "syncAllPhotoSettings"},
      {{{15, true}}, true, "Previous", "Paste Settings from Previous Edit", "pastePhotoSettingsFromPrevious"},
      {{}, false, "Sync", "Sync Settings", nullptr},
  };
  for (const auto& c : cases) {
    harness.modules().document.menuStates = c.states;
    emit HMEmitter::getSharedInstance()->browseSelectionChanged();
    EXPECT_EQ(ui()->mButtonSync->isEnabled(), c.enabled) << c.text;
    EXPECT_EQ(ui()->mButtonSync->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(ui()->mButtonSync->toolTip(), QString::fromLatin1(c.tip));
    journal().clear();
    window().OnSyncButtonSlot();
    QStringList calls;
    for (const QString& op : journal().operations())
      if (op.contains(QStringLiteral("PhotoSettings"))) calls << op;
    EXPECT_EQ(calls, c.call ? QStringList{QString::fromLatin1(c.call)} : QStringList()) << c.text;
  }
  journal().clear();
  ui()->mButtonReset->click();
  ui()->mButtonResetAll->click();
  EXPECT_TRUE(journal().containsInOrder({"resetPhotoSettings", "resetAll"}));
}

// Outside browse the view-mode buttons only expand or collapse the filmstrip; in browse they
// reach the browse module.
TEST_F(BottomBar, ViewModeButtons) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  ui()->mViewModeWidget->setViewMode(ZarvoViewModeWidget::FilmstripMode, true);
  EXPECT_TRUE(window().isFilmstripExpanded());
  ui()->mViewModeWidget->setViewMode(ZarvoViewModeWidget::MapMode, true);
  EXPECT_FALSE(window().isFilmstripExpanded());
  Select({});
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  for (int mode = 0; mode < ZarvoViewModeWidget::kModeCount; ++mode) window().onViewModeButtonClicked(mode);
  window().onViewModeButtonClicked(7);
  EXPECT_EQ(browse.viewModes, (QStringList{"grid", "detail", "filmstrip", "compare", "map"}));
}

// In browse, print needs a photo; folders alone disable it; outside browse a document enables it,
// unless no module is current to show it.
TEST_F(BottomBar, PrintByContent) {
  window().initializePrint();
  ASSERT_EQ(HMPluginMgr::sharedInstance()->curPlugin(), nullptr);
  HMDoc unshown;
  docmgrtest::DocMgrRecorder::MakeCurrent(&unshown);
  window().onUpdateRightBottomUtilityToolWellButtons();
  EXPECT_FALSE(window().printButton()->isEnabled()) << "no module shows the document";
  docmgrtest::DocMgrRecorder::CloseAll();
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  const struct {
    QStringList selection;
    bool print;
  } cases[] = {{{"a.jpg", "clip.mp4"}, true}, {{"clip.mp4"}, false}, {{"folder/"}, false}, {{}, false}};
  for (const auto& c : cases) {
    Select(c.selection);
    window().onUpdateRightBottomUtilityToolWellButtons();
    EXPECT_EQ(window().printButton()->isEnabled(), c.print) << c.selection.join(',').toStdString();
  }
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  window().onUpdateRightBottomUtilityToolWellButtons();
  EXPECT_FALSE(window().printButton()->isEnabled());
  HMDoc doc;
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  window().onUpdateRightBottomUtilityToolWellButtons();
  EXPECT_TRUE(window().printButton()->isEnabled());
  docmgrtest::DocMgrRecorder::CloseAll();
}

// A target document enables the apply buttons, the wells and bars, and resets its tools;
// without one they follow the tool-well-always-on flag.
TEST_F(BottomBar, TargetDocumentChanges) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  QVCoreView view;
  HMDoc doc;
  ASSERT_EQ(doc.init(&view), 0);  // bound to a preview: the main previewer and a tool manager
  HMToolManager* tools = doc.toolManager();
  ASSERT_NE(tools, nullptr);
  window().setToolWellAlwaysOn(false);
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  emit HMEmitter::getSharedInstance()->targetDocumentChanged(&doc);
  EXPECT_TRUE(ui()->mButtonSave->isEnabled());
  EXPECT_TRUE(ui()->mButtonResetAll->isEnabled());
  EXPECT_TRUE(ui()->mToolWellNDE->isEnabled());
  EXPECT_EQ(view.makeCurrentCount(), 1);
  EXPECT_EQ(tools->resetAllCount, 1);
  EXPECT_EQ(window().toolManager(), tools);

  docmgrtest::DocMgrRecorder::CloseAll();
  emit HMEmitter::getSharedInstance()->targetDocumentChanged(nullptr);
  EXPECT_FALSE(ui()->mButtonSave->isEnabled());
  EXPECT_FALSE(ui()->mButtonClose->isEnabled());
  for (QWidget* widget : {static_cast<QWidget*>(ui()->mLeftBumper), static_cast<QWidget*>(ui()->mToolWellBrowse),
                          static_cast<QWidget*>(ui()->mToolWellNDE), static_cast<QWidget*>(ui()->mToolWellResize),
                          ui()->mPreviewTopArea, ui()->mPreviewBottomArea})
    EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
  window().setToolWellAlwaysOn(true);
  EXPECT_TRUE(ui()->mToolWellNDE->isEnabled());
  EXPECT_TRUE(ui()->mPreviewBottomArea->isEnabled());
  EXPECT_EQ(window().toolManager(), nullptr);
  // The setters.
  window().setApplyButtonsEnabled(true);
  EXPECT_TRUE(ui()->mButtonClose->isEnabled());
  window().setSaveAndCloseButtonsEnable(false);
  EXPECT_FALSE(ui()->mCloseSaveButtonsWidget->isEnabled());
  window().setResetAllButtonEnabled(false);
  EXPECT_FALSE(ui()->mButtonResetAll->isEnabled());
}

// The manager switches over the real window: browse, the document module, browse again, each
// switch in the module framework's order (the switch is announced before the next module's
// activation), with its button texts on the bar.
TEST_F(BottomBar, ManagerSwitchesOverTheRealWindow) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  journal().clear();
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  EXPECT_TRUE(journal().containsInOrder({"deactivate", "pluginDeactivated", "pluginSwitched", "activate"}))
      << journal().operations().join(' ').toStdString();
  EXPECT_EQ(ui()->mButtonSave->text(), QStringLiteral("Done"));
  EXPECT_EQ(ui()->mButtonClose->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(ui()->mButtonSave->toolTip(), QStringLiteral("Saves all edits performed and leaves Edit."));
  EXPECT_EQ(ui()->mButtonClose->toolTip(), QStringLiteral("Reverts any edits performed in this editing session."));
  EXPECT_EQ(ui()->mRightPanelStackedWidget->currentWidget(), ui()->mRightWidgetNDE);
  journal().clear();
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  EXPECT_TRUE(journal().containsInOrder({"deactivate", "pluginDeactivated", "pluginSwitched", "activate"}))
      << journal().operations().join(' ').toStdString();
  EXPECT_EQ(journal().entriesOf(QStringLiteral("deactivate")).value(0).moduleID, HMConstants::kQVKTZPluginIDProcess);
}

// At the window's least width, 1280, in the edit module with every finishing button shown:
// Reset All, Reset, Sync, Cancel and Done each show their whole text inside the right footer (the
// form's least width of 260 would squeeze them); the middle footer gives way.
TEST_F(BottomBar, FinishingButtonsShowWholeAtTheLeastWindowWidth) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  window().setResetAllButtonVisible(true);
  window().setSyncAndResetButtonsVisible(true, true);
  window().setSaveAndCloseButtonsVisible(true);
  window().resize(HMMainWindow::kMinimumWidth, HMMainWindow::kMinimumHeight);
  window().show();
  for (int i = 0; i < 5; ++i) {
    QTest::qWait(10);
    if (QLayout* layout = window().layout()) layout->activate();
  }
  QWidget* footer = ui()->mRightFooterWidget;
  EXPECT_GE(footer->width(), 260);
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
           ui()->mButtonResetAll, ui()->mButtonReset, ui()->mButtonSync, ui()->mButtonClose, ui()->mButtonSave}) {
    const QRect box(button->mapTo(footer, QPoint(0, 0)), button->size());
    EXPECT_GE(box.width(), button->sizeHint().width()) << button->text().toStdString();
    EXPECT_TRUE(footer->rect().contains(box))
        << button->text().toStdString() << " at " << box.x() << " of " << footer->width();
  }
  window().hide();
}

// In browse at 1280 x 800 and 1440 x 900 while a background export runs: every control of the
// middle footer (the size slider, sort, like and reject, rating, colours, the Filter field) lies
// whole inside the window's bottom bar at no less than its own least width; the job's row gives
// way (its name first, then its text, down to its bar alone with the steps done) but shows, and
// its Cancel stays whole where there is room for it. Below 1440 the size slider gives way to
// make room for the row; from 1440 it keeps the form's width.
TEST_F(BottomBar, BrowseFooterControlsStayWholeWhileAJobRuns) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  // The footers' wells as wide as the bumpers above them, as the program's modules' buttons make
  // them at a fresh home (the harness's test modules have none of them).
  auto bumperWide = [this] {
    for (QWidget* well : {static_cast<QWidget*>(ui()->mLeftFooterUtilityToolWell),
                          static_cast<QWidget*>(ui()->mRightFooterUtilityToolWell)})
      well->setMinimumWidth(176);
  };
  // Sync shown as browse shows it.
  window().setSyncAndResetButtonsVisible(true, false);
  // The browse module's filter bar, put where the browse controller puts it.
  QWidget* place = window().filterWidget();
  ASSERT_NE(place, nullptr);
  if (!place->layout()) new QVBoxLayout(place);
  auto* filter = new ZarvoBrowseFilter(place);
  place->layout()->addWidget(filter);
  filter->show();
  ZarvoBackgroundProgressWidget* jobs = ui()->mBackgroundProgressControls;
  jobs->addProgressItem(QStringLiteral("Export Job 1"), true, 3, 0, 12);
  jobs->updateProgressItem(QStringLiteral("Export Job 1"), 3,
                           QStringLiteral("3 of 12 Done Exporting 00:06 (less than a minute remaining)"), 0, 12);
  jobs->setCurrentProgressItem(QStringLiteral("Export Job 1"));
  const struct {
    int width;
    int height;
  } sizes[] = {{1280, 800}, {1440, 900}, {1920, 1080}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.width);
    window().show();
    window().showNormal();
    window().setGeometry(0, 0, size.width, size.height);
    bumperWide();
    for (int i = 0; i < 5; ++i) {
      QTest::qWait(10);
      if (QLayout* layout = window().layout()) layout->activate();
    }
    ASSERT_EQ(window().width(), size.width);
    QWidget* bar = ui()->mPreviewBottomArea;
    const QRect shown = bar->rect();
    auto whole = [&](QWidget* control, const char* what) {
      ASSERT_NE(control, nullptr) << what;
      EXPECT_TRUE(control->isVisibleTo(&window())) << what;
      // What of it the bar shows: clipped by every parent between.
      QRect box(control->mapTo(bar, QPoint(0, 0)), control->size());
      for (QWidget* up = control->parentWidget(); up && up != bar; up = up->parentWidget())
        box &= QRect(up->mapTo(bar, QPoint(0, 0)), up->size());
      EXPECT_EQ(box.size(), control->size()) << what << " shown " << box.width() << " of " << control->width();
      // Its least width: the one it was given, else its own hint's.
      const int least = control->minimumWidth() > 0 ? control->minimumWidth() : control->minimumSizeHint().width();
      EXPECT_GE(control->width(), std::min(least, control->maximumWidth())) << what;
      EXPECT_TRUE(shown.contains(box)) << what << " at " << box.x() << "+" << box.width() << " of " << shown.width();
    };
    whole(ui()->mSmallBigStackedWidget, "size slider");
    EXPECT_GE(ui()->mSmallBigStackedWidget->width(),
              size.width < HMMainWindow::kRoomyBottomBarWidth ? HMMainWindow::kNarrowSizeSliderWidth : 160);
    whole(ui()->mSortComboBox, "sort");
    for (QWidget* control : filter->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      whole(control, control->metaObject()->className());
    QLineEdit* text = filter->findChild<QLineEdit*>();
    whole(text, "Filter field");
    EXPECT_GE(ui()->mLeftFooterWidget->width(), 260);
    auto* list = jobs->findChild<QWidget*>(QStringLiteral("progressList"));
    ASSERT_NE(list, nullptr);
    // The row shows at every width: its text inside the list, or (short of room) its bar alone
    // with the steps done written whole in it. At 1280 Cancel gives way; wider, it is whole.
    whole(list, "the job's row");
    QPushButton* cancel = jobs->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    if (size.width > 1280) whole(cancel, "Cancel");
    if (cancel->isVisibleTo(&window())) EXPECT_GE(cancel->width(), cancel->sizeHint().width());
    const QLabel* rowText = list->findChild<QLabel*>(QStringLiteral("textLabel"));
    auto* rowBar = list->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    ASSERT_TRUE(rowText && rowBar);
    if (rowText->isVisibleTo(list)) {
      EXPECT_GT(rowText->width(), 0);
      EXPECT_LE(rowText->mapTo(list, QPoint(rowText->width(), 0)).x(), list->width());
    } else {
      EXPECT_TRUE(rowBar->isVisibleTo(list));
      const QRect box(rowBar->mapTo(list, QPoint(0, 0)), rowBar->size());
      EXPECT_TRUE(list->rect().contains(box)) << "the row's bar at " << box.x() << "+" << box.width();
      EXPECT_EQ(rowBar->text(), QStringLiteral("3/12"));
      EXPECT_TRUE(rowBar->isTextVisible());
      EXPECT_GE(rowBar->width(), rowBar->fontMetrics().horizontalAdvance(rowBar->text()));
    }
    if (size.width == 1920) EXPECT_TRUE(rowText->isVisibleTo(list)) << "the whole row at 1920";
  }
  jobs->removeProgressItem(QStringLiteral("Export Job 1"));
  delete filter;
  window().hide();
}

}  // namespace
}  // namespace moduletest
