// The print page layout on an A4 printer at 300 dpi: cells per page, pages, cell sizes and
// positions in portrait and landscape, captions, clipped sizes, page ranges.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cmath>
#include <memory>

#include "QVPrintController.h"

namespace {

// The margin is in points and the same on all four sides. Landscape swaps the page's sides, so A4
// becomes 842 x 595 points.
std::unique_ptr<QPrinter> A4Printer(bool portrait, double margin = 0) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  // HighResolution mode picks a resolution of its own; fixing it at 300 makes one point 300 / 72 =
  // 4.1667 device pixels, which the scale checks count on.
  printer->setResolution(300);
  printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                                     QMarginsF(margin, margin, margin, margin), QPageLayout::Point));
  return printer;
}

QVPrintAreaSettings Contact(int columns, bool captions) {
  QVPrintAreaSettings area;
  area.mode = kQVPrintAreaModeContactSheet;
  area.columns = columns;
  // One set flag is enough for the layout to reserve a caption strip under each row.
  area.captionFlags = captions ? 1u : 0u;
  return area;
}

// The size is read in the given unit, inches unless told otherwise. With perPage set, a page holds
// one photo even where more would fit.
QVPrintAreaSettings Single(double w, double h, QVPrintAreaUnit unit = kQVPrintAreaUnitInches, bool perPage = false) {
  QVPrintAreaSettings area;
  area.mode = kQVPrintAreaModeSingle;
  area.size = QSizeF(w, h);
  area.sizeUnit = unit;
  area.photoPerPage = perPage;
  return area;
}

// The height a caption takes, from the face fontconfig gives for the caption font, in points.
int CaptionPoints() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(10);
  font.setWeight(QFont::Black);
  // Font metrics come in pixels of the device they are measured on. At 72 dots per inch, set here
  // as dots per metre, a pixel is a point, so the sum below needs no scaling. The image is never
  // drawn on.
  QImage device(1, 1, QImage::Format_RGB32);
  device.setDotsPerMeterX(qRound(72 / 0.0254));
  device.setDotsPerMeterY(qRound(72 / 0.0254));
  QFontMetrics metrics(font, &device);
  return metrics.capHeight() + metrics.ascent() + metrics.descent();
}

// Expected grids follow from whole-point cells. Five contact columns in portrait: floor(595 / 5) =
// 119 wide, floor(842 / 119) = 7 rows. A 2.5 x 3.5 inch photo is 180 x 252 points, so 3 across and
// 3 down.
struct LayoutCase {
  const char* name;
  bool portrait;
  QVPrintAreaSettings area;
  int columns, rows;     // the grid placed on a page
  // For contact sheets this is the square cell less the 4 point gutter a page without margins
  // gets, such as 119 - 4 = 115. Single sizes lose no gutter, and one larger than the page is cut
  // to the page.
  double cellPointsW;    // cell width in points
  double cellPointsH;    // cell height in points (without caption)
};

class PrintLayout : public ::testing::TestWithParam<LayoutCase> {};

// A4 is 595 x 842 points, 2480 x 3508 pixels at 300 dpi.
const LayoutCase kCases[] = {
    {"contact5", true, Contact(5, false), 5, 7, 119 - 4, 119 - 4},
    {"contact5Landscape", false, Contact(5, false), 5, 3, 168 - 4, 168 - 4},
    {"contact20", true, Contact(20, false), 20, 29, 29 - 4, 29 - 4},
    {"contact20Landscape", false, Contact(20, false), 20, 14, 42 - 4, 42 - 4},
    {"wallet", true, Single(2.5, 3.5), 3, 3, 180, 252},
    {"walletLandscape", false, Single(2.5, 3.5), 4, 2, 180, 252},
    {"fourBySix", true, Single(4, 6), 2, 1, 288, 432},
    {"fourBySixLandscape", false, Single(4, 6), 2, 1, 288, 432},
    {"fiveCm", true, Single(5, 5, kQVPrintAreaUnitCentimeters), 4, 5, 142, 142},  // 50 mm in whole points
    {"tooLarge", true, Single(20, 30), 1, 1, 595, 842},
    {"tooLargeLandscape", false, Single(20, 30), 1, 1, 842, 595},
};

