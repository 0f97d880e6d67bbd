// The widget set's search field.
#include "ZarvoSearchEdit.h"

ZarvoSearchEdit::ZarvoSearchEdit(QWidget* parent) : QLineEdit(parent) {
  setPlaceholderText(tr("Search"));
  setClearButtonEnabled(true);
}

ZarvoSearchEdit::~ZarvoSearchEdit() = default;
