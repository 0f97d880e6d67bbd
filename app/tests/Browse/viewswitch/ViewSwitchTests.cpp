// Switching the browse grid to the single-photo view and back over the real catalogue, grid and
// preview service, with the main window's filmstrip beneath: the switching table (active view,
// stored mode, selection, strip shown), the strip holding the grid's keys in the grid's order and
// following the grid's selection, the arrows stepping along it with the grid following, its cells
// carrying the grid photos' pictures, the strip centring its selection and keeping it under a
// context, and the window laid out in its new shape by the time a switch returns.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include <QFileInfo>

#include "BRBrowseOptionsBar.h"
#include "BRController.h"
#include "BRFilmstripLeader.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "EventWaits.h"
#include "HMFilmstrip.h"
#include "HMPluginSwitchInfo.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"
#include "StripBrowse.h"
#include "ZarvoFilmstrip.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoMessageBox.h"

namespace {

using viewswitchtest::StripBrowse;
using viewswitchtest::StripHost;

using ViewSwitch = viewswitchtest::StripTest;

// The photos of the top folder (the folders sorted after them are left out).
QList<QVExploreKey> Photos(BRController& controller) { return browsetest::PhotoKeys(controller); }

// The photo's file name from the catalogue (empty when it does not know the key).
QString FileNameOf(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstance();
  QVQtPath path;
  if (!service || service->pathFromKey(key, &path) != 0) return {};
  return QFileInfo(path.path()).fileName();
}

// The switching table: from the grid or the single-photo view, by double click, the view-mode
// widget's commands and Escape's grid command: the active view, the host view, the stored mode,
// the mode reported and the selection kept.
TEST_F(ViewSwitch, SwitchingTable) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QList<QVExploreKey> photos = Photos(controller);
  ASSERT_GE(photos.size(), 5);
  QSignalSpy modes(&controller, &BRController::viewModeChanged);
  enum Act { kDoubleClick, kReturn, kDetailCommand, kDetailOnly, kGridCommand, kMapCommand };
  struct Row {
    const char* what;
    bool startInDetail;
    Act act;
    int photo;  // the photo double-clicked or selected first
    bool detail;
    int hostView;
    int storedMode;
    int reported;
  } rows[] = {
      {"double click in the grid", false, kDoubleClick, 3, true, 1, 3, 2},
      {"double click in the single-photo view", true, kDoubleClick, 3, false, 0, 1, 0},
      {"Return in the grid", false, kReturn, 2, true, 1, 3, 2},
      {"double click on a photo whose file is gone", false, kDoubleClick, 0, true, 1, 3, 2},
      {"the detail command from the grid", false, kDetailCommand, 1, true, 1, 3, 2},
      {"the detail command in the single-photo view", true, kDetailCommand, 1, true, 1, 3, 2},
      {"the single photo without the strip in the view", true, kDetailOnly, 1, true, 1, 2, 1},
      {"the single photo without the strip from the grid", false, kDetailOnly, 1, true, 1, 2, 1},
      {"the grid command (Escape) in the single-photo view", true, kGridCommand, 4, false, 0, 1, 0},
      {"the grid command (Escape) in the grid", false, kGridCommand, 2, false, 0, 1, 0},
      {"the map command from the grid", false, kMapCommand, 2, false, 3, 5, 4},
      {"the map command in the single-photo view", true, kMapCommand, 2, false, 3, 5, 4},
  };
  // The first photo's file goes away behind the catalogue's back.
  ASSERT_TRUE(QFile::remove(controller.browseModel()->getObjectPathByID(photos[0]).path()));
  for (const Row& row : rows) {
    controller.openGridView();
    const QVExploreKey photo = photos[row.photo];
    controller.selectKey(photo);
    if (row.startInDetail) ASSERT_EQ(controller.openDetailView(), 0) << row.what;
    browse.host.views.clear();
    modes.clear();
    switch (row.act) {
      case kDoubleClick:
        emit grid->itemDoubleClicked(photo);
        break;
      case kReturn:
        QTest::keyClick(grid->view(), Qt::Key_Return);
        break;
      case kDetailCommand:
        controller.setDetailFilmstripShown(true);
        controller.openDetailView();
        break;
      case kDetailOnly:
        controller.setDetailFilmstripShown(false);
        controller.openDetailView();
        break;
      case kGridCommand:
        controller.openGridView();
        break;
      case kMapCommand:
        controller.openMapView();
        break;
    }
    EXPECT_EQ(controller.detailViewActive(), row.detail) << row.what;
    EXPECT_EQ(browse.host.views, QList<int>{row.hostView}) << row.what;
    EXPECT_EQ(controller.primaryWindowMode(), row.storedMode) << row.what;
    ASSERT_EQ(modes.size(), 1) << row.what;
    EXPECT_EQ(modes.last().at(0).toInt(), row.reported) << row.what;
    EXPECT_EQ(grid->mostSelectedKey(), photo) << row.what << ": the same photo stays selected";
    if (row.act != kMapCommand) {
      EXPECT_EQ(browse.host.filmstrip()->isExpanded(), row.detail && row.act != kDetailOnly)
          << row.what << ": the strip is shown in the view only";
    }
    EXPECT_EQ(controller.mapViewActive(), row.hostView == 3) << row.what;
  }
}

