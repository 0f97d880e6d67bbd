// The text areas' painting with Qt's text layout.
#include "QVStackText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

#include "QVCoreImage.h"
#include "QVImage.h"
#include "QVLog.h"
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
    bf.setLineHeight(double(area.lineSpacing()) * 100.0, QTextBlockFormat::ProportionalHeight);
    bc.setBlockFormat(bf);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.isValid()) continue;
      QTextCharFormat cf = f.charFormat();
      double pt = cf.hasProperty(QTextFormat::FontPointSize) ? cf.fontPointSize()
                  : cf.hasProperty(QTextFormat::FontPixelSize) ? cf.intProperty(QTextFormat::FontPixelSize)
                                                                : doc.defaultFont().pointSizeF();
      pt = std::clamp(pt > 0 ? pt : 12.0, kMinPointSize, kMaxPointSize);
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

bool AnyShown(const std::vector<QVCoreStackSettingsForTextElement>& areas) {
  return std::any_of(areas.begin(), areas.end(), [](const auto& a) {
    return a.shown() && a.relativeRectAt100().width > 0 && a.relativeRectAt100().height > 0;
  });
}

void Paint(QImage& image, QSizeF canvasAt100, double scale, const std::vector<QVCoreStackSettingsForTextElement>& areas,
           QPointF origin) {
  if (image.isNull() || canvasAt100.isEmpty() || !(scale > 0.0) || areas.empty()) return;
  std::vector<const QVCoreStackSettingsForTextElement*> order;
  for (const auto& a : areas)
    if (a.shown() && a.relativeRectAt100().width > 0 && a.relativeRectAt100().height > 0) order.push_back(&a);
  std::stable_sort(order.begin(), order.end(),
                   [](auto* a, auto* b) { return a->stackingNumber() < b->stackingNumber(); });
  QPainter painter(&image);
  painter.translate(-origin);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  for (const auto* area : order) {
    const _QVRectF r = area->relativeRectAt100();
    const QRectF box100(double(r.x) * canvasAt100.width(), double(r.y) * canvasAt100.height(),
                        double(r.width) * canvasAt100.width(), double(r.height) * canvasAt100.height());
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
    Prepare(doc, *area);
    doc.setTextWidth(box100.width());
    painter.translate(box100.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, 0), box100.size());
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
  }
}

int PaintOver(const QVCoreImage& render, QSizeF canvasAt100, const std::vector<QVCoreStackSettingsForTextElement>& areas,
              QVCoreImage*& out) {
  out = nullptr;
  QVImageRef pixels = render.image();
  if (!pixels) return 1026;
  const _QVRect bounds = QVImageGetBounds(pixels);
  const int32_t depth = QVImageGetDepth(pixels), planes = QVImageGetNumPlanes(pixels);
  if ((depth != 8 && depth != 16) || (planes != 3 && planes != 4) || bounds.width <= 0 || bounds.height <= 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const size_t samples = size_t(bounds.width) * size_t(bounds.height) * size_t(planes);
  const size_t bytes = samples * size_t(depth / 8);
  std::vector<uint8_t> buffer(bytes);
  if (int err = QVImageRead(pixels, bounds, 0, -1, buffer.data(), 0)) return err;
  QImage canvas(bounds.width, bounds.height, depth == 8 ? QImage::Format_RGBA8888 : QImage::Format_RGBA64);
  for (int y = 0; y < bounds.height; ++y)
    for (int x = 0; x < bounds.width; ++x) {
      const size_t at = (size_t(y) * size_t(bounds.width) + size_t(x)) * size_t(planes);
      if (depth == 8) {
        const uint8_t* p = buffer.data() + at;
        canvas.setPixel(x, y, qRgba(p[0], p[1], p[2], planes == 4 ? p[3] : 255));
      } else {
        const uint16_t* p = reinterpret_cast<const uint16_t*>(buffer.data()) + at;
        reinterpret_cast<QRgba64*>(canvas.scanLine(y))[x] = QRgba64::fromRgba64(p[0], p[1], p[2], planes == 4 ? p[3] : 65535);
      }
    }
  const float scale = render.scale() > 0 ? render.scale() : 1.0f;
  const _QVRectF extent = render.extent();
  Paint(canvas, canvasAt100, scale, areas, QPointF(extent.x, extent.y));
  for (int y = 0; y < bounds.height; ++y)
    for (int x = 0; x < bounds.width; ++x) {
      const size_t at = (size_t(y) * size_t(bounds.width) + size_t(x)) * size_t(planes);
      if (depth == 8) {
        uint8_t* p = buffer.data() + at;
        const QRgb c = canvas.pixel(x, y);
        p[0] = uint8_t(qRed(c)), p[1] = uint8_t(qGreen(c)), p[2] = uint8_t(qBlue(c));
      } else {
        uint16_t* p = reinterpret_cast<uint16_t*>(buffer.data()) + at;
        const QRgba64 c = reinterpret_cast<const QRgba64*>(canvas.constScanLine(y))[x];
        p[0] = c.red(), p[1] = c.green(), p[2] = c.blue();
      }
    }
  QVImageRef copy = nullptr;
  if (int err = QVImageCreateCopy(pixels, &copy)) return err;
  if (int err = QVImageWrite(copy, bounds, 0, -1, buffer.data(), 0)) {
    QVImageRelease(copy);
    return err;
  }
  auto* made = new QVCoreImage(copy, extent, render.name());
  QVImageRelease(copy);
  made->setScale(render.scale());
  made->setGeneration(render.generation());
  made->setColorProfile(render.colorProfile());
  out = made;
  return 0;
}

}  // namespace stacktext
