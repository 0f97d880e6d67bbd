// The widget set's share button.
#include "ZarvoShareToolButton.h"

// Labels the button with translated text at construction and passes its switch straight to the
// widget's enabled state.
ZarvoShareToolButton::ZarvoShareToolButton(QWidget* parent) : ZarvoToolButton(parent) {
  setObjectName(QStringLiteral("mShareButton"));
  setText(tr("Share"));
}

ZarvoShareToolButton::~ZarvoShareToolButton() = default;

void ZarvoShareToolButton::setButtonEnabled(bool on) { setEnabled(on); }
