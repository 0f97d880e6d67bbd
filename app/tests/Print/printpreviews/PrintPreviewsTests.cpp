// The print window's previews: pages painted for the screen match the pages printed into a PDF
// once their photos have loaded, only the pages on screen load, each photo's picture comes from
// the cheapest source that serves it, and redraw requests are coalesced; a photo as shot shows
// its embedded preview first (one job per photo; a raw photo's render waits for it); a document
// the detail view keeps of the photo is rendered instead of the file; renders not begun when a
// print starts wait for the next paint.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include "BRDetailViewCache.h"
#include "CatalogueSuite.h"
#include "HMStackDocBuilder.h"
#include "PCStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVExploreService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVPrintController.h"
#include "QVPrintViewItem.h"

namespace {

constexpr int kReadDpi = 36;

const QColor kColours[] = {{220, 40, 40},  {40, 200, 60},  {40, 60, 220},  {230, 210, 40},
                           {200, 60, 200}, {40, 200, 210}, {130, 130, 130}, {240, 140, 30}};

QList<QImage> PdfPages(const QString& pdf) {
  QProcess process;
  process.start("pdftoppm", {"-r", QString::number(kReadDpi), "-png", pdf, pdf + ".page"});
  EXPECT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  QList<QImage> pages;
  const QFileInfo info(pdf);
  const QDir folder(info.absolutePath());
  for (const QString& name : folder.entryList({info.fileName() + ".page-*.png"}, QDir::Files, QDir::Name))
    pages.append(QImage(folder.filePath(name)));
  return pages;
}

QColor At(const QImage& page, const QPointF& devicePoint) {
  return page.pixelColor((devicePoint * kReadDpi / 300.0).toPoint());
}

void ExpectNear(const QColor& got, const QColor& want, int tolerance, const std::string& what) {
  EXPECT_NEAR(got.red(), want.red(), tolerance) << what;
  EXPECT_NEAR(got.green(), want.green(), tolerance) << what;
  EXPECT_NEAR(got.blue(), want.blue(), tolerance) << what;
}

class PrintPreviews : public apptest::CatalogueSuite {
 protected:
  static void SetUpTestSuite() {
    apptest::CatalogueSuite::SetUpTestSuite();
    sPreviews = QVPreviewSvc::initialize("Zelk Lumora", "sRGB") == 0;
  }
  static void TearDownTestSuite() {
    QVPreviewSvc::shutdown();
    apptest::CatalogueSuite::TearDownTestSuite();
  }

  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(sPreviews);
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftoppm").isEmpty())
        << "poppler-utils (pdftoppm; in scripts/packages.txt) is not installed";
    fOut = std::make_unique<QTemporaryDir>();
  }

  QVExploreKey Photo(const QString& name, const QColor& colour, QSize size = {300, 200}) {
    const QString path = QDir(sDir->path()).filePath(name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "JPEG", 95));
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
    return key;
  }

  QList<QVExploreKey> Photos(int count, const QString& stem) {
    QList<QVExploreKey> keys;
    for (int i = 0; i < count; ++i) keys.append(Photo(QString("%1%2.jpg").arg(stem).arg(i), kColours[i]));
    return keys;
  }

  std::unique_ptr<QVPrintController> Controller(const QVPrintAreaSettings& area) {
    auto controller = std::make_unique<QVPrintController>(nullptr, nullptr);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(300);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    controller->setPrinter(std::move(printer));
    controller->setPrintAreaSettings(area);
    return controller;
  }

  // The preview pages painted into a PDF of their own.
  QString PaintPreview(QVPrintController& controller, const QString& name) {
    const QString pdf = QDir(fOut->path()).filePath(name);
    controller.printer()->setOutputFileName(pdf);
    QVPrintRunResult result;
    EXPECT_EQ(controller.paintPreview(controller.printer(), result), 0);
    controller.printer()->setOutputFileName(QString());
    return pdf;
  }

  // Waits until no render is out and the redraw they asked for has been sent.
  static bool Settled(QVPrintController& controller, QSignalSpy& redraws) {
    return QTest::qWaitFor(
        [&] {
          return controller.previewRendersOutstanding() == 0 && controller.pendingCommands() == 0 &&
                 !controller.updatePending() && redraws.count() > 0;
        },
        120000);
  }

  static inline bool sPreviews = false;
  std::unique_ptr<QTemporaryDir> fOut;
};

