// The view over an edit-stack document: a developed raw drawn from the renders on the pool, two
// views of one photo each at their own size, a slider's steps drawn in rising generations and
// never stale, a layer laid over a photo shown alone and taken away again, the start-up trace of
// each new generation, and the check that catches a provider working on the viewer's thread.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <cstring>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMips.h"
#include "SpawnProgram.h"
#include "ViewerTestSupport.h"

using namespace viewertest;

namespace {

// A 600 x 400 raw of the chart, made once for the binary by the DNG fixture script.
QString ChartRaw() {
  static QTemporaryDir dir;  // removed when the binary ends
  const QString path = dir.path() + QStringLiteral("/chart.dng");
  if (!QFile::exists(path))
    EXPECT_TRUE(zelktest::SpawnProgram("/usr/bin/python3", {VIEWER_DNG_FIXTURE_SCRIPT, "cfa", path.toStdString(),
                                                            "--size", "600x400", "--fill", "chart"}));
  return path;
}

QVRef<PCStackDocCtrlr> OpenChart() {
  QVCoreStackDocBuilder builder;
  EXPECT_EQ(builder.loadDoc(ChartRaw()), 0);
  PCStackDocCtrlr* doc = nullptr;
  EXPECT_EQ(builder.createDocCtrlr(doc), 0);
  return QVRef<PCStackDocCtrlr>(doc);
}

double MeanGrey(const QImage& image) {
  double sum = 0;
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4) sum += qGray(image.pixel(x, y));
  return sum / ((image.height() + 3) / 4 * ((image.width() + 3) / 4));
}

TEST(ViewStack, ADevelopedRawIsDrawnFromTheRendersOnThePool) {
  QVRef<PCStackDocCtrlr> doc = OpenChart();
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  ViewRig rig;
  ASSERT_TRUE(rig.show({300, 200}, 1));
  ASSERT_EQ(rig.controller.setDataProvider(doc.get()), 0);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        rig.grab();
        return rig.view.frameIsCurrent() && rig.view.paintedGeneration() == stack->generation();
      },
      30000));
  EXPECT_EQ(rig.view.lastLevelSize(), QSize(300, 200));
  const double before = MeanGrey(rig.grab());
  // A brighter exposure is drawn once its render arrives; the frame drawn until then stays.
  stack->colorToneBundle()->setExposure(1.5f);
  stack->stackChanged(false);
  rig.view.setNeedsDisplay(true);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        rig.grab();
        return rig.view.paintedGeneration() == stack->generation();
      },
      30000));
  EXPECT_GT(MeanGrey(rig.grab()), before + 10);
  // Nothing changed: nothing new is prepared.
  const int renders = rig.view.renderCount();
  for (int i = 0; i < 3; ++i) {
    rig.view.setNeedsDisplay(true);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(rig.view.renderCount(), renders);
  // At 100 % only the part in view is rendered.
  rig.controller.zoomToMag(1.0f, false);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        rig.grab();
        return rig.view.frameIsCurrent() && rig.view.lastLevelScale() == 1.0f;
      },
      30000));
  EXPECT_EQ(rig.view.lastLevelSize(), QSize(300, 200));
}

