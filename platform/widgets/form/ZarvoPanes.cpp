// The widget set's panes container.
#include "ZarvoPanes.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "ZarvoPane.h"

// Keeps a vertical stack of widgets in two parallel places: the list fPanes and the box layout,
// where the pane at fPanes[i] sits at layout index i and one stretch closes the column. Adding,
// inserting, moving and removing change both, so the indices keep matching. The selection is a
// single pointer, changed through selectPane.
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
  // With three panes held, -1 and 7 both become 3, the index just before the stretch, so the
  // stretch stays last.
  if (position < 0 || position > fPanes.size()) position = int(fPanes.size());
  fPanes.insert(position, pane);
  fLayout->insertWidget(position, pane);
  pane->setVisible(shown);
}

void ZarvoPanes::removePane(QWidget* pane) {
  if (!pane || !fPanes.removeOne(pane)) return;
  if (pane == fSelected) selectPane(nullptr);
  fLayout->removeWidget(pane);
  pane->hide();
  // The container no longer owns the pane after this; whoever removed it must keep or delete it.
  pane->setParent(nullptr);
}

void ZarvoPanes::setPaneVisible(QWidget* pane, bool visible) {
  if (pane && fPanes.contains(pane)) pane->setVisible(visible);
}

ZarvoPaneBase* ZarvoPanes::paneWithID(int id) const {
  if (id == 0) return nullptr;
  for (QWidget* pane : fPanes) {
    auto* base = qobject_cast<ZarvoPaneBase*>(pane);
    if (base && base->paneID() == id) return base;
  }
  return nullptr;
}

void ZarvoPanes::ensurePaneVisible(QWidget* pane) {
  if (!pane || !fPanes.contains(pane)) return;
  for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(up)) {
      area->ensureWidgetVisible(pane);
      return;
    }
  }
}

void ZarvoPanes::movePane(QWidget* pane, int position, bool shown) {
  if (!pane || !fPanes.contains(pane)) return;
  fPanes.removeOne(pane);
  fLayout->removeWidget(pane);
  // Checked after the pane is out, so position counts among the others: moving the first of three
  // to 2 puts it last.
  if (position < 0 || position > fPanes.size()) position = int(fPanes.size());
  fPanes.insert(position, pane);
  fLayout->insertWidget(position, pane);
  pane->setVisible(shown);
}

void ZarvoPanes::selectPane(ZarvoPaneBase* pane) {
  if (pane && !fPanes.contains(pane)) return;
  // A null or other kind of pane fails the cast and is simply not told.
  if (auto* old = qobject_cast<ZarvoPane*>(fSelected)) old->setSelected(false);
  fSelected = pane;
  if (auto* now = qobject_cast<ZarvoPane*>(pane)) now->setSelected(true);
  emit paneSelected(pane);
}
