// The page set-up's choices carried into the controller: another printer's setup first, the
// paper by its key or made from its size (borderless when it has no margins), set only when it
// differs, the orientation; a cancel changes nothing.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <QSignalSpy>

#include <memory>

#include "HMPrintDefaults.h"
#include "HMSettings.h"
#include "QVPrintController.h"
#include "QVPrinterInfoMgr.h"
#include "QVPrintSettings.h"
#include "QVPrinterSetupDialog.h"
#include "SettingsTestSupport.h"

namespace {

using Result = QVPrinterSetupDialog::PageSetupResult;

// Builds a controller over two invented printers and known stored settings, so the outcome does
// not depend on the printers or papers of the machine running the test.
class PageSetup : public apptest::SettingsTest {
 protected:
  void SetUp() override {
    apptest::SettingsTest::SetUp();
    HMSetPrintDefaultsSource([] { return HMPrintDefaults{"Office Laser", "A4", QSizeF(595, 842)}; });
    QVPrinterInfoMgr::Source source;
    source.names = [] { return QStringList{"Test_PDF", "Studio_Inkjet"}; };
    // The queue name (Studio_Inkjet) and the display name (Studio Inkjet) differ on purpose: the
    // page set-up reports the display name, and the controller must end up with the queue name.
    source.printer = [](const QString& name) {
      return QVPrinterInfoEntry{name, name == "Test_PDF" ? "Test PDF" : "Studio Inkjet", name == "Test_PDF", {300}};
    };
    fPrinters = std::make_unique<QVPrinterInfoMgr>(source);
    ASSERT_EQ(fPrinters->enumerate(), 0);
    fController = std::make_unique<QVPrintController>(nullptr, nullptr);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // PDF output lets the printer object work without a device.
    printer->setOutputFormat(QPrinter::PdfFormat);
    fController->setPrinter(std::move(printer));
    // Both printers start from their defaults (the store lives as long as the process).
    for (const char* queue : {"Test_PDF", "Studio_Inkjet"}) {
      QVPrintSettings defaults;
      // Reading under a name this fixture never writes gives the default settings. They are then
      // written over whatever an earlier case left for both queues.
      HMSettings::sharedInstance()->readPrintSettings("Never_Stored", defaults);
      HMSettings::sharedInstance()->writePrintSettings(queue, defaults);
      HMSettings::sharedInstance()->writePrintAreaSettings(queue, QVPrintAreaSettings());
    }
    // Has to come before restoreSettings, which loads the settings of the printer named here.
    HMSettings::sharedInstance()->setPrintGroupName("Test_PDF");
    ASSERT_EQ(fController->restoreSettings(), 0);
  }
  void TearDown() override { HMSetPrintDefaultsSource({}); }

  std::unique_ptr<QVPrinterInfoMgr> fPrinters;
  std::unique_ptr<QVPrintController> fController;
};

TEST_F(PageSetup, ChoicesCarriedBack) {
  // A paper key is looked up in this list, and the size found brings its own name: "Letter" gives
  // "Letter / ANSI A", not the "US Letter" in the result.
  const QList<QPageSize> supported{QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)};
  const struct {
    const char* name;
    Result result;
    int answer;
    const char* printer;
    QSizeF paperPoints;
    const char* paperName;
    bool portrait;
    bool fullPage;
    int sizeSignals;
  } cases[] = {
      {"cancel", {false, "Studio Inkjet", "Letter", "Letter", {612, 792}, false, {}, false}, 0, "Test_PDF", {595, 842},
       "A4", true, false, 0},
      {"byKey", {true, "", "Letter", "US Letter", {612, 792}, false, {}, false}, 1, "Test_PDF", {612, 792},
       "Letter / ANSI A", false, false, 1},
      {"sameAgain", {true, "", "A4", "A4", {595, 842}, false, {}, true}, 1, "Test_PDF", {595, 842}, "A4", true, false, 0},
      {"borderless", {true, "", "", "4x6", {288, 432}, true, {}, true}, 1, "Test_PDF", {288, 432}, "4x6 Borderless",
       true, true, 1},
      {"withMargins", {true, "", "", "4x6", {288, 432}, true, {9, 9, 9, 9}, true}, 1, "Test_PDF", {288, 432}, "4x6",
       true, false, 1},
      {"otherPrinter", {true, "Studio Inkjet", "A4", "A4", {595, 842}, false, {}, true}, 1, "Studio_Inkjet", {595, 842},
       "A4", true, false, 0},
  };
  for (const auto& c : cases) {
    // Called again for each case so that every one starts on Test_PDF with A4 portrait, whatever
    // the case before it chose.
    SetUp();
    // Created after SetUp, which replaces the controller and restores its settings. The spy so
    // watches the new controller and counts just the signals of the call below.
    QSignalSpy sizes(fController.get(), &QVPrintController::pageSizeChanged);
    // Answers 1 for an accepted page set-up even when nothing differs, as in sameAgain, and 0 for
    // a cancel.
    EXPECT_EQ(QVPrinterSetupDialog::applyPageSetup(fController.get(), c.result, fPrinters.get(), supported), c.answer)
        << c.name;
    EXPECT_EQ(fController->printerName(), QString::fromLatin1(c.printer)) << c.name;
    const QPageSize size = fController->pageSize();
    EXPECT_EQ(size.size(QPageSize::Point), c.paperPoints) << c.name;
    // With no margins the made paper is named "4x6 Borderless"; with margins of 9 on each side the
    // same size stays "4x6" and full page stays off.
    EXPECT_EQ(size.name(), QString::fromLatin1(c.paperName)) << c.name;
    EXPECT_EQ(fController->portraitOrientation(), c.portrait) << c.name;
    EXPECT_EQ(fController->printer()->fullPage(), c.fullPage) << c.name;
    // Counts real changes of paper: none for A4 chosen over A4, and none for otherPrinter, whose
    // restored setup already has A4.
    EXPECT_EQ(sizes.count(), c.sizeSignals) << c.name;
  }
}

}  // namespace
