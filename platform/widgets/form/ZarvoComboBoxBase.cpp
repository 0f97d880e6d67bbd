// The widget set's combo box base.
#include "ZarvoComboBoxBase.h"

#include <QAbstractItemView>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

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

QSize ZarvoComboBoxBase::fittedToEntries(QSize hint) const {
  const SizeAdjustPolicy policy = sizeAdjustPolicy();
  if (policy != AdjustToContents && policy != AdjustToContentsOnFirstShow) return hint;
  const QFontMetrics metrics(font());
  int widest = 0;
  for (int i = 0; i < count(); ++i) {
    int w = metrics.horizontalAdvance(itemText(i));
    if (!itemIcon(i).isNull()) w += iconSize().width() + 4;
    widest = std::max(widest, w);
  }
  if (widest == 0) return hint;
  // The text, the arrow the style draws, the frame on both sides and a margin each side of the
  // text (a style sheet's field rectangle reaches under the arrow, so it is not asked).
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.rect = QRect(QPoint(0, 0), hint);
  const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
  const int frame = style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth, &option, this);
  hint.setWidth(std::max(hint.width(), widest + arrow.width() + 2 * frame + 12));
  return hint;
}

QSize ZarvoComboBoxBase::sizeHint() const { return fittedToEntries(QComboBox::sizeHint()); }
