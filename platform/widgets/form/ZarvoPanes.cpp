// The widget set's panes container.
#include "ZarvoPanes.h"

#include <QVBoxLayout>

ZarvoPanes::ZarvoPanes(QWidget* parent) : QWidget(parent) {
  fLayout = new QVBoxLayout(this);
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->setSpacing(0);
  fLayout->addStretch(1);
}

ZarvoPanes::~ZarvoPanes() = default;

void ZarvoPanes::addPane(QWidget* pane) {
  if (!pane || fPanes.contains(pane)) return;
  fPanes.append(pane);
  // Before the closing stretch.
  fLayout->insertWidget(fLayout->count() - 1, pane);
  pane->show();
}

void ZarvoPanes::insertPane(QWidget* pane, int position, bool shown) {
  if (!pane || fPanes.contains(pane)) return;
  if (position < 0 || position > fPanes.size()) position = int(fPanes.size());
  fPanes.insert(position, pane);
  fLayout->insertWidget(position, pane);
  pane->setVisible(shown);
}

void ZarvoPanes::removePane(QWidget* pane) {
  if (!pane || !fPanes.removeOne(pane)) return;
  fLayout->removeWidget(pane);
  pane->hide();
  pane->setParent(nullptr);
}

void ZarvoPanes::setPaneVisible(QWidget* pane, bool visible) {
  if (pane && fPanes.contains(pane)) pane->setVisible(visible);
}
