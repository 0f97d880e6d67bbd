// The page layout: cells per page, pages, cell sizes and positions in device pixels, caption room.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "QVPrintController.h"

namespace {

// Used when there is no printer, or when its left margin is zero and half of it would leave no
// gap.
constexpr double kContactDefaultGutterPoints = 4.0;

// Whole cells that fit, kept within 1 to 1000000: 2.97 gives 2 and 0.4 gives 1. The upper limit is
// tested before the cast because converting a double beyond the range of int is undefined.
int PrintLayoutFloorAtLeastOne(double value) {
  if (!(value >= 1.0)) return 1;  // also NaN and infinities below
  if (value > 1e6) return 1000000;
  return int(std::floor(value));
}

}  // namespace

// Grid, sizes and positions are worked out from these settings on each call, so a change counts
// from the next one. The page numbers already stored in the items stay until assignPageNumbers
// runs again.
void QVPrintController::setPrintAreaSettings(const QVPrintAreaSettings& settings) { fAreaSettings = settings; }

// The flag counts in single mode only; a contact sheet ignores it even when it is set.
// printPhotoPerPage follows the same rule.
bool QVPrintController::rotateToFit() const {
  return fAreaSettings.mode == kQVPrintAreaModeSingle && fAreaSettings.rotateToFit;
}

bool QVPrintController::printPhotoPerPage() const {
  return fAreaSettings.mode == kQVPrintAreaModeSingle && fAreaSettings.photoPerPage;
}

// pageRect is normally the area inside the margins, not the whole sheet. Without a printer the
// result is an invalid QSizeF, whose sides are -1, so callers have to cope with a negative width.
QSizeF QVPrintController::pageSizePoints() const {
  if (!fPrinter) return {};
  return fPrinter->pageRect(QPrinter::Point).size();
}

QSizeF QVPrintController::pageSizeDevicePixels() const {
  if (!fPrinter) return {};
  return fPrinter->pageRect(QPrinter::DevicePixel).size();
}

// Device pixels per point for each axis, as a printer's two resolutions may differ: 600 dots per
// inch give 600 / 72, about 8.33. A page without area gives 1 and avoids the division.
QSizeF QVPrintController::calcDevicePixelsScale() const {
  const QSizeF points = pageSizePoints();
  const QSizeF pixels = pageSizeDevicePixels();
  if (points.width() <= 0 || points.height() <= 0) return {1, 1};
  return {pixels.width() / points.width(), pixels.height() / points.height()};
}

// The photo size asked for, in points: 4 by 6 inches give 288 by 432. The fuzzy match turns a size
// very close to a standard one into that standard size. An empty result means no usable size,
// which layoutGrid and calcPhotoSizeDevicePixels each handle in their own way.
QSizeF QVPrintController::photoSizePoints() const {
  const QSizeF size = fAreaSettings.size;
  if (!(size.width() > 0 && size.height() > 0)) return {};
  QPageSize page;
  if (fAreaSettings.sizeUnit == kQVPrintAreaUnitInches)
    page = QPageSize(size, QPageSize::Inch, QString(), QPageSize::FuzzyMatch);
  else if (fAreaSettings.sizeUnit == kQVPrintAreaUnitCentimeters)
    page = QPageSize(size * 10.0, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  // A unit that is neither inches nor centimetres leaves the default page, which is invalid.
  if (!page.isValid()) return {};
  return page.size(QPageSize::Point);
}

// The height is one text line, ascent plus descent, with a capital's height added as spare room.
// It is in points, so callers that place captions multiply it by the vertical scale.
int QVPrintController::captionHeightPoints() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(10);
  font.setWeight(QFont::Black);
  font.setItalic(false);
  // Metrics at 72 dots per inch are metrics in points.
  QImage device(1, 1, QImage::Format_RGB32);
  // 72 / 0.0254 rounds to 2835 dots per metre. Without it the image would keep its default
  // resolution, and the caption height would not be in points.
  device.setDotsPerMeterX(qRound(72 / 0.0254));
  device.setDotsPerMeterY(qRound(72 / 0.0254));
  const QFontMetrics metrics(font, &device);
  return metrics.capHeight() + metrics.ascent() + metrics.descent();
}

