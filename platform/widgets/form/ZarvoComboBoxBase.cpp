// The widget set's combo box base.
#include "ZarvoComboBoxBase.h"

#include <QSignalBlocker>

ZarvoComboBoxBase::ZarvoComboBoxBase(QWidget* parent) : QComboBox(parent) {}

ZarvoComboBoxBase::~ZarvoComboBoxBase() = default;

void ZarvoComboBoxBase::setCurrentIndexAndBlockSignals(int index) {
  const QSignalBlocker blocker(this);
  setCurrentIndex(index);
}

void ZarvoComboBoxBase::showPopup() {
  emit aboutToShowPopup();
  QComboBox::showPopup();
}

void ZarvoComboBoxBase::hidePopup() {
  QComboBox::hidePopup();
  emit hidingPopup();
}
