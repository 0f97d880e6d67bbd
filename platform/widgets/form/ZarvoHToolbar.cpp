// The widget set's horizontal tool well.
#include "ZarvoHToolbar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>

// Keeps a row of buttons in three places that must agree: the list that sets the order, the layout
// that shows it and the group that handles exclusive checking. Inserting and removing update all
// three together, so a list index is also the layout index.
ZarvoHToolbar::ZarvoHToolbar(QWidget* parent) : QWidget(parent) {
  fLayout = new QHBoxLayout(this);
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->setSpacing(1);
  fGroup = new QButtonGroup(this);
  fGroup->setExclusive(true);
}

ZarvoHToolbar::~ZarvoHToolbar() = default;

void ZarvoHToolbar::addButton(QAbstractButton* button) { insertButton(int(fButtons.size()), button); }

void ZarvoHToolbar::insertButton(int index, QAbstractButton* button) {
  if (!button || fButtons.contains(button)) return;
  // With three buttons, both -1 and 5 become 3, the end of the row.
  if (index < 0 || index > fButtons.size()) index = int(fButtons.size());
  fButtons.insert(index, button);
  fLayout->insertWidget(index, button);
  fGroup->addButton(button);
  button->show();
}

void ZarvoHToolbar::removeButton(QAbstractButton* button) {
  if (!button || !fButtons.removeOne(button)) return;
  fGroup->removeButton(button);
  fLayout->removeWidget(button);
  button->hide();
  // From here the caller owns the button, as the well no longer deletes it as a child.
  button->setParent(nullptr);
}

bool ZarvoHToolbar::isExclusive() const { return fGroup->exclusive(); }

void ZarvoHToolbar::setExclusive(bool exclusive) { fGroup->setExclusive(exclusive); }