QVPrintAreaSettings ContactArea(int columns) {
  QVPrintAreaSettings area;
  area.mode = kQVPrintAreaModeContactSheet;
  area.columns = columns;
  area.captionFlags = 1;
  return area;
}

QVPrintAreaSettings PerPageArea() {
  QVPrintAreaSettings area;
  area.mode = kQVPrintAreaModeSingle;
  area.size = QSizeF(4, 6);
  area.photoPerPage = true;
  return area;
}

TEST_F(PrintPreviews, PagesOnScreenMatchThePrintedPages) {
  const struct {
    const char* name;
    QVPrintAreaSettings area;
    int photos;
    QSet<int> visible;
  } cases[] = {
      {"sheet", ContactArea(3), 7, {0}},
      // Photo per page: only the second and third pages are on screen.
      {"perpage", PerPageArea(), 4, {1, 2}},
  };
  for (const auto& c : cases) {
    const QList<QVExploreKey> keys = Photos(c.photos, c.name);
    auto controller = Controller(c.area);
    ASSERT_EQ(controller->loadKeys(keys, keys[0]), 0);
    QSignalSpy redraws(controller.get(), &QVPrintController::previewsChanged);
    controller->activate();
    controller->setVisiblePages(c.visible);
    // The first paint asks the photos on screen to load and shows their places meanwhile.
    PaintPreview(*controller, QString("%1-first.pdf").arg(c.name));
    ASSERT_TRUE(Settled(*controller, redraws)) << c.name;
    const QString preview = PaintPreview(*controller, QString("%1-preview.pdf").arg(c.name));
    const QString printed = QDir(fOut->path()).filePath(QString("%1-printed.pdf").arg(c.name));
    controller->setPrintToFilePath(printed);
    QVPrintRunResult result;
    ASSERT_EQ(controller->printPages(result), 0) << c.name;
    controller->deactivate();

    const QList<QImage> shown = PdfPages(preview);
    const QList<QImage> paper = PdfPages(printed);
    ASSERT_EQ(shown.size(), paper.size()) << c.name;
    QVPrintLayoutInfo info;
    controller->configurePrintLayout(c.photos, info);
    const QPointF half(info.photoSize.width() / 2, info.photoSize.height() / 2);
    for (int page = 0; page < int(paper.size()); ++page) {
      const bool perPage = c.area.photoPerPage;
      const int cells = perPage ? int(info.photoPositions.size()) : c.photos;
      for (int cell = 0; cell < cells; ++cell) {
        const int photo = perPage ? page : cell;
        const QPointF centre = info.photoPositions[cell] + half;
        const std::string what = std::string(c.name) + " page " + std::to_string(page) + " cell " + std::to_string(cell);
        ExpectNear(At(paper[page], centre), kColours[photo], 14, what + " printed");
        if (c.visible.contains(page))
          ExpectNear(At(shown[page], centre), At(paper[page], centre), 6, what + " on screen");
        else  // a page off screen loads nothing: its cells keep their grey places
          ExpectNear(At(shown[page], centre), QColor(0xe6, 0xe6, 0xe6), 3, what + " off screen");
      }
    }
    // The captions are drawn on screen as on paper: the area under the first cell is not blank.
    if (!c.area.photoPerPage) {
      QProcess text;
      text.start("pdftotext", {preview, "-"});
      ASSERT_TRUE(text.waitForFinished(60000));
      EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("sheet0.jpg"));
    }
  }
}

