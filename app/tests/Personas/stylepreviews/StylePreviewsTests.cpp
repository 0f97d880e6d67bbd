// The effects style preview: the content records built from the filter registry, the browser's
// requests answered from them (or "Undefined"), the preview closed and shown again, and the style
// pictures made on workers, the newest request winning, delivered in batches by a timer that runs
// only while pictures wait; the browser's grid of filters, each cell its filter's default look of
// the photo, a click on a cell asking for its preview; the vignette's pictures rendered.
#include <gtest/gtest.h>

#include <cmath>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <atomic>

#include "QVCoreStatics.h"
#include "QVNDStylesModelAdapter.h"
#include "TWEffectStylePicture.h"
#include "TWStylePreviewCtrlr.h"
#include "TWStylePreviewRenderer.h"
#include "ZarvoBrowserController.h"
#include "ZarvoFilterBrowser.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoPresetBrowserController.h"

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

namespace {
// The mean brightness of a square of the picture's pixels.
double Mean(const QImage& picture, QRect area) {
  double sum = 0;
  int count = 0;
  area = area.intersected(picture.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x, ++count) sum += qGray(picture.pixel(x, y));
  return count ? sum / count : 0;
}
QImage Grey(int value) {
  QImage image(192, 128, QImage::Format_RGB888);
  image.fill(QColor(value, value, value));
  return image;
}
}  // namespace

TEST(EffectStylePictures, TheVignetteDarkensTheCornersAndOthersAreTheSourceUnrendered) {
  TWEffectStylePicture::prepare();
  const QImage source = Grey(180);
  bool rendered = false;
  const QImage vignette = TWEffectStylePicture::render(source, "vignette", QString(), &rendered);
  EXPECT_TRUE(rendered);
  ASSERT_EQ(vignette.size(), source.size());
  EXPECT_NEAR(Mean(vignette, QRect(90, 58, 12, 12)), 180, 1.5) << "the centre keeps its light";
  // The default amount, half a stop down at the corners.
  EXPECT_LT(Mean(vignette, QRect(0, 0, 3, 3)), 160);
  EXPECT_GT(Mean(vignette, QRect(0, 0, 3, 3)), 120);
  EXPECT_NEAR(Mean(vignette, QRect(0, 0, 3, 3)), Mean(vignette, QRect(189, 125, 3, 3)), 1.0) << "every corner alike";
  rendered = true;
  const QImage glow = TWEffectStylePicture::render(source, "glow", QString(), &rendered);
  EXPECT_FALSE(rendered);
  EXPECT_EQ(glow, source);
}

TEST(EffectStylePictures, TheFilmGrainSpreadsTheGreysAndKeepsTheirMean) {
  TWEffectStylePicture::prepare();
  const QImage source = Grey(120);
  bool rendered = false;
  const QImage grain = TWEffectStylePicture::render(source, "film_grain", QString(), &rendered);
  EXPECT_TRUE(rendered);
  ASSERT_EQ(grain.size(), source.size());
  double sum = 0, squares = 0;
  const QImage grey = grain.convertToFormat(QImage::Format_Grayscale8);
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) {
      const double v = grey.constScanLine(y)[x];
      sum += v, squares += v * v;
    }
  const double n = double(grey.width()) * grey.height();
  const double mean = sum / n;
  EXPECT_NEAR(mean, 120, 3) << "the grain keeps the tone";
  EXPECT_GT(std::sqrt(squares / n - mean * mean), 3) << "and spreads it";
}

class StyleGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser.resize(360, 600);
    controller = new ZarvoPresetBrowserController(0, browser.view(), &model, false, &browser);
    browser.setController(controller);
    browser.addModel(&model, 128, false, false, QString(), QVExploreKey());
    ctrlr.initializePreviewData();
    ctrlr.attachStyles(&model, controller);
    browser.show();
  }
  int cellOf(const QString& name) const {
    for (int i = 0; i < model.filters().size(); ++i)
      if (model.filters()[i].name == name) return i;
    return -1;
  }
  // The model outlives the browser and the grid controller the browser owns.
  QVNDStylesModelAdapter model;
  ZarvoFilterBrowser browser{nullptr, 0, false};
  ZarvoPresetBrowserController* controller = nullptr;
  TWStylePreviewCtrlr ctrlr{&browser, 30, {"glow", "vignette", "lens_flare", "sun_flare", "antique"}};
};

