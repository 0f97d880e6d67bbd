// The widget set's colour-label button.
#include "ZarvoColorButton.h"

// Keeps label and colour apart: the label becomes the text and is signalled when it changes, the
// colour becomes a background style sheet and is not signalled.
ZarvoColorButton::ZarvoColorButton(QWidget* parent) : QToolButton(parent) {
  setObjectName(QStringLiteral("ZarvoColorButton"));
  setMinimumWidth(24);
}

ZarvoColorButton::~ZarvoColorButton() = default;

void ZarvoColorButton::setColorLabel(const QString& label) {
  const bool changed = label != fLabel;
  fLabel = label;
  // An empty label is drawn as one space, while colorLabel() still returns it empty.
  setText(label.isEmpty() ? QStringLiteral(" ") : label);
  if (changed) emit colorLabelChanged(fLabel);
}

void ZarvoColorButton::setColor(const QColor& color) {
  fColor = color;
  setStyleSheet(color.isValid() ? QStringLiteral("QToolButton { background-color: %1; }").arg(color.name())
                                : QString());
  update();
}