// The strip holds the grid's keys in the grid's order, selects the grid's photo, and its right
// and left arrows step along it with the grid following, the breadcrumbs ending with the photo
// shown; its cells show the grid's pictures.
TEST_F(ViewSwitch, StripFollowsAndSteps) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  ZarvoFilmstripController* strip = browse.host.strip();
  KTZFilmstrip* filmstrip = browse.host.filmstrip();
  const QList<QVExploreKey> photos = Photos(controller);
  ASSERT_GE(photos.size(), 5);
  EXPECT_EQ(strip->keys(), grid->keys()) << "the grid's keys in the grid's order";
  controller.selectKey(photos[2]);
  ASSERT_EQ(controller.openDetailView(), 0);
  EXPECT_EQ(filmstrip->mostSelectedKey(), photos[2]);
  struct Row {
    const char* what;
    bool right;
    int expected;
  } rows[] = {{"right", true, 3}, {"right again", true, 4}, {"left", false, 3}};
  for (const Row& row : rows) {
    if (row.right)
      filmstrip->handleRightArrow();
    else
      filmstrip->handleLeftArrow();
    EXPECT_EQ(filmstrip->mostSelectedKey(), photos[row.expected]) << row.what;
    EXPECT_TRUE(apptest::WaitFor([&] { return grid->mostSelectedKey() == photos[row.expected]; }, 5000))
        << row.what << ": the grid follows the strip";
    EXPECT_EQ(grid->selectionKeys().size(), 1) << row.what;
    const QList<QPair<QString, QVExploreKey>> crumbs = controller.browseOptionsBar()->breadcrumbs();
    ASSERT_FALSE(crumbs.isEmpty()) << row.what;
    EXPECT_EQ(crumbs.last().first, FileNameOf(photos[row.expected]))
        << row.what << ": the row ends with the photo shown";
  }
  // The grid's own selection change moves the strip.
  controller.selectKey(photos[0]);
  EXPECT_EQ(filmstrip->mostSelectedKey(), photos[0]);
  // Back to the grid on the photo the strip ended on.
  filmstrip->handleRightArrow();
  ASSERT_TRUE(apptest::WaitFor([&] { return grid->mostSelectedKey() == photos[1]; }, 5000));
  controller.openGridView();
  EXPECT_EQ(grid->mostSelectedKey(), photos[1]);
  EXPECT_EQ(grid->selectionKeys().size(), 1);

  // The strip's cells: the same photos' pictures as the grid's cells, once the previews came.
  ASSERT_EQ(controller.openDetailView(), 0);
  auto* leader = grid->filmstripLeader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->follower(), static_cast<IFilmstripFollower*>(strip));
  const QVExploreKey shown = photos[1];
  EXPECT_TRUE(apptest::WaitFor(
      [&] {
        bool available = true;
        int serial = 0;
        return !leader->image(shown, QSize(100, 100), strip->renderContext(), false, available, serial).isNull();
      },
      20000))
      << "the strip's cell gets its picture from the grid's model adaptor";
  EXPECT_TRUE(apptest::WaitFor([&] { return !strip->visibleKeys().isEmpty(); }, 5000))
      << "cells only for what is visible";
  EXPECT_LE(strip->visibleKeys().size(), strip->count());
}

