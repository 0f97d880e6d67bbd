// The widget set's display-mode button of the editing footer.
#include "ZarvoDisplayModeToolButton.h"

ZarvoDisplayModeToolButton::ZarvoDisplayModeToolButton(QWidget* parent) : QToolButton(parent) {}

ZarvoDisplayModeToolButton::~ZarvoDisplayModeToolButton() = default;

void ZarvoDisplayModeToolButton::setDisplayMode(QVPreviewDisplayMode mode) { fMode = mode; }

void ZarvoDisplayModeToolButton::chooseDisplayMode(QVPreviewDisplayMode mode) {
  setDisplayMode(mode);
  emit displayModeActivated(mode);
}