TEST_F(PrintPreviews, EachPhotoTakesTheCheapestSourceThatServesIt) {
  const QVExploreKey small = Photo("small.jpg", kColours[0]);
  const QVExploreKey large = Photo("large.jpg", kColours[1]);
  const QVExploreKey none = Photo("none.jpg", kColours[2]);
  const QVExploreKey gone = Photo("gone.jpg", kColours[3]);
  // Proxies the preview service holds: 160 x 120 is only a first look, 161 x 120 serves.
  const struct {
    QVExploreKey key;
    QSize proxy;
  } planted[] = {{small, {160, 120}}, {large, {161, 120}}};
  for (const auto& p : planted) {
    QVQtPath path;
    ASSERT_EQ(QVExploreService::sharedInstance()->pathFromKey(p.key, &path), 0);
    QVPreviewSvcEntry* entry = QVPreviewSvc::sharedInstance()->makeCacheCopy(path, p.key);
    ASSERT_NE(entry, nullptr);
    QImage picture(p.proxy, QImage::Format_RGB32);
    picture.fill(Qt::black);
    entry->setPreview(picture, QString(), QString(), 3);
    entry->Release();
  }
  auto controller = Controller(ContactArea(2));
  ASSERT_EQ(controller->loadKeys({small, large, none, gone}, small), 0);
  ASSERT_TRUE(QFile::remove(QDir(sDir->path()).filePath("gone.jpg")));
  const struct {
    QVExploreKey key;
    int quality;
    bool render;      // a print-sized render is queued
    bool unavailable; // the unavailable picture is shown
  } cases[] = {
      {small, 1, true, false},
      {large, 4, false, false},
      {none, 0, true, false},
      {gone, 0, false, true},
  };
  for (const auto& c : cases) {
    QVPrintViewItem* item = controller->viewItems().find(c.key);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(controller->loadItem(item), 0) << item->path.filename().toStdString();
    const std::string name = item->path.filename().toStdString();
    EXPECT_EQ(item->proxyQuality, c.quality) << name;
    EXPECT_EQ(item->loadToken != 0, c.render) << name;
    EXPECT_EQ(item->available, !c.unavailable) << name;
    EXPECT_EQ(item->printPixels() != nullptr, c.quality > 0 || c.unavailable) << name;
  }
  // The missing photo's picture is the unavailable one, in the photo's proportions.
  QImage shown;
  ASSERT_EQ(controller->printItemPreview(controller->viewItems().find(gone), nullptr, shown), 0);
  EXPECT_EQ(shown.size(), QSize(600, 400));
  EXPECT_GE(controller->pendingCommands(), 1);

  // Leaving the screen gives up the renders and the pixels; a render that still arrives is dropped.
  controller->setVisiblePages({});
  for (const auto& c : cases) {
    const QVPrintViewItem* item = controller->viewItems().find(c.key);
    EXPECT_EQ(item->loadToken, 0);
    EXPECT_EQ(item->printPixels(), nullptr);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller->previewRendersOutstanding() == 0; }, 120000));
  EXPECT_EQ(controller->viewItems().find(none)->printPixels(), nullptr);

  // An item with nothing loaded leaves the caller's picture as it was.
  QImage untouched(4, 4, QImage::Format_RGB32);
  EXPECT_EQ(controller->printItemPreview(controller->viewItems().find(none), nullptr, untouched), 0);
  EXPECT_EQ(untouched.size(), QSize(4, 4));
  EXPECT_EQ(controller->printItemPreview(nullptr, nullptr, untouched), 1026);
}

TEST_F(PrintPreviews, ABurstOfRequestsGivesOneRedrawAfterItEnds) {
  auto controller = Controller(ContactArea(5));
  const QVExploreKey key = Photo("burst.jpg", kColours[4]);
  ASSERT_EQ(controller->loadKeys({key}, key), 0);
  qint64 now = 1000;
  controller->setClockForTesting([&now] { return now; });
  QSignalSpy redraws(controller.get(), &QVPrintController::previewsChanged);

  // A request every 100 ms, ticks of the 200 ms timer among them: no redraw while they go on.
  for (int i = 0; i < 6; ++i) {
    controller->startUpdateTimer();
    now += 100;
    controller->onUpdateTimeout();
    EXPECT_EQ(redraws.count(), 0) << i;
  }
  EXPECT_TRUE(controller->updatePending());
  // The last one was 100 ms ago: the next tick is too early, the one after redraws.
  now += 100;
  controller->onUpdateTimeout();
  EXPECT_EQ(redraws.count(), 0);
  now += 200;
  controller->onUpdateTimeout();
  EXPECT_EQ(redraws.count(), 1);
  EXPECT_FALSE(controller->updatePending());
  controller->onUpdateTimeout();
  EXPECT_EQ(redraws.count(), 1);

  // Two commands for one photo and one for a photo no longer printed: one redraw is asked for.
  controller->queueCommand(QVPrintController::ItemChanged, key);
  controller->queueCommand(QVPrintController::PrintPixelsReady, key);
  controller->dispatchCommands();
  EXPECT_TRUE(controller->updatePending());
  EXPECT_EQ(controller->pendingCommands(), 0);
  now += 300;
  controller->onUpdateTimeout();
  EXPECT_EQ(redraws.count(), 2);
  controller->queueCommand(QVPrintController::ItemChanged, QVExploreKey(1, 987654));
  controller->dispatchCommands();
  EXPECT_FALSE(controller->updatePending());
}

