// The second display's window: its rules as tables (following the main window, the answer it
// sends back, the screen it goes to, the grid slider, the quick-edit keys), its form, preview
// quality, window settings and shortcuts, the coupling to a main window, and the whole window over
// the real browse controller (following the main window and its selection, quick edits saved in
// the catalogue).
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>

#include <memory>

#include "BRBrowseOptionsBar.h"
#include "BRController.h"
#include "BRDetailViewIterator.h"
#include "BREditMetaDataMsg.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRSecondaryDetailController.h"
#include "BRSecondaryGridController.h"
#include "BRSecondaryWindow.h"
#include "BRSecondaryWindowController.h"
#include "BrowseFixtures.h"
#include "HMSettings.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVShortcutManager.h"
#include "SettingsTestSupport.h"
#include "ZarvoComboBox.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoMainWindow.h"
#include "ZarvoSmallBigSliderWidget.h"
#include "ZarvoStackedWidget.h"
#include "ZarvoViewModeWidget.h"

namespace {

using C = BRSecondaryWindowController;

// ---- the rules ----

TEST(SecondaryRules, FollowsTheMainWindowsViewMode) {
  const struct {
    int main, own, page;
  } rows[] = {{0, C::kModeGrid, C::kModeDetail},   {0, C::kModeDetail, -1},        {0, C::kModeCompare, -1},
              {1, C::kModeDetail, C::kModeGrid},   {2, C::kModeDetail, C::kModeGrid}, {3, C::kModeDetail, C::kModeGrid},
              {1, C::kModeCompare, C::kModeGrid},  {3, C::kModeCompare, C::kModeGrid}, {1, C::kModeGrid, -1},
              {3, C::kModeGrid, -1},               {4, C::kModeGrid, -1},          {4, C::kModeDetail, -1},
              {4, C::kModeCompare, -1}};
  for (const auto& r : rows) EXPECT_EQ(C::followMainViewMode(r.main, r.own), r.page) << r.main << " " << r.own;
}

// What the window's own page change asks of the main window: only when both show the same kind.
TEST(SecondaryRules, AnswersTheMainWindowOnlyWhenBothShowTheSameKind) {
  const struct {
    int own, main, answer;
  } rows[] = {{C::kModeGrid, 0, 1}, {C::kModeGrid, 1, -1}, {C::kModeGrid, 3, -1}, {C::kModeDetail, 1, 0},
              {C::kModeDetail, 3, 0}, {C::kModeCompare, 1, 0}, {C::kModeDetail, 0, -1}, {C::kModeCompare, 0, -1}};
  for (const auto& r : rows) EXPECT_EQ(C::answerForMainWindow(r.own, r.main), r.answer) << r.own << " " << r.main;
  // One exchange settles in one step: the main window's answer leaves the rule nothing to do.
  for (int own : {C::kModeGrid, C::kModeDetail, C::kModeCompare})
    for (int main : {0, 1, 3}) {
      const int answer = C::answerForMainWindow(own, main);
      if (answer < 0) continue;
      EXPECT_EQ(C::followMainViewMode(answer == 0 ? 0 : 1, own), -1) << own << " " << main;
    }
}

TEST(SecondaryRules, ChoosesTheScreenWithoutTheMainWindowAndCentresOnIt) {
  const QRect wide(0, 0, 1920, 1080), square(1920, 0, 1280, 1024);
  const struct {
    const char* what;
    QList<QRect> screens;
    int main, chosen;
  } rows[] = {{"no screen", {}, -1, -1},
              {"one screen", {wide}, 0, 0},
              {"two, main on the first", {wide, square}, 0, 1},
              {"two, main on the second", {wide, square}, 1, 0},
              {"two, main unknown", {wide, square}, -1, 0},
              {"three, main on the first", {wide, square, QRect(3200, 0, 800, 600)}, 0, 1}};
  for (const auto& r : rows) EXPECT_EQ(C::chooseScreen(r.screens, r.main), r.chosen) << r.what;
  // Inclusive centres, integer division.
  EXPECT_EQ(C::centredTopLeft(wide, QSize(800, 600)), QPoint(560, 240));
  EXPECT_EQ(C::centredTopLeft(square, QSize(800, 600)), QPoint(2160, 212));
  EXPECT_EQ(C::centredTopLeft(QRect(0, 0, 801, 601), QSize(800, 600)), QPoint(1, 1));
}

TEST(SecondaryRules, GridSliderStaysWithinTwoAndTwentyColumns) {
  const struct {
    int columns, maximum, current;
    int min, max, value, page;
  } rows[] = {{7, -1, 3, 2, 20, 7, 16},  {-1, -1, 9, 2, 20, 9, 16}, {25, 40, 3, 2, 20, 20, 16},
              {1, 20, 3, 2, 20, 2, 16},  {5, 12, 3, 2, 12, 5, 8},   {-1, 10, 15, 2, 10, 10, 6}};
  for (const auto& r : rows) {
    const C::SliderRange range = C::gridSliderRange(r.columns, r.maximum, r.current);
    EXPECT_EQ(range.minimum, r.min) << r.columns << " " << r.maximum;
    EXPECT_EQ(range.maximum, r.max) << r.columns << " " << r.maximum;
    EXPECT_EQ(range.value, r.value) << r.columns << " " << r.maximum;
    EXPECT_EQ(range.pageStep, r.page) << r.columns << " " << r.maximum;
  }
}

TEST(SecondaryRules, QuickEditKeys) {
  const struct {
    QKeySequence key;
    int kind;
    QVariant value;
  } rows[] = {{QVKeySequence::kStars1(), 1, 1},
              {QVKeySequence::kStars2(), 1, 2},
              {QVKeySequence::kStars3(), 1, 3},
              {QVKeySequence::kStars4(), 1, 4},
              {QVKeySequence::kStars5(), 1, 5},
              {QVKeySequence::kRed(), 2, QStringLiteral("Red")},
              {QVKeySequence::kYellow(), 2, QStringLiteral("Yellow")},
              {QVKeySequence::kGreen(), 2, QStringLiteral("Green")},
              {QVKeySequence::kBlue(), 2, QStringLiteral("Blue")},
              {QVKeySequence::kLike(), 3, int(kBrowserItemUserFlagLike)},
              {QVKeySequence::kDislike(), 3, int(kBrowserItemUserFlagReject)},
              {QVKeySequence::kClearLikeDislike(), 3, int(kBrowserItemUserFlagNone)},
              {QKeySequence(Qt::Key_Q), 0, QVariant()},
              {QKeySequence(), 0, QVariant()}};
  for (const auto& r : rows) {
    QVariant value;
    EXPECT_EQ(C::metadataShortcutValue(r.key, value), r.kind) << r.key.toString().toStdString();
    if (r.kind) EXPECT_EQ(value, r.value) << r.key.toString().toStdString();
  }
  EXPECT_EQ(int(kBrowserItemUserFlagLike), 2);
  EXPECT_EQ(int(kBrowserItemUserFlagReject), 1);
  // The photo page's like control counts 1 liked, 2 disliked; the catalogue 4 liked, 2 disliked.
  const struct {
    int control, flag, catalogue;
  } likes[] = {{0, kBrowserItemUserFlagNone, 0}, {1, kBrowserItemUserFlagLike, 4}, {2, kBrowserItemUserFlagReject, 2}};
  for (const auto& r : likes) {
    EXPECT_EQ(C::userFlagOfLikeControl(r.control), r.flag) << r.control;
    EXPECT_EQ(C::likeControlOfCatalogueFlag(r.catalogue), r.control) << r.catalogue;
  }
}

// ---- the window alone ----

class SecondaryDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    HMSettings::sharedInstance()->setSecondaryDisplayWindowGeometry(QByteArray());
    HMSettings::sharedInstance()->setSecondaryDisplayWindowState(Qt::WindowMaximized);
  }
};