// Two views over one photo (the single-photo view and the navigator's overview) each get their own
// renders at their own size: neither's requests replace the other's, before and after an edit.
TEST(ViewStack, TwoViewsOfOnePhotoEachReachTheirOwnSharpFrame) {
  QVRef<PCStackDocCtrlr> doc = OpenChart();
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  ViewRig large, small;
  ASSERT_TRUE(large.show({300, 200}, 1));
  ASSERT_TRUE(small.show({120, 80}, 1));
  ASSERT_EQ(large.controller.setDataProvider(doc.get()), 0);
  ASSERT_EQ(small.controller.setDataProvider(doc.get()), 0);
  auto bothCurrent = [&] {
    large.grab();
    small.grab();
    return large.view.frameIsCurrent() && small.view.frameIsCurrent() &&
           large.view.paintedGeneration() == stack->generation() &&
           small.view.paintedGeneration() == stack->generation();
  };
  ASSERT_TRUE(QTest::qWaitFor(bothCurrent, 30000));
  EXPECT_EQ(large.view.lastLevelSize(), QSize(300, 200));
  EXPECT_EQ(small.view.lastLevelSize(), QSize(120, 80));
  stack->colorToneBundle()->setExposure(1.0f);
  stack->stackChanged(false);
  large.view.setNeedsDisplay(true);
  small.view.setNeedsDisplay(true);
  ASSERT_TRUE(QTest::qWaitFor(bothCurrent, 30000));
  EXPECT_EQ(large.view.lastLevelSize(), QSize(300, 200));
  EXPECT_EQ(small.view.lastLevelSize(), QSize(120, 80));
}

TEST(ViewStack, ASlidersStepsAreDrawnInRisingGenerationsAndNeverStale) {
  QVRef<PCStackDocCtrlr> doc = OpenChart();
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  ViewRig rig;
  ASSERT_TRUE(rig.show({300, 200}, 1));
  ASSERT_EQ(rig.controller.setDataProvider(doc.get()), 0);
  std::vector<quint64> painted;
  bool stale = false;
  QObject::connect(&rig.view, &QVCoreView::framePainted, [&](quint64 g) {
    if (g > stack->generation()) stale = true;  // a generation the model never had
    painted.push_back(g);
  });
  // 500 steps, one each millisecond, while renders run.
  int step = 0;
  QTimer steps;
  steps.setInterval(1);
  QObject::connect(&steps, &QTimer::timeout, [&] {
    if (step == 500) {
      steps.stop();
      return;
    }
    tone->setExposure(float(step % 100) / 50.0f);
    stack->stackChanged(false);
    rig.view.setNeedsDisplay(true);
    ++step;
  });
  steps.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return step == 500; }, 60000));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        rig.view.update();
        return rig.view.paintedGeneration() == stack->generation();
      },
      30000));
  EXPECT_FALSE(stale);
  ASSERT_FALSE(painted.empty());
  EXPECT_TRUE(std::is_sorted(painted.begin(), painted.end()));
  EXPECT_EQ(painted.back(), stack->generation());
}

