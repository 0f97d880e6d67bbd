// The print run and page painting: the page loop over the laid-out cells, each photo drawn into its
// cell with its caption, and a PDF file that is written whole or not at all.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTransform>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "HMUtils.h"
#include "QVLog.h"
#include "QVPrintController.h"
#include "QVPrintViewItem.h"
#include "QVPreviewSvc.h"
#include "QVProgress.h"
#include "ZarvoProgressMgr.h"

namespace {

// Tracing costs one check when it is off, but callers still build the whole line before they call,
// so very frequent calls deserve a guard of their own.
void PrintTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(line);
}

QString PrintKeyText(const QVExploreKey& key) { return QString::number(key.identifier()); }

// A failed or cancelled run leaves no half-written file behind.
struct PrintHiddenFile {
  // An empty path belongs to a run that goes to a printer, so the destructor has nothing to
  // remove. printPages sets keep only after its rename has succeeded; each earlier return
  // therefore deletes the partial file.
  QString path;
  bool keep = false;
  ~PrintHiddenFile() {
    if (!keep && !path.isEmpty()) QFile::remove(path);
  }
};

}  // namespace

// The path doubles as the switch between the two kinds of run: empty sends printPages to the
// printer, anything else makes it write a PDF there.
void QVPrintController::setPrintToFilePath(const QString& path) { fPrintToFilePath = path; }

// fPrinting picks the source of the pixels: the printer path during a run, the preview path on
// screen. On any error out comes back null, so a caller can test the image alone. Code 1007, a
// cancelled run, is returned but not logged as a failure.
int QVPrintController::printItem(QVPrintViewItem* item, __QVProgress* progress, QImage& out) const {
  out = QImage();
  int err = 0;
  if (fPrinting) {
    err = printItemPrinter(item, progress, out);
  } else {
    err = printItemPreview(item, progress, out);
  }
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  if (err != 0) out = QImage();
  return err;
}

void QVPrintController::setWatermarkPreset(bool enabled, const HMWatermarkPreset2& preset) {
  // The cached logo is loaded from a path built from the preset's user and image name, so a change
  // of either drops it. This compares with the old preset and must come before the assignment
  // below. A change of opacity alone keeps the cache.
  if (!preset.isWatermarkImageEqual(fWatermarkPreset) || preset.user() != fWatermarkPreset.user())
    fWatermarkImage = QImage();
  const bool changed = enabled != fWatermarkEnabled || preset != fWatermarkPreset;
  fWatermarkEnabled = enabled;
  fWatermarkPreset = preset;
  if (changed && fPrintWindow) startUpdateTimer();
}

