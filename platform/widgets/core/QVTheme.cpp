// Theme colours.
#include "QVTheme.h"

#include <mutex>

namespace {

// Our own palette: a calm blue accent over a dark grey background.
const QColor kDefaultAccent(0x2f, 0x8f, 0xd8);
const QColor kBackground(0x26, 0x26, 0x26);
const QColor kText(0xd6, 0xd6, 0xd6);

// The accent choices, in the order of the roles from ACCENT_ORANGE_COLOR.
const QColor kAccentChoices[] = {
    QColor(0xe8, 0x7d, 0x1e), QColor(0x2f, 0x8f, 0xd8), QColor(0xd6, 0x3a, 0x3a), QColor(0x3f, 0xa8, 0x4f),
    QColor(0xe0, 0xc0, 0x2a), QColor(0xd8, 0x5c, 0xa6), QColor(0x9a, 0x7c, 0xd6), QColor(0x9c, 0xa3, 0xab),
    QColor(0xf2, 0xa9, 0x63), QColor(0x7c, 0xbc, 0xeb), QColor(0xe8, 0x80, 0x80), QColor(0x8c, 0xd0, 0x96),
    QColor(0xf0, 0xdc, 0x7a), QColor(0xec, 0xa0, 0xcc), QColor(0xc4, 0xb2, 0xec), QColor(0xc8, 0xcd, 0xd2),
};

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
    case PANE_BACKGROUND_COLOR:
      return QColor(0x30, 0x30, 0x30);
    case HEADER_BACKGROUND_COLOR:
      return QColor(0x1e, 0x1e, 0x1e);
    case FOLDER_HEADER_TEXT_COLOR:
      return QColor(0xa8, 0xa8, 0xa8);
    case DISABLED_TEXT_COLOR:
      return QColor(0x70, 0x70, 0x70);
    case TAB_BUTTON_BACKGROUND_COLOR:
      return QColor(0x44, 0x44, 0x44);
    case POPUP_BACKGROUND_COLOR:
      return QColor(0x3a, 0x3a, 0x3a);
    default:
      if (role >= ACCENT_ORANGE_COLOR && role <= ACCENT_LIGHT_SILVER_COLOR)
        return kAccentChoices[role - ACCENT_ORANGE_COLOR];
      break;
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

QString QVTheme::toString(ColorRole role) { return color(role).name(QColor::HexRgb); }
