// The print window offscreen: one photo or several (filmstrip, Print One, the print button's
// name), the page label and arrows, Print One's page, nothing ticked nothing printed, a cancelled
// save question that writes nothing and keeps the window, the settle timer that hands the pages
// on screen over once, Print All writing the PDF, and the filmstrip: its check boxes clicked,
// one photo selected at a time, each cell's file name and picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "CatalogueSuite.h"
#include "QVColorProfile.h"
#include "QVExploreService.h"
#include "QVPreviewSvc.h"
#include "QVPrintController.h"
#include "QVPrintDialog.h"
#include "BrowserItem.h"
#include "QVPrintFilmstrip.h"
#include "QVPrintFilmstripController.h"
#include "QVPrintFilmstripLeader.h"
#include "QVPrintPanePrintArea.h"
#include "QVPrintPanePrinter.h"
#include "QVPrintViewItem.h"
#include "QVProduct.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoMessageBox.h"

namespace {

class PrintWindow : public apptest::CatalogueSuite {
 protected:
  // The filmstrip's pictures come from the preview service.
  static void SetUpTestSuite() {
    apptest::CatalogueSuite::SetUpTestSuite();
    sPreviews = QVPreviewSvc::initialize("Zelk Lumora", "sRGB") == 0;
    if (!sPreviews) return;
    QVPreviewSvcClientConfig config;
    config.fThreads.insert(3, 2);
    QVPreviewSvc::sharedInstance()->setFSMConfig(config);
  }
  static void TearDownTestSuite() {
    QVPreviewSvc::shutdown();
    apptest::CatalogueSuite::TearDownTestSuite();
  }
  static inline bool sPreviews = false;

  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(sPreviews);
    fOut = std::make_unique<QTemporaryDir>();
  }
  void TearDown() override {
    QVPrintController::sSaveQuestionForTesting = nullptr;
    ZarvoMessageBox::setResponder(nullptr);
  }

  QList<QVExploreKey> Photos(int count, const QString& stem) {
    QList<QVExploreKey> keys;
    for (int i = 0; i < count; ++i) {
      const QString path = QDir(sDir->path()).filePath(QString("%1%2.jpg").arg(stem).arg(i));
      QImage image(60, 40, QImage::Format_RGB32);
      image.fill(QColor(20 * i, 100, 200 - 20 * i));
      EXPECT_TRUE(image.save(path, "JPEG", 95));
      QVExploreKey key;
      EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
      keys.append(key);
    }
    return keys;
  }

  // A controller over a PDF writer, as the print command makes one without a printer.
  std::unique_ptr<QVPrintController> Controller(const QList<QVExploreKey>& keys, const QVExploreKey& selected,
                                                const QVPrintAreaSettings& area) {
    auto controller = std::make_unique<QVPrintController>(nullptr, nullptr);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    controller->setPrinter(std::move(printer));
    controller->setPrintAreaSettings(area);
    EXPECT_EQ(controller->loadKeys(keys, selected), 0);
    return controller;
  }

  static QPushButton* Button(QWidget* window, const char* name) { return window->findChild<QPushButton*>(name); }

  // A click of the mouse in the filmstrip's view, as the window system sends it.
  static void Click(QVPrintFilmstrip* strip, const QPoint& at) {
    QWidget* viewport = strip->view()->viewport();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &event);
    }
  }
  // Waits until every cell of the strip is laid out.
  static bool CellsLaidOut(QVPrintFilmstrip* strip, int count) {
    return QTest::qWaitFor(
        [&] {
          if (int(strip->keys().size()) != count) return false;
          for (const QVExploreKey& key : strip->keys())
            if (!strip->controller()->itemForKey(key)) return false;
          return true;
        },
        30000);
  }

  std::unique_ptr<QTemporaryDir> fOut;
};

QVPrintAreaSettings SingleArea(double w, double h, bool perPage) {
  QVPrintAreaSettings area;
  area.mode = kQVPrintAreaModeSingle;
  area.size = QSizeF(w, h);
  area.photoPerPage = perPage;
  return area;
}

