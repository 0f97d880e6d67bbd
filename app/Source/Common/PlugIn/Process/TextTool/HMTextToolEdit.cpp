// The text area's typing box: placement over the preview, the sizes scaled to the screen and back.
#include "HMTextToolEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <memory>

#include "QVStackTextDocument.h"

// Shows one text area's HTML as an editable document laid over the preview. open() loads the HTML
// and multiplies its sizes by the view scale and pointFactor(), place() rescales by the ratio of
// new to old scale, and htmlAt100() divides both factors out again on a copy. fScale records the
// scale the document's sizes currently carry, so it has to change together with them. Typed keys
// and pastes both pass through room(), which keeps the document within kMaxCharacters.
HMTextToolEdit::HMTextToolEdit(QWidget* view) : QTextEdit(view), fDoc(new QVStackTextDocument(this)) {
  setObjectName(QStringLiteral("HMTextToolEdit"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setAcceptRichText(false);  // a paste brings text, never another document's images or links
  // The document is a child of the editor, which therefore deletes it; the destructor has nothing
  // to do.
  setDocument(fDoc);
  fDoc->setDocumentMargin(0);
  setViewportMargins(0, 0, 0, 0);
  setBackground(false, Qt::white, 0);
  hide();
}

HMTextToolEdit::~HMTextToolEdit() = default;

// A size of s points is drawn s * dpi / 72 pixels high, and this cancels that. At 96 dpi it is
// 0.75: 48 stored points at scale 0.5 become 18 editor points, drawn as 24 pixels, half of 48.
double HMTextToolEdit::pointFactor() const {
  const double dpi = logicalDpiY() > 0 ? double(logicalDpiY()) : 96.0;
  return 72.0 / dpi;
}

void HMTextToolEdit::scaleDocument(QTextDocument& doc, double factor) {
  // Written as a negation so that NaN is refused along with zero and negative factors.
  if (!(factor > 0.0) || !std::isfinite(factor)) return;
  // A default font sized in pixels reports no positive point size, hence the 12.
  const double fallback = doc.defaultFont().pointSizeF() > 0 ? doc.defaultFont().pointSizeF() : 12.0;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      QTextCharFormat format = fragment.charFormat();
      const double size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : fallback;
      // Holds only the properties to change, so the merge leaves colour, weight and the rest of
      // the fragment alone.
      QTextCharFormat scaled;
      scaled.setFontPointSize(size * factor);
      // Percentage spacing follows the font size by itself; only an absolute distance needs the
      // factor.
      if (format.fontLetterSpacingType() == QFont::AbsoluteSpacing && format.fontLetterSpacing() != 0.0) {
        scaled.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        scaled.setFontLetterSpacing(format.fontLetterSpacing() * factor);
      }
      QTextCursor cursor(&doc);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.mergeCharFormat(scaled);
    }
  }
}

void HMTextToolEdit::open(const QString& html, double scale, const QRectF& boxOnView, bool selectAll, QPointF caret) {
  fScale = scale > 0 ? scale : 1.0;
  fDoc->setSafeHtml(html);
  fDoc->setDocumentMargin(0);
  scaleDocument(*fDoc, fScale * pointFactor());
  // Otherwise Undo could step back through the loading and scaling to sizes that no longer match
  // fScale.
  fDoc->clearUndoRedoStacks();
  // Placed before the caret is looked up, since the box's width decides where lines wrap.
  setGeometry(boxOnView.toAlignedRect());
  show();
  raise();
  QTextCursor cursor(fDoc);
  if (selectAll) {
    cursor.select(QTextCursor::Document);
  } else {
    // cursorForPosition() expects viewport coordinates; with no frame and zero margins they equal
    // the editor's own.
    const QTextCursor at = cursorForPosition(mapFromParent(caret.toPoint()));
    cursor.setPosition(at.position());
  }
  setTextCursor(cursor);
  setFocus(Qt::OtherFocusReason);
}

void HMTextToolEdit::place(double scale, const QRectF& boxOnView) {
  // A plain move skips the reformatting. A zoom from 0.5 to 1.0 multiplies the sizes already shown
  // by 2.
  if (scale > 0 && std::fabs(scale - fScale) > 1e-9) {
    scaleDocument(*fDoc, scale / fScale);
    fScale = scale;
  }
  setGeometry(boxOnView.toAlignedRect());
}

QString HMTextToolEdit::htmlAt100() const {
  // Works on a clone, so the box on screen keeps its scaled sizes.
  std::unique_ptr<QTextDocument> copy(fDoc->clone());
  scaleDocument(*copy, 1.0 / (fScale * pointFactor()));
  // Sizes come back as whole hundredths of a point: the screen's scale leaves no dust in them.
  for (QTextBlock block = copy->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      QTextCharFormat rounded;
      // Relies on scaleDocument() having given the fragment an explicit size; without one
      // fontPointSize() reads 0.
      rounded.setFontPointSize(std::round(fragment.charFormat().fontPointSize() * 100.0) / 100.0);
      QTextCursor cursor(copy.get());
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.mergeCharFormat(rounded);
    }
  return copy->toHtml();
}

void HMTextToolEdit::setBackground(bool fill, const QColor& color, int opacityPercent) {
  QPalette pal = palette();
  QColor shown = fill ? color : QColor(Qt::transparent);
  if (fill) shown.setAlphaF(float(std::clamp(opacityPercent, 0, 100)) / 100.0f);
  pal.setColor(QPalette::Base, shown);
  setPalette(pal);
  viewport()->setAutoFillBackground(fill);
  setAttribute(Qt::WA_TranslucentBackground, !fill);
  viewport()->update();
}

qsizetype HMTextToolEdit::room() const {
  const QTextCursor cursor = textCursor();
  const qsizetype held = std::max(0, fDoc->characterCount() - 1);  // less the last paragraph's end
  const qsizetype replaced = cursor.selectionEnd() - cursor.selectionStart();
  // With 9990 characters held and 20 selected, 30 more fit. Stored text already over the limit
  // gives 0, not a negative number.
  return std::max<qsizetype>(0, kMaxCharacters - (held - replaced));
}

void HMTextToolEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    emit finished();
    return;
  }
  const QString typed = event->text();
  // Return's text is a control character, so it is named explicitly; Backspace and the arrows do
  // not count as adding and still work in a full box.
  const bool adds = !typed.isEmpty() && (typed.at(0).isPrint() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
  if (adds && !(event->modifiers() & Qt::ControlModifier) && room() < typed.size()) {
    QApplication::beep();
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

void HMTextToolEdit::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  // Only the text is taken (rich text is refused at the box), cut before it reaches the document:
  // laying out a paragraph of megabytes would hold the program for minutes.
  QString text = source->text();
  const qsizetype offered = text.size();
  qsizetype kept = std::min(offered, room());
  // With room for 3, "ab" followed by a two-unit emoji would be cut inside the emoji, so only "ab"
  // is kept.
  if (kept < offered && kept > 0 && text.at(kept - 1).isHighSurrogate()) --kept;  // never half a character
  if (kept < offered) text.truncate(kept);
  if (kept > 0) {
    QTextCursor cursor = textCursor();
    // insertText() replaces the selection, which is why room() counted it as free.
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
  }
  if (kept < offered) {
    const QString message = tr("The pasted text was cut to %Ln characters: a text box holds at most %L1.", nullptr, int(kept))
                                .arg(kMaxCharacters);
    QToolTip::showText(mapToGlobal(QPoint(0, 0)), message, this, rect(), 8000);
    emit pasteCut(kept, offered);
  }
}