TEST_F(PrintPreviews, TheDetailViewsDocumentIsRenderedInsteadOfTheFile) {
  const QVExploreKey kept = Photo("kept.jpg", kColours[0]);
  const QVExploreKey thumb = Photo("thumb.jpg", kColours[1]);
  // The detail view's documents: one of the photo itself at full size, one of a thumbnail.
  const struct {
    QVExploreKey key;
    BRDetailViewCache::ImageType type;
  } cached[] = {{kept, BRDetailViewCache::kFullSize}, {thumb, BRDetailViewCache::kEmbeddedJpeg}};
  BRDetailViewCache* cache = BRDetailViewCache::sharedInstance();
  const uint64_t limit = cache->limit();
  cache->setLimit(int64_t(4096) * 1048576);  // room for both
  QList<QVRef<PCStackDocCtrlr>> docs;
  for (const auto& c : cached) {
    HMStackDocBuilder builder;
    builder.loadAllLayers = true;
    ASSERT_EQ(builder.loadDocLrMigration(c.key, nullptr, true), 0);
    PCStackDocCtrlr* made = nullptr;
    ASSERT_EQ(builder.createDocCtrlr(made), 0);
    ASSERT_NE(made, nullptr);
    docs.append(QVRef<PCStackDocCtrlr>(made));
    QVDocRef doc = nullptr;
    ASSERT_EQ(made->createNativeDoc(doc), 0);
    cache->store(c.key, doc, true, c.type, 1, made, c.type == BRDetailViewCache::kFullSize, false);
    QVDocRelease(doc);
  }
  // The file changes after the document was made: only a render of the file would show it.
  QImage blue(300, 200, QImage::Format_RGB32);
  blue.fill(QColor(20, 20, 230));
  ASSERT_TRUE(blue.save(QDir(sDir->path()).filePath("kept.jpg"), "JPEG", 95));

  auto controller = Controller(ContactArea(2));
  ASSERT_EQ(controller->loadKeys({kept, thumb}, kept), 0);
  controller->setVisiblePages({0});
  QVPrintViewItem* item = controller->viewItems().find(kept);
  ASSERT_EQ(controller->loadItem(item), 0);
  EXPECT_EQ(item->docCtrlr(), docs[0].get());
  EXPECT_EQ(item->sourceKind, 3);
  EXPECT_NE(item->loadToken, 0);
  // A document over a thumbnail prints no better than a proxy: the photo is rendered from its file.
  QVPrintViewItem* other = controller->viewItems().find(thumb);
  ASSERT_EQ(controller->loadItem(other), 0);
  EXPECT_EQ(other->docCtrlr(), nullptr);
  EXPECT_NE(other->sourceKind, 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller->previewRendersOutstanding() == 0; }, 120000));
  QImage shown;
  ASSERT_EQ(controller->printItemPreview(item, nullptr, shown), 0);
  ASSERT_FALSE(shown.isNull());
  ExpectNear(shown.pixelColor(shown.width() / 2, shown.height() / 2), kColours[0], 24, "the kept document's colour");
  // Made once for the screen: a repaint gets the very picture; another screen profile a new one.
  QImage again;
  ASSERT_EQ(controller->printItemPreview(item, nullptr, again), 0);
  EXPECT_EQ(again.cacheKey(), shown.cacheKey());
  controller->setDisplayProfile(QStringLiteral("Another Screen"));
  ASSERT_EQ(controller->printItemPreview(item, nullptr, again), 0);
  EXPECT_NE(again.cacheKey(), shown.cacheKey());
  ExpectNear(again.pixelColor(again.width() / 2, again.height() / 2), kColours[0], 24, "the colour for another screen");
  // Off screen, the item lets the document go (the cache keeps it).
  controller->setVisiblePages({});
  EXPECT_EQ(item->docCtrlr(), nullptr);
  for (const auto& c : cached) cache->remove(c.key);
  cache->setLimit(int64_t(limit));
}

