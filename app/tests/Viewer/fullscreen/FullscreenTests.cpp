// Full-screen preview on the real main window: the window laid over its parent, the previewer
// borrowed and given back where it was, the edit module's toolbar, the keys that leave it on the
// browse and the edit paths (and whether the key goes on), when it can be toggled, and the
// window given back in the state and at the place it had.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include "BRController.h"
#include "BRFullscreenPreview.h"
#include "BRFullscreenPreviewController.h"
#include "BrowseFixtures.h"
#include "HMConstants.h"
#include "HMMainWindow.h"
#include "HostWindowHarness.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreViewController.h"

namespace {

// Counts the key events that reach it.
class KeyCounter : public QWidget {
 public:
  int seen = 0;
  int presses = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyRelease || e->type() == QEvent::ShortcutOverride) ++seen;
    if (e->type() == QEvent::KeyPress) ++presses;
    return QWidget::event(e);
  }
};

// Counts the paints the widgets inside and outside one widget get.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* inside) : fInside(inside) { qApp->installEventFilter(this); }
  ~PaintCounter() override { qApp->removeEventFilter(this); }
  int inside = 0;
  int outside = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (fInside && (widget == fInside || fInside->isAncestorOf(widget)))
      ++inside;
    else
      ++outside;
    return false;
  }

 private:
  QPointer<QWidget> fInside;
};

// Sends the key as a shortcut override or a release; whether it reached the widget.
bool Reaches(QWidget* widget, QEvent::Type type, int key) {
  auto* counter = static_cast<KeyCounter*>(widget);
  const int before = counter->seen;
  QKeyEvent event(type, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
  return counter->seen > before;
}

TEST(FullscreenWindow, CoversItsParentAndHoldsThePreviewer) {
  for (const QSize size : {QSize(1440, 900), QSize(800, 600)}) {
    QWidget parent;
    parent.resize(size);
    auto* window = new BRFullscreenPreview(&parent);
    EXPECT_EQ(window->geometry(), QRect(QPoint(0, 0), size));
    EXPECT_EQ(window->sizeHint(), size);
    EXPECT_EQ(window->objectName(), QStringLiteral("BRFullscreenPreview"));
    EXPECT_EQ(window->toolbarArea()->objectName(), QStringLiteral("mToolbar"));
    EXPECT_EQ(window->contentsArea()->objectName(), QStringLiteral("mFullscreenPreviewContents"));
    parent.show();
    EXPECT_TRUE(window->toolbarArea()->isVisible()) << "visible unless hidden";
    window->setToolbarVisible(false);
    EXPECT_FALSE(window->toolbarArea()->isVisible());
    // The parent grows (the main window reaching full screen): the window follows.
    parent.resize(size + QSize(100, 50));
    EXPECT_EQ(window->geometry(), QRect(QPoint(0, 0), size + QSize(100, 50)));
    QWidget previewer;
    window->setPreviewer(&previewer);
    EXPECT_EQ(previewer.parentWidget(), window->contentsArea());
    EXPECT_EQ(window->contentsArea()->layout()->count(), 1);
    window->removePreviewer(&previewer);
    EXPECT_EQ(window->contentsArea()->layout()->count(), 0);
    EXPECT_EQ(previewer.parentWidget(), window->contentsArea()) << "the caller gives it its next parent";
    previewer.setParent(nullptr);
  }
}

class Fullscreen : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    harness = std::make_unique<moduletest::HostWindowHarness>();
    ASSERT_TRUE(harness->started());
    window()->resize(1200, 800);
    window()->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    fullscreen()->stopFullScreenPreview();
    browse.reset();
    harness.reset();
    ServicesTest::TearDown();
  }
  HMMainWindow* window() { return harness->window(); }
  static BRFullscreenPreviewController* fullscreen() { return BRFullscreenPreviewController::sharedInstance(); }
  // The previewer swapped for a key counter in its place (the keys are sent to it).
  std::unique_ptr<moduletest::HostWindowHarness> harness;
  std::unique_ptr<browsetest::FooterBrowse> browse;
};

