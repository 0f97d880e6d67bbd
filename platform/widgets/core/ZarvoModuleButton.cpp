// The module button.
#include "ZarvoModuleButton.h"

// Makes the button checkable with its text under the icon, and stores both ids unchanged.
ZarvoModuleButton::ZarvoModuleButton(const QString& moduleID, const QString& personalityID, QWidget* parent)
    : ZarvoToolButton(parent), fModuleID(moduleID), fPersonalityID(personalityID) {
  setCheckable(true);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}
