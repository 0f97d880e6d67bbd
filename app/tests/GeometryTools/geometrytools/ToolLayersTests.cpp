// The keystone, transform and face tools' layers on a shown preview: each draws its marks where its
// shape lies on the photo (the grips' light fill), leaves the photo elsewhere as it was, and the
// keystone's outline turns red when its corners are refused.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPolygonF>
#include <QTest>

#include <algorithm>
#include <functional>

#include "QVCoreViewKeystoneLayer.h"
#include "QVCoreViewOverlayPortrait.h"
#include "QVCoreViewTransformLayer.h"
#include "ToolPreviewSupport.h"

namespace {

class ToolLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(preview.ready);
    preview.view.show();
    plain = shown();
  }
  QImage shown() {
    preview.view.update();
    for (int i = 0; i < 400 && !preview.view.frameIsCurrent(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QTest::qWait(5);
    }
    QCoreApplication::processEvents();
    return preview.view.grab().toImage();
  }
  QPoint at(double x, double y) const { return preview.controller.world100ToLocal(QPointF(x, y)).toPoint(); }
  // A grip's fill: nearly white whatever the photo under it.
  static bool light(const QImage& image, QPoint p) {
    const QColor c = image.pixelColor(p);
    return c.red() >= 220 && c.green() >= 220 && c.blue() >= 220;
  }
  toolpreviewsupport::ToolPreview preview{600, 400};
  QImage plain;
};

TEST_F(ToolLayers, EachDrawsItsMarksWhereItsShapeLiesAndNothingElse) {
  QVRef<QVCoreViewKeystoneLayer> keystone(new QVCoreViewKeystoneLayer());
  const QPointF corners[4] = {{100, 100}, {500, 100}, {500, 300}, {100, 300}};
  keystone->setCorners(corners);
  QVRef<QVCoreViewTransformLayer> transform(new QVCoreViewTransformLayer());
  transform->setBox(QPolygonF({{150, 120}, {450, 120}, {450, 280}, {150, 280}}), QPointF(300, 120), QPointF(300, 200));
  QVRef<QVCoreViewOverlayPortrait> face(new QVCoreViewOverlayPortrait());
  face->showBox(QRectF(200, 150, 200, 100));
  const struct {
    const char* what;
    QVCoreViewOverlayTool* layer;
    std::function<QList<QPoint>()> marks;
  } rows[] = {
      {"keystone", keystone.get(), [&] { return QList<QPoint>{at(100, 100), at(500, 100), at(500, 300), at(100, 300)}; }},
      {"transform", transform.get(),
       [&] {
         const QPoint handle =
             QVCoreViewTransformLayer::handlePoint(at(300, 120), at(300, 200)).toPoint();
         return QList<QPoint>{at(150, 120), at(300, 120), at(450, 200), handle};
       }},
      {"face box", face.get(), [&] { return QList<QPoint>{at(200, 150), at(400, 250), at(300, 150)}; }},
  };
  for (const auto& row : rows) {
    row.layer->setVisible(true);
    preview.controller.addToolLayer(row.layer, row.what);
    const QImage image = shown();
    for (const QPoint p : row.marks()) EXPECT_TRUE(light(image, p)) << row.what << " at " << p.x() << "," << p.y();
    // The photo's middle, away from every mark, is as it was.
    EXPECT_EQ(image.pixel(at(300, 200)), plain.pixel(at(300, 200))) << row.what;
    row.layer->setVisible(false);
    EXPECT_EQ(shown().pixel(at(100, 100)), plain.pixel(at(100, 100))) << row.what << " hidden";
    preview.controller.removeToolLayer(row.layer);
  }
}

TEST_F(ToolLayers, TheKeystonesOutlineIsRedWhileItsCornersAreRefused) {
  QVRef<QVCoreViewKeystoneLayer> keystone(new QVCoreViewKeystoneLayer());
  const QPointF corners[4] = {{100, 100}, {500, 100}, {500, 300}, {100, 300}};
  keystone->setCorners(corners);
  keystone->setVisible(true);
  preview.controller.addToolLayer(keystone.get(), "Keystone Tool");
  // The reddest pixel across the top edge's middle.
  const auto reddest = [&](const QImage& image) {
    int most = -255;
    const QPoint mid = at(300, 100);
    for (int dy = -3; dy <= 3; ++dy) {
      const QColor c = image.pixelColor(mid + QPoint(0, dy));
      most = std::max(most, c.red() - std::max(c.green(), c.blue()));
    }
    return most;
  };
  EXPECT_LT(reddest(shown()), 60);
  keystone->setRefused(true);
  EXPECT_GT(reddest(shown()), 60);
  preview.controller.removeToolLayer(keystone.get());
}

}  // namespace
