// The widget set's plain combo box: its current entry painted elided when asked.
#include "ZarvoComboBox.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

ZarvoComboBox::ZarvoComboBox(QWidget* parent) : ZarvoComboBoxBase(parent) {}

ZarvoComboBox::~ZarvoComboBox() = default;

void ZarvoComboBox::setTextElideMode(Qt::TextElideMode mode) {
  fElide = mode;
  view()->setTextElideMode(mode);
  update();
}

QString ZarvoComboBox::shownText() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  if (fElide == Qt::ElideNone) return option.currentText;
  QRect room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  if (!option.currentIcon.isNull()) room.setLeft(room.left() + option.iconSize.width() + 4);
  // The label is drawn a pixel in from each side of the field.
  return fontMetrics().elidedText(option.currentText, fElide, qMax(room.width() - 2, 0));
}

void ZarvoComboBox::paintEvent(QPaintEvent* event) {
  if (fElide == Qt::ElideNone || isEditable()) {
    ZarvoComboBoxBase::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  option.currentText = shownText();
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