// The edit path: the previewer and the toolbar borrowed and given back; Y and Escape leave, other
// letters do nothing, and every key goes on.
TEST_F(Fullscreen, TheEditPathBorrowsAndGivesBack) {
  ASSERT_TRUE(harness->activate(HMConstants::kQVKTZPluginIDProcess));
  QWidget* previewer = window()->preview2();
  QWidget* home = previewer->parentWidget();
  const QRect place = previewer->geometry();
  QWidget* toolbar = window()->getNdeToolbarWidget();
  QWidget* toolbarHome = toolbar ? toolbar->parentWidget() : nullptr;
  EXPECT_TRUE(fullscreen()->canToggleFullScreenPreview()) << "outside browse it always can";
  // The module's photo in the main window's view.
  QVRef<PCStackDocCtrlr> photo(new PCStackDocCtrlr());
  photo->setCanvasRect100(_QVRectF{0, 0, 60, 40});
  ASSERT_EQ(photo->initializeWithEmptyLayer(), 0);
  QVCoreViewController* view = window()->coreViewController();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->setDataProvider(photo.get(), true), 0);
  KeyCounter keys;
  keys.show();
  const struct {
    const char* what;
    QEvent::Type type;
    int key;
    bool leaves;
  } rows[] = {{"G", QEvent::ShortcutOverride, Qt::Key_G, false},
              {"Y", QEvent::ShortcutOverride, Qt::Key_Y, true},
              {"Escape released", QEvent::KeyRelease, Qt::Key_Escape, true},
              {"Escape override", QEvent::ShortcutOverride, Qt::Key_Escape, true}};
  for (const auto& r : rows) {
    fullscreen()->startFullScreenPreview();
    ASSERT_TRUE(fullscreen()->isShowingFullScreenPreview()) << r.what;
    EXPECT_FALSE(fullscreen()->isBrowsePath());
    BRFullscreenPreview* full = fullscreen()->window();
    EXPECT_EQ(full->parentWidget(), window()->centralWidget());
    EXPECT_EQ(full->geometry(), QRect(QPoint(0, 0), window()->centralWidget()->size()));
    EXPECT_EQ(previewer->parentWidget(), full->contentsArea());
    if (toolbar) {
      EXPECT_EQ(toolbar->parentWidget(), full->toolbarArea());
      EXPECT_FALSE(full->toolbarArea()->isHidden());
    }
    EXPECT_TRUE(window()->isFullScreen());
    EXPECT_TRUE(Reaches(&keys, r.type, r.key)) << r.what << ": the key goes on";
    EXPECT_EQ(fullscreen()->isShowingFullScreenPreview(), !r.leaves) << r.what;
    fullscreen()->stopFullScreenPreview();
    EXPECT_EQ(previewer->parentWidget(), home) << r.what;
    EXPECT_EQ(previewer->geometry(), place) << r.what;
    if (toolbar) EXPECT_EQ(toolbar->parentWidget(), toolbarHome) << r.what;
    EXPECT_FALSE(window()->isFullScreen()) << r.what;
    EXPECT_EQ(view->dataProvider(), photo.get()) << r.what << ": the photo is drawn again";
  }
  view->clear();
}

// The full-screen window is opaque: a paint inside it never repaints the main window's widgets it
// covers, which are drawn again once it is gone.
TEST_F(Fullscreen, CoveredWidgetsAreNotRepaintedBetweenFrames) {
  ASSERT_TRUE(harness->activate(HMConstants::kQVKTZPluginIDProcess));
  QWidget* previewer = window()->preview2();
  fullscreen()->startFullScreenPreview();
  ASSERT_TRUE(fullscreen()->isShowingFullScreenPreview());
  BRFullscreenPreview* full = fullscreen()->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
  QApplication::processEvents();
  PaintCounter paints(full);
  // The viewer paints opaque itself; the window's own areas (its toolbar strip, a layout change)
  // do not.
  for (int frame = 0; frame < 5; ++frame) {
    previewer->repaint();
    full->repaint();
  }
  EXPECT_GE(paints.inside, 10) << "the window paints";
  EXPECT_EQ(paints.outside, 0) << "no covered widget is painted";
  fullscreen()->stopFullScreenPreview();
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints.outside > 0; }, 5000)) << "uncovered, they are drawn again";
}