TEST_F(SecondaryDialog, FormAndPages) {
  BRSecondaryWindow window;
  EXPECT_EQ(window.objectName(), QStringLiteral("BRSecondaryWindow"));
  EXPECT_EQ(window.size(), QSize(800, 600));
  EXPECT_EQ(window.minimumSize(), QSize(800, 600));
  ZarvoStackedWidget* stack = window.stackedWidget();
  ASSERT_EQ(stack->count(), 3);
  EXPECT_EQ(stack->widget(0)->objectName(), QStringLiteral("mGridViewPage"));
  EXPECT_EQ(stack->widget(1)->objectName(), QStringLiteral("mDetailViewPage"));
  EXPECT_EQ(stack->widget(2)->objectName(), QStringLiteral("mCompareViewPage"));
  EXPECT_TRUE(window.isGridView());
  EXPECT_EQ(window.view(), window.gridView());
  EXPECT_EQ(window.gridView()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(window.gridView()->frameShape(), QFrame::NoFrame);
  EXPECT_FALSE(window.viewModeWidget()->isViewModeVisible(ZarvoViewModeWidget::FilmstripMode));
  EXPECT_FALSE(window.viewModeWidget()->isViewModeVisible(ZarvoViewModeWidget::MapMode));
  EXPECT_EQ(window.previewModeComboBox()->count(), 2);
  EXPECT_EQ(window.previewModeComboBox()->itemData(0).toInt(), 1);
  EXPECT_EQ(window.previewModeComboBox()->itemData(1).toInt(), 2);
  auto* footer = window.findChild<QWidget*>(QStringLiteral("mGridViewFooterWidget"));
  ASSERT_NE(footer, nullptr);
  auto* layout = qobject_cast<QHBoxLayout*>(footer->layout());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->spacing(), 50);
  EXPECT_EQ(layout->contentsMargins(), QMargins(50, 2, 50, 2));
  EXPECT_EQ(layout->itemAt(0)->widget(), window.viewModeWidget());
  EXPECT_EQ(layout->itemAt(1)->widget(), window.gridViewZoomSlider());
  EXPECT_EQ(layout->itemAt(3)->widget(), window.previewModeWidget());
  // The shared controls move with the page; the compare page shows no preview quality.
  window.show();
  const struct {
    int mode;
    const char* footer;
    bool previewShown;
  } pages[] = {{1, "mDetailViewFooterWidget", true}, {3, "mCompareViewFooterWidget", false}, {0, "mGridViewFooterWidget", true}};
  for (const auto& p : pages) {
    window.onViewModeChanged(p.mode);
    EXPECT_EQ(window.viewModeWidget()->parentWidget()->objectName(), QString::fromLatin1(p.footer)) << p.mode;
    EXPECT_EQ(window.viewModeWidget()->viewMode(), p.mode);
    EXPECT_EQ(window.previewModeWidget()->isVisible(), p.previewShown) << p.mode;
  }
}

