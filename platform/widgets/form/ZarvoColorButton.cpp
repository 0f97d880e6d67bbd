// The widget set's colour-label button.
#include "ZarvoColorButton.h"

ZarvoColorButton::ZarvoColorButton(QWidget* parent) : QToolButton(parent) {}

ZarvoColorButton::~ZarvoColorButton() = default;

void ZarvoColorButton::setColorLabel(const QString& label) {
  const bool changed = label != fLabel;
  fLabel = label;
  setText(label);
  if (changed) emit colorLabelChanged(fLabel);
}