TEST(ViewStack, EachNewGenerationDrawnWritesItsTraceLine) {
  QVRef<PCStackDocCtrlr> doc = OpenChart();
  ASSERT_TRUE(doc);
  ViewRig rig;
  ASSERT_TRUE(rig.show({300, 200}, 1));
  // Standard error into a file while the trace is on.
  QTemporaryDir dir;
  const QByteArray path = (dir.path() + QStringLiteral("/stderr.txt")).toLocal8Bit();
  std::fflush(stderr);
  const int saved = dup(2);
  FILE* capture = std::fopen(path.constData(), "w");
  ASSERT_NE(capture, nullptr);
  dup2(fileno(capture), 2);
  qputenv("ZELK_STARTUP_TRACE", "1");
  ASSERT_EQ(rig.controller.setDataProvider(doc.get()), 0);
  const bool drawn = QTest::qWaitFor(
      [&] {
        rig.view.repaint();
        return rig.view.paintedGeneration() == doc->targetStackCtrlr()->generation();
      },
      30000);
  qunsetenv("ZELK_STARTUP_TRACE");
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::fclose(capture);
  ASSERT_TRUE(drawn);
  QFile file(QString::fromLocal8Bit(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  const QRegularExpression line(
      QStringLiteral("view: painted generation (\\d+) input 0 ([0-9.]+) ms rect (-?\\d+) (-?\\d+) (\\d+) (\\d+)"));
  const QRegularExpressionMatch match = line.match(text);
  ASSERT_TRUE(match.hasMatch()) << text.toStdString();
  EXPECT_EQ(match.captured(1).toULongLong(), doc->targetStackCtrlr()->generation());
  EXPECT_GT(match.captured(2).toDouble(), 0.0);
  const QRectF photo = rig.view.photoRect();
  const QPoint global = rig.view.mapToGlobal(photo.topLeft().toPoint());
  EXPECT_EQ(match.captured(3).toInt(), global.x());
  EXPECT_EQ(match.captured(4).toInt(), global.y());
  EXPECT_EQ(match.captured(5).toInt(), int(photo.width()));
  EXPECT_EQ(match.captured(6).toInt(), int(photo.height()));
}

// A layer over a photo shown alone (a filter's result, a fill, a duplicate) is drawn over the whole
// photo at the view's scale, though the photo's own render on the screen is of a newer generation
// than the composite's first renders; taking the layer away brings the photo back.
TEST(ViewStack, ALayerAddedOverAPhotoShownAloneIsDrawnAndTakenAwayAgain) {
  QVRef<PCStackDocCtrlr> doc = OpenChart();
  ASSERT_TRUE(doc);
  ViewRig rig;
  ASSERT_TRUE(rig.show({300, 200}, 1));  // the 600 x 400 photo at a half
  ASSERT_EQ(rig.controller.setDataProvider(doc.get()), 0);
  auto drawnNow = [&] {
    rig.grab();
    return rig.view.frameIsCurrent() && rig.view.paintedGeneration() == doc->generation();
  };
  ASSERT_TRUE(QTest::qWaitFor(drawnNow, 30000));
  const double photoGrey = MeanGrey(rig.grab());
  // The middle and the four corners of where the photo is drawn: a composite drawn at its pixel
  // size would cover only the top left quarter.
  const QRect photo = rig.view.photoRect().toAlignedRect().adjusted(3, 3, -4, -4);
  const std::vector<QPoint> points = {photo.center(), photo.topLeft(), photo.topRight(), photo.bottomLeft(),
                                      photo.bottomRight()};
  auto filled = [&](const QImage& shot) {
    for (const QPoint& p : points) {
      const QRgb c = shot.pixel(p);
      if (qGreen(c) < qRed(c) + 80 || qGreen(c) < qBlue(c) + 80) return false;
    }
    return true;
  };
  ASSERT_FALSE(filled(rig.grab()));
  QVCoreStackLayer* fill = nullptr;
  ASSERT_EQ(QVCoreStackDocBuilder::createColorFillLayer(doc.get(), QStringLiteral("Fill"), QColor(20, 200, 60), fill),
            0);
  QVRef<QVCoreStackLayer> layer(fill);
  ASSERT_EQ(doc->addLayer(fill, -1), 0);
  rig.view.setNeedsDisplay(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return drawnNow() && filled(rig.grab()); }, 30000));
  ASSERT_EQ(doc->removeLayer(doc->indexOfLayer(fill)), 0);
  rig.view.setNeedsDisplay(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return drawnNow() && !filled(rig.grab()); }, 30000));
  EXPECT_NEAR(MeanGrey(rig.grab()), photoGrey, 2.0);
}