TEST_F(SecondaryDialog, PreviewQualityIndexesBothWays) {
  const struct {
    int index, mode;
  } rows[] = {{0, 1}, {1, 2}, {5, 0}};
  for (const auto& r : rows) EXPECT_EQ(BRSecondaryWindow::previewModeForIndex(r.index), r.mode);
  const struct {
    int mode, index;
  } back[] = {{1, 0}, {2, 1}, {0, 0}, {7, 0}};
  for (const auto& r : back) EXPECT_EQ(BRSecondaryWindow::indexForPreviewMode(r.mode), r.index);
  BRSecondaryWindow window;
  QSignalSpy changes(window.previewModeComboBox(), &QComboBox::currentIndexChanged);
  window.setPreviewQuality(2);
  EXPECT_EQ(window.previewModeComboBox()->currentIndex(), 1);
  window.setPreviewQuality(1);
  EXPECT_EQ(window.previewModeComboBox()->currentIndex(), 0);
  EXPECT_EQ(changes.count(), 0) << "the browser's quality is shown without the user's handling";
}

// A normal window keeps its frame; a maximised one stores 2 and keeps the normal frame; a
// minimised one stores its state without the minimised flag; restoring gives the frame first.
TEST_F(SecondaryDialog, WindowSettings) {
  HMSettings* settings = HMSettings::sharedInstance();
  BRSecondaryWindow window;
  window.saveWindowSettings();
  EXPECT_TRUE(settings->secondaryDisplayWindowGeometry().isEmpty()) << "nothing saved before the settings were restored";
  settings->setSecondaryDisplayWindowState(Qt::WindowNoState);
  window.restoreWindowSettings();
  window.setGeometry(100, 120, 900, 700);
  window.saveWindowSettings();
  const QByteArray normal = settings->secondaryDisplayWindowGeometry();
  EXPECT_FALSE(normal.isEmpty());
  EXPECT_EQ(int(settings->secondaryDisplayWindowState()), 0);
  window.setWindowState(Qt::WindowMaximized);
  window.saveWindowSettings();
  EXPECT_EQ(int(settings->secondaryDisplayWindowState()), 2);
  EXPECT_EQ(settings->secondaryDisplayWindowGeometry(), normal) << "the normal frame is kept";
  window.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
  window.saveWindowSettings();
  EXPECT_EQ(int(settings->secondaryDisplayWindowState()), 2);
  BRSecondaryWindow again;
  again.restoreWindowSettings();
  EXPECT_EQ(again.windowState() & Qt::WindowMaximized, Qt::WindowMaximized);
  EXPECT_EQ(again.normalGeometry().size(), QSize(900, 700));
}

