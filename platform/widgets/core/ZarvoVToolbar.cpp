// The vertical module tool bar.
#include "ZarvoVToolbar.h"

#include <QAbstractButton>
#include <QVBoxLayout>

ZarvoVToolbar::ZarvoVToolbar(QWidget* parent) : QWidget(parent), fLayout(new QVBoxLayout(this)) {
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->setSpacing(0);
  fLayout->addStretch(1);
}

ZarvoVToolbar::~ZarvoVToolbar() {
  // The buttons die with the widget after this object's part is gone: they must not call back.
  for (QAbstractButton* button : fButtons) disconnect(button, nullptr, this, nullptr);
}

void ZarvoVToolbar::addButton(QAbstractButton* button) { insertButtonAt(int(fButtons.size()), button); }

void ZarvoVToolbar::insertButtonAt(int position, QAbstractButton* button) {
  if (!button || fButtons.contains(button)) return;
  if (position < 0 || position > fButtons.size()) position = int(fButtons.size());
  // Above the closing stretch: the layout holds the buttons in their order, then the stretch.
  fLayout->insertWidget(position, button);
  button->show();
  fButtons.insert(position, button);
  connect(button, &QObject::destroyed, this, [this, button] { fButtons.removeAll(button); });
  fitToButtons();
}

bool ZarvoVToolbar::removeButton(QAbstractButton* button) {
  if (!button || !fButtons.removeAll(button)) return false;
  disconnect(button, nullptr, this, nullptr);
  fLayout->removeWidget(button);
  button->setParent(nullptr);
  fitToButtons();
  return true;
}

void ZarvoVToolbar::setFitsButtons(bool fits) {
  fFitsButtons = fits;
  fitToButtons();
}

void ZarvoVToolbar::fitToButtons() {
  if (!fFitsButtons) return;
  int height = 0;
  for (QAbstractButton* button : fButtons) height += button->minimumHeight();
  setMinimumHeight(height);
}