// The browse path: nothing selected cannot toggle; Escape leaves and is consumed (its press too),
// A D G I S Y leave and go on, other keys do nothing.
TEST_F(Fullscreen, TheBrowsePathKeys) {
  ASSERT_TRUE(harness->activate(HMConstants::kQVKTZPluginIDBrowse));
  browse = std::make_unique<browsetest::FooterBrowse>();
  BRController& controller = *browse->controller;
  ASSERT_EQ(fullscreen()->browseController(), &controller);
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  ASSERT_GE(photos.size(), 2);
  controller.setSelection({}, true);
  EXPECT_FALSE(fullscreen()->canToggleFullScreenPreview());
  fullscreen()->toggleFullScreenPreview();
  EXPECT_FALSE(fullscreen()->isShowingFullScreenPreview()) << "nothing selected: refused";
  EXPECT_FALSE(controller.canDoSlideshow());
  controller.setSelection({photos[0]}, true);
  EXPECT_TRUE(fullscreen()->canToggleFullScreenPreview());
  KeyCounter keys;
  keys.show();
  const struct {
    const char* what;
    QEvent::Type type;
    int key;
    bool leaves, reaches;
  } rows[] = {{"Escape released", QEvent::KeyRelease, Qt::Key_Escape, true, false},
              {"Escape override", QEvent::ShortcutOverride, Qt::Key_Escape, true, false},
              {"G override", QEvent::ShortcutOverride, Qt::Key_G, true, true},
              {"A override", QEvent::ShortcutOverride, Qt::Key_A, true, true},
              {"Y override", QEvent::ShortcutOverride, Qt::Key_Y, true, true},
              {"B override", QEvent::ShortcutOverride, Qt::Key_B, false, true},
              {"G released", QEvent::KeyRelease, Qt::Key_G, false, true}};
  for (const auto& r : rows) {
    fullscreen()->toggleFullScreenPreview();
    ASSERT_TRUE(fullscreen()->isShowingFullScreenPreview()) << r.what;
    EXPECT_TRUE(fullscreen()->isBrowsePath());
    EXPECT_TRUE(controller.isDetailView()) << "the photo shows in the detail view";
    EXPECT_EQ(Reaches(&keys, r.type, r.key), r.reaches) << r.what;
    EXPECT_EQ(fullscreen()->isShowingFullScreenPreview(), !r.leaves) << r.what;
    fullscreen()->stopFullScreenPreview();
  }
  // A typed Escape: its override leaves, and its press, which follows at once, is consumed too
  // (the single-photo view would go back to the grid); a later Escape is the window's again.
  fullscreen()->toggleFullScreenPreview();
  ASSERT_TRUE(fullscreen()->isShowingFullScreenPreview());
  EXPECT_FALSE(Reaches(&keys, QEvent::ShortcutOverride, Qt::Key_Escape));
  EXPECT_FALSE(fullscreen()->isShowingFullScreenPreview());
  // A key press sent by hand brings its own shortcut override first: the presses are counted.
  const auto pressed = [&keys] {
    const int before = keys.presses;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&keys, &press);
    return keys.presses > before;
  };
  EXPECT_FALSE(pressed()) << "the press of the Escape that left";
  QApplication::processEvents();
  EXPECT_TRUE(pressed()) << "a later Escape";
  EXPECT_TRUE(controller.isDetailView()) << "still the single-photo view";
}

// Leaving full screen gives the window back as it was: a maximised window stays maximised, a
// normal one comes back at its exact place and size; the same through the window's own full
// screen and through full-screen preview.
TEST_F(Fullscreen, TheWindowComesBackInItsStateAndPlace) {
  ASSERT_TRUE(harness->activate(HMConstants::kQVKTZPluginIDProcess));
  const struct {
    const char* what;
    bool maximised;
    bool preview;  // full-screen preview, else the window's own full screen
  } rows[] = {{"normal, preview", false, true},
              {"maximised, preview", true, true},
              {"normal, window", false, false},
              {"maximised, window", true, false}};
  for (const auto& r : rows) {
    window()->showNormal();
    window()->setGeometry(QRect(30, 40, 1100, 700));
    QApplication::processEvents();
    if (r.maximised) window()->showMaximized();
    QApplication::processEvents();
    // The keys went to the previewer: they go there again afterwards.
    auto* previewer = static_cast<QWidget*>(window()->preview2());
    ASSERT_NE(previewer, nullptr);
    previewer->setFocusPolicy(Qt::StrongFocus);
    window()->activateWindow();
    previewer->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const QWidget* focused = QApplication::focusWidget();
    const QRect before = window()->geometry();
    const Qt::WindowStates state = window()->windowState();
    ASSERT_EQ(bool(state & Qt::WindowMaximized), r.maximised) << r.what;
    if (r.preview)
      fullscreen()->startFullScreenPreview();
    else
      window()->toggleFullScreen();
    QApplication::processEvents();
    ASSERT_TRUE(window()->isFullScreen()) << r.what;
    if (r.preview)
      fullscreen()->stopFullScreenPreview();
    else
      window()->toggleFullScreen();
    QApplication::processEvents();
    EXPECT_EQ(window()->windowState(), state) << r.what;
    EXPECT_EQ(window()->geometry(), before) << r.what;
    if (focused) EXPECT_EQ(QApplication::focusWidget(), focused) << r.what << ": the focus where it was";
  }
}

}  // namespace