TEST_F(PrintPreviews, ATurnedPhotoShowsOnScreenAsItPrints) {
  // Landscape, red on the left and blue on the right, in portrait cells: turned to fit.
  const QString path = QDir(sDir->path()).filePath("turned.jpg");
  QImage halves(300, 200, QImage::Format_RGB32);
  halves.fill(kColours[0]);
  for (int y = 0; y < 200; ++y)
    for (int x = 150; x < 300; ++x) halves.setPixelColor(x, y, kColours[2]);
  ASSERT_TRUE(halves.save(path, "JPEG", 95));
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
  QVPrintAreaSettings area;
  area.mode = kQVPrintAreaModeSingle;
  area.size = QSizeF(2.5, 3.5);
  area.rotateToFit = true;
  area.fittingType = kQVPrintAreaFittingTypeFill;
  auto controller = Controller(area);
  ASSERT_EQ(controller->loadKeys({key}, key), 0);
  QSignalSpy redraws(controller.get(), &QVPrintController::previewsChanged);
  controller->activate();
  controller->setVisiblePages({0});
  PaintPreview(*controller, "turned-first.pdf");
  ASSERT_TRUE(Settled(*controller, redraws));
  const QString preview = PaintPreview(*controller, "turned-preview.pdf");
  const QString printed = QDir(fOut->path()).filePath("turned-printed.pdf");
  controller->setPrintToFilePath(printed);
  QVPrintRunResult result;
  ASSERT_EQ(controller->printPages(result), 0);
  controller->deactivate();
  const QList<QImage> shown = PdfPages(preview);
  const QList<QImage> paper = PdfPages(printed);
  ASSERT_EQ(shown.size(), 1);
  ASSERT_EQ(paper.size(), 1);
  QVPrintLayoutInfo info;
  controller->configurePrintLayout(1, info);
  // The halves lie one over the other once turned: the cell's upper and lower quarters.
  const QPointF cell = info.photoPositions[0];
  const QSizeF size = info.photoSize;
  const struct {
    double fx, fy;
  } points[] = {{0.5, 0.25}, {0.5, 0.75}};
  QList<QColor> printedColours;
  for (const auto& p : points) {
    const QPointF at = cell + QPointF(size.width() * p.fx, size.height() * p.fy);
    printedColours.append(At(paper[0], at));
    ExpectNear(At(shown[0], at), At(paper[0], at), 8, "on screen as printed at " + std::to_string(p.fy));
  }
  EXPECT_GT(std::abs(printedColours[0].red() - printedColours[1].red()), 100) << "the photo is turned in the cell";
}