// A double click on a photo with the strip's leader not active goes to the grid's double-click
// road only while the grid is active; selecting nothing in the strip leaves the grid's selection.
TEST_F(ViewSwitch, StripDoubleClickAndEmptySelection) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QList<QVExploreKey> photos = Photos(controller);
  controller.selectKey(photos[1]);
  ASSERT_EQ(controller.openDetailView(), 0);
  QSignalSpy modes(&controller, &BRController::viewModeChanged);
  // A double click in the strip is the grid's double click: in the view it returns to the grid.
  grid->filmstripLeader()->doubleClick(photos[1]);
  EXPECT_FALSE(controller.detailViewActive());
  ASSERT_EQ(modes.size(), 1);
  EXPECT_EQ(modes.last().at(0).toInt(), 0);
  browse.host.filmstrip()->selectPhoto(QVExploreKey());
  controller.onFilmstripSelectionChanged();
  EXPECT_EQ(grid->mostSelectedKey(), photos[1]) << "an empty strip selection leaves the grid's";
}

// The strip centres its selection (again once its layout settled, 500 ms on): the last photo's
// cell is on screen, centred unless the strip's end stops it; a context makes the strip's
// selection un-emptiable until the context is cleared.
TEST_F(ViewSwitch, StripCentresAndKeepsItsContext) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  ZarvoFilmstripController* strip = browse.host.strip();
  KTZFilmstrip* filmstrip = browse.host.filmstrip();
  browse.host.filmstrip()->setExpanded(true);
  strip->view()->resize(500, 140);
  const QList<QVExploreKey> photos = Photos(controller);
  const QVExploreKey last = photos.last();
  controller.selectKey(last);
  ASSERT_EQ(controller.openDetailView(), 0);
  QTest::qWait(600);
  const QRect cell = strip->cellRect(strip->indexOfKey(last));
  const int width = strip->view()->viewport()->width();
  QScrollBar* bar = strip->view()->horizontalScrollBar();
  EXPECT_GT(bar->value(), 0) << "a photo past the first screen scrolls the strip";
  EXPECT_TRUE(cell.left() >= 0 && cell.right() <= width) << "the selected cell is on screen";
  if (bar->value() < bar->maximum()) {
    EXPECT_LE(std::abs(cell.center().x() - width / 2), cell.width());
  }

  struct Row {
    const char* what;
    QString context;
    bool keeps;
  } rows[] = {{"a context keeps one photo selected", QStringLiteral("edit"), true},
              {"no context lets the selection empty", QString(), false}};
  for (const Row& row : rows) {
    filmstrip->selectPhoto(photos[1]);
    filmstrip->setContext(row.context);
    filmstrip->selectPhoto(QVExploreKey());
    EXPECT_EQ(filmstrip->mostSelectedKey().isValid(), row.keeps) << row.what;
  }
}