// Half the left margin: a margin of 18 points gives a gutter of 9.
double QVPrintController::contactGutterPoints() const {
  if (!fPrinter) return kContactDefaultGutterPoints;
  const double left = fPrinter->pageLayout().margins(QPageLayout::Point).left();
  return left > 0 ? left / 2 : kContactDefaultGutterPoints;
}

// The columns asked for, at least one, and no more than leave each cell a point of photo.
int QVPrintController::contactColumns() const {
  const double width = pageSizePoints().width();
  // With 559 points of width and a gutter of 9, at most floor(559 / 10) = 55 columns fit. Without
  // a printer the width is -1 and the quotient negative; the maximum with 1 keeps the upper bound
  // from falling below the lower one, which std::clamp does not allow.
  const int most = std::max(1, int(std::floor(width / (contactGutterPoints() + 1.0))));
  return std::clamp(fAreaSettings.columns, 1, most);
}

// The cell includes its gutter and is cut to whole points: 559 points in 4 columns give 139. The
// points lost go back into the gaps that calcPhotoPositions spreads.
double QVPrintController::contactCellPoints() const {
  return std::floor(pageSizePoints().width() / contactColumns());
}

// A default Grid comes back when there is no printer, no page area, no usable photo size or an
// unknown mode; calcNumPhotosPerPage still makes at least one photo of it.
QVPrintController::Grid QVPrintController::layoutGrid() const {
  Grid grid;
  const QSizeF page = pageSizePoints();
  if (!fPrinter || page.isEmpty()) return grid;
  if (fAreaSettings.mode == kQVPrintAreaModeSingle) {
    const QSizeF photo = photoSizePoints();
    if (photo.isEmpty()) return grid;
    // A photo larger than the page still gets one cell; calcPhotoSizeDevicePixels then cuts it to
    // the page.
    grid.columns = PrintLayoutFloorAtLeastOne(page.width() / photo.width());
    grid.rows = PrintLayoutFloorAtLeastOne(page.height() / photo.height());
  } else if (fAreaSettings.mode == kQVPrintAreaModeContactSheet) {
    const bool captions = (fAreaSettings.captionFlags & 1u) != 0;
    grid.columns = contactColumns();
    // Captions cost rows: on a page 783 points high with cells of 139, a caption of 18 gives 783 /
    // 157, so 4 rows instead of 5.
    grid.rows = PrintLayoutFloorAtLeastOne(page.height() / (contactCellPoints() + (captions ? captionHeightPoints() : 0)));
  }
  return grid;
}

int QVPrintController::calcNumPhotosPerPage(const QSizeF& pageSize, const QSizeF& photoSize) {
  if (photoSize.isEmpty()) return 1;
  return PrintLayoutFloorAtLeastOne(pageSize.width() / photoSize.width()) * PrintLayoutFloorAtLeastOne(pageSize.height() / photoSize.height());
}

int QVPrintController::calcNumPhotosPerPage() const {
  if (!fPrinter) return 1;
  const Grid grid = layoutGrid();
  return std::max(1, grid.columns * grid.rows);
}

// Rounds up, so 9 photos at 4 per page take 3 pages. No photos still count as one page, except
// with a photo per page, where the result is 0.
int QVPrintController::calcNumPages(int count) const {
  if (count < 0) count = 0;
  if (printPhotoPerPage()) return count;
  const int perPage = calcNumPhotosPerPage();
  return std::max(1, (count + perPage - 1) / perPage);
}