// 27 shortcuts in the table's order; a window shortcut (also a remapped one) is not forwarded,
// any other key is; hiding forgets the map.
TEST_F(SecondaryDialog, ShortcutsAndForwarding) {
  ZarvoMainWindow main;
  BRSecondaryWindow window(&main);
  ASSERT_EQ(window.shortcuts().size(), 27);
  EXPECT_EQ(window.shortcuts().at(0)->key(), QVKeySequence::kViewModeThumbnail());
  EXPECT_EQ(window.shortcuts().at(1)->key(), QKeySequence(Qt::Key_Escape));
  EXPECT_EQ(window.shortcuts().at(3)->key(), QKeySequence(Qt::Key_Space));
  EXPECT_EQ(window.shortcuts().at(13)->key(), QVKeySequence::kFullScreenPreview());
  EXPECT_EQ(window.shortcuts().at(14)->key(), QVKeySequence::kStars1());
  EXPECT_EQ(window.shortcuts().at(26)->key(), QVKeySequence::kClearLikeDislike());
  // The user gave "like" another key: an action attached under its id carries it.
  QAction remapped(QStringLiteral("like"));
  remapped.setShortcut(QKeySequence(Qt::Key_L));
  QVShortcutManager::instance()->attachShortcutKey(&remapped, 193);
  window.show();
  const struct {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool forwarded;
  } rows[] = {{"grid key", Qt::Key_G, Qt::NoModifier, false},
              {"rating", Qt::Key_3, Qt::NoModifier, false},
              {"zoom in", Qt::Key_Plus, Qt::ControlModifier, false},
              {"remapped like", Qt::Key_L, Qt::NoModifier, false},
              {"old like key", Qt::Key_P, Qt::NoModifier, true},
              {"a letter", Qt::Key_B, Qt::NoModifier, true},
              {"a command", Qt::Key_Z, Qt::ControlModifier, true}};
  for (const auto& r : rows) {
    QKeyEvent event(QEvent::ShortcutOverride, r.key, r.modifiers);
    bool aboutToTrigger = true;
    EXPECT_EQ(window.forwardShortcutToMainWindow(&event, aboutToTrigger), r.forwarded) << r.what;
    EXPECT_FALSE(aboutToTrigger) << "no platform here warns first";
  }
  EXPECT_TRUE(QVShortcutManager::instance()->isRegistered(window.shortcuts().at(0)));
  window.hide();
  EXPECT_FALSE(QVShortcutManager::instance()->isRegistered(window.shortcuts().at(0)));
  QKeyEvent grid(QEvent::ShortcutOverride, Qt::Key_G, Qt::NoModifier);
  bool aboutToTrigger = false;
  EXPECT_TRUE(window.forwardShortcutToMainWindow(&grid, aboutToTrigger)) << "a hidden window holds no map";
}

