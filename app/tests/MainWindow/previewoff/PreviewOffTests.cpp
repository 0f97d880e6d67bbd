// The "Preview Off" pill: a child of the viewer, hidden until shown, centred 100 pixels above
// the viewer's lower edge through resizes; a display-mode change while hidden only moves it; the
// window shows it while the preview is off and hides it when the preview is back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "HMEmitter.h"
#include "HMEmitterTypes.h"
#include "HMPreviewOffOverlay.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

namespace {

class PreviewOff : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1200, 900);
    viewer = new QVCoreView(&window);
    viewer->setGeometry(40, 30, 1000, 700);
    controller.setView(viewer);
    window.show();
  }
  QWidget window;
  QVCoreView* viewer = nullptr;
  QVCoreViewController controller;
};

// Where the pill belongs over a viewer of that size (its own coordinates).
QPoint Expected(QSize viewer) { return QPoint(viewer.width() / 2 - 170 / 2, viewer.height() - 60 - 100); }

TEST_F(PreviewOff, ThePillSitsCentredAboveTheViewersLowerEdgeThroughResizes) {
  HMPreviewOffOverlay overlay(&window, &controller);
  EXPECT_EQ(overlay.parentWidget(), viewer);
  EXPECT_EQ(overlay.objectName(), QStringLiteral("HMPreviewOffOverlay"));
  EXPECT_EQ(overlay.size(), QSize(170, 60));
  EXPECT_EQ(overlay.text(), QStringLiteral("Preview Off"));
  EXPECT_TRUE(overlay.isHidden()) << "hidden until the window shows it";
  overlay.setVisible(true);
  EXPECT_TRUE(overlay.isVisible());
  EXPECT_TRUE(overlay.visibleFlag());
  const QSize sizes[] = {QSize(1000, 700), QSize(641, 481), QSize(300, 200), QSize(1901, 1001)};
  for (const QSize& size : sizes) {
    viewer->resize(size);
    QApplication::processEvents();
    EXPECT_EQ(overlay.pos(), Expected(size)) << size.width() << "x" << size.height();
    EXPECT_TRUE(viewer->rect().contains(overlay.geometry()) || size.height() < 160)
        << "inside the viewer " << size.width() << "x" << size.height();
  }
  EXPECT_EQ(overlay.previewWidgetSize(), QSize(1901, 1001));
}

TEST_F(PreviewOff, ADisplayModeChangeWhileHiddenOnlyMovesIt) {
  HMPreviewOffOverlay overlay(&window, &controller);
  overlay.setVisible(false);
  viewer->resize(800, 500);
  QApplication::processEvents();
  overlay.move(0, 0);  // somewhere else: the change puts it back
  const auto split = QVPreviewDisplayMode(0x64537056);  // 'dSpV'
  HMEmitter::getSharedInstance()->emitDisplayModeChanged(split);
  EXPECT_EQ(overlay.displayMode(), uint32_t(split));
  EXPECT_EQ(overlay.pos(), Expected(QSize(800, 500)));
  EXPECT_TRUE(overlay.isHidden()) << "not shown by a display-mode change";
}

TEST_F(PreviewOff, WithoutAViewerThePillStaysOnTheWindowAtTheOrigin) {
  QVCoreViewController bare;
  HMPreviewOffOverlay overlay(&window, &bare);
  EXPECT_EQ(overlay.parentWidget(), &window);
  EXPECT_FALSE(overlay.previewWidgetGeometry().isValid());
  EXPECT_TRUE(overlay.previewWidgetSize().isEmpty());
  overlay.updatePosition();
  EXPECT_EQ(overlay.pos(), QPoint(-85, -160));
}

}  // namespace
