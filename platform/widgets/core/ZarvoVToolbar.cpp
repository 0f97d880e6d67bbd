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

void ZarvoVToolbar::addButton(QAbstractButton* button) {
  if (!button || fButtons.contains(button)) return;
  // Above the closing stretch.
  fLayout->insertWidget(fLayout->count() - 1, button);
  button->show();
  fButtons.append(button);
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
