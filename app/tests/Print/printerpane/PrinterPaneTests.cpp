// The print window's printer pane: the resolutions offered for a printer and for a file, printer-
// managed colour or a printer profile with its intent, and Printer without a printer.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>

#include <memory>

#include "QVPrintController.h"
#include "QVPrintPanePrinter.h"
#include "ZarvoMessageBox.h"

namespace {

// Works the printer pane through its child widgets, found by object name, and then reads the
// outcome from the controller or the widgets. The controller gets a PDF-format printer, so the
// tests need no installed device. Printers, profiles and message-box answers are supplied by the
// tests: the first through the constructor, the other two through static hooks that the fixture
// clears.
std::unique_ptr<QVPrintController> PdfController() {
  auto controller = std::make_unique<QVPrintController>(nullptr, nullptr);
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
  controller->setPrinter(std::move(printer));
  return controller;
}

// Reads the item data, not the shown text, in the order of the box.
QList<int> Offered(QComboBox* box) {
  QList<int> values;
  for (int i = 0; i < box->count(); ++i) values.append(box->itemData(i).toInt());
  return values;
}

// QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so the signal
// is sent by hand.
void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

class PrinterPane : public ::testing::Test {
 protected:
  // Both hooks outlive a test, and one responder captures a local list by reference, so they must
  // be cleared even when an assertion ends the test early.
  void TearDown() override {
    QVPrintPanePrinter::sPrinterProfilesForTesting = nullptr;
    ZarvoMessageBox::setResponder(nullptr);
  }
};

TEST_F(PrinterPane, ResolutionsForAPrinterAndForAFile) {
  auto controller = PdfController();
  // Naming the printer before the pane is built makes the pane start on Printer; the last test
  // names none and starts on file.
  controller->setPrinterName("Test_Photo");
  const QList<QVPrinterInfoEntry> printers{{"Test_Photo", "Test Photo", true, {300, 720, 1440}}};
  QVPrintPanePrinter pane(controller.get(), printers, nullptr);
  auto* resolution = pane.findChild<QComboBox*>("resolutionCombo");
  ASSERT_FALSE(pane.printsToFile());
  // The printer's 300, 720 and 1440 are merged into the common values in ascending order, with 300
  // listed once. 600 and 1200 are absent because this printer does not report them.
  EXPECT_EQ(Offered(resolution), (QList<int>{72, 100, 150, 240, 250, 300, 360, 720, 1440}));
  EXPECT_EQ(resolution->currentData().toInt(), 300);
  Choose(resolution, int(Offered(resolution).indexOf(720)));
  EXPECT_EQ(controller->resolution(), 720);
  // A file has the common resolutions; the wish it does not list stays shown.
  pane.findChild<QPushButton*>("printFileButton")->click();
  ASSERT_TRUE(pane.printsToFile());
  // The kept 720 is appended after 1200 instead of being sorted in.
  EXPECT_EQ(Offered(resolution), (QList<int>{72, 100, 150, 240, 250, 300, 360, 600, 1200, 720}));
  EXPECT_EQ(resolution->currentData().toInt(), 720);
}

TEST_F(PrinterPane, PrinterManagedColorOrAProfileWithItsIntent) {
  // Set before the pane is built, since its profile list is already filled when the constructor
  // returns.
  QVPrintPanePrinter::sPrinterProfilesForTesting = [] { return QStringList{"Test Glossy Profile"}; };
  auto controller = PdfController();
  QVPrintPanePrinter pane(controller.get(), {}, nullptr);
  auto* color = pane.findChild<QComboBox*>("colorProfileCombo");
  auto* intent = pane.findChild<QComboBox*>("intentCombo");
  // Printer-managed colour, the profile, a separator and the import entry.
  ASSERT_EQ(color->count(), 4);
  EXPECT_EQ(color->itemText(0), "Printer Managed Color");
  EXPECT_EQ(color->itemText(3), "Import Color Profile...");
  EXPECT_FALSE(intent->isEnabled());
  // Index 1 is the profile; the separator takes index 2, which puts the import entry at 3.
  Choose(color, 1);
  EXPECT_EQ(controller->printColorProfile(), "Test Glossy Profile");
  EXPECT_TRUE(intent->isEnabled());
  Choose(intent, 1);
  EXPECT_EQ(controller->printIntent(), kQVPrintIntentRelativeColorimetric);
  Choose(color, 0);
  EXPECT_TRUE(controller->printerManagedColor());
  EXPECT_FALSE(intent->isEnabled());
}

TEST_F(PrinterPane, PrinterWithoutAPrinterSaysSoAndStaysOnFile) {
  QStringList shown;
  // The responder answers in place of a user, so the click below does not wait on an open box.
  ZarvoMessageBox::setResponder([&shown](const ZarvoMessageBoxRecord& box) {
    shown.append(box.text);
    return QString();
  });
  auto controller = PdfController();
  QVPrintPanePrinter pane(controller.get(), {}, nullptr);
  EXPECT_TRUE(pane.printsToFile());
  EXPECT_TRUE(shown.isEmpty()) << "nothing is said until Printer is picked";
  EXPECT_FALSE(pane.findChild<QComboBox*>("printerCombo")->isEnabled());
  pane.findChild<QPushButton*>("printPrinterButton")->click();
  EXPECT_EQ(shown, QStringList{"No printers found."});
  EXPECT_TRUE(pane.printsToFile());
  // The click went to the Printer button, so the pane has to move the check mark back to File
  // itself.
  EXPECT_TRUE(pane.findChild<QPushButton*>("printFileButton")->isChecked());
}

}  // namespace
