// The widget set's combo box base.
#include "ZarvoComboBoxBase.h"

#include <QAbstractItemView>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

ZarvoComboBoxBase::ZarvoComboBoxBase(QWidget* parent) : QComboBox(parent) {}

ZarvoComboBoxBase::~ZarvoComboBoxBase() = default;

void ZarvoComboBoxBase::setCurrentIndexAndBlockSignals(int index) {
  const QSignalBlocker blocker(this);
  setCurrentIndex(index);
}

void ZarvoComboBoxBase::adjustMinimumViewWidth() {
  const QFontMetrics metrics(view()->font());
  int widest = 0;
  for (int i = 0; i < count(); ++i) {
    int w = metrics.horizontalAdvance(itemText(i));
    if (!itemIcon(i).isNull()) w += iconSize().width() + 4;
    widest = std::max(widest, w);
  }
  // The list's frame, margins and a scroll bar when the entries do not all fit.
  widest += 2 * view()->frameWidth() + 24;
  if (count() > maxVisibleItems()) widest += view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  view()->setMinimumWidth(std::max(widest, width()));
}

void ZarvoComboBoxBase::showPopup() {
  emit aboutToShowPopup();
  QComboBox::showPopup();
}

void ZarvoComboBoxBase::hidePopup() {
  QComboBox::hidePopup();
  emit hidingPopup();
}
