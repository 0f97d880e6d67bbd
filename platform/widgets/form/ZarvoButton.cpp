// The widget set's push button.
#include "ZarvoButton.h"

ZarvoButton::ZarvoButton(QWidget* parent) : QPushButton(parent) {}

ZarvoButton::~ZarvoButton() = default;

void ZarvoButton::setTextOnly(bool on) {
  fTextOnly = on;
  setFlat(on);
}