TEST_F(PrintPreviews, RendersNotBegunWhenAPrintStartsWaitForTheNextPaint) {
  QList<QVExploreKey> keys;
  for (int i = 0; i < 12; ++i) keys.append(Photo(QString("held%1.jpg").arg(i), kColours[i % 8], {1200, 800}));
  auto controller = Controller(ContactArea(4));
  ASSERT_EQ(controller->loadKeys(keys, keys[0]), 0);
  controller->setVisiblePages({0});
  // Twelve renders for a few workers, then the hold, as a print sets it.
  for (const QVExploreKey& key : keys) ASSERT_EQ(controller->loadItem(controller->viewItems().find(key)), 0);
  controller->setPreviewRendersHeld(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller->previewRendersOutstanding() == 0; }, 120000));
  int held = 0;
  {
    std::lock_guard<std::recursive_mutex> hold(controller->lock());
    for (const QVExploreKey& key : keys) {
      const QVPrintViewItem* item = controller->viewItems().find(key);
      if (item->printPixels()) continue;
      ++held;
      EXPECT_EQ(item->loadToken, 0);
      EXPECT_TRUE(item->needsToLoad());
    }
  }
  EXPECT_GE(held, 1) << "every render had begun before the hold";
  // Let go, the next paint asks for them again and every photo is shown.
  controller->setPreviewRendersHeld(false);
  for (const QVExploreKey& key : keys) {
    QVPrintViewItem* item = controller->viewItems().find(key);
    if (item->needsToLoad()) ASSERT_EQ(controller->loadItem(item), 0);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller->previewRendersOutstanding() == 0; }, 120000));
  for (const QVExploreKey& key : keys) EXPECT_NE(controller->viewItems().find(key)->printPixels(), nullptr);
}

// The preview service with workers of its own: the embedded previews it renders.
class PrintEmbeddedPreviews : public PrintPreviews {
 protected:
  static void SetUpTestSuite() {
    PrintPreviews::SetUpTestSuite();
    if (!sPreviews) return;
    QVPreviewSvcClientConfig config;
    config.fThreads.insert(3, 2);
    QVPreviewSvc::sharedInstance()->setFSMConfig(config);
  }
  void TearDown() override {
    while (QVPreviewSvc::sharedInstance()->isPaused()) QVPreviewSvc::sharedInstance()->resume();
  }
};

TEST_F(PrintEmbeddedPreviews, APhotoAsShotShowsItsEmbeddedPreviewFirst) {
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  ASSERT_GT(service->workerCount(), 0);
  const QString raw = QDir(sDir->path()).filePath("asshot.dng");
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZELK_TESTDATA_DIR "/exiftool-images/DNG.dng"), raw));
  QVExploreKey rawKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(raw), &rawKey), 0);
  const QVExploreKey jpeg = Photo("asshot.jpg", kColours[4], {800, 600});
  auto controller = Controller(ContactArea(2));
  ASSERT_EQ(controller->loadKeys({jpeg, rawKey}, jpeg), 0);
  controller->setVisiblePages({0});
  // Held back, the jobs stay queued: one each, however often the page is painted.
  service->pause();
  const struct {
    QVExploreKey key;
    bool renderAtOnce;  // the print-sized render is asked for beside the job
  } cases[] = {{jpeg, true}, {rawKey, false}};
  for (const auto& c : cases) {
    QVPrintViewItem* item = controller->viewItems().find(c.key);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(controller->loadItem(item), 0);
    EXPECT_EQ(item->loadToken != 0, c.renderAtOnce) << item->path.filename().toStdString();
  }
  EXPECT_EQ(controller->embeddedJpegJobCount(), 2);
  const int queued = service->queuedJobCount();
  for (const auto& c : cases) {
    QVPrintViewItem* item = controller->viewItems().find(c.key);
    if (item->loadToken == 0) ASSERT_EQ(controller->loadItem(item), 0);
  }
  EXPECT_EQ(controller->embeddedJpegJobCount(), 2);
  EXPECT_EQ(service->queuedJobCount(), queued);
  // Let go: the jobs answer, and the raw photo's render is asked for after its answer.
  service->resume();
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller->embeddedJpegJobCount() == 0; }, 120000));
  QVPrintViewItem* rawItem = controller->viewItems().find(rawKey);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        std::lock_guard<std::recursive_mutex> hold(controller->lock());
        return rawItem->loadToken != 0 || (rawItem->printPixels() && !rawItem->displayProfileBurned) ||
               !rawItem->available;
      },
      120000));
  // The JPEG ends with its render (pixels in the working space), whichever came first.
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller->previewRendersOutstanding() == 0; }, 120000));
  const QVPrintViewItem* jpegItem = controller->viewItems().find(jpeg);
  ASSERT_NE(jpegItem->printPixels(), nullptr);
  EXPECT_FALSE(jpegItem->displayProfileBurned);
}

}  // namespace
