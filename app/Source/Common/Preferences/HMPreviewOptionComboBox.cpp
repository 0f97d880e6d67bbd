// The preview-option combo box.
#include "HMPreviewOptionComboBox.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QPalette>

#include "ZarvoMainWindow.h"

// Shows its option rows in white and, after opening its list, activates the main window found
// through the parent widget.
HMPreviewOptionComboBox::HMPreviewOptionComboBox(QWidget* parent) : ZarvoComboBox(parent) {
  // The main window is looked for one level above the parent; if that widget is of another type,
  // the cast yields null.
  if (parent)
    fMainWindow = qobject_cast<ZarvoMainWindow*>(parent->parentWidget());
  QPalette palette = view()->palette();
  const QBrush white(Qt::white, Qt::SolidPattern);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setBrush(group, QPalette::Text, white);
  view()->setPalette(palette);
}

HMPreviewOptionComboBox::~HMPreviewOptionComboBox() = default;

void HMPreviewOptionComboBox::addOptions(const QStringList& options) {
  clear();
  addItems(options);
}

void HMPreviewOptionComboBox::selectOption(const QString& option) {
  const int row = findText(option, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (row >= 0)
    setCurrentIndex(row);
}

void HMPreviewOptionComboBox::showPopup() {
  // The list opens first, so that the activation comes after any change the popup causes.
  ZarvoComboBox::showPopup();
  // QPointer turns null when the window is destroyed.
  if (fMainWindow)
    fMainWindow->activateWindow();
}

void HMPreviewOptionComboBox::hidePopup() { ZarvoComboBox::hidePopup(); }