// A forwarded key triggers the main window's action bound to it; a window key does not.
TEST_F(SecondaryDialog, ForwardedKeyTriggersTheMainWindowsAction) {
  ZarvoMainWindow main;
  QAction* undo = main.addAction(QStringLiteral("Undo"));
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QSignalSpy undone(undo, &QAction::triggered);
  QAction* grid = main.addAction(QStringLiteral("Grid"));
  grid->setShortcut(QVKeySequence::kViewModeThumbnail());
  QSignalSpy gridded(grid, &QAction::triggered);
  main.show();
  BRSecondaryWindow window(&main);
  window.show();
  QKeyEvent command(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
  QApplication::sendEvent(&window, &command);
  EXPECT_EQ(undone.count(), 1);
  QKeyEvent own(QEvent::ShortcutOverride, Qt::Key_G, Qt::NoModifier);
  QApplication::sendEvent(&window, &own);
  EXPECT_EQ(gridded.count(), 0) << "the window's own shortcut handles it";
}

// Minimising the main window minimises the second one; restoring the main one gives the second
// its saved state back; a full-screen front window raises nothing.
TEST_F(SecondaryDialog, MinimisesAndRestoresWithTheMainWindow) {
  HMSettings::sharedInstance()->setSecondaryDisplayWindowState(Qt::WindowMaximized);
  ZarvoMainWindow main;
  main.resize(640, 480);
  main.show();
  BRSecondaryWindow window(&main);
  window.show();
  QApplication::processEvents();
  main.setWindowState(Qt::WindowMinimized);
  QApplication::processEvents();
  EXPECT_TRUE(window.isMinimized());
  main.setWindowState(Qt::WindowNoState);
  QApplication::processEvents();
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.windowState() & Qt::WindowMaximized) << "the saved state comes back";
}

// ---- the whole window over the real browse controller ----

class SecondaryBrowse : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    HMSettings* settings = HMSettings::sharedInstance();
    settings->setBrowseSortType(4);
    settings->setBrowseSortAscending(true);
    settings->setBrowseDoAutoAdvance(false);
    settings->setSecondaryDisplayWindowGeometry(QByteArray());
    settings->setSecondaryDisplayWindowState(Qt::WindowNoState);
    settings->setSecondaryDisplayGridViewZoom(7);
  }
  void TearDown() override {
    BRPlugin::sharedInstance()->testController = nullptr;
    ServicesTest::TearDown();
  }
  struct Marks {
    int rating = -1;
    int flag = -1;
    QString label;
  };
  static Marks marksOf(const QVExploreKey& key) {
    Marks marks;
    int rc = 0;
    QVExploreMetadataProperties* record = BREditMetaDataMsg::itemRecordCopy(QVExploreService::sharedInstance(), key, &rc);
    if (!record) return marks;
    {
      QVExploreMetadataLocker lock(record);
      marks.rating = record->rating();
      marks.flag = record->hasUserFlag() ? record->userFlag() : 0;
      marks.label = record->label();
    }
    record->Release();
    return marks;
  }
};

