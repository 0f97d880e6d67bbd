// Aligning layers: the aligner undoes a turn and a shift (turns of either sign within 0.05
// degrees), its matrix made into a layer transform about the layer's middle; the edit
// controller aligns the shown layers of the size most of them share as one step "Align Layers"
// whose undo gives the transforms back exactly and whose redo sets them again without aligning;
// layers of other sizes stop an alignment with 1005 and change nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCAlignLayers.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreImageUtils.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackLayer.h"
#include "QVImage.h"

namespace {

constexpr int kW = 240, kH = 180;

// A scene the correlation search can follow: soft blobs of several sizes, unlike anywhere else,
// as a function of the position so that a turned copy is sampled without borders.
double Scene(double x, double y) {
  static const struct {
    double x, y, r, v;
  } blobs[] = {{40, 30, 18, 0.5},  {120, 60, 30, -0.4}, {200, 40, 14, 0.6},  {70, 130, 25, 0.45},
               {170, 140, 20, -0.5}, {110, 110, 9, 0.7}, {20, 160, 16, -0.3}, {230, 100, 22, 0.35},
               {150, 10, 12, -0.45}, {90, 60, 6, 0.6}};
  double v = 0.45 + 0.1 * std::sin(x / 23.0) * std::cos(y / 31.0);
  for (const auto& b : blobs) v += b.v * std::exp(-((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y)) / (2 * b.r * b.r));
  return std::clamp(v, 0.0, 1.0);
}

// The scene turned by degrees about the picture's middle and moved by (dx, dy).
QImage Turned(double degrees, double dx, double dy) {
  QImage image(kW, kH, QImage::Format_RGB888);
  const double a = degrees * M_PI / 180.0, cx = kW / 2.0, cy = kH / 2.0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Where this pixel of the turned picture lies in the scene.
      const double u = x - cx - dx, w = y - cy - dy;
      const double sx = std::cos(a) * u + std::sin(a) * w + cx, sy = -std::sin(a) * u + std::cos(a) * w + cy;
      const int g = int(std::lround(Scene(sx, sy) * 255.0));
      image.setPixel(x, y, qRgb(g, std::clamp(g + 20, 0, 255), 255 - g));
    }
  return image;
}

QImage Texture() { return Turned(0, 0, 0); }

QVImageRef CoreImage(const QImage& image) {
  QVImageRef out = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, image.width(), image.height()}, 8, 3, kQVColorSpaceRGB, 0,
                                     kQVImageDataSourceMemory, &out),
            0);
  EXPECT_EQ(QVImageWrite(out, _QVRect{0, 0, image.width(), image.height()}, 0, -1, image.constBits(),
                         image.bytesPerLine()),
            0);
  return out;
}

TEST(Aligner, UndoesATurnAndAShiftOfEitherSign) {
  const QImage base = Texture();
  QVImageRef reference = CoreImage(base);
  const double turns[] = {-10.0, -1.0, 0.0, 1.0, 10.0};
  for (double degrees : turns) {
    SCOPED_TRACE(degrees);
    QVImageRef moved = CoreImage(Turned(degrees, 7.0, -3.0));
    int32_t index = -2;
    std::vector<QVCoreImageUtils::Matrix4> matrices;
    std::vector<float> values;
    ASSERT_EQ(QVCoreImageUtils::alignImages({}, {reference, moved}, index, matrices, values), 0);
    QVImageRelease(moved);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(matrices.size(), 2u);
    EXPECT_LT(values[1], 0.1f);
    // The second layer's transform turns it back onto the first and moves it back.
    const QVOrientation t = PCAlignLayers::transformOfMatrix(matrices[1].data(), kW, kH, {0, 0, 1, 1, 0, 0, 0});
    EXPECT_NEAR(t.angle, -degrees, 0.05);
    EXPECT_NEAR(t.scaleX, 1.0, 0.002);
    EXPECT_NEAR(t.scaleY, 1.0, 0.002);
    // About the middle: the shift of the turned texture taken back, turned back too.
    const double a = -degrees * M_PI / 180.0;
    EXPECT_NEAR(t.translationX, -(std::cos(a) * 7.0 - std::sin(a) * -3.0), 0.3);
    EXPECT_NEAR(t.translationY, -(std::sin(a) * 7.0 + std::cos(a) * -3.0), 0.3);
  }
  QVImageRelease(reference);
}

TEST(Aligner, RefusesImagesOfDifferentSizesAndTooFewImages) {
  QVImageRef a = CoreImage(Texture()), b = CoreImage(Texture().copy(0, 0, 100, 80));
  int32_t index = 0;
  std::vector<QVCoreImageUtils::Matrix4> matrices;
  std::vector<float> values;
  EXPECT_EQ(QVCoreImageUtils::alignImages({}, {a, b}, index, matrices, values), 1005);
  EXPECT_EQ(QVCoreImageUtils::alignImages({}, {a}, index, matrices, values), 1005);
  EXPECT_TRUE(matrices.empty());
  QVImageRelease(a);
  QVImageRelease(b);
}

class AlignLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    edit.start(QStringLiteral("Base"));
  }
  void TearDown() override { edit.stop(); }
  QString Save(const QString& name, const QImage& image) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
  static bool Same(const QVOrientation& a, const QVOrientation& b) {
    return a.translationX == b.translationX && a.translationY == b.translationY && a.scaleX == b.scaleX &&
           a.scaleY == b.scaleY && a.angle == b.angle;
  }
  QTemporaryDir dir;
  layeropssupport::EditOverOneLayer edit;
  KTZUndoStack& stack = edit.stack;
  QVRef<PCController>& controller = edit.controller;
  QVRef<PCStackDocCtrlr>& doc = edit.doc;
};