// At 100 % only the part of the photo in view is rendered: a masked layer over it is drawn with
// its mask's part of that region, not the whole mask squeezed into it.
TEST(ViewStack, AMaskedLayerAt100PercentShowsItsMasksPartOfTheRegion) {
  QVRef<PCStackDocCtrlr> doc = OpenChart();
  ASSERT_TRUE(doc);
  ViewRig rig;
  ASSERT_TRUE(rig.show({300, 200}, 1));
  ASSERT_EQ(rig.controller.setDataProvider(doc.get()), 0);
  QVCoreStackLayer* fill = nullptr;
  ASSERT_EQ(QVCoreStackDocBuilder::createColorFillLayer(doc.get(), QStringLiteral("Fill"), QColor(20, 200, 60), fill),
            0);
  QVRef<QVCoreStackLayer> layer(fill);
  // Hidden over the photo's left quarter only, which the middle of the photo at 100 % never shows.
  QImage mask(600, 400, QImage::Format_Grayscale8);
  mask.fill(255);
  for (int y = 0; y < 400; ++y) memset(mask.scanLine(y), 0, 150);
  fill->setMask(mask);
  ASSERT_EQ(doc->addLayer(fill, -1), 0);
  rig.controller.zoomToMag(1.0f, false);
  rig.view.setNeedsDisplay(true);
  auto green = [](QRgb c) { return qGreen(c) > qRed(c) + 80 && qGreen(c) > qBlue(c) + 80; };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = rig.grab();
        return rig.view.frameIsCurrent() && rig.view.lastLevelScale() == 1.0f &&
               rig.view.paintedGeneration() == doc->generation() && green(shot.pixel(150, 100));
      },
      30000));
  const QImage shot = rig.grab();
  for (const QPoint& p : {QPoint(5, 100), QPoint(60, 20), QPoint(150, 100), QPoint(294, 180)})
    EXPECT_TRUE(green(shot.pixel(p))) << p.x() << "," << p.y();
}

// At 100 % a layer laid elsewhere than the canvas's corner is drawn where it lies over the part of
// the photo in view, and the photo where it does not reach.
TEST(ViewStack, ALayerLaidElsewhereAt100PercentIsDrawnWhereItLies) {
  QVRef<PCStackDocCtrlr> doc = OpenChart();
  ASSERT_TRUE(doc);
  ViewRig rig;
  ASSERT_TRUE(rig.show({300, 200}, 1));
  ASSERT_EQ(rig.controller.setDataProvider(doc.get()), 0);
  rig.controller.zoomToMag(1.0f, false);  // the photo's middle: x 150 to 450, y 100 to 300
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        rig.grab();
        return rig.view.frameIsCurrent() && rig.view.lastLevelScale() == 1.0f &&
               rig.view.paintedGeneration() == doc->generation();
      },
      30000));
  const QImage photo = rig.grab();
  QVCoreStackLayer* fill = nullptr;
  ASSERT_EQ(QVCoreStackDocBuilder::createColorFillLayer(doc.get(), QStringLiteral("Fill"), QColor(20, 200, 60), fill),
            0);
  QVRef<QVCoreStackLayer> layer(fill);
  fill->setOrigin(_QVPointF{200.0f, 150.0f});  // from the view's 50, 50 on
  ASSERT_EQ(doc->addLayer(fill, -1), 0);
  rig.view.setNeedsDisplay(true);
  auto green = [](QRgb c) { return qGreen(c) > qRed(c) + 80 && qGreen(c) > qBlue(c) + 80; };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = rig.grab();
        return rig.view.frameIsCurrent() && rig.view.paintedGeneration() == doc->generation() &&
               green(shot.pixel(290, 190));
      },
      30000));
  const QImage shot = rig.grab();
  for (const QPoint& p : {QPoint(55, 55), QPoint(150, 100), QPoint(290, 60), QPoint(60, 190)})
    EXPECT_TRUE(green(shot.pixel(p))) << p.x() << "," << p.y();
  for (const QPoint& p : {QPoint(40, 100), QPoint(150, 40), QPoint(5, 5)})
    EXPECT_EQ(shot.pixel(p), photo.pixel(p)) << p.x() << "," << p.y() << ": the photo where the layer does not reach";
}

// A provider that builds its mip levels when first asked: the work the viewer's thread must not do.
class LazyProvider : public QVCoreViewDataProvider {
 public:
  LazyProvider() {
    QVImageRef image = MakeCoordImage(1024, 768);
    fMips.loadLazily(image);
    QVImageRelease(image);
  }
  int createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& out) override {
    bool built = false;
    return fMips.imageForMag(params.renderID(), params.completeScaleFactor(), out, built);
  }
  _QVRectF origImageRectAt100() override { return {0, 0, 1024, 768}; }
  _QVRectF filteredImageRectAt100() override { return {0, 0, 1024, 768}; }
  bool imageLoaded() override { return true; }
  void invalidateCache() override {}

 protected:
  ~LazyProvider() override = default;

 private:
  QVCoreStackMips fMips;
};