TEST_P(PrintLayout, CountsEqualPlacedCellsInsideThePage) {
  const LayoutCase& c = GetParam();
  QVPrintController controller(nullptr, nullptr);
  controller.setPrinter(A4Printer(c.portrait));
  controller.setPrintAreaSettings(c.area);

  // Both are filled in by the call: the cell size in device pixels, and the device pixels per
  // point.
  QSizeF photo, scale;
  const QList<QPointF> positions = controller.calcPhotoPositions(photo, scale);
  EXPECT_EQ(controller.calcNumPhotosPerPage(), c.columns * c.rows);
  // This must stop the test on a mismatch, because the loop below relies on complete rows of
  // c.columns cells.
  ASSERT_EQ(positions.size(), c.columns * c.rows);
  EXPECT_NEAR(scale.width(), 300.0 / 72, 1e-3);
  EXPECT_NEAR(scale.height(), 300.0 / 72, 1e-3);
  EXPECT_NEAR(photo.width(), c.cellPointsW * scale.width(), 1e-6);
  EXPECT_NEAR(photo.height(), c.cellPointsH * scale.height(), 1e-6);

  const QSizeF page = controller.pageSizeDevicePixels();
  for (int i = 0; i < positions.size(); ++i) {
    const QRectF cell(positions[i], photo);
    // The 0.01 pixel slack in these bounds absorbs floating-point rounding from the scale.
    EXPECT_GE(cell.left(), -0.01) << i;
    EXPECT_GE(cell.top(), -0.01) << i;
    EXPECT_LE(cell.right(), page.width() + 0.01) << i;
    EXPECT_LE(cell.bottom(), page.height() + 0.01) << i;
    if (i > 0) {
      // Row by row, left to right, never overlapping the cell before.
      const QRectF before(positions[i - 1], photo);
      // A non-zero remainder means the same row as the cell before. At zero a new row starts, and
      // its top is compared with the bottom of the previous row's last cell.
      if (i % c.columns) {
        EXPECT_DOUBLE_EQ(cell.top(), before.top()) << i;
        EXPECT_GE(cell.left(), before.right() - 0.01) << i;
      } else {
        EXPECT_GE(cell.top(), before.bottom() - 0.01) << i;
      }
    }
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PrintLayout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintLayoutCaptions, RowsMakeRoomForTheCaptionHeightTheFontGives) {
  const int caption = CaptionPoints();
  // With a height of zero the row counts below would pass without any room being made for
  // captions.
  ASSERT_GT(caption, 0);
  EXPECT_EQ(QVPrintController::captionHeightPoints(), caption);
  for (bool portrait : {true, false}) {
    QVPrintController controller(nullptr, nullptr);
    controller.setPrinter(A4Printer(portrait));
    controller.setPrintAreaSettings(Contact(4, true));
    const QSizeF page = controller.pageSizePoints();
    // Rows are stacked by the full cell, gutter included, plus the caption. In portrait the cell
    // is floor(595 / 4) = 148 points; a 20 point caption, for instance, would give floor(842 /
    // 168) = 5 rows.
    const double cell = std::floor(page.width() / 4);
    const int rows = int(std::floor(page.height() / (cell + caption)));
    QSizeF photo, scale;
    const auto positions = controller.calcPhotoPositions(photo, scale);
    EXPECT_EQ(controller.calcNumPhotosPerPage(), 4 * rows) << portrait;
    ASSERT_EQ(positions.size(), 4 * rows);
    QSizeF captionSize;
    // The last cell is in the lowest row, so if its caption fits on the page, those above do too.
    const QPointF at = controller.calcCaptionPosition(positions.last(), photo, scale, captionSize);
    EXPECT_DOUBLE_EQ(at.y(), positions.last().y() + photo.height());
    EXPECT_DOUBLE_EQ(captionSize.width(), photo.width());
    EXPECT_NEAR(captionSize.height(), caption * scale.height(), 1e-6);
    // The last caption still lies on the page.
    EXPECT_LE(at.y() + captionSize.height(), controller.pageSizeDevicePixels().height() + 0.01);
  }
}

TEST(PrintLayoutGutter, HalfTheLeftMarginOrFourPoints) {
  QVPrintController controller(nullptr, nullptr);
  controller.setPrinter(A4Printer(true, 36));
  controller.setPrintAreaSettings(Contact(5, false));
  QSizeF scale;
  const QSizeF photo = controller.calcPhotoSizeDevicePixels(scale);
  // Margins of 36 points on both sides leave 523, so a cell is floor(104.6) = 104. The gutter is
  // half of 36, leaving 86 points for the photo.
  const double cell = std::floor((595.0 - 72) / 5);
  EXPECT_NEAR(photo.width(), (cell - 18) * scale.width(), 0.5);
}

TEST(PrintLayoutPages, CountsAndRanges) {
  const struct {
    QVPrintAreaSettings area;
    int items;
    // 0, 0 is how QPrinter says no range is set, and the layout then answers with page 1 to the
    // last page.
    int fromPage, toPage;  // the printer's range
    // Pages round up: 13 photos at 4 a page need 4. Without photos a contact sheet still has one
    // page, while one photo per page gives none, seen as the empty range 1 to 0.
    int pages, from, to, perPage;
  } cases[] = {
      {Single(4, 5), 13, 0, 0, 4, 1, 4, 4},
      {Single(4, 5), 13, 2, 3, 4, 2, 3, 4},
      {Contact(5, false), 0, 0, 0, 1, 1, 1, 35},
      {Contact(5, false), 36, 0, 0, 2, 1, 2, 35},
      {Single(4, 6, kQVPrintAreaUnitInches, true), 10, 0, 0, 10, 1, 10, 1},
      {Single(20, 30, kQVPrintAreaUnitInches, true), 3, 0, 0, 3, 1, 3, 1},
      {Single(4, 6, kQVPrintAreaUnitInches, true), 0, 0, 0, 0, 1, 0, 1},
      {Single(20, 30), 3, 0, 0, 3, 1, 3, 1},
  };
  for (const auto& c : cases) {
    QVPrintController controller(nullptr, nullptr);
    auto printer = A4Printer(true);
    // The range has to be set before the printer is moved into the controller, which leaves this
    // pointer null.
    printer->setFromTo(c.fromPage, c.toPage);
    controller.setPrinter(std::move(printer));
    controller.setPrintAreaSettings(c.area);
    QVPrintLayoutInfo info;
    controller.configurePrintLayout(c.items, info);
    EXPECT_EQ(info.itemCount, c.items);
    EXPECT_EQ(info.pageCount, c.pages) << c.items;
    EXPECT_EQ(info.fromPage, c.from);
    EXPECT_EQ(info.toPage, c.to);
    EXPECT_EQ(info.photosPerPage, c.perPage);
  }
}

TEST(PrintLayoutSizes, FuzzyPaperSizesAndUnits) {
  QVPrintController controller(nullptr, nullptr);
  // 8.27 x 11.69 inches is 595.44 x 841.68 points, and must come out as exactly A4's 595 x 842.
  controller.setPrintAreaSettings(Single(8.27, 11.69));  // within a hair of A4
  EXPECT_EQ(controller.photoSizePoints(), QPageSize(QPageSize::A4).size(QPageSize::Point));
  controller.setPrintAreaSettings(Single(21, 29.7, kQVPrintAreaUnitCentimeters));
  EXPECT_EQ(controller.photoSizePoints(), QPageSize(QPageSize::A4).size(QPageSize::Point));
  // QSizeF counts as empty when either side is zero or less, so one negative side is enough.
  for (const QSizeF bad : {QSizeF(0, 0), QSizeF(-4, 6), QSizeF(-1, -1)}) {
    controller.setPrintAreaSettings(Single(bad.width(), bad.height()));
    EXPECT_TRUE(controller.photoSizePoints().isEmpty());
  }
  auto area = Single(4, 6);
  area.sizeUnit = QVPrintAreaUnit(2);  // a unit the layout does not know
  controller.setPrintAreaSettings(area);
  EXPECT_TRUE(controller.photoSizePoints().isEmpty());
  // Without a printer a page has one cell.
  EXPECT_EQ(controller.calcNumPhotosPerPage(), 1);
}

}  // namespace
