// The error dialog of the widget set.
#include "ZarvoErrorDialog.h"

ZarvoErrorDialog::ZarvoErrorDialog(const QString& message, int code, QWidget* parent)
    : ZarvoMessageBox(QString(), message, parent), fCode(code) {
  setIcon(Critical);
  setStandardButtons(Ok);
  setDefaultButton(Ok);
}

ZarvoErrorDialog::~ZarvoErrorDialog() = default;