// One screen, no saved frame: centred on it. The grid shows the main grid's items; the pages
// follow the main window; the detail page follows the shared selection; a selection made in the
// second grid is announced as the main grid's; the column count is kept.
TEST_F(SecondaryBrowse, FollowsTheMainWindow) {
  browsetest::FooterBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  ASSERT_GE(photos.size(), 4);
  controller.setSelection({photos[1]}, true);
  C secondary(&controller, nullptr);
  EXPECT_TRUE(controller.secondaryWindows().contains(&secondary));
  BRSecondaryWindow* window = secondary.window();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(window->pos(), C::centredTopLeft(screen, window->size()));

  std::vector<bool> visible;
  secondary.setSecondaryWindowVisibilityChangedCB([&](bool on) { visible.push_back(on); });
  secondary.show();
  EXPECT_TRUE(secondary.secondaryDisplayVisible());
  EXPECT_EQ(secondary.viewMode(), C::kModeGrid);
  EXPECT_EQ(secondary.gridController()->keys(), controller.gridController()->keys()) << "the main grid's scene";

  const struct {
    const char* what;
    std::function<void()> main;
    int page;
  } steps[] = {{"main grid: secondary detail", [&] { controller.openGridView(); }, C::kModeDetail},
               {"main detail: secondary grid", [&] { controller.openDetailView(); }, C::kModeGrid},
               {"main detail again: stays", [&] { controller.openDetailView(); }, C::kModeGrid},
               {"main grid again", [&] { controller.openGridView(); }, C::kModeDetail},
               {"main map: nothing", [&] { emit controller.viewModeChanged(4); }, C::kModeDetail}};
  for (const auto& s : steps) {
    s.main();
    QApplication::processEvents();
    EXPECT_EQ(secondary.viewMode(), s.page) << s.what;
  }
  ASSERT_EQ(secondary.viewMode(), C::kModeDetail);
  EXPECT_TRUE(window->isDetailView());
  EXPECT_TRUE(browsetest::WaitFor([&] { return secondary.detailController()->currentKey() == photos[1]; }, 5000))
      << "the most selected photo";
  controller.setSelection({photos[3]}, true);
  EXPECT_TRUE(browsetest::WaitFor([&] { return secondary.detailController()->currentKey() == photos[3]; }, 5000));

  // A selection made in the second grid is the main grid's.
  QSignalSpy mainSelection(controller.gridController(), &ZarvoBrowserController::browseItemSelectionChanged);
  secondary.gridController()->selectKeys({photos[2]}, photos[2]);
  EXPECT_GE(mainSelection.count(), 1);
  EXPECT_EQ(controller.gridController()->mostSelectedKey(), photos[2]);
  EXPECT_TRUE(browsetest::WaitFor([&] { return secondary.detailController()->currentKey() == photos[2]; }, 5000));

  // The column count set on the second grid comes back on its next grid page.
  secondary.openGridView();
  ASSERT_EQ(secondary.viewMode(), C::kModeGrid);
  secondary.gridController()->setNumColumns(5);
  EXPECT_EQ(HMSettings::sharedInstance()->secondaryDisplayGridViewZoom(), 5);
  EXPECT_EQ(window->gridViewZoomSlider()->value(), 5);
  secondary.onUpdateZoomSliderValues(-1, -1);
  EXPECT_EQ(window->gridViewZoomSlider()->maximum(), 20);
  EXPECT_EQ(window->gridViewZoomSlider()->minimum(), 2);
  EXPECT_EQ(window->gridViewZoomSlider()->value(), 5) << "-1 keeps the value";

  // Hiding re-enters the page on the next show; the callback hears both.
  secondary.hide();
  EXPECT_FALSE(secondary.secondaryDisplayVisible());
  EXPECT_FALSE(secondary.gridController()->isActive());
  secondary.show();
  EXPECT_EQ(secondary.viewMode(), C::kModeGrid);
  EXPECT_EQ(visible, (std::vector<bool>{true, false, true}));
  secondary.hide();
}

// The second window's arrows step the main grid's selection. The window outlives the browse
// controller it was made over: it holds none once the controller has ended, and its arrows and its
// end then reach nothing.
TEST_F(SecondaryBrowse, ArrowsStepTheMainGridUntilTheControllerEnds) {
  auto browse = std::make_unique<browsetest::FooterBrowse>();
  BRController& controller = *browse->controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  const QList<QVExploreKey> keys = controller.gridController()->keys();
  ASSERT_GE(keys.size(), 3);
  controller.gridController()->selectKeys({keys[1]}, keys[1]);
  auto secondary = std::make_unique<C>(&controller, nullptr);
  EXPECT_EQ(secondary->browseController(), &controller);
  BRBrowseOptionsBar* bar = secondary->window()->browseOptionsBar();
  emit bar->rightButtonClicked();
  EXPECT_EQ(controller.gridController()->mostSelectedKey(), keys[2]);
  emit bar->leftButtonClicked();
  EXPECT_EQ(controller.gridController()->mostSelectedKey(), keys[1]);

  browse.reset();
  EXPECT_EQ(secondary->browseController(), nullptr);
  emit bar->rightButtonClicked();
  emit bar->leftButtonClicked();
  secondary.reset();
}