TEST_F(StyleGridTest, OneCellPerBrowserNameEachTheFiltersLookOfThePhoto) {
  QStringList names;
  for (const auto& filter : model.filters()) names << filter.name;
  // Lens Flare and Sunrays share one browser name: the first listed stands for it.
  EXPECT_EQ(names, (QStringList{"Glow", "Vignette", "Light Flares", "Antique"}));
  EXPECT_EQ(controller->count(), 4);
  EXPECT_EQ(model.labelForItem(controller->keyAt(1), 3), "Vignette");
  EXPECT_TRUE(model.filterPicture(0).isNull()) << "no photo yet: placeholders";
  QSignalSpy done(ctrlr.gridRenderer(), &TWStylePreviewRenderer::requestDone);
  ctrlr.setSourceImage(Grey(180));
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  for (int i = 0; i < 4; ++i) ASSERT_FALSE(model.filterPicture(i).isNull()) << i;
  EXPECT_EQ(model.imageForItem(controller->keyAt(0), nullptr, QSize(), false).cacheKey(),
            model.filterPicture(0).cacheKey());
  EXPECT_NEAR(Mean(model.filterPicture(0), QRect(0, 0, 3, 3)), 180, 1.0) << "Glow: the photo as it is";
  EXPECT_LT(Mean(model.filterPicture(cellOf("Vignette")), QRect(0, 0, 3, 3)), 160) << "Vignette: darker corners";
  EXPECT_FALSE(ctrlr.gridRenderer()->batchTimerActive());
  // A new photo makes the cells anew.
  ctrlr.setSourceImage(Grey(60));
  ASSERT_TRUE(waitFor([&] { return done.count() == 2; }));
  EXPECT_NEAR(Mean(model.filterPicture(0), QRect(0, 0, 3, 3)), 60, 1.0);
}

TEST_F(StyleGridTest, AClickedCellAsksForItsPreviewWhileThePreviewIsOn) {
  ctrlr.setSourceImage(Grey(180));
  const QVExploreKey vignette = controller->keyAt(cellOf("Vignette"));
  const QVExploreKey glow = controller->keyAt(cellOf("Glow"));
  // Off: a click selects the cell and shows nothing.
  browser.setStylePreviewEnabled(false);
  controller->selectKeys({glow}, glow);
  EXPECT_EQ(ctrlr.preview()->shownCount(), 0);
  // Switched on: the selected cell's preview shows, with the filter's record.
  browser.toggleFilterStylePreview();
  ASSERT_EQ(ctrlr.preview()->shownCount(), 1);
  EXPECT_EQ(ctrlr.preview()->options().classID, "glow");
  QSignalSpy done(ctrlr.renderer(), &TWStylePreviewRenderer::requestDone);
  controller->selectKeys({vignette}, vignette);
  EXPECT_EQ(ctrlr.preview()->shownCount(), 2);
  EXPECT_EQ(ctrlr.preview()->options().name, "Vignette");
  EXPECT_EQ(ctrlr.preview()->options().classID, "vignette");
  EXPECT_EQ(ctrlr.preview()->options().styleNames, QStringList{"Default"});
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  ASSERT_EQ(ctrlr.preview()->stylePictures().size(), 1);
  EXPECT_LT(Mean(ctrlr.preview()->stylePictures().first(), QRect(0, 0, 3, 3)), 160) << "the vignette rendered";
  EXPECT_TRUE(ctrlr.preview()->isVisible());
  // Switched off, the preview closes; the cell let go keeps it closed.
  browser.toggleFilterStylePreview();
  EXPECT_FALSE(ctrlr.preview()->isVisible());
  browser.toggleFilterStylePreview();
  EXPECT_TRUE(ctrlr.preview()->isVisible());
  controller->clearSelection();
  EXPECT_FALSE(ctrlr.preview()->isVisible());
}

TEST_F(StyleGridTest, ACategoryShowsItsFiltersStylesAndTheButtonLeadsBackToEveryFilter) {
  ctrlr.setSourceImage(Grey(180));
  ASSERT_NE(browser.allFiltersButton(), nullptr);
  EXPECT_FALSE(browser.allFiltersButton()->isVisible()) << "at the top: nothing to go back to";
  struct Row {
    QString shown;
    int cells;
    QString firstLabel;
  } rows[] = {{"Vignette", 1, "Default"},
              {"Light Flares", 1, "Default"},
              {"", 4, "Glow"},
              {"Vignette", 1, "Default"},
              {"No Such Filter", 4, "Glow"}};
  for (const Row& row : rows) {
    ctrlr.showCategory(row.shown);
    EXPECT_EQ(controller->count(), row.cells) << row.shown.toStdString();
    EXPECT_EQ(model.labelForItem(controller->keyAt(0), 3), row.firstLabel) << row.shown.toStdString();
    EXPECT_EQ(browser.allFiltersButton()->isVisible(), row.cells == 1) << row.shown.toStdString();
  }
  // Inside a category a style's cell shows its filter's picture and asks for its filter's preview.
  ctrlr.showCategory("Vignette");
  const QVExploreKey style = controller->keyAt(0);
  EXPECT_EQ(model.imageForItem(style, nullptr, QSize(), false).cacheKey(),
            model.filterPicture(cellOf("Vignette")).cacheKey());
  browser.toggleFilterStylePreview();
  controller->selectKeys({style}, style);
  EXPECT_EQ(ctrlr.preview()->options().classID, "vignette");
  // The button goes back to every filter, closing the preview.
  browser.allFiltersButton()->click();
  EXPECT_EQ(controller->count(), 4);
  EXPECT_FALSE(browser.currentCategory().isValid());
  EXPECT_FALSE(ctrlr.preview()->isVisible());
  // A double click on a filter's cell opens its category.
  emit controller->itemDoubleClicked(controller->keyAt(cellOf("Antique")));
  EXPECT_EQ(controller->count(), 1);
  EXPECT_EQ(model.filterOfKey(controller->keyAt(0)), cellOf("Antique"));
}
