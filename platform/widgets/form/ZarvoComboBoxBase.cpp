// The widget set's combo box base.
#include "ZarvoComboBoxBase.h"

#include <QAbstractItemView>
#include <QSignalBlocker>
#include <QStyle>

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

void ZarvoComboBoxBase::adjustMinimumViewWidth() {
  const QFontMetrics metrics(view()->font());
  int widest = 0;
  for (int i = 0; i < count(); ++i) {
    int width = metrics.horizontalAdvance(itemText(i));
    if (!itemIcon(i).isNull()) width += iconSize().width() + 4;
    widest = qMax(widest, width);
  }
  const int frame = 2 * view()->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
  view()->setMinimumWidth(qMax(width(), widest + frame));
}