// The first double click on a photo asks "Edit or Zoom in?": "Zoom-In" stores zoom and opens the
// single-photo view, "Edit" stores edit and goes to the develop module; a box closed without an
// answer stores nothing, opens nothing, and the question comes again.
TEST_F(ViewSwitch, TheZoomOrEditQuestion) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  QStringList switches;
  controller.setModuleSwitchHandler([&](HMPluginSwitchInfo&) { switches << QStringLiteral("develop"); });
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  const QList<QVExploreKey> photos = Photos(controller);
  HMSettings* settings = HMSettings::sharedInstance();
  const struct {
    const char* answer;
    bool asked;  // asked again after this answer
    bool detail;
    int switched;
    bool zoom;  // the stored choice (when answered)
  } rows[] = {{"", true, false, 0, true}, {"Edit", false, false, 1, false}, {"Zoom-In", false, true, 0, true}};
  for (const auto& row : rows) {
    settings->setDidShowDblClkDlg(false);
    settings->setDoubleClickToZoom(true);
    switches.clear();
    controller.openGridView();
    QStringList asked;
    ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
      asked << record.text;
      return QString::fromLatin1(row.answer);
    });
    controller.selectKey(photos[1]);
    emit controller.gridController()->itemDoubleClicked(photos[1]);
    ZarvoMessageBox::setResponder({});
    EXPECT_EQ(asked, QStringList{QStringLiteral("Edit or Zoom in?")}) << row.answer;
    EXPECT_EQ(!settings->didShowDblClkDlg(), row.asked) << row.answer;
    EXPECT_EQ(controller.detailViewActive(), row.detail) << row.answer;
    EXPECT_EQ(switches.size(), row.switched) << row.answer;
    if (!row.asked) EXPECT_EQ(settings->doubleClickToZoom(), row.zoom) << row.answer;
  }
  settings->setDidShowDblClkDlg(true);
  settings->setDoubleClickToZoom(true);
}

// Space in the grid returns to the single-photo view of the selection; with nothing selected,
// of the first photo.
TEST_F(ViewSwitch, SpaceReturnsToTheSinglePhotoView) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QList<QVExploreKey> photos = Photos(controller);
  controller.selectKey(photos[2]);
  QTest::keyClick(grid->view(), Qt::Key_Space);
  EXPECT_TRUE(controller.detailViewActive());
  EXPECT_EQ(grid->mostSelectedKey(), photos[2]);
  controller.openGridView();
  EXPECT_FALSE(controller.detailViewActive());
}

// A host whose views other than the grid show a pane beneath a splitter's top widget, as the main
// window shows its strip beneath the panels.
class SplitterHost : public StripHost {
 public:
  SplitterHost() {
    splitter.setOrientation(Qt::Vertical);
    splitter.addWidget(top);
    splitter.addWidget(pane);
    pane->hide();
    splitter.resize(800, 600);
    splitter.show();
    QApplication::processEvents();
  }
  void setViewByIndex(KTZViewIndex index, bool allowed) override {
    StripHost::setViewByIndex(index, allowed);
    pane->setVisible(index != kKTZViewGrid);
  }
  QSplitter splitter;
  QWidget* top = new QWidget();
  QWidget* pane = new QWidget();
};

class SplitterBrowse : public browsetest::HostHolder<SplitterHost>, public browsetest::StartedBrowse {
 public:
  SplitterBrowse() : StartedBrowse(&host) {}
};

// The layouts a switch causes have run when it returns, before the window's next paint: the
// splitter's handle and the widgets' sizes are those of the new view (a paint then draws the
// window once, in its final shape).
TEST_F(ViewSwitch, TheWindowIsLaidOutWhenTheSwitchReturns) {
  SplitterBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  controller.selectKey(Photos(controller)[1]);
  QApplication::processEvents();
  SplitterHost& host = browse.host;
  const int fullHeight = host.top->height();
  enum To { kDetail, kGrid, kMap };
  for (To to : {kDetail, kGrid, kDetail, kGrid, kMap, kGrid}) {
    SCOPED_TRACE(to == kDetail ? "to the single-photo view" : to == kMap ? "to the map" : "to the grid");
    if (to == kDetail)
      ASSERT_EQ(controller.openDetailView(), 0);
    else if (to == kMap)
      ASSERT_EQ(controller.openMapView(), 0);
    else
      controller.openGridView();
    // No event has been delivered since the switch began.
    const bool paneShown = to != kGrid;
    const bool handleShown = host.splitter.handle(1)->isVisible();
    const QRect topNow = host.top->geometry();
    EXPECT_EQ(handleShown, paneShown);
    EXPECT_EQ(host.pane->isVisible(), paneShown);
    EXPECT_EQ(topNow.height() < fullHeight, paneShown);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(host.splitter.handle(1)->isVisible(), handleShown) << "changed after the switch";
    EXPECT_EQ(host.top->geometry(), topNow) << "laid out again after the switch";
  }
}

}  // namespace