TEST_F(PrintWindow, OnePhotoOrSeveral) {
  const QList<QVExploreKey> keys = Photos(3, "count");
  const struct {
    int photos;
    bool strip;
    const char* printText;
  } cases[] = {{1, false, "Print"}, {3, true, "Print All"}};
  for (const auto& c : cases) {
    const QList<QVExploreKey> used = keys.mid(0, c.photos);
    auto controller = Controller(used, used[0], SingleArea(4, 5, false));
    QVPrintDialog window(controller.get(), {}, nullptr);
    window.show();
    EXPECT_EQ(window.filmstrip()->isVisible(), c.strip) << c.photos;
    EXPECT_EQ(Button(&window, "printOneButton")->isVisible(), c.strip) << c.photos;
    EXPECT_EQ(Button(&window, "printAllButton")->text(), c.printText) << c.photos;
    // No printer: File is chosen, Printer cannot be.
    EXPECT_TRUE(Button(&window, "printFileButton")->isChecked());
    EXPECT_TRUE(window.printerPane()->printsToFile());
  }
}

TEST_F(PrintWindow, PagesTheirLabelAndPrintOnesPage) {
  const QList<QVExploreKey> keys = Photos(9, "pages");
  // 4 x 5 on A4: 4 photos a page, 3 pages; the seventh photo (order 6) is on page 2.
  auto controller = Controller(keys, keys[6], SingleArea(4, 5, false));
  ASSERT_EQ(controller->calcNumPhotosPerPage(), 4);
  QVPrintDialog window(controller.get(), {}, nullptr);
  window.show();
  auto* label = window.findChild<QLabel*>("pagesLabel");
  auto* left = window.findChild<QToolButton*>("pageLeftButton");
  auto* right = window.findChild<QToolButton*>("pageRightButton");
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->text() == "Page 1 of 3"; }, 30000)) << label->text().toStdString();
  EXPECT_FALSE(left->isEnabled());
  EXPECT_TRUE(right->isEnabled());
  right->click();
  EXPECT_EQ(label->text(), "Page 2 of 3");
  EXPECT_TRUE(left->isEnabled());
  right->click();
  EXPECT_EQ(label->text(), "Page 3 of 3");
  EXPECT_FALSE(right->isEnabled());
  EXPECT_EQ(window.printOnePage(), 2);
  controller->setMostSelected(keys[3]);
  EXPECT_EQ(window.printOnePage(), 1);

  // Photo per page: the photo's own page.
  window.printAreaPane()->applyStyle("Fit");
  QVPrintAreaSettings perPage = controller->printAreaSettings();
  perPage.photoPerPage = true;
  controller->setPrintAreaSettings(perPage);
  window.updateUI();
  EXPECT_EQ(window.printOnePage(), 4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->text().endsWith(" of 9"); }, 30000)) << label->text().toStdString();
}

TEST_F(PrintWindow, NothingTickedNothingPrinted) {
  const QList<QVExploreKey> keys = Photos(2, "ticks");
  auto controller = Controller(keys, keys[0], SingleArea(4, 5, false));
  QVPrintDialog window(controller.get(), {}, nullptr);
  window.show();
  QVPrintFilmstrip* strip = window.filmstrip();
  ASSERT_TRUE(CellsLaidOut(strip, 2));
  Click(strip, strip->checkRect(keys[0]).center());
  EXPECT_FALSE(controller->isEnabled(keys[0]));
  EXPECT_FALSE(strip->controller()->itemForKey(keys[0])->metadata().checked);
  EXPECT_TRUE(Button(&window, "printAllButton")->isEnabled());
  // The selected photo left the print: Print One has no page to print.
  EXPECT_FALSE(Button(&window, "printOneButton")->isEnabled());
  Click(strip, strip->checkRect(keys[1]).center());
  EXPECT_FALSE(Button(&window, "printAllButton")->isEnabled());
  Click(strip, strip->checkRect(keys[0]).center());
  EXPECT_TRUE(controller->isEnabled(keys[0]));
  EXPECT_TRUE(strip->controller()->itemForKey(keys[0])->metadata().checked);
  EXPECT_TRUE(Button(&window, "printOneButton")->isEnabled());
}