TEST(ViewStack, AProviderBuildingMipsOnTheViewersThreadIsCaught) {
  const bool armed = QVCoreViewDataProvider::heavyWorkCheckArmed();
  QVCoreViewDataProvider::setHeavyWorkCheckArmed(false);  // counted, not aborted
  const int before = QVCoreViewDataProvider::heavyWorkCount();
  {
    ViewRig rig;
    ASSERT_TRUE(rig.show({256, 192}, 1));
    QVRef<MipsProvider> good(new MipsProvider(1024, 768));  // its levels were made on a worker
    ASSERT_EQ(rig.controller.setDataProvider(good.get()), 0);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(QVCoreViewDataProvider::heavyWorkCount(), before);
    QVRef<LazyProvider> lazy(new LazyProvider());
    ASSERT_EQ(rig.controller.setDataProvider(lazy.get()), 0);
    ASSERT_TRUE(rig.settle());
    EXPECT_GT(QVCoreViewDataProvider::heavyWorkCount(), before);
  }
  // The same work outside a viewer's call is no fault.
  const int after = QVCoreViewDataProvider::heavyWorkCount();
  QVRef<LazyProvider> lazy(new LazyProvider());
  QVCoreStackCreateImageParams params(QStringLiteral("test"), 0.25f);
  QVCoreImage* image = nullptr;
  ASSERT_EQ(lazy->createImage(params, image), 0);
  image->Release();
  EXPECT_EQ(QVCoreViewDataProvider::heavyWorkCount(), after);
  QVCoreViewDataProvider::setHeavyWorkCheckArmed(armed);
}

}  // namespace

namespace {

// The builder's form for a reduced document: a fit preview of the photo built into a controller
// whose size at 100 % is the photo's, drawn whole at the view's fit of the photo.
TEST(ViewStack, AReducedDocumentStandsForThePhotoAtItsFullSize) {
  QVCoreStackDocBuilder loader;
  ASSERT_EQ(loader.loadDoc(ChartRaw()), 0);  // 600 x 400
  QVCoreStackDocBuilder builder(nullptr);
  builder.setDoc(loader.doc());
  builder.setCanvasRect100(_QVRect{0, 0, 1200, 800});
  builder.setRenderThreads(4);
  builder.setReducedDoc(true);
  builder.setLensData(nullptr);
  builder.setKey(QVExploreKey(QVExploreKey::kOriginCatalogue, 5));
  builder.setUseSharedOpenGLContext(true);
  PCStackDocCtrlr* made = nullptr;
  ASSERT_EQ(builder.createDocCtrlr(made), 0);
  QVRef<PCStackDocCtrlr> doc(made);
  EXPECT_EQ(builder.renderThreads(), 4);
  EXPECT_TRUE(builder.reducedDoc());
  const _QVRectF rect = doc->origImageRectAt100();
  EXPECT_EQ(rect.width, 1200.0f);
  EXPECT_EQ(rect.height, 800.0f);
  EXPECT_EQ(doc->filteredImageRectAt100().width, 1200.0f);
  EXPECT_EQ(doc->canvasRect100().height, 800.0f);
  // A later, better size moves it again; an empty one changes nothing.
  doc->updateOrigImageRectAt100(_QVRectF{0, 0, 2400, 1600});
  doc->updateOrigImageRectAt100(_QVRectF{0, 0, 0, 0});
  EXPECT_EQ(doc->origImageRectAt100().width, 2400.0f);
  ViewRig rig;
  ASSERT_TRUE(rig.show({300, 200}, 1));
  ASSERT_EQ(rig.controller.setDataProvider(doc.get()), 0);
  EXPECT_FLOAT_EQ(rig.controller.calcFitMag(), 300.0f / 2400);
}

}  // namespace
