// A change its provider tells the part of: the view paints that part of the new frame alone, and
// the screen it leaves is the one a whole paint of the new frame draws.
#include <gtest/gtest.h>

#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include <vector>

#include "QVCoreViewLayer.h"
#include "QVCoreViewOverlayTool.h"
#include "QVCoreViewUpdateInfo.h"
#include "ViewerTestSupport.h"

using namespace viewertest;

namespace {

constexpr int kPhotoW = 1200, kPhotoH = 900;

// Serves one whole 8-bit picture at 100 %, which the view resamples for other magnifications; a
// change fills a rectangle of a copy and moves the generation, and tells the part it changed
// (since the generation before, or since an older one) or tells nothing.
class ChangingProvider : public QVCoreViewDataProvider {
 public:
  ChangingProvider() : fPixels(MakeCoordImage(kPhotoW, kPhotoH)) {}
  enum class Tell { kPart, kOlderGeneration, kNothing };
  void change(const QRect& rect, QRgb colour, Tell tell) {
    QVImageRef copy = MakeCoordImage(kPhotoW, kPhotoH);
    std::vector<uint8_t> rows(size_t(kPhotoW) * kPhotoH * 3);
    QVImageRead(fPixels, {0, 0, kPhotoW, kPhotoH}, 0, 2, rows.data(), int64_t(kPhotoW) * 3);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) {
        uint8_t* p = rows.data() + (size_t(y) * kPhotoW + size_t(x)) * 3;
        p[0] = uint8_t(qRed(colour)), p[1] = uint8_t(qGreen(colour)), p[2] = uint8_t(qBlue(colour));
      }
    QVImageWrite(copy, {0, 0, kPhotoW, kPhotoH}, 0, 2, rows.data(), int64_t(kPhotoW) * 3);
    QVImageRelease(fPixels);
    fPixels = copy;
    fSince = tell == Tell::kPart ? fGeneration : tell == Tell::kOlderGeneration ? fGeneration - 1 : 0;
    fChanged = rect;
    ++fGeneration;
  }
  uint64_t generation() const { return fGeneration; }
  int createImage(QVCoreStackCreateImageParams&, QVCoreImage*& out) override {
    auto* image = new QVCoreImage(fPixels);
    image->setGeneration(fGeneration);
    if (fSince) image->setChangedSince(fSince, {fChanged.x(), fChanged.y(), fChanged.width(), fChanged.height()});
    out = image;
    return 0;
  }
  _QVRectF origImageRectAt100() override { return {0, 0, float(kPhotoW), float(kPhotoH)}; }
  _QVRectF filteredImageRectAt100() override { return origImageRectAt100(); }
  bool imageLoaded() override { return true; }
  void invalidateCache() override {}

 protected:
  ~ChangingProvider() override { QVImageRelease(fPixels); }

 private:
  QVImageRef fPixels = nullptr;
  uint64_t fGeneration = 2;
  uint64_t fSince = 0;
  QRect fChanged;
};

QImage ScreenHolds(QVCoreView& view) {
  return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

struct ChangeCase {
  const char* name;
  qreal dpr;
  float mag;
  ChangingProvider::Tell tell;
  bool markLayer = false;  // a tool layer draws a mark fixed in the view
  bool partOnly = true;    // only the changed part is painted
};

}  // namespace

