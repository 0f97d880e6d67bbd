// The text areas' painting with Qt's text layout.
#include "QVStackText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

#include "QVCoreImage.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVStackBands.h"
#include "QVStackTextDocument.h"

namespace stacktext {

namespace {

// Point sizes become pixel sizes at 100 % (clamped), and the area's line and letter spacing are
// laid over every block and fragment.
void Prepare(QVStackTextDocument& doc, const QVCoreStackSettingsForTextElement& area) {
  QTextCursor cursor(&doc);
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    QTextCursor bc(block);
    QTextBlockFormat bf = block.blockFormat();
    // Qt takes a proportional line height in percent, so a spacing of 1.2 is passed as 120.
    bf.setLineHeight(double(area.lineSpacing()) * 100.0, QTextBlockFormat::ProportionalHeight);
    bc.setBlockFormat(bf);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.isValid()) continue;
      QTextCharFormat cf = f.charFormat();
      // A size in points wins over one in pixels, and a fragment with neither takes the document's
      // default font.
      double pt = cf.hasProperty(QTextFormat::FontPointSize) ? cf.fontPointSize()
                  : cf.hasProperty(QTextFormat::FontPixelSize) ? cf.intProperty(QTextFormat::FontPixelSize)
                                                                : doc.defaultFont().pointSizeF();
      // Qt reports -1 as the point size of a font that was sized in pixels. Without the fallback
      // to 12 the clamp would turn that into a 1 point text.
      pt = std::clamp(pt > 0 ? pt : 12.0, kMinPointSize, kMaxPointSize);
      // The point size is dropped so that only the pixel size sets the font, whatever the device's
      // dots per inch. Pixel sizes are whole numbers, so 10.5 becomes 11.
      cf.clearProperty(QTextFormat::FontPointSize);
      cf.setProperty(QTextFormat::FontPixelSize, int(std::lround(pt)));
      cf.setFontLetterSpacingType(QFont::AbsoluteSpacing);
      cf.setFontLetterSpacing(area.characterSpacing());
      QTextCursor fc(&doc);
      fc.setPosition(f.position());
      fc.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
      fc.setCharFormat(cf);
    }
  }
}

}  // namespace

// Uses the same test as Paint's choice of areas, so false means that Paint would draw none of
// them. Where a box lies against an image is not looked at.
bool AnyShown(const std::vector<QVCoreStackSettingsForTextElement>& areas) {
  return std::any_of(areas.begin(), areas.end(), [](const auto& a) {
    return a.shown() && a.relativeRectAt100().width > 0 && a.relativeRectAt100().height > 0;
  });
}

// Each area is laid out in pixels at 100 % and only the painter is scaled, so the width at which
// lines wrap does not depend on the render's scale or on which piece of the canvas the image
// shows.
void Paint(QImage& image, QSizeF canvasAt100, double scale, const std::vector<QVCoreStackSettingsForTextElement>& areas,
           QPointF origin) {
  // Written as a negated comparison so that a NaN scale is refused too.
  if (image.isNull() || canvasAt100.isEmpty() || !(scale > 0.0) || areas.empty()) return;
  // The pointers refer into the caller's list, which must stay unchanged until the painting ends.
  std::vector<const QVCoreStackSettingsForTextElement*> order;
  for (const auto& a : areas)
    if (a.shown() && a.relativeRectAt100().width > 0 && a.relativeRectAt100().height > 0) order.push_back(&a);
  // The sort has to be stable: areas with the same stacking number keep their order in the list,
  // which ChangedPart counts on when it compares the lists place by place.
  std::stable_sort(order.begin(), order.end(),
                   [](auto* a, auto* b) { return a->stackingNumber() < b->stackingNumber(); });
  // The image's own rectangle in canvas points at scale, a pixel wider each way for the
  // antialiased edge: an area wholly outside it draws nothing there and is not laid out.
  const QRectF shown = QRectF(origin, QSizeF(image.size())).adjusted(-1, -1, 1, 1);
  QPainter painter(&image);
  // The shift comes before each area's scaling because origin is already in scaled pixels: with an
  // origin of (100, 50), that canvas point lands on the image's pixel (0, 0).
  painter.translate(-origin);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  for (const auto* area : order) {
    const _QVRectF r = area->relativeRectAt100();
    const QRectF box100(double(r.x) * canvasAt100.width(), double(r.y) * canvasAt100.height(),
                        double(r.width) * canvasAt100.width(), double(r.height) * canvasAt100.height());
    // On a canvas 4000 wide, a relative x of 0.25 gives 1000 in box100 and, at scale 0.5, 500
    // here. Only this scaled box can be compared with shown.
    const QRectF boxAtScale(box100.topLeft() * scale, box100.size() * scale);
    if (!boxAtScale.intersects(shown)) continue;
    // The save and restore pair undoes the scale, clip, opacity and shift, so that none of them
    // reaches the next area.
    painter.save();
    painter.scale(scale, scale);
    painter.setClipRect(box100);
    if (area->backgroundFill()) {
      painter.setOpacity(area->backgroundOpacity() / 100.0);
      painter.fillRect(box100, area->backgroundColor());
    }
    painter.setOpacity(area->textOpacity() / 100.0);
    QVStackTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setSafeHtml(area->html());
    // Must follow setSafeHtml, since it rewrites the formats of the blocks and fragments that the
    // HTML has made.
    Prepare(doc, *area);
    doc.setTextWidth(box100.width());
    // The document draws from its own (0, 0), so the painter moves to the box's corner, and the
    // clip below is given from that corner as well.
    painter.translate(box100.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, 0), box100.size());
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
  }
}

