// The effects style preview: the content records built from the filter registry, the browser's
// requests answered from them (or "Undefined"), the preview closed and shown again, and the style
// pictures made on workers, the newest request winning, delivered in batches by a timer that runs
// only while pictures wait.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

#include "QVCoreStatics.h"
#include "TWStylePreviewCtrlr.h"
#include "TWStylePreviewRenderer.h"
#include "ZarvoFilterBrowser.h"

namespace {

QImage photo() {
  QImage image(400, 300, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 255 / 400, y * 255 / 300, 90));
  return image;
}

bool waitFor(const std::function<bool()>& done, int msecs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < msecs) QTest::qWait(5);
  return done();
}

}  // namespace

TEST(StylePreviewContents, OneRecordPerKnownListedClassTheFirstKept) {
  ZarvoFilterBrowser browser(nullptr, 0, false);
  TWStylePreviewCtrlr ctrlr(&browser, 30, {"glow", "no_such_filter", "glow", "antique", "curves"});
  ctrlr.initializePreviewData();
  EXPECT_EQ(ctrlr.contents().keys(), (QStringList{"antique", "curves", "glow"}));
  const auto glow = ctrlr.contents().value("glow");
  EXPECT_EQ(glow.classID, "glow");
  EXPECT_EQ(glow.displayName, "Glow");
  EXPECT_FALSE(glow.infoText.isEmpty());
  EXPECT_FALSE(glow.detailsText.isEmpty());
  EXPECT_TRUE(glow.keywords.contains("bloom"));
  // The edition's list: every offered class has a record.
  TWStylePreviewCtrlr edition(&browser, 30, PCModel::kEffectsFilterList);
  edition.initializePreviewData();
  EXPECT_EQ(edition.contents().size(), PCModel::kEffectsFilterList.size());
}

TEST(StylePreviewContents, RequestsAreAnsweredFromTheRecordsOrUndefined) {
  ZarvoFilterBrowser browser(nullptr, 0, false);
  TWStylePreviewCtrlr ctrlr(&browser, 30, PCModel::kEffectsFilterList);
  ctrlr.initializePreviewData();
  struct Row {
    QString asked;
    QString name, classID, info;
    bool emptyKeywords;
  } rows[] = {
      // Two filters listed under one browser name: the smaller class id answers, with its own name.
      {"Light Flares", "Lens Flare", "lens_flare", ctrlr.contents().value("lens_flare").infoText, false},
      {"Antique", "Antique", "antique", ctrlr.contents().value("antique").infoText, false},
      {"Nothing Like It", "Nothing Like It", "undefined", "Undefined", true},
  };
  for (const Row& row : rows) {
    ZarvoFilterStylePreview::Options options;
    options.name = row.asked;
    options.keywords = {"stale"};
    emit browser.showStylePreview(options);
    EXPECT_EQ(options.name, row.name) << row.asked.toStdString();
    EXPECT_EQ(options.classID, row.classID) << row.asked.toStdString();
    EXPECT_EQ(options.infoText, row.info) << row.asked.toStdString();
    EXPECT_EQ(options.keywords.isEmpty(), row.emptyKeywords) << row.asked.toStdString();
    ASSERT_TRUE(ctrlr.preview());
    EXPECT_TRUE(ctrlr.preview()->isVisible());
    EXPECT_EQ(ctrlr.preview()->options().name, row.name);
  }
}

TEST(StylePreviewContents, AClosedPreviewShowsAgainWithFreshOptions) {
  ZarvoFilterBrowser browser(nullptr, 0, false);
  TWStylePreviewCtrlr ctrlr(&browser, 30, PCModel::kEffectsFilterList);
  ctrlr.initializePreviewData();
  ZarvoFilterStylePreview::Options first;
  first.name = "Glow";
  first.styleNames = {"Soft", "Strong"};
  emit browser.showStylePreview(first);
  emit browser.closeStylePreview();
  EXPECT_FALSE(ctrlr.preview()->isVisible());
  EXPECT_TRUE(ctrlr.preview()->options().name.isEmpty());
  ZarvoFilterStylePreview::Options second;
  second.name = "Vignette";
  emit browser.showStylePreview(second);
  EXPECT_TRUE(ctrlr.preview()->isVisible());
  EXPECT_EQ(ctrlr.preview()->options().classID, "vignette");
  EXPECT_EQ(ctrlr.preview()->options().styleNames, QStringList{"Default"});
  EXPECT_EQ(ctrlr.preview()->shownCount(), 2);
}

TEST(StylePreviewPictures, EveryStyleIsMadeOnWorkersAndMarkedUnrendered) {
  ZarvoFilterBrowser browser(nullptr, 0, false);
  TWStylePreviewCtrlr ctrlr(&browser, 30, PCModel::kEffectsFilterList);
  ctrlr.initializePreviewData();
  ctrlr.setSourceImage(photo());
  QSignalSpy done(ctrlr.renderer(), &TWStylePreviewRenderer::requestDone);
  ZarvoFilterStylePreview::Options options;
  options.name = "Glow";
  for (int i = 0; i < 20; ++i) options.styleNames << QStringLiteral("Style %1").arg(i + 1);
  emit browser.showStylePreview(options);
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  const QList<QImage> pictures = ctrlr.preview()->stylePictures();
  ASSERT_EQ(pictures.size(), 20);
  for (const QImage& picture : pictures) {
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), TWStylePreviewRenderer::kPictureSide);
    // The photo unchanged: its left-top corner is dark red-free, its right edge red.
    EXPECT_LT(qRed(picture.pixel(0, 0)), 8);
    EXPECT_GT(qRed(picture.pixel(picture.width() - 1, 0)), 240);
  }
  EXPECT_FALSE(ctrlr.preview()->findChildren<QWidget*>().isEmpty());
  // Delivered in batches, and the timer is idle once everything is in.
  EXPECT_GE(ctrlr.renderer()->batchesDelivered(), 1);
  EXPECT_LE(ctrlr.renderer()->batchesDelivered(), 20);
  EXPECT_FALSE(ctrlr.renderer()->batchTimerActive());
}

TEST(StylePreviewPictures, ANewRequestDropsTheOneBeforeAndAnIdleRendererWakesNothing) {
  TWStylePreviewRenderer renderer(nullptr, 2);
  QSemaphore gate;
  std::atomic<int> started{0};
  renderer.setRenderFn([&](const QImage& source, const QString& classID, const QString&, bool* rendered) {
    ++started;
    if (classID == "slow") gate.acquire();
    *rendered = true;
    return source;
  });
  QList<int> generations;
  QObject::connect(&renderer, &TWStylePreviewRenderer::pictureReady,
                   [&](int generation, int, const QImage&, bool) { generations << generation; });
  QSignalSpy done(&renderer, &TWStylePreviewRenderer::requestDone);
  const QImage source = photo();
  const int first = renderer.request(source, "slow", {"a", "b", "c", "d", "e", "f"});
  ASSERT_TRUE(waitFor([&] { return started.load() == 2; }));  // both workers are held
  const int second = renderer.request(source, "fast", {"x", "y", "z"});
  gate.release(2);
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  EXPECT_EQ(done.at(0).at(0).toInt(), second);
  EXPECT_EQ(generations, (QList<int>{second, second, second}));
  EXPECT_FALSE(generations.contains(first));
  ASSERT_TRUE(renderer.waitForDone(10000));
  // The held jobs of the first request ended on their workers; nothing more is delivered and no
  // timer is left running.
  QTest::qWait(100);
  EXPECT_EQ(generations.size(), 3);
  EXPECT_FALSE(renderer.batchTimerActive());
}