TEST_F(PrintWindow, TheSaveQuestionDecidesWhetherAndWhereThePdfGoes) {
  const QList<QVExploreKey> keys = Photos(3, "save");
  auto controller = Controller(keys, keys[0], SingleArea(4, 5, false));
  QVPrintDialog window(controller.get(), {}, nullptr);
  window.show();
  QString answer;
  int asked = 0;
  QVPrintController::sSaveQuestionForTesting = [&](const QString&) {
    ++asked;
    return answer;
  };
  // Cancelled: the window stays open and nothing is written.
  Button(&window, "printAllButton")->click();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.result(), 0);
  EXPECT_TRUE(QDir(fOut->path()).isEmpty());
  EXPECT_FALSE(controller->printToFile());
  // Answered: the pages are written and the window closes as printed; print to file is off again.
  answer = QDir(fOut->path()).filePath("all.pdf");
  Button(&window, "printAllButton")->click();
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), int(QDialog::Accepted));
  EXPECT_TRUE(QFileInfo(answer).size() > 0);
  EXPECT_FALSE(controller->printToFile());
}

TEST_F(PrintWindow, TheVisiblePagesAreHandedOverOnceTheViewSettles) {
  const QList<QVExploreKey> keys = Photos(5, "settle");
  auto controller = Controller(keys, keys[0], SingleArea(8, 10, false));
  QVPrintDialog window(controller.get(), {}, nullptr);
  qint64 now = 1000;
  window.setClockForTesting([&now] { return now; });
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.preview()->pageCount() == 5; }, 30000));
  // Let the first hand-over go by, then two changes 5 ms apart: one hand-over, after the second.
  now += 100;
  window.onVisiblePagesTimeout();
  controller->setVisiblePages({4});
  window.preview()->setCurrentPage(2);
  window.startVisiblePagesTimer();
  now += 5;
  window.startVisiblePagesTimer();
  now += 6;
  window.onVisiblePagesTimeout();
  EXPECT_TRUE(window.visiblePagesPending());
  EXPECT_EQ(controller->visiblePages(), QSet<int>{4});
  now += 5;
  window.onVisiblePagesTimeout();
  EXPECT_TRUE(controller->visiblePages().contains(1)) << "page 2 is on screen";
  EXPECT_FALSE(controller->visiblePages().contains(4));
  // The pages painted again for them settle with nothing new on screen: the timer stops.
  now += 11;
  window.onVisiblePagesTimeout();
  EXPECT_FALSE(window.visiblePagesPending());
}

TEST_F(PrintWindow, APrintThatDidNotStartOrMissedPhotosSaysSo) {
  QList<QVExploreKey> keys = Photos(3, "told");
  auto controller = Controller(keys, keys[0], SingleArea(4, 5, false));
  QVPrintDialog window(controller.get(), {}, nullptr);
  window.show();
  QStringList boxes;
  ZarvoMessageBox::setResponder([&boxes](const ZarvoMessageBoxRecord& box) {
    boxes.append(box.text);
    return QString();
  });
  // A folder that is not there: the print does not start, the window stays and says why.
  QString answer = QDir(fOut->path()).filePath("missing/told.pdf");
  QVPrintController::sSaveQuestionForTesting = [&answer](const QString&) { return answer; };
  Button(&window, "printAllButton")->click();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("The print could not be started.")) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].contains("1016")) << boxes[0].toStdString();
  EXPECT_TRUE(window.isVisible());
  EXPECT_NE(window.result(), int(QDialog::Accepted));
  // A photo gone from disk while the window is open: the rest print, the one missing is named.
  ASSERT_TRUE(QFile::remove(QDir(sDir->path()).filePath("told1.jpg")));
  answer = QDir(fOut->path()).filePath("told.pdf");
  Button(&window, "printAllButton")->click();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[1].startsWith("1 ")) << boxes[1].toStdString();
  EXPECT_TRUE(boxes[1].contains("could not be printed")) << boxes[1].toStdString();
  EXPECT_FALSE(window.isVisible());
  EXPECT_GT(QFileInfo(answer).size(), 0);
}

