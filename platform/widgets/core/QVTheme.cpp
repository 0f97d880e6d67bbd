// Theme colours.
#include "QVTheme.h"

#include <mutex>

namespace {

// Our own palette: a calm blue accent over a dark grey background.
const QColor kDefaultAccent(0x2f, 0x8f, 0xd8);
const QColor kBackground(0x26, 0x26, 0x26);
const QColor kText(0xd6, 0xd6, 0xd6);

std::mutex sLock;
QColor sAccent = kDefaultAccent;
QColor sSelected = kDefaultAccent;
QColor sDisabled = QColor(kDefaultAccent.red(), kDefaultAccent.green(), kDefaultAccent.blue(), 125);

}  // namespace

QColor QVTheme::color(ColorRole role) {
  std::lock_guard<std::mutex> lock(sLock);
  switch (role) {
    case ACCENT_COLOR:
      return sAccent;
    case SELECTED_ACCENT_IMAGE_COLOR:
      return sSelected;
    case DISABLED_ACCENT_COLOR:
      return sDisabled;
    case DEFAULT_ACCENT_COLOR:
      return kDefaultAccent;
    case BACKGROUND_COLOR:
      return kBackground;
    case TEXT_COLOR:
      return kText;
  }
  return QColor();
}

void QVTheme::setColor(ColorRole role, const QColor& color) {
  std::lock_guard<std::mutex> lock(sLock);
  switch (role) {
    case ACCENT_COLOR:
      sAccent = color;
      break;
    case SELECTED_ACCENT_IMAGE_COLOR:
      sSelected = color;
      break;
    case DISABLED_ACCENT_COLOR:
      sDisabled = color;
      break;
    default:
      break;
  }
}

void QVTheme::resetColors() {
  std::lock_guard<std::mutex> lock(sLock);
  sAccent = kDefaultAccent;
  sSelected = kDefaultAccent;
  sDisabled = QColor(kDefaultAccent.red(), kDefaultAccent.green(), kDefaultAccent.blue(), 125);
}
