// A line edit of a metadata form: remembers the text it was last given ("original_text") and
// says a finished edit (Return, or focus leaving it) only when its text differs from that; over a
// placeholder ("<Mixed>") left empty only Return finishes an edit, so tabbing past changes nothing.
#pragma once

#include <QLineEdit>

class ZarvoLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit ZarvoLineEdit(QWidget* parent = nullptr);
  // Shows value as the field's kept text (a value equal to placeholder shows as the placeholder,
  // the field empty), with no signal.
  void setOriginalText(const QString& value, const QString& placeholder);
  QString originalText() const;
  // Whether the text differs from the kept one.
  bool isChanged() const;
  // Puts the kept text back, with no signal.
  void restoreOriginalText();
  void setBorderStyle(bool on);

 signals:
  // The user finished an edit that changed the text.
  void textEditFinished();

 private:
  bool showsPlaceholderUntouched() const;
  bool fReturnPressed = false;
};
