// A one-layer document on a changed canvas as its renders show it: the document's rectangle is
// the canvas, a render at a scale or into a box is the whole canvas with the photo's own pixels
// where the canvas puts them and the rest filled, and a viewer's request is answered off its
// thread with the same picture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVEffects.h"
#include "QVImage.h"
#include "StackLayersTestSupport.h"

namespace {

using stacklayerstest::kH;
using stacklayerstest::kW;

QVCoreStackCreateImageParams Params(float scale) {
  QVCoreStackCreateImageParams params(QStringLiteral("canvas test"), scale);
  params.outputDepth = 8;
  params.threads = 2;
  return params;
}

struct CanvasPixels {
  int width = 0, height = 0, planes = 0;
  std::vector<uint8_t> bytes;
  const uint8_t* at(int x, int y) const { return bytes.data() + (size_t(y) * width + x) * planes; }
};

CanvasPixels Read(QVImageRef image) {
  CanvasPixels p;
  const _QVRect r = QVImageGetBounds(image);
  p.width = r.width;
  p.height = r.height;
  p.planes = QVImageGetNumPlanes(image);
  p.bytes.resize(size_t(r.width) * r.height * p.planes);
  EXPECT_EQ(QVImageRead(image, r, 0, -1, p.bytes.data(), 0), 0);
  return p;
}

class DocCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    file = stacklayerstest::MakeFileDoc({{1, 0.5f, 0.25f, kQVEffectsBlendNormal, 255, true}});
    doc = stacklayerstest::ModelOf(file);
    ASSERT_EQ(doc->numLayers(), 1);
    QVCoreStackCreateImageParams params = Params(1.0f);
    QVCoreImage* image = nullptr;
    ASSERT_EQ(doc->localImageStackCtrlr(0)->createImage(params, image), 0);
    photo = Read(image->image());
    image->Release();
  }
  void TearDown() override {
    doc->cancelImageRequests();
    doc = QVRef<PCStackDocCtrlr>();
    QVDocRelease(file);
  }
  QVDocRef file = nullptr;
  QVRef<PCStackDocCtrlr> doc;
  CanvasPixels photo;  // the layer's own render at 100 %
};

TEST_F(DocCanvas, RendersAreOfTheWholeCanvasWithThePhotoWhereItLies) {
  struct Row {
    _QVRectF canvas;
    float scale;
    _QVSize box;
    int width, height;  // the render's size
  };
  const Row rows[] = {
      {{-10, -6, 116, 76}, 1.0f, {0, 0}, 116, 76},      // larger all round
      {{0, 0, 130, 64}, 1.0f, {0, 0}, 130, 64},         // wider, the photo at the left
      {{-20, -10, 116, 76}, 0.5f, {0, 0}, 58, 38},      // at half size
      {{-10, -6, 116, 76}, 1.0f, {58, 100}, 58, 38},    // into a box the canvas fits
      {{8, 4, 60, 40}, 1.0f, {0, 0}, 60, 40},           // smaller: a part of the photo
  };
  for (const Row& row : rows) {
    doc->setCanvasRect100(row.canvas);
    const _QVRectF rect = doc->filteredImageRectAt100();
    EXPECT_EQ(rect.width, row.canvas.width);
    EXPECT_EQ(rect.height, row.canvas.height);
    QVCoreStackCreateImageParams params = Params(row.scale);
    params.fitBox = row.box;
    QVCoreImage* image = nullptr;
    ASSERT_EQ(doc->createImage(params, image), 0);
    QVRef<QVCoreImage> held(image);
    const CanvasPixels canvas = Read(image->image());
    ASSERT_EQ(canvas.width, row.width) << row.canvas.width;
    ASSERT_EQ(canvas.height, row.height);
    if (row.scale != 1.0f || row.box.width) continue;
    // At 100 % the covered part is the photo's render byte for byte.
    for (int y = 0; y < canvas.height; ++y)
      for (int x = 0; x < canvas.width; ++x) {
        const int px = x + int(row.canvas.x), py = y + int(row.canvas.y);
        if (px < 0 || py < 0 || px >= kW || py >= kH) continue;
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(int(canvas.at(x, y)[c]), int(photo.at(px, py)[c])) << x << "," << y << " canvas x " << row.canvas.x;
      }
  }
  // The uncovered right edge of the wider canvas follows the photo's right edge, not black.
  doc->setCanvasRect100(_QVRectF{0, 0, 130, 64});
  QVCoreStackCreateImageParams params = Params(1.0f);
  QVCoreImage* image = nullptr;
  ASSERT_EQ(doc->createImage(params, image), 0);
  const CanvasPixels wider = Read(image->image());
  image->Release();
  EXPECT_NEAR(int(wider.at(kW + 3, 30)[0]), int(photo.at(kW - 1, 30)[0]), 24);
  EXPECT_GT(int(wider.at(129, 30)[0]), 128);
  // The photo's own canvas again: the layer's own render.
  doc->setCanvasRect100(_QVRectF{0, 0, float(kW), float(kH)});
  ASSERT_EQ(doc->createImage(params, image), 0);
  EXPECT_EQ(Read(image->image()).bytes, photo.bytes);
  image->Release();
}

TEST_F(DocCanvas, AViewersRequestIsTheCanvasMadeOffItsThread) {
  doc->setCanvasRect100(_QVRectF{-10, -6, 116, 76});
  QVCoreStackCreateImageParams waitedParams = Params(1.0f);
  QVCoreImage* waited = nullptr;
  ASSERT_EQ(doc->createImage(waitedParams, waited), 0);
  const CanvasPixels expected = Read(waited->image());
  waited->Release();

  QVCoreStackCreateImageParams params = Params(1.0f);
  params.region = {20, 10, 40, 30};  // a viewer's part of the canvas: the placed canvas covers it
  stacklayerstest::Viewer viewer(doc.get(), params);
  // Asked until the canvas of the newest render is there.
  QVCoreImage* image =
      viewer.askUntil([&](QVCoreImage* answer) { return answer->width() == expected.width; });
  ASSERT_NE(image, nullptr);
  QVRef<QVCoreImage> held(image);
  EXPECT_EQ(image->extent().width, float(expected.width));
  EXPECT_EQ(image->scale(), 1.0f);
  EXPECT_EQ(Read(image->image()).bytes, expected.bytes);
}

}  // namespace
