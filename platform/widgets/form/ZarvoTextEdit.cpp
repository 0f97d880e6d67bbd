// The metadata forms' text edit.
#include "ZarvoTextEdit.h"

#include <QFrame>
#include <QSignalBlocker>
#include <QVariant>

namespace {
// Keeps the text a form loaded in a dynamic property under this name and compares the edit with
// it. setOriginalText sets the reference, isChanged and restoreOriginalText read it, and losing
// the focus reports a difference.
const char kTextEditOriginal[] = "original_text";
}

ZarvoTextEdit::ZarvoTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ZarvoTextEdit::setOriginalText(const QString& value, const QString& placeholder) {
  const QSignalBlocker quiet(this);
  clear();
  setPlaceholderText(QString());
  setToolTip(QString());
  setProperty(kTextEditOriginal, value);
  if (value != placeholder) {
    setPlainText(value);
    setToolTip(value);
  } else {
    setPlaceholderText(value);
  }
}

QString ZarvoTextEdit::originalText() const { return property(kTextEditOriginal).toString(); }

bool ZarvoTextEdit::isChanged() const {
  const QVariant kept = property(kTextEditOriginal);
  // A value equal to its placeholder is shown as an empty box, so empty counts as unchanged there:
  // "Mixed" for both and no text typed gives false.
  if (kept.isValid() && !placeholderText().isEmpty() && kept.toString() == placeholderText())
    return !toPlainText().isEmpty();
  return toPlainText() != kept.toString();
}

void ZarvoTextEdit::restoreOriginalText() {
  const QSignalBlocker quiet(this);
  const QString kept = originalText();
  setPlainText(kept == placeholderText() ? QString() : kept);
}

void ZarvoTextEdit::setBorderStyle(bool on) { setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame); }

void ZarvoTextEdit::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  // Repeats at each loss of focus while the text differs, as only setOriginalText moves the kept
  // text.
  if (isChanged()) emit textEditFinished();
}