// Sets scale in every mode. The size {-1, -1} stands for an unknown mode, and calcPhotoPositions
// catches it with isEmpty().
QSizeF QVPrintController::calcPhotoSizeDevicePixels(QSizeF& scale) const {
  scale = calcDevicePixelsScale();
  const QSizeF page = pageSizePoints();
  if (fAreaSettings.mode == kQVPrintAreaModeSingle) {
    QSizeF photo = photoSizePoints();
    if (photo.isEmpty()) photo = page;
    return {std::min(page.width(), photo.width()) * scale.width(),
            std::min(page.height(), photo.height()) * scale.height()};
  }
  if (fAreaSettings.mode == kQVPrintAreaModeContactSheet) {
    // The gutter comes off the cell once for both sides: a cell of 139 with a gutter of 9 leaves a
    // square of 130 points.
    const double side = std::max(1.0, contactCellPoints() - contactGutterPoints());
    return {side * scale.width(), side * scale.height()};
  }
  return {-1, -1};
}

// Positions are top left corners in device pixels, row by row from the left. Without a printer,
// photoSize and scale are left untouched.
QList<QPointF> QVPrintController::calcPhotoPositions(QSizeF& photoSize, QSizeF& scale) const {
  QList<QPointF> positions;
  if (!fPrinter) return positions;
  const QSizeF page = pageSizeDevicePixels();
  photoSize = calcPhotoSizeDevicePixels(scale);
  if (photoSize.isEmpty()) return positions;
  const bool captions = fAreaSettings.mode == kQVPrintAreaModeContactSheet && (fAreaSettings.captionFlags & 1u) != 0;
  const double caption = captions ? captionHeightPoints() * scale.height() : 0.0;
  const Grid grid = layoutGrid();
  const double pw = photoSize.width();
  const double ph = photoSize.height();
  // The space left over is split evenly, with a gap at both edges too: three photos of 300 on a
  // width of 1000 leave 100 for 4 gaps, so x is 25, 350 and 675. The maximum with 0 keeps photos
  // larger than the page from getting negative gaps.
  const double gx = std::max(0.0, page.width() - grid.columns * pw) / (grid.columns + 1);
  const double gy = std::max(0.0, page.height() - grid.rows * (ph + caption)) / (grid.rows + 1);
  positions.reserve(grid.columns * grid.rows);
  for (int r = 0; r < grid.rows; ++r)
    for (int k = 0; k < grid.columns; ++k) positions.append(QPointF(gx + k * (pw + gx), gy + r * (ph + caption + gy)));
  return positions;
}

// The caption starts right under the photo, in the room calcPhotoPositions leaves by counting the
// caption height in each row.
QPointF QVPrintController::calcCaptionPosition(const QPointF& cell, const QSizeF& photoSize, const QSizeF& scale,
                                               QSizeF& captionSize) const {
  const bool captions = (fAreaSettings.captionFlags & 1u) != 0;
  captionSize = QSizeF(photoSize.width(), captions ? captionHeightPoints() * scale.height() : 0.0);
  return {cell.x(), cell.y() + photoSize.height()};
}

void QVPrintController::configurePrintLayout(int itemCount, QVPrintLayoutInfo& info) const {
  info = QVPrintLayoutInfo();
  info.itemCount = std::max(0, itemCount);
  info.pageCount = calcNumPages(info.itemCount);
  // QPrinter gives 0 for both ends when no range is set; the range then becomes page 1 to the last
  // page, which is why pageCount is worked out first. With a photo per page and no items, toPage
  // stays 0 and the range is empty.
  info.fromPage = fPrinter ? fPrinter->fromPage() : 0;
  info.toPage = fPrinter ? fPrinter->toPage() : 0;
  if (info.fromPage <= 0) info.fromPage = 1;
  if (info.toPage <= 0) info.toPage = info.pageCount;
  // With a photo per page the count is 1, yet photoPositions below still lists every cell of the
  // page.
  info.photosPerPage = printPhotoPerPage() ? 1 : calcNumPhotosPerPage();
  info.photoPositions = calcPhotoPositions(info.photoSize, info.scale);
}
