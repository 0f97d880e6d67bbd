// Application utilities: translated texts, the keyboard state, widget ancestry and the image
// tool buttons' style sheet.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include "HMUtils.h"

// Holds user-interface texts and small widget helpers. The three shared strings stay empty until
// initializeStrings fills them, so it has to run before they are read, and after a translator is
// installed if they are to be translated. The other functions keep no state and work out their
// answer on each call.
QString HMUtils::kEditableProxyNotAvailable;
QString HMUtils::kEditableProxyNotAvailableOffline;
QString HMUtils::kImportColorProfileMenuItemText;

void HMUtils::initializeStrings() {
  kEditableProxyNotAvailable =
      QCoreApplication::translate("HMUtils", "The editable preview for one or more photos is not yet available.");
  kEditableProxyNotAvailableOffline = QCoreApplication::translate(
      "HMUtils",
      "The editable preview for one or more photos is not on this machine. Please connect to the internet to get it.");
  kImportColorProfileMenuItemText = QCoreApplication::translate("HMUtils", "Import Color Profile...");
}

QString HMUtils::untitled() { return QCoreApplication::translate("HMUtils", "Untitled"); }

// The parameter just selects this overload, whose text is a constant and not translated.
CFStringRef HMUtils::untitled(bool unused) {
  (void)unused;
  return CFSTR("Untitled");
}

// Asks for the keys held at this moment, not those of the last event handled.
bool HMUtils::isOptionKeyPressed() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); }

bool HMUtils::isShiftKeyPressed() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }

// Strict ancestry: a widget is not its own ancestor, and null on either side gives false.
bool HMUtils::isAncestorWidget(QWidget* widget, QWidget* ancestor) {
  if (!widget || !ancestor) return false;
  for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
    if (parent == ancestor) return true;
  return false;
}

// Three images must exist in the resources: for "brush" these are brush, brush_disabled and
// brush_pressed.
QString HMUtils::createImageToolButtonStyleSheet(const QString& imageName) {
  return QStringLiteral("QToolButton {border: none;background-image: url(:/DovraLayers/") + imageName +
         QStringLiteral(");}QToolButton:disabled {background-image: url(:/DovraLayers/") + imageName +
         QStringLiteral("_disabled);}QToolButton:pressed {background-image: url(:/DovraLayers/") + imageName +
         QStringLiteral("_pressed);}");
}
