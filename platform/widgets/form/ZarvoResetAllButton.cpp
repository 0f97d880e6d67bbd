// The widget set's "Reset All" button of the right footer.
#include "ZarvoResetAllButton.h"

ZarvoResetAllButton::ZarvoResetAllButton(QWidget* parent) : ZarvoButton(parent) {}

ZarvoResetAllButton::~ZarvoResetAllButton() = default;