namespace {
// The pixels of the render an area may paint: its box at the render's scale and place, rounded
// out and a pixel wider each way, inside the render (empty for an area not shown).
QRect AreaPart(const QVCoreImage& render, QSizeF canvasAt100, const QVCoreStackSettingsForTextElement& area) {
  QVImageRef pixels = render.image();
  const _QVRectF r = area.relativeRectAt100();
  if (!pixels || !area.shown() || !(r.width > 0) || !(r.height > 0)) return QRect();
  const _QVRect bounds = QVImageGetBounds(pixels);
  // The same fallback to 1 as in PaintOver. If the two differed, text could be painted outside the
  // part that is copied back.
  const float scale = render.scale() > 0 ? render.scale() : 1.0f;
  const _QVRectF extent = render.extent();
  const QRectF box(double(r.x) * canvasAt100.width() * scale - extent.x,
                   double(r.y) * canvasAt100.height() * scale - extent.y, double(r.width) * canvasAt100.width() * scale,
                   double(r.height) * canvasAt100.height() * scale);
  // A box from 10.3 to 20.6 is rounded out to 10 to 21, widened to 9 to 22 and then cut to the
  // image. The result counts from the image's corner, not from bounds.x and bounds.y.
  return box.toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(0, 0, bounds.width, bounds.height);
}
}  // namespace

// The union is one enclosing rectangle, so two small areas in opposite corners give nearly the
// whole image. Empty parts add nothing to it.
QRect PaintedPart(const QVCoreImage& render, QSizeF canvasAt100,
                  const std::vector<QVCoreStackSettingsForTextElement>& areas) {
  QRect part;
  for (const auto& area : areas) part |= AreaPart(render, canvasAt100, area);
  return part;
}

// Areas are compared by index. Taking B out of A, B, C sets B against C and leaves the old C
// without a partner, so the boxes of both count while A adds nothing. A moved area adds its old
// and its new box.
QRect ChangedPart(const QVCoreImage& render, QSizeF canvasAt100,
                  const std::vector<QVCoreStackSettingsForTextElement>& before,
                  const std::vector<QVCoreStackSettingsForTextElement>& after) {
  QRect part;
  for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    if (i < before.size() && i < after.size() && before[i] == after[i]) continue;
    if (i < before.size()) part |= AreaPart(render, canvasAt100, before[i]);
    if (i < after.size()) part |= AreaPart(render, canvasAt100, after[i]);
  }
  return part;
}