// Returns 0 both when the watermark was drawn and when there was nothing to draw. The test !(scale
// > 0) also turns away a NaN scale, which scale <= 0 would let through.
int QVPrintController::printWatermarkImage(QPainter& painter, float scale, bool rotated, const QRectF& visible) const {
  if (!fWatermarkEnabled || !fWatermarkPreset.isValid() || visible.isEmpty() || !(scale > 0)) return 0;
  // Loaded at the first draw and kept for later cells and pages. A failed load leaves the cache
  // null, so the next call tries again.
  if (fWatermarkImage.isNull()) {
    QVQtPath folder;
    if (int err = HMWatermarkPreset2::watermarkPath(fWatermarkPreset.user(), false, folder)) return err;
    QImage logo(QDir(folder.path()).filePath(fWatermarkPreset.imageName()));
    if (logo.isNull()) {
      QV_LOG_EVENT(1016);
      return 1016;
    }
    fWatermarkImage = logo;
  }
  QImage logo = fWatermarkImage;
  // Only the local copy is turned. The cached logo stays upright, as the next photo may not be
  // rotated.
  if (rotated) logo = logo.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
  // The frame is worked out as if the visible area began at 0,0; its left and top are added back
  // when the image is drawn.
  const _QVRect frame = fWatermarkPreset.createWatermarkFrame(
      _QVRect{0, 0, int32_t(visible.width()), int32_t(visible.height())}, rotated,
      _QVRect{0, 0, int32_t(logo.width() * scale), int32_t(logo.height() * scale)});
  if (frame.width <= 0 || frame.height <= 0) return 0;
  const QImage fitted =
      logo.scaled(QSize(frame.width, frame.height), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  painter.save();
  // The preset counts opacity from 0 to 100 and the painter from 0 to 1: 40 becomes 0.4, and a
  // stored 130 is held at 1.0.
  painter.setOpacity(std::clamp(fWatermarkPreset.opacity(), 0, 100) / 100.0);
  painter.drawImage(QRectF(QPointF(int(visible.left()) + frame.x, int(visible.top()) + frame.y), QSizeF(fitted.size())),
                    fitted);
  painter.restore();
  return 0;
}

// Draws one photo centred in its cell, then the watermark over it. Print and screen reach the same
// geometry by two routes, so a change to fitting, centring or rotation has to be made in both
// branches.
void QVPrintController::printImage(QVPrintViewItem* item, QPainter& painter, const QRectF& cell,
                                   const QImage& image) const {
  if (image.isNull() || cell.isEmpty()) return;
  painter.save();
  QImage picture = image;
  const double cellRatio = cell.width() / cell.height();
  const double imageRatio = double(picture.width()) / picture.height();
  // The photo is turned only when it and the cell lie in opposite directions. A 400x300 cell
  // (1.33) turns a 2000x3000 photo (0.67). A square cell or photo has ratio 1 and fails the strict
  // comparisons, so it stays upright.
  const bool rotated = rotateToFit() && ((cellRatio > 1 && imageRatio < 1) || (cellRatio < 1 && imageRatio > 1));
  const bool fill =
      fAreaSettings.mode == kQVPrintAreaModeSingle && fAreaSettings.fittingType == kQVPrintAreaFittingTypeFill;
  const QSize box(int(cell.width()), int(cell.height()));
  QPointF at;
  QSizeF drawn;
  if (fPrinting) {
    if (rotated) picture = picture.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    const QImage scaled = picture.scaled(box, fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
    // One formula centres both fits. In a 400x300 cell a square photo fitted is 300x300 and starts
    // at left + 50; filled it is 400x400 and starts at top - 50, with the overhang cut by the
    // clip.
    at = QPointF(cell.left() - (scaled.width() - cell.width()) / 2, cell.top() - (scaled.height() - cell.height()) / 2);
    drawn = QSizeF(scaled.size());
    painter.setClipRect(QRect(int(cell.left()), int(cell.top()), box.width(), box.height()));
    painter.drawImage(at, scaled);
  } else {
    // On screen the page is shown far smaller than it prints: the painter scales and turns the
    // picture as it shows it, rather than the picture being made at the printer's pixels at
    // every repaint.
    const QSizeF source = rotated ? QSizeF(picture.height(), picture.width()) : QSizeF(picture.size());
    drawn = source.scaled(QSizeF(box), fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    at = QPointF(cell.left() - (drawn.width() - cell.width()) / 2, cell.top() - (drawn.height() - cell.height()) / 2);
    painter.setClipRect(QRect(int(cell.left()), int(cell.top()), box.width(), box.height()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.save();
    // The origin moves to the centre of the drawn area so that the turn leaves the picture in
    // place.
    painter.translate(at.x() + drawn.width() / 2, at.y() + drawn.height() / 2);
    if (rotated) painter.rotate(90);
    // The rectangle is given in the turned axes, so its sides swap: a photo that covers 300x200 on
    // the page is drawn as 200x300 before the turn.
    const QSizeF upright = rotated ? drawn.transposed() : drawn;
    painter.drawImage(QRectF(QPointF(-upright.width() / 2, -upright.height() / 2), upright), picture);
    painter.restore();
  }
  // The watermark sits on the part of the photo that shows; a contact sheet carries none.
  if (fWatermarkEnabled && fAreaSettings.mode != kQVPrintAreaModeContactSheet) {
    const QRectF visible = QRectF(at, drawn).intersected(cell);
    // The photo's own pixels to the painter's: its full size fitted into what was drawn.
    QSizeF full(item && !item->docBoundsEmpty() ? QSizeF(item->docWidth, item->docHeight) : QSizeF(image.size()));
    if (rotated) full.transpose();
    const float scale = float(std::min(drawn.width() / full.width(), drawn.height() / full.height()));
    if (int err = printWatermarkImage(painter, scale, rotated, visible); err != 0 && err != 1007) QV_LOG_EVENT(err);
  }
  painter.restore();
}

void QVPrintController::printCaption(QPainter& painter, const QPointF& cell, const QSizeF& photoSize,
                                     const QSizeF& scale, const QString& text) const {
  QSizeF captionSize;
  const QPointF at = calcCaptionPosition(cell, photoSize, scale, captionSize);
  if (captionSize.isEmpty()) return;
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(10);
  font.setWeight(QFont::Black);
  // A one-pixel image at 72 dots per inch makes the font metrics count one pixel per point, the
  // unit that the available width is in once the photo width is divided by the scale.
  QImage points(1, 1, QImage::Format_RGB32);
  points.setDotsPerMeterX(qRound(72 / 0.0254));
  points.setDotsPerMeterY(qRound(72 / 0.0254));
  const int available = int(photoSize.width() / scale.width());
  QString shown;
  int size = 10;
  do {
    shown = QFontMetrics(font, &points).elidedText(text, Qt::ElideMiddle, available);
    font.setPointSize(--size);
  } while (size > 7 && shown != text);
  painter.save();
  const QRectF rect(at, captionSize);
  painter.setClipRect(rect);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter, shown);
  painter.restore();
}

// Paints the page range in info for both the print run and the preview; fPrinting tells them
// apart. A photo that fails is recorded in result.failed and its cell stays empty while the run
// goes on. Cancelling, a page that cannot be opened or a painter that cannot finish gives an error
// for the whole run.
int QVPrintController::onPaintRequestedImpl(QPrinter* printer, const QList<QVPrintViewItem*>& items,
                                            const QVPrintLayoutInfo& info, QVPrintRunResult& result) {
  if (!printer) return 1005;
  QPainter painter;
  if (!painter.begin(printer)) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  const bool perPage = printPhotoPerPage();
  const bool captions = fAreaSettings.mode == kQVPrintAreaModeContactSheet && (fAreaSettings.captionFlags & 1u) != 0;
  const int count = int(items.size());
  int index = 0;
  // Skips the photos of the pages before the range: starting at page 3 with 4 photos a page, the
  // first index is 8.
  if (info.fromPage > 1 && info.photosPerPage > 0) index = (info.fromPage - 1) * info.photosPerPage;
  QList<const QVPrintViewItem*> failed;
  QList<const QVPrintViewItem*> printed;
  int err = 0;
  for (int page = info.fromPage; err == 0 && index < count && page <= info.toPage; ++page) {
    // Beginning the painter already opened the first page, so a new one is asked for from the
    // second on.
    if (page > info.fromPage && !printer->newPage()) {
      err = 1002;
      break;
    }
    ++result.pages;
    if (fRunProgress) QVProgressDoProgressUpdateStage(fRunProgress, result.pages - 1);
    const int cells = perPage ? int(info.photoPositions.size())
                              : std::min(int(info.photoPositions.size()), count - index);
    // On screen, the pages shown only: a window of 500 pages would write 500 lines a repaint.
    if (fPrinting || fVisiblePages.contains(page - 1))
      PrintTrace(QStringLiteral("print: page %1 of %2 cells %3").arg(page).arg(info.pageCount).arg(cells));
    QImage image;  // one photo's pixels at a time; photo per page draws the same pixels in every cell
    const QVPrintViewItem* imageOf = nullptr;
    for (int cell = 0; cell < int(info.photoPositions.size()) && index < count; ++cell) {
      // Checked before each cell, so a cancel waits for one photo at most.
      if ((fCancelled && fCancelled()) || (fRunProgress && QVProgressGetCancel(fRunProgress))) {
        err = 1007;
        break;
      }
      QVPrintViewItem* item = items[index];
      item->pageNumber = page - 1;
      // Rendering happens once per photo. With photo per page the later cells reuse the image, and
      // a photo that failed is not tried again for each of them.
      if (imageOf != item) {
        image = QImage();
        imageOf = item;
        // On screen a photo still loading is asked for and shown as its place only.
        if (!fPrinting && item->needsToLoad() && fVisiblePages.contains(page - 1)) loadItem(item);
        int code = printItem(item, nullptr, image);
        // No pixels and no error means still loading on screen, but in a print it would leave a
        // silent blank, so it counts as a failure.
        if (code == 0 && image.isNull() && fPrinting) code = 1002;
        if (code) {
          if (code == 1007) {
            err = code;
            break;
          }
          if (!failed.contains(item)) {
            failed.append(item);
            result.failed.append({item->path.path(), code});
            PrintTrace(QStringLiteral("print: item %1 failed %2").arg(PrintKeyText(item->key)).arg(code));
          }
        }
      }
      const QPointF at = info.photoPositions[cell];
      if (!fPrinting && image.isNull() && !failed.contains(item))
        painter.fillRect(QRectF(at, info.photoSize), QColor(0xe6, 0xe6, 0xe6));
      if (!image.isNull()) {
        printImage(item, painter, QRectF(at, info.photoSize), image);
        if (captions) printCaption(painter, at, info.photoSize, info.scale, item->path.filename());
        // Counts photos, not cells: one photo repeated in four cells adds one.
        if (!printed.contains(item)) printed.append(item);
        PrintTrace(QStringLiteral("print: cell %1 %2 %3 %4 %5 %6 %7")
                       .arg(page)
                       .arg(cell)
                       .arg(qRound(at.x()))
                       .arg(qRound(at.y()))
                       .arg(qRound(info.photoSize.width()))
                       .arg(qRound(info.photoSize.height()))
                       .arg(PrintKeyText(item->key)));
      }
      // With photo per page the index stands still while the cells fill and moves on once after
      // the page; otherwise each cell takes the next photo.
      if (!perPage) ++index;
    }
    if (perPage) ++index;
  }
  // Ending the painter is what completes the output. Its failure is reported only when no earlier
  // code, such as a cancel, is already set.
  if (!painter.end() && err == 0) err = 1002;
  result.printed = int(printed.size());
  return err;
}

// Print, preview and the progress estimate take their photos and layout from here, so they agree
// on the pages. Each caller holds fLock around it.
void QVPrintController::layoutForPrint(QList<QVPrintViewItem*>& items, QVPrintLayoutInfo& info) const {
  fViewItems.itemsForPrint(items);
  configurePrintLayout(int(items.size()), info);
}

// Prints on a worker thread while the calling thread runs the progress window, and returns once
// both are done. The early return comes before anything is paused, so it has nothing to restore.
int QVPrintController::printPagesWithProgress(QWidget* parent, QVPrintRunResult& result) {
  result = QVPrintRunResult();
  if (!fPrinter) return result.code = 1005;
  // Redraws wait: the run holds the items until it ends.
  const bool wasActive = active();
  deactivate();
  setPreviewRendersHeld(true);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(tr("Printing"));
  const int handle = progress->beginProgress(parent, 0);
  progress->setCancelEnabled(true);
  progress->setCancelVisible(true);
  fRunProgress = progress->copyCurrentProgress();
  QVPrintLayoutInfo info;
  {
    // This layout only sizes the progress bar; printPages makes its own. The lock must be let go
    // before the worker starts, because printPages takes it on that other thread and would
    // otherwise wait for good.
    std::lock_guard<std::recursive_mutex> hold(fLock);
    QList<QVPrintViewItem*> items;
    layoutForPrint(items, info);
  }
  // The range is inclusive and cut to the pages that exist: 2 to 5 of 3 pages gives 2, and a start
  // past the end gives 0.
  const int pages = std::max(0, std::min(info.toPage, info.pageCount) - info.fromPage + 1);
  progress->beginStage(0, QString(), pages);
  int err = 0;
  std::thread worker([&] {
    err = printPages(result);
    progress->endProgress(handle);
  });
  progress->runProgress(handle);
  // The join makes err and result readable here, and it must come before fRunProgress is released,
  // since the worker reads that to report pages and notice a cancel.
  worker.join();
  if (fRunProgress) QVProgressRelease(fRunProgress);
  fRunProgress = nullptr;
  setPreviewRendersHeld(false);
  if (wasActive) activate();
  const QString where = fPrintToFilePath.isEmpty() ? printerName() : result.file;
  PrintTrace(QStringLiteral("print: printed %1 pages %2 failed %3 code %4")
                 .arg(where.isEmpty() ? fPrintToFilePath : where)
                 .arg(result.pages)
                 .arg(result.failed.size())
                 .arg(err));
  return result.code = err;
}

int QVPrintController::paintPreview(QPrinter* printer, QVPrintRunResult& result) {
  result = QVPrintRunResult();
  if (!printer) return result.code = 1005;
  std::lock_guard<std::recursive_mutex> hold(fLock);
  QList<QVPrintViewItem*> items;
  QVPrintLayoutInfo info;
  layoutForPrint(items, info);
  result.photos = info.itemCount;
  result.photosPerPage = info.photosPerPage;
  // The old value is put back afterwards, as printItem and printImage choose their path by this
  // flag.
  const bool wasPrinting = fPrinting;
  fPrinting = false;
  const int err = onPaintRequestedImpl(printer, items, info, result);
  fPrinting = wasPrinting;
  int loading = 0;
  for (const QVPrintViewItem* item : items)
    if (item->pageNumber >= 0 && fVisiblePages.contains(item->pageNumber) && !item->printPixels()) ++loading;
  PrintTrace(QStringLiteral("print: preview pages %1 visible %2 loading %3")
                 .arg(info.pageCount)
                 .arg(fVisiblePages.size())
                 .arg(loading));
  return result.code = err;
}

// Does the run itself and holds fLock until it returns, so other threads that want the items wait
// that long. With screenPixels the same pages are painted through the preview path.
int QVPrintController::printPages(QVPrintRunResult& result, bool screenPixels) {
  result = QVPrintRunResult();
  if (!fPrinter) return result.code = 1005;
  std::lock_guard<std::recursive_mutex> hold(fLock);
  QList<QVPrintViewItem*> items;
  QVPrintLayoutInfo info;
  layoutForPrint(items, info);
  result.photos = info.itemCount;
  result.photosPerPage = info.photosPerPage;

  PrintHiddenFile hidden;
  QString destination;
  if (!fPrintToFilePath.isEmpty()) {
    // Refused before a photo is rendered: a folder that is not there or cannot be written.
    const QFileInfo target(fPrintToFilePath);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir() || !folder.isWritable() || target.isDir()) return result.code = 1016;
    destination = target.absoluteFilePath();
    // The partial file sits in the destination's own folder so that the final rename stays on one
    // volume. The random part keeps its name apart from other runs.
    hidden.path = QDir(folder.absoluteFilePath())
                      .filePath(QStringLiteral(".%1.%2.part")
                                    .arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(12)));
    fPrinter->setOutputFormat(QPrinter::PdfFormat);
    fPrinter->setOutputFileName(hidden.path);
  }
  // A printer gets the platform page set-up first; a failing one prints nothing.
  if (fPrintToFilePath.isEmpty()) {
    if (int err = updateNativeSettings(fPrinter.get())) return result.code = err;
  }
  const bool wasPrinting = fPrinting;
  fPrinting = !screenPixels;
  int err = onPaintRequestedImpl(fPrinter.get(), items, info, result);
  fPrinting = wasPrinting;
  // The painter has ended by now, so the PDF is complete. Clearing the name keeps later output on
  // this shared printer from going to the partial file.
  if (!fPrintToFilePath.isEmpty()) fPrinter->setOutputFileName(QString());
  if (err == 0 && !destination.isEmpty()) {
    // The whole file takes the place of any file of that name in one step.
    if (std::rename(QFile::encodeName(hidden.path).constData(), QFile::encodeName(destination).constData()) != 0) {
      err = 1002;
    } else {
      hidden.keep = true;
      result.file = destination;
    }
  }
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return result.code = err;
}
