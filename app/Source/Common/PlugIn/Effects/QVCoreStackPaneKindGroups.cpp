// The type list's kind groups of the blur and sharpening panes.
#include "QVCoreStackPaneKindGroups.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QShowEvent>
#include <QWidget>

namespace QVCoreStackPaneKindGroups {

// Sets a type list without emitting its signals, swaps the visible widget groups between kinds and
// queues a show event; null widgets are passed over and no state is kept.
void SetQuietly(QComboBox* list, int index) {
  if (!list) return;
  const bool blocked = list->blockSignals(true);
  list->setCurrentIndex(index);
  list->blockSignals(blocked);
}

void ShowOnly(const std::vector<std::vector<QWidget*>>& groups, int index) {
  if (index < 0 || size_t(index) >= groups.size()) return;
  for (size_t kind = 0; kind < groups.size(); ++kind) {
    if (int(kind) == index) continue;
    for (QWidget* group : groups[kind])
      if (group && group->isVisible()) group->hide();
  }
  // Showing runs after hiding, so a widget listed under this kind and another one still ends up
  // shown.
  for (QWidget* group : groups[size_t(index)])
    if (group && group->isHidden()) group->show();
}

void QueueShowWhileVisible(QWidget* pane) {
  if (pane && pane->isVisible()) QCoreApplication::postEvent(pane, new QShowEvent());
}

}  // namespace QVCoreStackPaneKindGroups
