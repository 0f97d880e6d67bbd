// The print run into PDF files read back with poppler's tools: a contact sheet in reading order
// with its captions, photo per page, a page range, a photo that gives no pixels, and a file that is
// written whole or not at all.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <memory>

#include "CatalogueSuite.h"
#include "HMWatermarkPreset2.h"
#include "QVProgress.h"
#include "ZarvoProgressMgr.h"
#include "QVExploreService.h"
#include "QVPrintController.h"
#include "QVPrintViewItem.h"

namespace {

// Pages are rendered at 36 dpi while the controller prints at 300, so a device coordinate shrinks
// by 36/300 = 0.12. An A4 page becomes about 298 by 421 pixels, small but enough to sample the
// middle of a cell.
constexpr int kReadDpi = 36;

// Photo i of a test is filled with entry i, so a sampled colour tells which photo landed in a
// cell. Any two entries lie at least 70 apart in some channel, far beyond the tolerance of 14 in
// ExpectColour. There are 13 entries, and Photos indexes them unchecked, so a test may ask for at
// most 13 photos.
const QColor kColours[] = {{220, 40, 40},  {40, 200, 60},  {40, 60, 220},  {230, 210, 40}, {200, 60, 200},
                           {40, 200, 210}, {130, 130, 130}, {240, 140, 30}, {90, 40, 20},  {20, 90, 40},
                           {160, 200, 90}, {30, 30, 110},  {250, 180, 200}};

bool HavePoppler() {
  return !QStandardPaths::findExecutable("pdftoppm").isEmpty() && !QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
         !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

// Runs the program without a shell, so paths need no quoting, and returns its standard output. The
// checks are EXPECTs: a failing tool marks the test as failed, but the caller still gets whatever
// text there was.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The pages of a PDF as pictures at the reading resolution.
QList<QImage> Pages(const QString& pdf) {
  // pdftoppm appends "-1.png" and so on to this prefix, so the pictures land beside the PDF as
  // "sheet.pdf.page-1.png". A test that lists the output folder after calling Pages has to allow
  // for them.
  const QString prefix = pdf + ".page";
  RunTool("pdftoppm", {"-r", QString::number(kReadDpi), "-png", pdf, prefix});
  QList<QImage> pages;
  const QFileInfo info(pdf);
  // pdftoppm pads page numbers with zeros to equal width, so sorting by name gives page order.
  const QStringList names =
      QDir(info.absolutePath()).entryList({info.fileName() + ".page-*.png"}, QDir::Files, QDir::Name);
  for (const QString& name : names) pages.append(QImage(QDir(info.absolutePath()).filePath(name)));
  return pages;
}

// Takes the number after the "Pages:" label, six characters long, in pdfinfo's output. Without
// such a line the result is -1, which no expected count equals.
int PageCount(const QString& pdf) {
  const QString text = RunTool("pdfinfo", {pdf});
  for (const QString& line : text.split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

// Takes a point in the 300 dpi units of the print layout and samples the rendered page there:
// (1250, 500) becomes pixel (150, 60). The 300 has to match the resolution set in Controller. The
// margin of 14 per channel absorbs JPEG and rendering losses; what and i serve just the failure
// message.
void ExpectColour(const QImage& page, const QPointF& devicePoint, const QColor& want, const char* what, int i) {
  const QPoint at = (devicePoint * kReadDpi / 300.0).toPoint();
  const QColor got = page.pixelColor(at);
  EXPECT_NEAR(got.red(), want.red(), 14) << what << " cell " << i;
  EXPECT_NEAR(got.green(), want.green(), 14) << what << " cell " << i;
  EXPECT_NEAR(got.blue(), want.blue(), 14) << what << " cell " << i;
}

// Photos are written to sDir and catalogued, while the PDFs go to fOut, which is new for each
// test. That lets a test list fOut and see exactly what its own run left there. Tests use
// different photo names so that they don't overwrite one another's files in sDir.
class PrintRun : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    // A missing tool fails the test instead of skipping it, and the fatal assert keeps the test
    // body from running.
    ASSERT_TRUE(HavePoppler()) << "poppler-utils (pdftoppm, pdfinfo, pdftotext; in scripts/packages.txt) is not installed";
    fOut = std::make_unique<QTemporaryDir>();
  }

  // Writes a JPEG of one flat colour, which survives compression nearly unchanged, and catalogues
  // it synchronously so that the key can be used at once. The default 90 by 60 is a landscape 3:2
  // photo.
  QVExploreKey Photo(const QString& name, const QColor& colour, QSize size = {90, 60}) {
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

  // Builds a controller on a PDF printer with the fixed conditions the colour checks rely on: A4
  // portrait, 300 dpi, and zero margins. The range counts pages from 1, and QPrinter takes 0 to 0
  // as the whole document.
  std::unique_ptr<QVPrintController> Controller(const QVPrintAreaSettings& area, int from = 0, int to = 0) {
    auto controller = std::make_unique<QVPrintController>(nullptr, nullptr);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(300);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    printer->setFromTo(from, to);
    controller->setPrinter(std::move(printer));
    controller->setPrintAreaSettings(area);
    return controller;
  }

  QString OutPath(const QString& name) const { return QDir(fOut->path()).filePath(name); }

  // Deleting the QTemporaryDir removes the folder with its PDFs and page pictures, so nothing
  // carries over to the next test.
  std::unique_ptr<QTemporaryDir> fOut;
};

// Caption flag 1 puts the file name under the photo, which the tests read back with pdftotext. The
// number of rows isn't set here; it comes from the layout.
QVPrintAreaSettings ContactArea(int columns) {
  QVPrintAreaSettings area;
  area.mode = kQVPrintAreaModeContactSheet;
  area.columns = columns;
  area.captionFlags = 1;
  return area;
}

// A size of 4 by 5 gives four cells on the A4 page, the number the range cases below count with.
// With perPage set, a page is given to one photo, repeated in its cells.
QVPrintAreaSettings SingleArea(double w, double h, bool perPage) {
  QVPrintAreaSettings area;
  area.mode = kQVPrintAreaModeSingle;
  area.size = QSizeF(w, h);
  area.photoPerPage = perPage;
  return area;
}

TEST_F(PrintRun, ContactSheetInReadingOrderWithItsNames) {
  const QList<QVExploreKey> keys = Photos(7, "sheet");
  auto controller = Controller(ContactArea(3));
  ASSERT_EQ(controller->loadKeys(keys, keys[0]), 0);
  const QString pdf = OutPath("sheet.pdf");
  controller->setPrintToFilePath(pdf);
  QVPrintRunResult result;
  ASSERT_EQ(controller->printPages(result), 0);
  EXPECT_EQ(result.file, pdf);
  EXPECT_EQ(result.pages, 1);
  EXPECT_EQ(result.printed, 7);
  EXPECT_TRUE(result.failed.isEmpty());
  EXPECT_EQ(PageCount(pdf), 1);
  EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains("595 x 842 pts (A4)"));

  QVPrintLayoutInfo info;
  // Asks for the layout of the same seven photos again to learn where the cells lie. The positions
  // cover the empty cells too: index 7 is read below although the photos end at index 6.
  controller->configurePrintLayout(7, info);
  const QList<QImage> pages = Pages(pdf);
  ASSERT_EQ(pages.size(), 1);
  for (int i = 0; i < 7; ++i) {
    const QPointF centre = info.photoPositions[i] + QPointF(info.photoSize.width() / 2, info.photoSize.height() / 2);
    ExpectColour(pages[0], centre, kColours[i], "sheet", i);
  }
  // The eighth cell stays white.
  ExpectColour(pages[0], info.photoPositions[7] + QPointF(info.photoSize.width() / 2, info.photoSize.height() / 2),
               Qt::white, "empty", 7);
  // Each name is text under its photo, in reading order.
  const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
  // Each search starts where the previous name was found, so a name that comes too early in the
  // text counts as missing. A miss gives -1, and the max keeps the old position so that the
  // remaining names are still checked.
  int from = 0;
  for (int i = 0; i < 7; ++i) {
    const int at = text.indexOf(QString("sheet%1.jpg").arg(i), from);
    EXPECT_GE(at, 0) << i;
    from = std::max(from, at);
  }
  // Nothing but the file is left in the folder.
  const QStringList left = QDir(fOut->path()).entryList(QDir::Files | QDir::Hidden);
  // The page pictures written by Pages are expected here as well. Hidden files are listed so that
  // a leftover temporary file would show up.
  for (const QString& name : left) EXPECT_TRUE(name == "sheet.pdf" || name.startsWith("sheet.pdf.page")) << name.toStdString();
}

// With four cells a page, 13 photos fill pages 0-3, 4-7, 8-11 and 12. Pages 2 to 3 therefore start
// at photo 4, and a range of 4 to 9 is cut to the one page that exists, holding photo 12.
TEST_F(PrintRun, PhotoPerPageAndAPageRange) {
  const struct {
    const char* name;
    QVPrintAreaSettings area;
    int photos, from, to;
    int pages;
    int firstPhoto;  // of the first page painted
  } cases[] = {
      {"perPage", SingleArea(4, 6, true), 3, 0, 0, 3, 0},
      {"range", SingleArea(4, 5, false), 13, 2, 3, 2, 4},
      {"lastPage", SingleArea(4, 5, false), 13, 4, 9, 1, 12},
  };
  for (const auto& c : cases) {
    const QList<QVExploreKey> keys = Photos(c.photos, c.name);
    auto controller = Controller(c.area, c.from, c.to);
    ASSERT_EQ(controller->loadKeys(keys, keys[0]), 0);
    const QString pdf = OutPath(QString("%1.pdf").arg(c.name));
    controller->setPrintToFilePath(pdf);
    QVPrintRunResult result;
    ASSERT_EQ(controller->printPages(result), 0) << c.name;
    EXPECT_EQ(result.pages, c.pages) << c.name;
    EXPECT_EQ(PageCount(pdf), c.pages) << c.name;
    QVPrintLayoutInfo info;
    controller->configurePrintLayout(c.photos, info);
    const QList<QImage> pages = Pages(pdf);
    ASSERT_EQ(pages.size(), c.pages);
    // Here p counts pages in the PDF, not in the document: in the "range" case p = 0 is document
    // page 2.
    for (int p = 0; p < c.pages; ++p) {
      const int cells = c.area.photoPerPage ? int(info.photoPositions.size()) : 4;
      for (int cell = 0; cell < cells; ++cell) {
        // In the "range" case, p = 1 and cell = 2 give photo 4 + 4 + 2 = 10. With a photo per page
        // the cell plays no part, since its cells repeat the same photo.
        const int photo = c.area.photoPerPage ? c.firstPhoto + p : c.firstPhoto + p * 4 + cell;
        // The last page may be partly filled: in "lastPage" cell 0 holds photo 12 and cell 1 would
        // be photo 13, past the end.
        if (photo >= c.photos) break;
        const QPointF centre =
            info.photoPositions[cell] + QPointF(info.photoSize.width() / 2, info.photoSize.height() / 2);
        // The number in the message joins page and cell, so 102 means cell 2 of the second printed
        // page.
        ExpectColour(pages[p], centre, kColours[photo], c.name, p * 100 + cell);
      }
    }
  }
}

TEST_F(PrintRun, APhotoWithoutPixelsIsNamedAndTheRestPrint) {
  QList<QVExploreKey> keys = Photos(3, "some");
  const QString gone = QDir(sDir->path()).filePath("gone.jpg");
  keys.insert(1, Photo("gone.jpg", Qt::black));
  auto controller = Controller(ContactArea(2));
  ASSERT_EQ(controller->loadKeys(keys, keys[0]), 0);
  // The file goes after loadKeys, so the photo is accepted into the run and fails when its pixels
  // are needed. Removing it earlier would test loading instead.
  ASSERT_TRUE(QFile::remove(gone));
  const QString pdf = OutPath("some.pdf");
  controller->setPrintToFilePath(pdf);
  QVPrintRunResult result;
  // One unreadable photo doesn't fail the run: the result is still 0, and the photo is reported in
  // result.failed with its path and a nonzero code.
  ASSERT_EQ(controller->printPages(result), 0);
  EXPECT_EQ(result.printed, 3);
  ASSERT_EQ(result.failed.size(), 1);
  EXPECT_EQ(result.failed[0].path, gone);
  EXPECT_NE(result.failed[0].code, 0);
  QVPrintLayoutInfo info;
  // The layout is asked for four photos, not the three printed, because the failed one keeps its
  // cell. The photos after it don't move up: cell 2 holds colour 1 and cell 3 colour 2.
  controller->configurePrintLayout(4, info);
  const QList<QImage> pages = Pages(pdf);
  ASSERT_EQ(pages.size(), 1);
  const auto centre = [&](int cell) {
    return info.photoPositions[cell] + QPointF(info.photoSize.width() / 2, info.photoSize.height() / 2);
  };
  ExpectColour(pages[0], centre(0), kColours[0], "some", 0);
  ExpectColour(pages[0], centre(1), Qt::white, "gone", 1);  // its cell stays empty
  ExpectColour(pages[0], centre(2), kColours[1], "some", 2);
  ExpectColour(pages[0], centre(3), kColours[2], "some", 3);
}

TEST_F(PrintRun, AFileIsWrittenWholeOrNotAtAll) {
  const QList<QVExploreKey> keys = Photos(3, "whole");
  auto controller = Controller(ContactArea(5));
  ASSERT_EQ(controller->loadKeys(keys, keys[0]), 0);

  // A folder that is not there is refused before anything is rendered.
  controller->setPrintToFilePath(OutPath("missing/sheet.pdf"));
  QVPrintRunResult result;
  EXPECT_EQ(controller->printPages(result), 1016);
  EXPECT_EQ(result.pages, 0);

  // A cancelled run leaves the file it would replace as it was, and nothing else.
  const QString pdf = OutPath("kept.pdf");
  QFile existing(pdf);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("earlier");
  existing.close();
  int asked = 0;
  // The first two questions let the run go on and the third cancels it, so the run is stopped
  // after it has begun. The later check on asked proves that the cancel came from here.
  controller->setCancelCheck([&asked] { return ++asked > 2; });
  controller->setPrintToFilePath(pdf);
  EXPECT_EQ(controller->printPages(result), 1007);
  EXPECT_GT(asked, 2);
  QFile kept(pdf);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
  EXPECT_EQ(QDir(fOut->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.pdf"});

  // Run through, the new file takes its place.
  controller->setCancelCheck({});
  // The path set for the cancelled run is still in force, so the same controller can print again
  // once the cancel check is cleared.
  ASSERT_EQ(controller->printPages(result), 0);
  EXPECT_EQ(PageCount(pdf), 1);
  // The list can be exact because PageCount, unlike Pages, writes no files.
  EXPECT_EQ(QDir(fOut->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.pdf"});
}

// Eight columns make the cells too narrow for the name. The caption must keep both ends, so that
// the start and the suffix stay readable, with the ellipsis character U+2026 between them.
TEST_F(PrintRun, ALongCaptionIsElidedInTheMiddle) {
  const QString name = "a-very-long-file-name-that-cannot-fit-under-a-small-cell-of-the-sheet.jpg";
  const QVExploreKey key = Photo(name, kColours[2]);
  auto controller = Controller(ContactArea(8));
  ASSERT_EQ(controller->loadKeys({key}, key), 0);
  const QString pdf = OutPath("long.pdf");
  controller->setPrintToFilePath(pdf);
  QVPrintRunResult result;
  ASSERT_EQ(controller->printPages(result), 0);
  const QString text = RunTool("pdftotext", {pdf, "-"}).trimmed();
  EXPECT_FALSE(text.contains(name));
  EXPECT_TRUE(text.startsWith("a-very")) << text.toStdString();
  EXPECT_TRUE(text.endsWith(".jpg")) << text.toStdString();
  EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
}

TEST_F(PrintRun, ThePdfGoesWhereTheSaveQuestionSays) {
  const QList<QVExploreKey> keys = Photos(2, "asked");
  auto controller = Controller(ContactArea(2));
  ASSERT_EQ(controller->loadKeys(keys, keys[1]), 0);
  // The home's desktop; a home without one gets the file in the home itself.
  const QString home = qEnvironmentVariable("ZELK_HOME");
  ASSERT_FALSE(home.isEmpty());
  QString proposed;
  QString answer;
  // Stands in for the save dialog: it records the proposed path and returns the current answer,
  // where a null string means cancelled. It captures by reference, so changing answer changes the
  // next reply.
  QVPrintController::sSaveQuestionForTesting = [&](const QString& offered) {
    proposed = offered;
    return answer;
  };
  // This first question is asked before the Desktop folder is made, which is how the fallback to
  // the home itself gets tested.
  controller->setPrintToFile(true, nullptr);
  EXPECT_EQ(proposed, QDir::cleanPath(home) + "/Photos.pdf");
  ASSERT_TRUE(QDir(home).mkpath("Desktop"));
  const QString desktop = QDir::cleanPath(home) + "/Desktop";
  const struct {
    const char* name;
    QString answer;
    bool chosen;
    QString path;
  } cases[] = {
      {"cancelled", QString(), false, QString()},
      {"named", OutPath("sheet.pdf"), true, OutPath("sheet.pdf")},
      {"no suffix", OutPath("sheet2"), true, OutPath("sheet2.pdf")},
  };
  // The cancelled case comes first, while no path has been chosen yet, as it expects an empty one.
  // An answer without a suffix gets ".pdf" added.
  for (const auto& c : cases) {
    answer = c.answer;
    EXPECT_EQ(controller->setPrintToFile(true, nullptr), c.chosen) << c.name;
    EXPECT_EQ(proposed, desktop + "/Photos.pdf") << c.name;
    EXPECT_EQ(controller->printToFilePath(), c.path) << c.name;
    EXPECT_EQ(controller->printToFile(), c.chosen) << c.name;
  }
  // One photo to print proposes its own name; off forgets the path.
  controller->setEnabled(keys[0], false);
  answer = QString();
  controller->setPrintToFile(true, nullptr);
  EXPECT_EQ(proposed, desktop + "/asked1.pdf");
  answer = OutPath("one.pdf");
  ASSERT_TRUE(controller->setPrintToFile(true, nullptr));
  controller->setPrintToFile(false, nullptr);
  EXPECT_FALSE(controller->printToFile());
  // The hook is static and refers to local variables of this test, so it is cleared before they go
  // out of scope.
  QVPrintController::sSaveQuestionForTesting = nullptr;
  // Choosing a path merely stores it; no file appears until something is printed.
  EXPECT_FALSE(QFile::exists(OutPath("sheet.pdf")));
}

TEST_F(PrintRun, TheProgressWindowPrintsAndItsCancelStopsTheRun) {
  const QList<QVExploreKey> keys = Photos(5, "progress");
  auto controller = Controller(ContactArea(2));
  ASSERT_EQ(controller->loadKeys(keys, keys[0]), 0);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  // Without a delay the window shows at once, even for a run this short. The delay belongs to the
  // shared manager, so the test sets it to 500 at the end.
  progress->setDelay(0);

  const QString pdf = OutPath("progress.pdf");
  controller->setPrintToFilePath(pdf);
  QVPrintRunResult result;
  ASSERT_EQ(controller->printPagesWithProgress(nullptr, result), 0);
  EXPECT_EQ(result.file, pdf);
  EXPECT_EQ(result.pages, 2);
  EXPECT_EQ(PageCount(pdf), 2);
  EXPECT_FALSE(progress->progressRunning());

  // Cancel in the window: the run stops between cells and leaves no file.
  const QString cancelled = OutPath("cancelled.pdf");
  controller->setPrintToFilePath(cancelled);
  QTimer clicker;
  QString title;
  clicker.setInterval(5);
  // Polls every 5 ms until the window is visible, then reads the title before clicking, as the
  // click may close the window. The timer stops after that one attempt.
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    QWidget* window = progress->progressWindow();
    if (!window || !window->isVisible()) return;
    title = window->windowTitle();
    if (auto* cancel = window->findChild<QPushButton*>("cancelButton")) cancel->click();
    clicker.stop();
  });
  clicker.start();
  // The run waits at its first cell until the window's Cancel has been pressed.
  QVProgressRef seen = nullptr;
  // Holds the run until the window's Cancel has reached the progress object, so the outcome
  // doesn't depend on timing. It waits in 1 ms steps, at most 60000 of them, and then returns
  // false: the cancel has to come from the window, not from this check. The reference is taken
  // once and released after the run.
  controller->setCancelCheck([&] {
    if (!seen) seen = progress->copyCurrentProgress();
    for (int i = 0; seen && i < 60000 && !QVProgressGetCancel(seen); ++i) QThread::msleep(1);
    return false;
  });
  EXPECT_EQ(controller->printPagesWithProgress(nullptr, result), 1007);
  if (seen) QVProgressRelease(seen);
  controller->setCancelCheck({});
  EXPECT_EQ(title, "Printing");
  EXPECT_FALSE(QFile::exists(cancelled));
  EXPECT_TRUE(QDir(fOut->path()).entryList({".cancelled*"}, QDir::Files | QDir::Hidden).isEmpty());
  progress->setDelay(500);
}

TEST_F(PrintRun, TheWatermarkMarksSingleSizesNotContactSheets) {
  // A black logo in the user's watermark folder, a fifth of the photo, at the bottom right.
  QVQtPath folder;
  ASSERT_EQ(HMWatermarkPreset2::watermarkPath(true, true, folder), 0);
  QImage logo(100, 100, QImage::Format_RGB32);
  logo.fill(Qt::black);
  ASSERT_TRUE(logo.save(QDir(folder.path()).filePath("mark.png")));
  HMWatermarkPreset2 preset;
  preset.setImage(true, "mark.png");
  preset.setSize(20);
  preset.setInset(0);
  preset.setOpacity(100);
  preset.setLocation(8);
  const QVExploreKey key = Photo("marked.jpg", kColours[1], {300, 200});
  const struct {
    const char* name;
    QVPrintAreaSettings area;
    bool marked;
  } cases[] = {
      {"single", SingleArea(6, 4, false), true},
      {"contact", ContactArea(2), false},
  };
  for (const auto& c : cases) {
    auto controller = Controller(c.area);
    controller->setWatermarkPreset(true, preset);
    ASSERT_EQ(controller->loadKeys({key}, key), 0);
    const QString pdf = OutPath(QString("%1-mark.pdf").arg(c.name));
    controller->setPrintToFilePath(pdf);
    QVPrintRunResult result;
    ASSERT_EQ(controller->printPages(result), 0) << c.name;
    QVPrintLayoutInfo info;
    controller->configurePrintLayout(1, info);
    const QList<QImage> pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // The corners of the photo as drawn (fitted and centred in its cell) tell where the mark went.
    const QRectF box(info.photoPositions[0], info.photoSize);
    const QSizeF drawn = QSizeF(300, 200).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF cell(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
    // The point is well inside the mark: on the 300 by 200 photo it is (285, 186), while a mark of
    // 40 pixels, a fifth of the height, starts at (260, 160). The opposite corner must keep the
    // photo's colour, which rules out a mark spread over the whole photo.
    const QPointF bottomRight = cell.topLeft() + QPointF(cell.width() * 0.95, cell.height() * 0.93);
    const QPointF topLeft = cell.topLeft() + QPointF(cell.width() * 0.05, cell.height() * 0.07);
    ExpectColour(pages[0], topLeft, kColours[1], c.name, 0);
    ExpectColour(pages[0], bottomRight, c.marked ? QColor(Qt::black) : kColours[1], c.name, 8);
  }
  // A logo that is not there prints the photo without it and says why in the log.
  HMWatermarkPreset2 missing = preset;
  missing.setImage(true, "gone.png");
  auto controller = Controller(SingleArea(6, 4, false));
  controller->setWatermarkPreset(true, missing);
  QImage canvas(10, 10, QImage::Format_RGB32);
  // Declared after the canvas, the painter is destroyed first, as QPainter requires of the image
  // it paints on.
  QPainter painter(&canvas);
  EXPECT_EQ(controller->printWatermarkImage(painter, 1.0f, false, QRectF(0, 0, 10, 10)), 1016);
}

}  // namespace