TEST_F(AlignLayers, TheLayersOfTheSharedSizeAlignAsOneStep) {
  const QImage base = Texture();
  ASSERT_EQ(controller->insertLayerFiles(-1, {Save("a.png", base), Save("b.png", Turned(2.0, 7.0, -3.0)),
                                              Save("c.png", base.copy(0, 0, 120, 90))}),
            0);
  ASSERT_EQ(doc->numLayers(), 4);
  QVCoreStackLayer* a = doc->layerAtIndex(1);
  QVCoreStackLayer* b = doc->layerAtIndex(2);
  // The base (no pixels of its own) hidden; shown sizes A, A, C: the two A layers.
  controller->setLayerVisible(doc->layerAtIndex(0), false);
  EXPECT_EQ(controller->layersToAlign(), (std::vector<QVCoreStackLayer*>{a, b}));
  const QVOrientation before{0.5f, 0, 1, 1, 0, 0, 0};
  b->setTransform(before);
  const int steps = stack.count();
  ASSERT_EQ(controller->alignLayers(), 0);
  ASSERT_EQ(stack.count(), steps + 1);
  EXPECT_EQ(stack.text(stack.count() - 1), "Align Layers");
  const QVOrientation aligned = b->transform();
  EXPECT_NEAR(aligned.angle, -2.0, 0.05);
  EXPECT_TRUE(a->hasIdentityTransform());
  // Rendered with its transform, the turned layer lies over the first one (the middle compared).
  const auto alone = [&](QVCoreStackLayer* shown) {
    for (int i = 0; i < doc->numLayers(); ++i) doc->layerAtIndex(i)->setVisible(doc->layerAtIndex(i) == shown);
    QVCoreStackCreateImageParams params(QStringLiteral("align test"), 1.0f);
    params.outputDepth = 8;
    QVCoreImage* image = nullptr;
    EXPECT_EQ(doc->createImage(params, image), 0);
    QImage out(kW, kH, QImage::Format_RGBA8888);
    if (image) {
      EXPECT_EQ(QVImageRead(image->image(), QVImageGetBounds(image->image()), QVImageGetLoPlane(image->image()), -1,
                            out.bits(), out.bytesPerLine()),
                0);
      image->Release();
    }
    return out;
  };
  // The second layer's own transform makes the composite road render it, like the first's opacity.
  a->setOpacity(0.999f);
  const QImage first = alone(a), second = alone(b);
  // Compared where both are opaque (the layers lie partly off the small canvas).
  int worst = 0, compared = 0;
  for (int y = 20; y < kH - 20; ++y)
    for (int x = 20; x < kW - 20; ++x) {
      if (qAlpha(first.pixel(x, y)) != 255 || qAlpha(second.pixel(x, y)) != 255) continue;
      ++compared;
      worst = std::max(worst, std::abs(qGreen(first.pixel(x, y)) - qGreen(second.pixel(x, y))));
    }
  EXPECT_GT(compared, 5000);
  EXPECT_LE(worst, 12);
  a->setOpacity(1.0f);
  for (int i = 1; i < 4; ++i) doc->layerAtIndex(i)->setVisible(true);
  stack.undo();
  EXPECT_TRUE(Same(b->transform(), before));
  // The redo sets the kept transforms again (a changed layer is not looked at again).
  doc->layerAtIndex(2)->setName(QStringLiteral("renamed"));
  stack.redo();
  EXPECT_TRUE(Same(b->transform(), aligned));
  // A shown layer of another size among two: none share a majority, the first's size has one layer.
  controller->setLayerVisible(b, false);
  EXPECT_TRUE(controller->layersToAlign().empty());
  EXPECT_EQ(controller->alignLayers(), 1026);
}

TEST_F(AlignLayers, ALayerOfAnotherSizeStopsTheAlignmentAndChangesNothing) {
  const QImage base = Texture();
  ASSERT_EQ(controller->insertLayerFiles(-1, {Save("a.png", base), Save("c.png", base.copy(0, 0, 120, 90))}), 0);
  QVCoreStackLayer* a = doc->layerAtIndex(1);
  QVCoreStackLayer* c = doc->layerAtIndex(2);
  std::vector<QVOrientation> transforms;
  EXPECT_EQ(PCAlignLayers::align(doc.get(), {a, c}, nullptr, transforms), 1005);
  EXPECT_TRUE(transforms.empty());
  EXPECT_EQ(PCAlignLayers::align(doc.get(), {a}, nullptr, transforms), 1026);
  EXPECT_TRUE(a->hasIdentityTransform());
  EXPECT_TRUE(c->hasIdentityTransform());
}

TEST_F(AlignLayers, ALayerWithoutLikenessKeepsItsTransform) {
  QImage noise(kW, kH, QImage::Format_RGB888);
  uint32_t seed = 7;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int g = int(seed >> 24);
      noise.setPixel(x, y, qRgb(g, g, g));
    }
  QImage flat(kW, kH, QImage::Format_RGB888);
  flat.fill(Qt::gray);
  ASSERT_EQ(controller->insertLayerFiles(-1, {Save("n.png", noise), Save("f.png", flat)}), 0);
  QVCoreStackLayer* n = doc->layerAtIndex(1);
  QVCoreStackLayer* f = doc->layerAtIndex(2);
  const QVOrientation kept{3, 4, 1, 1, 0, 0, 5};
  f->setTransform(kept);
  std::vector<QVOrientation> transforms;
  ASSERT_EQ(PCAlignLayers::align(doc.get(), {n, f}, nullptr, transforms), 0);
  ASSERT_EQ(transforms.size(), 2u);
  EXPECT_TRUE(Same(transforms[1], kept));
}

}  // namespace