// Quick edits from the detail page reach the shown photo; from the grid page every selected photo;
// the like key is stored as the catalogue's 4, dislike as 2.
TEST_F(SecondaryBrowse, QuickEditsReachTheCatalogue) {
  browsetest::FooterBrowse browse;
  BRController& controller = *browse.controller;
  BRPlugin::sharedInstance()->testController = &controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  ASSERT_GE(photos.size(), 4);
  controller.setSelection({photos[0]}, true);
  C secondary(&controller, nullptr);
  secondary.show();
  secondary.openDetailView();
  ASSERT_EQ(secondary.viewMode(), C::kModeDetail);
  EXPECT_EQ(secondary.getSelectedKeysForView(), QList<QVExploreKey>{photos[0]});
  secondary.handleMetadataShortcuts(QVKeySequence::kStars3());
  EXPECT_TRUE(browsetest::WaitFor([&] { return marksOf(photos[0]).rating == 3; }, 5000));
  secondary.handleMetadataShortcuts(QVKeySequence::kLike());
  EXPECT_TRUE(browsetest::WaitFor([&] { return marksOf(photos[0]).flag == 4; }, 5000)) << "like is 4 in the catalogue";
  secondary.handleMetadataShortcuts(QVKeySequence::kDislike());
  EXPECT_TRUE(browsetest::WaitFor([&] { return marksOf(photos[0]).flag == 2; }, 5000)) << "dislike is 2";
  secondary.handleMetadataShortcuts(QVKeySequence::kRed());
  EXPECT_TRUE(browsetest::WaitFor([&] { return marksOf(photos[0]).label == QStringLiteral("Red"); }, 5000));
  // The photo page's like control: its own numbering (1 liked, 2 disliked) at both ends.
  ZarvoLikeDislikeWidget* like = secondary.window()->detailViewLikeDislikeWidget();
  EXPECT_TRUE(browsetest::WaitFor([&] { return like->flag() == 2; }, 5000)) << "disliked shows as the control's 2";
  like->setFlag(1);
  EXPECT_TRUE(browsetest::WaitFor([&] { return marksOf(photos[0]).flag == 4; }, 5000)) << "the control's like is 4";

  secondary.openGridView();
  controller.setSelection({photos[1], photos[2]}, true);
  EXPECT_EQ(secondary.getSelectedKeysForView().size(), 2);
  secondary.handleMetadataShortcuts(QVKeySequence::kStars5());
  EXPECT_TRUE(browsetest::WaitFor([&] { return marksOf(photos[1]).rating == 5 && marksOf(photos[2]).rating == 5; }, 5000));
  EXPECT_EQ(marksOf(photos[0]).rating, 3) << "the photo not selected keeps its rating";
  secondary.handleMetadataShortcuts(QKeySequence(Qt::Key_Q));
  EXPECT_EQ(marksOf(photos[1]).rating, 5) << "a key not in the table changes nothing";
  secondary.hide();
}

// The photo key opens the detail page only while the browse module can show it; the zoom keys do
// nothing on the grid page and the thumbnail keys nothing on the detail page.
TEST_F(SecondaryBrowse, PageKeys) {
  browsetest::FooterBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  controller.setSelection({photos[0]}, true);
  C secondary(&controller, nullptr);
  secondary.show();
  BRSecondaryWindow* window = secondary.window();
  auto press = [&](int index) { emit window->shortcuts().at(index)->activated(); };
  ZarvoSmallBigSliderWidget* grid = window->gridViewZoomSlider();
  const int columns = grid->value();
  press(10);  // zoom out on the grid page
  EXPECT_EQ(secondary.viewMode(), C::kModeGrid);
  EXPECT_EQ(grid->value(), columns);
  press(7);  // smaller thumbnails: one more column
  EXPECT_EQ(grid->value(), columns + 1);
  press(5);  // bigger thumbnails: one fewer
  EXPECT_EQ(grid->value(), columns);
  ASSERT_TRUE(secondary.canOpenDetailView());
  press(3);  // Space: the photo page
  EXPECT_EQ(secondary.viewMode(), C::kModeDetail);
  press(7);
  EXPECT_EQ(grid->value(), columns) << "thumbnail keys do nothing on the photo page";
  press(1);  // Escape: the grid
  EXPECT_EQ(secondary.viewMode(), C::kModeGrid);
  press(4);  // compare
  EXPECT_EQ(secondary.viewMode(), C::kModeCompare);
  EXPECT_TRUE(window->isCompareView());
  press(0);
  EXPECT_EQ(secondary.viewMode(), C::kModeGrid);
  secondary.hide();
}

