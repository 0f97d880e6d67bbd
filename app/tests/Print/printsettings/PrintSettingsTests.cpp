// The print settings kept per printer: the first print's defaults, each printer's setup kept apart
// and given back, a stored paper the printer does not list rebuilt from its points, the printers
// that keep their own resolution, and borderless papers.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <memory>

#include "HMPrintDefaults.h"
#include "HMSettings.h"
#include "IPlatformPrintSettings.h"
#include "QVPlatformPrintSettings.h"
#include "QVPrintPaperMgr.h"
#include "QVPrintController.h"
#include "QVPrintSettings.h"
#include "SettingsTestSupport.h"

namespace {

// The system defaults are replaced by a fixed A4 printer, so the expected values don't depend on
// the machine. The source is a global hook, which TearDown clears for the tests that follow.
class PrintSettings : public apptest::SettingsTest {
 protected:
  void SetUp() override {
    apptest::SettingsTest::SetUp();
    HMSetPrintDefaultsSource([] { return HMPrintDefaults{"Office Laser", "A4", QSizeF(595, 842)}; });
  }
  void TearDown() override { HMSetPrintDefaultsSource({}); }

  // A controller on a PDF writer that carries the queue's name, as no print daemon runs here.
  static std::unique_ptr<QVPrintController> On(const QString& queue) {
    // The queue is just the group name under which the shared HMSettings keeps a setup. Two
    // controllers made with the same name therefore see the same stored settings. Nothing is read
    // here; a test calls restoreSettings itself when it wants them.
    auto controller = std::make_unique<QVPrintController>(nullptr, nullptr);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    controller->setPrinter(std::move(printer));
    HMSettings::sharedInstance()->setPrintGroupName(queue);
    return controller;
  }
};

TEST_F(PrintSettings, TheFirstPrintsDefaults) {
  auto controller = On("Test_PDF");
  ASSERT_EQ(controller->restoreSettings(), 0);
  QPrinter* printer = controller->printer();
  // The paper comes from the defaults source set in SetUp, 595 by 842 points being A4.
  EXPECT_EQ(printer->pageLayout().pageSize().size(QPageSize::Point), QSizeF(595, 842));
  EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(controller->resolution(), 300);
  EXPECT_EQ(printer->copyCount(), 1);
  EXPECT_EQ(controller->printIntent(), kQVPrintIntentPerceptual);
  EXPECT_TRUE(controller->printerManagedColor());
  const QVPrintAreaSettings& area = controller->printAreaSettings();
  EXPECT_EQ(area.mode, kQVPrintAreaModeSingle);
  EXPECT_EQ(area.sizeType, kQVPrintAreaSizeTypeCustom);
  EXPECT_TRUE(area.rotateToFit);
  EXPECT_EQ(area.columns, 5);
  EXPECT_EQ(area.captionFlags, 1u);
  // This equals a default-constructed QSizeF, which Qt regards as invalid, so no real print size
  // is set yet.
  EXPECT_EQ(area.size, QSizeF(-1, -1));
}

// Both setups are saved before either is read back, each time through a new controller. If the
// printers shared storage, the second save would overwrite the first and the Studio_Inkjet checks
// would fail.
TEST_F(PrintSettings, EachPrintersSetupIsKeptApartAndGivenBack) {
  const struct {
    const char* queue;
    QPageSize paper;
    bool portrait;
    int resolution, copies;
    const char* profile;
    QVPrintIntent intent;
    QVPrintAreaMode mode;
    int columns;
  } setups[] = {
      {"Studio_Inkjet", QPageSize(QPageSize::Letter), false, 1200, 2, "Adobe RGB (1998)",
       kQVPrintIntentRelativeColorimetric, kQVPrintAreaModeContactSheet, 4},
      {"Office_Laser", QPageSize(QPageSize::A5), true, 600, 3, "", kQVPrintIntentPerceptual, kQVPrintAreaModeSingle, 5},
  };
  for (const auto& s : setups) {
    auto controller = On(QString::fromLatin1(s.queue));
    ASSERT_EQ(controller->restoreSettings(), 0);
    QPrinter* printer = controller->printer();
    printer->setPageSize(s.paper);
    printer->setPageOrientation(s.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer->setCopyCount(s.copies);
    controller->setResolution(s.resolution);
    controller->setPrintColorProfile(QString::fromLatin1(s.profile));
    controller->setPrintIntent(s.intent);
    // Changes a copy of the restored area, so the fields the table doesn't name keep their
    // restored values.
    QVPrintAreaSettings area = controller->printAreaSettings();
    area.mode = s.mode;
    area.columns = s.columns;
    controller->setPrintAreaSettings(area);
    // The setters change the controller and its printer; this call stores the setup under the
    // current group name for the second loop to find.
    controller->saveSettings();
  }
  for (const auto& s : setups) {
    auto controller = On(QString::fromLatin1(s.queue));
    ASSERT_EQ(controller->restoreSettings(), 0);
    QPrinter* printer = controller->printer();
    // Papers are compared by size in points, so a differing name for the same paper doesn't
    // matter.
    EXPECT_EQ(printer->pageLayout().pageSize().size(QPageSize::Point), s.paper.size(QPageSize::Point)) << s.queue;
    EXPECT_EQ(printer->pageLayout().orientation() == QPageLayout::Portrait, s.portrait) << s.queue;
    EXPECT_EQ(printer->copyCount(), s.copies) << s.queue;
    EXPECT_EQ(controller->resolution(), s.resolution) << s.queue;
    EXPECT_EQ(controller->printColorProfile(), QString::fromLatin1(s.profile)) << s.queue;
    EXPECT_EQ(controller->printIntent(), s.intent) << s.queue;
    EXPECT_EQ(controller->printAreaSettings().mode, s.mode) << s.queue;
    EXPECT_EQ(controller->printAreaSettings().columns, s.columns) << s.queue;
  }
}

TEST_F(PrintSettings, AStoredPaperThePrinterDoesNotListIsRebuiltFromItsPoints) {
  QVPrintSettings stored;
  // Reading first fills the other fields with usable values, so the record differs from an
  // ordinary one just in its paper.
  HMSettings::sharedInstance()->readPrintSettings("Test_PDF", stored);
  stored.pageSizeName = "Fine Art 13x19";
  // The size is in points whatever the unit field says: 13 by 19 inches is 13 x 72 = 936 by 19 x
  // 72 = 1368. The unit comes back as the rebuilt paper's definition unit.
  stored.pageSize = QSizeF(936, 1368);
  stored.pageSizeUnit = kQVPrintPageSizeUnitInch;
  HMSettings::sharedInstance()->writePrintSettings("Test_PDF", stored);
  auto controller = On("Test_PDF");
  ASSERT_EQ(controller->restoreSettings(), 0);
  const QPageSize size = controller->printer()->pageLayout().pageSize();
  EXPECT_EQ(size.size(QPageSize::Point), QSizeF(936, 1368));
  EXPECT_EQ(size.name(), "Fine Art 13x19");
  EXPECT_EQ(size.definitionUnits(), QPageSize::Inch);
}

TEST_F(PrintSettings, SomePrintersKeepTheirOwnResolution) {
  for (const char* queue : {"CANON_Pro_1000", "canon-ix", "Test_PDF"}) {
    auto controller = On(QString::fromLatin1(queue));
    ASSERT_EQ(controller->restoreSettings(), 0);
    const int before = controller->printer()->resolution();
    // Picks a value that differs from the present one, as otherwise an ignored change would look
    // like an accepted one.
    controller->setResolution(before == 600 ? 1200 : 600);
    const bool canon = QString::fromLatin1(queue).contains("canon", Qt::CaseInsensitive);
    // Checks both directions at once: a queue with "canon" in its name, in any letter case, must
    // keep its resolution, and Test_PDF must take the new one.
    EXPECT_EQ(controller->printer()->resolution() == before, canon) << queue;
    EXPECT_EQ(controller->resolution(), before == 600 ? 1200 : 600) << queue;  // the wish is kept
  }
}

TEST_F(PrintSettings, SwitchingPrinterGivesBackItsSetup) {
  auto controller = On("Studio_Inkjet");
  ASSERT_EQ(controller->restoreSettings(), 0);
  controller->setResolution(1440);
  controller->printer()->setPageOrientation(QPageLayout::Landscape);
  // The setup has to be stored before the switch, since the return to this printer below reads it
  // back. The 300 in between shows that 1440 isn't carried over to another printer.
  controller->saveSettings();
  controller->setPrinterName("Never_Used");  // a printer with nothing stored gets the defaults
  EXPECT_EQ(controller->printerName(), "Never_Used");
  EXPECT_EQ(controller->resolution(), 300);
  EXPECT_EQ(HMSettings::sharedInstance()->printGroupName(), "Never_Used");
  controller->setPrinterName("Studio_Inkjet");
  EXPECT_EQ(controller->resolution(), 1440);
  EXPECT_EQ(controller->printer()->pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(PrintSettings, ThePlatformArchiveKeepsTheChoicesWithoutANamedSetting) {
  auto controller = On("Test_PDF");
  ASSERT_EQ(controller->restoreSettings(), 0);
  QPrinter* printer = controller->printer();
  printer->setColorMode(QPrinter::GrayScale);
  // Four different margins, so that a mix-up of sides between saving and restoring would show.
  printer->setPageMargins(QMarginsF(12, 14, 16, 18), QPageLayout::Point);
  QByteArray archive;
  ASSERT_EQ(controller->savePlatformPrintSettings(archive), 0);
  // The archive fetched here is used to check its size; the second controller gets its values from
  // what saveSettings stores.
  EXPECT_LE(archive.size(), QVPlatformPrintSettings::kMaxArchiveBytes);
  controller->saveSettings();

  auto again = On("Test_PDF");
  ASSERT_EQ(again->restoreSettings(), 0);
  EXPECT_EQ(again->printer()->colorMode(), QPrinter::GrayScale);
  EXPECT_EQ(again->printer()->pageLayout().margins(QPageLayout::Point), QMarginsF(12, 14, 16, 18));

  // Archives that are not of these choices, or too large, leave the printer as it is.
  for (const QByteArray& bad : {QByteArray("<xml/>"), QByteArray("[1,2]"),
                                "{\"duplex\":1,\"pad\":\"" + QByteArray(20000, 'x') + "\"}",
                                QByteArray("{\"duplex\":99,\"colorMode\":-4,\"margins\":[-1,2,3,4]}")}) {
    // The printer's own values are noted before the archive is applied, so the test needs no fixed
    // defaults. The padded archive holds a duplex value within range, so its size must keep it
    // out; the last one is valid JSON with values out of range. Refusing an archive still returns
    // 0, so a bad one is no error to the caller.
    auto fresh = On("Fresh_Queue");
    QPrinter* p = fresh->printer();
    const QPrinter::DuplexMode duplex = p->duplex();
    const QMarginsF margins = p->pageLayout().margins(QPageLayout::Point);
    EXPECT_EQ(fresh->restorePlatformPrintSettings(bad), 0);
    EXPECT_EQ(p->duplex(), duplex);
    EXPECT_EQ(p->pageLayout().margins(QPageLayout::Point), margins);
  }
}

TEST_F(PrintSettings, WhoMatchesColourIsRecordedBeforeAPrint) {
  auto controller = On("Test_PDF");
  ASSERT_EQ(controller->restoreSettings(), 0);
  // No colour profile is set at this point, so matching is left to the driver. Once a profile is
  // named, the next call records that the application matches.
  ASSERT_EQ(controller->updateNativeSettings(controller->printer()), 0);
  EXPECT_FALSE(controller->platformSettings()->applicationColorMatching());  // the driver matches
  controller->setPrintColorProfile("Studio Paper");
  ASSERT_EQ(controller->updateNativeSettings(controller->printer()), 0);
  EXPECT_TRUE(controller->platformSettings()->applicationColorMatching());
  // A null printer is refused with 1116 as long as the job goes to a printer. With a file path
  // set, the same call returns 0.
  EXPECT_EQ(controller->updateNativeSettings(nullptr), 1116);
  // A file needs no page set-up.
  controller->setPrintToFilePath("/tmp/x.pdf");
  EXPECT_EQ(controller->updateNativeSettings(nullptr), 0);
}

TEST(PrintPaper, TheFirstPaperOfAKeyWins) {
  QVPrintPaperMgr papers(QString{});
  EXPECT_EQ(papers.count(), 0);
  papers.insertPaper(QPageSize(QPageSize::A4));
  // 210 by 297 mm is A4 again, 595 by 842 points, so it falls on the key already taken. The count
  // stays at 1 and the lookup gives the first paper's name.
  papers.insertPaper(QPageSize(QSizeF(210, 297), QPageSize::Millimeter, "Other A4", QPageSize::FuzzyMatch));
  EXPECT_EQ(papers.count(), 1);
  EXPECT_EQ(papers.paperFromPageSize(QPageSize(QPageSize::A4)).name(), QPageSize(QPageSize::A4).name());
  // A size that isn't listed gives an invalid QPageSize, not the nearest paper, so callers have to
  // test isValid.
  EXPECT_FALSE(papers.paperFromPageSize(QPageSize(QPageSize::Letter)).isValid());
}

TEST(PrintPaper, BorderlessPapers) {
  // QPageSize holds a size and a name but no margins, so the name is what marks this paper as
  // borderless.
  EXPECT_TRUE(QVPrintController::isPageSizeBorderless(
      QPageSize(QSizeF(4, 6), QPageSize::Inch, "4x6 Borderless", QPageSize::ExactMatch)));
  EXPECT_FALSE(QVPrintController::isPageSizeBorderless(QPageSize(QPageSize::A4)));
}

}  // namespace
