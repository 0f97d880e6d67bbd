// The grid on two screens, 1920 x 1080 at device pixel ratio 1 and 2560 x 1440 at 2 (the
// offscreen platform's configuration file beside this test): the render context follows the
// screen the view is on, the cells repaint at the new ratio and the visible keys stay.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>

#include <cstdlib>
#include <cstring>

#include "BrowserKitTestSupport.h"

using browserkittest::Grid;

namespace {

// Before the application starts: the offscreen platform with this folder's two screens, unless
// another configuration was asked for.
const bool kTwoScreensConfigured = [] {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::strcmp(platform, "offscreen") == 0) {
    setenv("QT_QPA_PLATFORM",
           "offscreen:configfile=" ZELK_SOURCE_DIR "/platform/widgets/tests/browserkit/data/two-screens.json", 1);
  }
  return true;
}();

void MoveToScreen(Grid& grid, QScreen* screen) {
  QWindow* window = grid.view->windowHandle();
  ASSERT_NE(window, nullptr);
  window->setScreen(screen);
  Grid::settle();
}

TEST(BrowserKitTwoScreens, TheRenderContextFollowsTheScreen) {
  ASSERT_TRUE(kTwoScreensConfigured);
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  EXPECT_EQ(screens[0]->geometry(), QRect(0, 0, 1920, 1080));
  EXPECT_EQ(screens[0]->devicePixelRatio(), 1.0);
  EXPECT_EQ(screens[1]->geometry(), QRect(1920, 0, 2560, 1440));
  EXPECT_EQ(screens[1]->devicePixelRatio(), 2.0);

  Grid grid({800, 600}, {160, 120});
  grid.setKeys(200);
  MoveToScreen(grid, screens[0]);
  ZarvoBrowserRenderContext* context = grid.controller->renderContext();
  QSignalSpy changed(grid.controller, &ZarvoBrowserController::devicePixelRatioChanged);
  const QList<QVExploreKey> visible = grid.controller->visibleKeys();
  ASSERT_FALSE(visible.isEmpty());

  struct Step {
    int screen;
    int ratio;
    int announced;  // ratio changes announced so far
  };
  const Step steps[] = {{0, 1, 0}, {1, 2, 1}, {1, 2, 1}, {0, 1, 2}};
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "screen " << step.screen);
    MoveToScreen(grid, screens[step.screen]);
    EXPECT_EQ(context->devicePixelRatio, step.ratio);
    EXPECT_EQ(context->pixelSize(), QSize(160, 120) * step.ratio);
    EXPECT_EQ(changed.size(), step.announced);
    if (!changed.isEmpty()) { EXPECT_EQ(changed.last().at(0).toInt(), step.ratio); }
    EXPECT_EQ(grid.controller->visibleKeys(), visible);
    // The cells are painted again at the new ratio, asking the model while painting.
    grid.model->reset();
    const QPixmap shot = grid.view->viewport()->grab();
    EXPECT_EQ(shot.devicePixelRatio(), qreal(step.ratio));
    EXPECT_GT(grid.model->count(QStringLiteral("imageForItem")), 0);
    for (const auto& call : grid.model->calls()) EXPECT_TRUE(call.painting) << call.name.toStdString();
  }
}

}  // namespace
