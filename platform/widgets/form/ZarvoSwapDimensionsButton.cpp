// The widget set's button that swaps a width and a height.
#include "ZarvoSwapDimensionsButton.h"

ZarvoSwapDimensionsButton::ZarvoSwapDimensionsButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setText(QStringLiteral("\u21C5"));
  setToolTip(tr("Swap Width and Height"));
  setFocusPolicy(Qt::StrongFocus);
}

ZarvoSwapDimensionsButton::~ZarvoSwapDimensionsButton() = default;
