// A text edit of a metadata form: plain text, Tab moves the focus on, and, as the line edit,
// a finished edit (focus leaving it) is said only when the text differs from the kept one.
#pragma once

#include <QPlainTextEdit>

class ZarvoTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ZarvoTextEdit(QWidget* parent = nullptr);
  void setOriginalText(const QString& value, const QString& placeholder);
  QString originalText() const;
  bool isChanged() const;
  void restoreOriginalText();
  void setBorderStyle(bool on);

 signals:
  void textEditFinished();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};
