// A row of tool buttons standing for values, one of them selected.
#include "ZarvoToolButtonGroup.h"

#include <QHBoxLayout>

#include "ZarvoToolButtonItem.h"

ZarvoToolButtonGroup::ZarvoToolButtonGroup(QWidget* parent) : QWidget(parent), fLayout(new QHBoxLayout(this)) {
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->setSpacing(2);
  fLayout->addStretch(1);
}

ZarvoToolButtonGroup::~ZarvoToolButtonGroup() = default;

ZarvoToolButtonItem* ZarvoToolButtonGroup::addButton(const QString& text) {
  auto* button = new ZarvoToolButtonItem(text, this);
  fLayout->insertWidget(fLayout->count() - 1, button);
  fButtons.append(button);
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
