// The text areas' painting with Qt's text layout.
#include "QVStackText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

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

void Paint(QImage& image, QSizeF canvasAt100, double scale, const std::vector<QVCoreStackSettingsForTextElement>& areas) {
  if (image.isNull() || canvasAt100.isEmpty() || !(scale > 0.0) || areas.empty()) return;
  std::vector<const QVCoreStackSettingsForTextElement*> order;
  for (const auto& a : areas)
    if (a.shown() && a.relativeRectAt100().width > 0 && a.relativeRectAt100().height > 0) order.push_back(&a);
  std::stable_sort(order.begin(), order.end(),
                   [](auto* a, auto* b) { return a->stackingNumber() < b->stackingNumber(); });
  QPainter painter(&image);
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

}  // namespace stacktext