// The menu as data: the module's entries in order, the metadata entries enabled for a photo and
// not for a folder, rotate only with a module; the like entry checked from the catalogue's 4.
TEST_F(SecondaryBrowse, ContextMenuAsData) {
  browsetest::FooterBrowse browse;
  BRController& controller = *browse.controller;
  BRPlugin::sharedInstance()->testController = &controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  QVExploreKey folder;
  for (const QVExploreKey& key : controller.gridController()->keys())
    if (controller.browseModel()->isContainer(key)) folder = key;
  ASSERT_TRUE(folder.isValid());
  controller.setSelection({photos[0]}, true);
  C secondary(&controller, nullptr);
  secondary.show();
  secondary.handleMetadataShortcuts(QVKeySequence::kLike());
  ASSERT_TRUE(browsetest::WaitFor([&] { return marksOf(photos[0]).flag == 4; }, 5000));
  auto build = [&](QMap<int, QAction*>& actions) {
    QVExploreMetadataProperties* record = nullptr;
    std::unique_ptr<QMenu> menu(secondary.buildContextMenu(actions, record));
    if (record) record->Release();
    return menu;
  };
  {
    QMap<int, QAction*> actions;
    auto menu = build(actions);
    EXPECT_FALSE(actions.contains(27)) << "no rotate entries without a module";
    EXPECT_FALSE(actions[20]->isEnabled()) << "no metadata without a module";
  }
  secondary.setModuleInterfaceForTesting(BRPlugin::sharedInstance());
  const struct {
    int id;
    const QString* text;
  } texts[] = {{1, &QVMenuText::kSettingsMenuResetAllSettings}, {11, &QVMenuText::kSettingsMenuCopySettings},
               {18, &QVMenuText::kFileMenuCreatePanorama},      {26, &QVMenuText::kPhotoMenuEditCaptureDate},
               {20, &QVMenuText::kColorMenu},                   {21, &QVMenuText::kRatingMenu},
               {22, &QVMenuText::kLikeMenu},                    {23, &QVMenuText::kLikeMenuLike}};
  const struct {
    const char* what;
    QList<QVExploreKey> selection;
    bool metadata;
  } rows[] = {{"a photo", {photos[0]}, true}, {"a folder", {folder}, false}};
  for (const auto& r : rows) {
    controller.setSelection(r.selection, true);
    QMap<int, QAction*> actions;
    auto menu = build(actions);
    for (const auto& t : texts) {
      ASSERT_TRUE(actions.contains(t.id)) << r.what << " " << t.id;
      EXPECT_EQ(actions[t.id]->text(), *t.text) << t.id;
    }
    for (int id : {20, 21, 22, 23, 24}) EXPECT_EQ(actions[id]->isEnabled(), r.metadata) << r.what << " " << id;
    for (int id : {27, 28, 29}) {
      ASSERT_TRUE(actions.contains(id)) << r.what;
      EXPECT_EQ(actions[id]->isEnabled(), r.metadata) << r.what << " " << id;
    }
    EXPECT_TRUE(actions[25]->isEnabled()) << "clearing the flag stays enabled";
    EXPECT_FALSE(actions[26]->isEnabled()) << "no command edits the capture date";
    if (r.metadata) {
      // The browse model's record follows the catalogue's change a moment later.
      EXPECT_TRUE(browsetest::WaitFor(
          [&] {
            QMap<int, QAction*> again;
            auto fresh = build(again);
            return again[23]->isChecked() && !again[24]->isChecked();
          },
          5000))
          << "liked (4) checks Like";
    }
  }
  secondary.hide();
}

// "Accurate" chosen in the window is the user's choice: the browser stores and spreads it; the
// browser's own change reaches the window's box without the user's handling.
TEST_F(SecondaryBrowse, PreviewQualityBothWays) {
  browsetest::FooterBrowse browse;
  BRController& controller = *browse.controller;
  HMSettings* settings = HMSettings::sharedInstance();
  controller.setPreviewQuality(1);
  C secondary(&controller, nullptr);
  ZarvoComboBox* box = secondary.window()->previewModeComboBox();
  EXPECT_EQ(box->currentIndex(), 0) << "Fast";
  box->setCurrentIndex(1);
  EXPECT_EQ(settings->browsePreviewMode(), 2) << "Accurate is the user's: stored";
  controller.setPreviewQuality(1);
  EXPECT_EQ(box->currentIndex(), 0) << "the browser's change shows in the window";
  EXPECT_EQ(settings->browsePreviewMode(), 1);
}

}  // namespace