int PaintOver(const QVCoreImage& render, QSizeF canvasAt100, const std::vector<QVCoreStackSettingsForTextElement>& areas,
              QVCoreImage*& out, int threads) {
  // Cleared first, so that every error return leaves the caller with null.
  out = nullptr;
  QVImageRef pixels = render.image();
  if (!pixels) return 1026;
  const _QVRect bounds = QVImageGetBounds(pixels);
  const int32_t depth = QVImageGetDepth(pixels), planes = QVImageGetNumPlanes(pixels);
  if ((depth != 8 && depth != 16) || (planes != 3 && planes != 4) || bounds.width <= 0 || bounds.height <= 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const float scale = render.scale() > 0 ? render.scale() : 1.0f;
  const _QVRectF extent = render.extent();
  // Only the part under the boxes is converted, painted and converted back: nothing is drawn
  // outside a box (each is clipped to its own).
  const QRect part = PaintedPart(render, canvasAt100, areas);
  // A new image like the render, its rows copied band by band with the text painted in.
  _QVImageCreateParams like{};
  if (int err = QVImageGetCreateParams(pixels, &like)) return err;
  QVImageRef copy = nullptr;
  if (int err = QVImageCreateWithParams3(&like, &copy)) return err;
  QVImageSetType(copy, QVImageGetType(pixels));
  bool burned = false;
  if (QVImageGetLensCorrectionBurned(pixels, &burned) == 0 && burned) QVImageSetLensCorrectionBurned(copy, true);
  const size_t rowSamples = size_t(bounds.width) * size_t(planes);
  // Rounded up, so 300 rows make three bands of 128, 128 and 44.
  const int bands = (bounds.height + kBandRows - 1) / kBandRows;
  const int err = stackbands::Run(bands, threads, nullptr, nullptr, [&](int64_t band) -> int {
    const int top = int(band) * kBandRows, rows = std::min(kBandRows, bounds.height - top);
    // The image library's rectangle includes the bounds' own offset, while part and mine count
    // from 0.
    const _QVRect rowsRect{bounds.x, bounds.y + top, bounds.width, rows};
    // Each band has its own buffer and writes only its own rows of the copy, so bands share no
    // pixels they change.
    std::vector<uint8_t> buffer(rowSamples * size_t(rows) * size_t(depth / 8));
    if (int e = QVImageRead(pixels, rowsRect, 0, -1, buffer.data(), 0)) return e;
    const QRect mine = part & QRect(0, top, bounds.width, rows);
    if (!mine.isEmpty()) {
      QImage canvas(mine.width(), mine.height(), depth == 8 ? QImage::Format_RGBA8888 : QImage::Format_RGBA64);
      for (int y = 0; y < mine.height(); ++y) {
        // An index in samples, not bytes, which is why the 16-bit branch casts the buffer before
        // adding it. With 1000 pixels of 4 planes, two rows down and 10 pixels in is 2 * 4000 + 40
        // = 8040.
        const size_t at = size_t(mine.y() - top + y) * rowSamples + size_t(mine.x()) * size_t(planes);
        if (depth == 8) {
          const uint8_t* p = buffer.data() + at;
          uint8_t* q = canvas.scanLine(y);
          for (int x = 0; x < mine.width(); ++x, p += planes, q += 4)
            q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = planes == 4 ? p[3] : 255;
        } else {
          const uint16_t* p = reinterpret_cast<const uint16_t*>(buffer.data()) + at;
          auto* q = reinterpret_cast<QRgba64*>(canvas.scanLine(y));
          for (int x = 0; x < mine.width(); ++x, p += planes)
            q[x] = QRgba64::fromRgba64(p[0], p[1], p[2], planes == 4 ? p[3] : 65535);
        }
      }
      // The origin is this piece's place on the whole canvas, so text that crosses a band's edge
      // continues in the next band without a shift.
      Paint(canvas, canvasAt100, scale, areas, QPointF(extent.x + mine.x(), extent.y + mine.y()));
      for (int y = 0; y < mine.height(); ++y) {
        const size_t at = size_t(mine.y() - top + y) * rowSamples + size_t(mine.x()) * size_t(planes);
        // Only the three colours go back. A fourth channel keeps the render's value even where
        // text was painted.
        if (depth == 8) {
          uint8_t* p = buffer.data() + at;
          const uint8_t* q = canvas.constScanLine(y);
          for (int x = 0; x < mine.width(); ++x, p += planes, q += 4) p[0] = q[0], p[1] = q[1], p[2] = q[2];
        } else {
          uint16_t* p = reinterpret_cast<uint16_t*>(buffer.data()) + at;
          const auto* q = reinterpret_cast<const QRgba64*>(canvas.constScanLine(y));
          for (int x = 0; x < mine.width(); ++x, p += planes) p[0] = q[x].red(), p[1] = q[x].green(), p[2] = q[x].blue();
        }
      }
    }
    // Bands that no box touches are written as well, since the copy gets all its pixels here.
    return QVImageWrite(copy, rowsRect, 0, -1, buffer.data(), 0);
  });
  if (err) {
    QVImageRelease(copy);
    return err;
  }
  auto* made = new QVCoreImage(copy, extent, render.name());
  QVImageRelease(copy);
  // The render's scale is passed on as it is, not the fallback used for painting.
  made->setScale(render.scale());
  made->setGeneration(render.generation());
  made->setInput(render.inputSerial(), render.inputNs());
  made->setColorProfile(render.colorProfile());
  out = made;
  return 0;
}

}  // namespace stacktext