TEST(ViewChangedPart, APartTheProviderTellsIsAllThatIsPaintedAndTheScreenIsAWholePaints) {
  using Tell = ChangingProvider::Tell;
  const ChangeCase cases[] = {
      {"at 100 %", 1, 1.0f, Tell::kPart},
      {"at 100 % on a dpr 2 screen", 2, 1.0f, Tell::kPart},
      {"at half size, resampled", 1, 0.5f, Tell::kPart},
      {"at 73 %, resampled at fractions", 1, 0.73f, Tell::kPart},
      {"under a tool layer that draws a mark", 1, 1.0f, Tell::kPart, true},
      {"told since a generation the view does not show", 1, 1.0f, Tell::kOlderGeneration, false, false},
      {"told nothing", 1, 0.5f, Tell::kNothing, false, false},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ViewRig rig;
    if (!rig.show({400, 300}, c.dpr)) {
      ADD_FAILURE() << "no screen of device pixel ratio " << c.dpr;
      continue;
    }
    QVRef<ChangingProvider> provider(new ChangingProvider());
    ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
    QVRef<QVCoreViewLayer> tool;
    if (c.markLayer) {
      auto* marks = new QVCoreViewOverlayTool();
      marks->setDrawCB([](QVCoreViewOverlayTool*, QPainter& painter) { painter.fillRect(190, 140, 10, 10, Qt::red); });
      tool = QVRef<QVCoreViewLayer>(marks);
      rig.controller.addToolLayer(tool.get(), "tool");
    }
    rig.controller.zoomToMag(c.mag, QPointF(0.5, 0.5), false);
    ASSERT_TRUE(rig.settle());
    QTest::qWait(50);
    const int64_t before = rig.view.paintedPoints();

    // A change at the photo's middle, asked for as the edit module asks after a change of the
    // document: it ends once the view has painted the new frame.
    const QRect part(kPhotoW / 2 - 23, kPhotoH / 2 - 17, 46, 34);
    provider->change(part, qRgb(10, 200, 90), c.tell);
    bool completed = false;
    QVRef<QVCoreViewUpdateInfo> request(new QVCoreViewUpdateInfo());
    request->setCompletionCB([&](QVCoreViewUpdateInfo*) { completed = true; });
    rig.controller.setNeedsImage(request.get());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return completed && rig.view.paintedGeneration() == provider->generation() && rig.view.frameIsCurrent(); },
        20000));
    QTest::qWait(60);  // a paint held for the next display frame
    const int64_t painted = rig.view.paintedPoints() - before;
    const int64_t view = int64_t(rig.view.width()) * rig.view.height();
    if (c.partOnly)
      EXPECT_LT(painted, view / 10) << "points painted for the change";
    else
      EXPECT_GE(painted, view) << "a change told of no part it can use is painted whole";

    // What the change left on the screen is what a whole paint draws, the new colour among it.
    const QImage shot = ScreenHolds(rig.view);
    ASSERT_FALSE(shot.isNull());
    rig.view.repaint();
    EXPECT_EQ(shot, ScreenHolds(rig.view));
    const QPoint middle = QPoint(rig.view.width() / 2 + 5, rig.view.height() / 2 + 5) * (shot.width() / rig.view.width());
    EXPECT_EQ(shot.pixel(middle), qRgb(10, 200, 90));
  }
}

// A request while a frame is shown whose new frame shows the very pixels on the screen (the same
// image prepared again) paints nothing and still ends, with the new frame the one drawn.
TEST(ViewChangedPart, ARequestWhoseFrameChangesNothingOnTheScreenEndsWithoutAPaint) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({400, 300}, 1));
  QVRef<ChangingProvider> provider(new ChangingProvider());
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  rig.controller.zoomToMag(1.0f, QPointF(0.5, 0.5), false);
  ASSERT_TRUE(rig.settle());
  QTest::qWait(50);
  const int paints = rig.view.paintCount();
  const int frames = rig.view.renderCount();
  bool completed = false;
  QVRef<QVCoreViewUpdateInfo> request(new QVCoreViewUpdateInfo());
  request->setCompletionCB([&](QVCoreViewUpdateInfo*) { completed = true; });
  rig.controller.setNeedsImage(request.get());
  ASSERT_TRUE(QTest::qWaitFor([&] { return completed; }, 20000)) << "the request never ended";
  EXPECT_GT(rig.view.renderCount(), frames) << "the request's frame was made anew";
  EXPECT_TRUE(rig.view.frameIsCurrent());
  QTest::qWait(60);
  EXPECT_EQ(rig.view.paintCount(), paints) << "nothing on the screen changed";
}
