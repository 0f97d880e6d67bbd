// The widget set's display-mode button of the editing footer.
#include "ZarvoDisplayModeToolButton.h"

ZarvoDisplayModeToolButton::ZarvoDisplayModeToolButton(QWidget* parent) : QToolButton(parent) {}

ZarvoDisplayModeToolButton::~ZarvoDisplayModeToolButton() = default;