TEST_F(PrintWindow, SoftProofingFollowsThePrinterProfile) {
  ASSERT_EQ(QVColorProfileInitialize(QVProductGetProduct(CFSTR("Zelk Lumora"), nullptr)), 0);
  const QList<QVExploreKey> keys = Photos(2, "proof");
  auto controller = Controller(keys, keys[0], SingleArea(4, 5, false));
  {
    QVPrintDialog window(controller.get(), {}, nullptr);
    window.show();
    auto* proof = window.findChild<QToolButton*>("softProofButton");
    ASSERT_NE(proof, nullptr);
    // Printer-managed colour: nothing to proof.
    EXPECT_FALSE(proof->isEnabled());
    EXPECT_FALSE(proof->isChecked());
    EXPECT_FALSE(controller->softProofEnabled());
    // A printer profile chosen: proofing on; a click turns it off and another change keeps it off.
    controller->setPrintColorProfile("Adobe RGB (1998)");
    window.updateUI();
    EXPECT_TRUE(proof->isEnabled());
    EXPECT_TRUE(proof->isChecked());
    EXPECT_TRUE(controller->softProofEnabled());
    proof->click();
    EXPECT_FALSE(controller->softProofEnabled());
    window.updateUI();
    EXPECT_FALSE(proof->isChecked());
    proof->click();
    EXPECT_TRUE(controller->softProofEnabled());
    // The proofed preview is a picture all the same.
    QVPrintViewItem* item = controller->viewItems().find(keys[0]);
    ASSERT_EQ(controller->loadItem(item), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->previewRendersOutstanding() == 0 && item->printPixels(); }, 60000));
    QImage shown;
    ASSERT_EQ(controller->printItemPreview(item, nullptr, shown), 0);
    EXPECT_FALSE(shown.isNull());
  }
  // Gone with the window.
  EXPECT_FALSE(controller->softProofEnabled());
}

TEST_F(PrintWindow, TheFilmstripSelectsOnePhotoAndShowsEach) {
  const QList<QVExploreKey> keys = Photos(3, "strip");
  auto controller = Controller(keys, keys[1], SingleArea(4, 5, false));
  QVPrintDialog window(controller.get(), {}, nullptr);
  window.show();
  QVPrintFilmstrip* strip = window.filmstrip();
  ASSERT_TRUE(CellsLaidOut(strip, 3));
  EXPECT_EQ(strip->keys(), keys);
  EXPECT_EQ(strip->controller()->selectionKeys(), QList<QVExploreKey>{keys[1]});
  // Exactly one photo stays selected.
  const struct {
    int delta;
    bool allowed;
  } changes[] = {{0, true}, {1, false}, {-1, false}};
  for (const auto& c : changes) EXPECT_EQ(strip->controller()->allowsSelectionChange(c.delta), c.allowed) << c.delta;
  // A cell clicked is the print's selected photo (Print One's page follows it).
  Click(strip, strip->cellRect(keys[2]).center());
  EXPECT_EQ(strip->controller()->selectionKeys(), QList<QVExploreKey>{keys[2]});
  EXPECT_EQ(controller->viewItems().mostSelectedKey(), keys[2]);
  EXPECT_EQ(window.printOnePage(), 1);
  // Each cell: its file name under it, and its picture once the preview service made it.
  QVPrintFilmstripLeader* leader = window.filmstripLeader();
  for (int i = 0; i < 3; ++i) {
    BrowserItem* cell = strip->controller()->itemForKey(keys[i]);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->labelText(kZarvoLabelPlaceBottom).toStdString(), QString("strip%1.jpg").arg(i).toStdString());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          bool available = true;
          int serial = 0;
          return !leader->image(keys[i], QSize(160, 120), nullptr, false, available, serial).isNull();
        },
        60000))
        << i;
  }
  // Asked again while its job is queued (the service held back), a photo is not queued twice.
  QVPreviewSvc::sharedInstance()->pause();
  leader->clearCache();
  ASSERT_EQ(leader->queuePreview(keys[0], QVPrintFilmstripLeader::previewSize()), 0);
  const int queued = leader->queuedJobCount();
  const int serviceQueued = QVPreviewSvc::sharedInstance()->queuedJobCount();
  ASSERT_EQ(leader->queuePreview(keys[0], QVPrintFilmstripLeader::previewSize()), 0);
  EXPECT_GE(queued, 1);
  EXPECT_EQ(leader->queuedJobCount(), queued);
  EXPECT_EQ(QVPreviewSvc::sharedInstance()->queuedJobCount(), serviceQueued);
  QVPreviewSvc::sharedInstance()->resume();
}

}  // namespace
