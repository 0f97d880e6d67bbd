// The error dialog of the widget set: a message box that reports a message and the result code
// behind it, with one OK button. Subclasses title it and may explain particular codes.
#pragma once

#include "ZarvoMessageBox.h"

class ZarvoErrorDialog : public ZarvoMessageBox {
  Q_OBJECT

 public:
  // The message is the box's text; the code is kept for the caller and for subclasses (the
  // box shows only the message until a subclass adds an explanation).
  ZarvoErrorDialog(const QString& message, int code, QWidget* parent = nullptr);
  ~ZarvoErrorDialog() override;

  int errorCode() const { return fCode; }

 private:
  int fCode;
};
