// The metadata forms' line edit.
#include "ZarvoLineEdit.h"

#include <QSignalBlocker>
#include <QVariant>

namespace {
const char kOriginalText[] = "original_text";
}

ZarvoLineEdit::ZarvoLineEdit(QWidget* parent) : QLineEdit(parent) {
  // Return comes before the finish it causes: it alone sends an empty value over a placeholder.
  connect(this, &QLineEdit::returnPressed, this, [this] { fReturnPressed = true; });
  connect(this, &QLineEdit::editingFinished, this, [this] {
    const bool byReturn = fReturnPressed;
    fReturnPressed = false;
    if (isChanged() && (byReturn || !showsPlaceholderUntouched())) emit textEditFinished();
  });
}

void ZarvoLineEdit::setOriginalText(const QString& value, const QString& placeholder) {
  const QSignalBlocker quiet(this);
  clear();
  setPlaceholderText(QString());
  setToolTip(QString());
  setProperty(kOriginalText, value);
  if (value != placeholder) {
    setText(value);
    setToolTip(value);
    setCursorPosition(0);
  } else {
    setPlaceholderText(value);
  }
}

QString ZarvoLineEdit::originalText() const { return property(kOriginalText).toString(); }

bool ZarvoLineEdit::isChanged() const {
  const QVariant kept = property(kOriginalText);
  // A field that showed a placeholder is changed by any finished edit, an empty one included.
  if (kept.isValid() && !placeholderText().isEmpty() && kept.toString() == placeholderText()) return true;
  return text() != kept.toString();
}

bool ZarvoLineEdit::showsPlaceholderUntouched() const {
  return text().isEmpty() && !placeholderText().isEmpty() && originalText() == placeholderText();
}

void ZarvoLineEdit::restoreOriginalText() {
  const QSignalBlocker quiet(this);
  const QString kept = originalText();
  setText(kept == placeholderText() ? QString() : kept);
}

void ZarvoLineEdit::setBorderStyle(bool on) { setFrame(on); }
