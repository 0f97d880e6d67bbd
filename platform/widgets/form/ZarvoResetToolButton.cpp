// The widget set's reset button of a pane header.
#include "ZarvoResetToolButton.h"

ZarvoResetToolButton::ZarvoResetToolButton(QWidget* parent) : ZarvoToolButton(parent) {
  setObjectName(QStringLiteral("paneResetButton"));
  setText(QStringLiteral("\u21ba"));
  setToolTip(tr("Reset"));
  setAutoRaise(true);
  setMaximumSize(16, 16);
}

ZarvoResetToolButton::~ZarvoResetToolButton() = default;
