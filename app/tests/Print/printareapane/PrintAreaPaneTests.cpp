// The print window's print area pane: sizes in inches and centimetres, a typed size taking the
// standard style it is, and sizes kept within the page's printable area.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <memory>

#include "QVPrintController.h"
#include "QVPrintPanePrintArea.h"

namespace {

// A page of 7.5 x 10 inches printed to its edges: the printable area is the page.
std::unique_ptr<QVPrintController> Controller() {
  auto controller = std::make_unique<QVPrintController>(nullptr, nullptr);
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setPageLayout(QPageLayout(QPageSize(QSizeF(7.5, 10), QPageSize::Inch, "test", QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
  controller->setPrinter(std::move(printer));
  return controller;
}

void Type(QDoubleSpinBox* box, double value) {
  box->setValue(value);
  emit box->editingFinished();
}

TEST(PrintAreaPane, SizesInInchesAndCentimetres) {
  auto controller = Controller();
  QVPrintPanePrintArea pane(controller.get(), nullptr);
  auto* width = pane.findChild<QDoubleSpinBox*>("widthSpinBox");
  auto* height = pane.findChild<QDoubleSpinBox*>("heightSpinBox");
  auto* unit = pane.findChild<QComboBox*>("unitsComboBox");
  pane.applyStyle("5 x 7");
  EXPECT_EQ(width->text(), "5.00");
  EXPECT_EQ(height->text(), "7.00");
  unit->setCurrentIndex(1);
  emit unit->activated(1);
  EXPECT_NEAR(width->value(), 12.7, 0.005);
  EXPECT_NEAR(height->value(), 17.78, 0.005);
  EXPECT_EQ(controller->printAreaSettings().sizeUnit, kQVPrintAreaUnitCentimeters);
  EXPECT_EQ(pane.currentStyle().toStdString(), "5 x 7");
  unit->setCurrentIndex(0);
  emit unit->activated(0);
  EXPECT_NEAR(width->value(), 5, 0.005);
}

TEST(PrintAreaPane, ATypedSizeTakesTheStyleItIs) {
  auto controller = Controller();
  QVPrintPanePrintArea pane(controller.get(), nullptr);
  auto* width = pane.findChild<QDoubleSpinBox*>("widthSpinBox");
  auto* height = pane.findChild<QDoubleSpinBox*>("heightSpinBox");
  const struct {
    double w, h;
    const char* style;
  } cases[] = {{7, 5, "5 x 7"}, {6, 6, "Custom"}, {5, 5, "Custom"}, {4, 5, "4 x 5"}};
  pane.applyStyle("Custom");
  for (const auto& c : cases) {
    Type(width, c.w);
    Type(height, c.h);
    EXPECT_EQ(pane.currentStyle().toStdString(), c.style) << c.w << " x " << c.h;
    EXPECT_EQ(controller->printAreaSettings().size, QSizeF(c.w, c.h));
  }
  EXPECT_EQ(QVPrintPanePrintArea::styleForSize({10, 8}).toStdString(), "8 x 10");
}

TEST(PrintAreaPane, SizesStayWithinThePrintableArea) {
  auto controller = Controller();
  QVPrintPanePrintArea pane(controller.get(), nullptr);
  EXPECT_EQ(pane.printableArea(kQVPrintAreaUnitInches), QSizeF(7.5, 10));
  const struct {
    QSizeF asked, saved;
  } cases[] = {{{5, 7}, {5, 7}},     {{10, 7}, {7, 10}},   {{12, 12}, {10, 7.5}},
               {{12, 8}, {10, 7.5}}, {{8, 12}, {7.5, 10}}, {{9, 9.5}, {7.5, 9.5}}};
  for (const auto& c : cases)
    EXPECT_EQ(pane.clampToPrintable(c.asked, kQVPrintAreaUnitInches), c.saved) << c.asked.width() << " x " << c.asked.height();
  // Typed, the size saved is the one kept, and the fields show it.
  pane.applyStyle("Custom");
  auto* width = pane.findChild<QDoubleSpinBox*>("widthSpinBox");
  auto* height = pane.findChild<QDoubleSpinBox*>("heightSpinBox");
  Type(width, 12);
  Type(height, 12);
  EXPECT_EQ(controller->printAreaSettings().size, QSizeF(10, 7.5));
  EXPECT_EQ(width->value(), 10);
  EXPECT_EQ(height->value(), 7.5);
  // Fit takes the printable area itself.
  pane.applyStyle("Fit");
  EXPECT_EQ(controller->printAreaSettings().size, QSizeF(7.5, 10));
}

}  // namespace
