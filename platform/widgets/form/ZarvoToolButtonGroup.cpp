// A row of tool buttons standing for values, one of them selected.
#include "ZarvoToolButtonGroup.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

#include "ZarvoToolButtonItem.h"

ZarvoToolButtonGroup::ZarvoToolButtonGroup(QWidget* parent) : QWidget(parent), fLayout(new QGridLayout(this)) {
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->setSpacing(2);
}

ZarvoToolButtonGroup::~ZarvoToolButtonGroup() = default;

ZarvoToolButtonItem* ZarvoToolButtonGroup::addButton(const QString& text) {
  auto* button = new ZarvoToolButtonItem(text, this);
  // The columns share the width evenly, whatever each button would ask.
  QSizePolicy policy = button->sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Ignored);
  button->setSizePolicy(policy);
  fButtons.append(button);
  fColumns = 0;
  arrange(columnsForWidth(width()));
  // A click selects at once; the owner's answer (setSelectedID) follows.
  connect(button, &ZarvoToolButtonItem::clicked, this, [this, button] {
    if (!button->hasMenuProvider()) setSelectedID(button->value(), false);
  });
  return button;
}

void ZarvoToolButtonGroup::setSelectedID(const QString& id, bool modified) {
  fSelected = id;
  for (ZarvoToolButtonItem* button : fButtons) {
    if (button->hasMenuProvider()) continue;
    const bool selected = !id.isEmpty() && button->value() == id;
    button->setSelected(selected, modified);
  }
}

int ZarvoToolButtonGroup::columnsForWidth(int width) const {
  const int count = int(fButtons.size());
  if (count <= 1) return 1;
  int widest = 0;
  for (ZarvoToolButtonItem* button : fButtons) widest = std::max(widest, button->wholeTextWidth());
  const int gap = std::max(0, fLayout->horizontalSpacing());
  int fit = count;
  while (fit > 1 && fit * widest + (fit - 1) * gap > width) --fit;
  // As few rows as that allows, filled evenly.
  const int rows = (count + fit - 1) / fit;
  return (count + rows - 1) / rows;
}

int ZarvoToolButtonGroup::rowsFor(int columns) const {
  const int count = int(fButtons.size());
  return count == 0 ? 0 : (count + columns - 1) / std::max(1, columns);
}

int ZarvoToolButtonGroup::rows() const { return rowsFor(std::max(1, fColumns)); }

QSize ZarvoToolButtonGroup::sizeHint() const {
  int widest = 0, high = 0;
  for (ZarvoToolButtonItem* button : fButtons) {
    widest = std::max(widest, button->wholeTextWidth());
    high = std::max(high, button->sizeHint().height());
  }
  // One row of equal columns, each as wide as the widest text asks; as high as the rows now.
  const int count = int(fButtons.size()), lines = rows();
  const int wide = count * widest + std::max(0, count - 1) * std::max(0, fLayout->horizontalSpacing());
  return {wide, lines > 0 ? lines * high + (lines - 1) * std::max(0, fLayout->verticalSpacing()) : 0};
}

QSize ZarvoToolButtonGroup::minimumSizeHint() const { return {1, sizeHint().height()}; }

void ZarvoToolButtonGroup::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange(columnsForWidth(event->size().width()));
}

void ZarvoToolButtonGroup::arrange(int columns) {
  columns = std::max(1, columns);
  if (columns == fColumns) return;
  const int before = rows();
  for (ZarvoToolButtonItem* button : fButtons) fLayout->removeWidget(button);
  for (int c = 0; c < fLayout->columnCount(); ++c) fLayout->setColumnStretch(c, 0);
  fColumns = columns;
  for (int i = 0; i < int(fButtons.size()); ++i) fLayout->addWidget(fButtons[i], i / columns, i % columns);
  for (int c = 0; c < columns; ++c) fLayout->setColumnStretch(c, 1);
  // A new number of rows: the group asks its parent for another height.
  if (rows() != before) updateGeometry();
}
