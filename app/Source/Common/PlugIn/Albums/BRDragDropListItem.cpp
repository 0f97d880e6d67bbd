// The drag-and-drop list's row order.
#include "BRDragDropListItem.h"

#include "QVNaturalStringCompare.h"

// Sorts the list's rows through text() alone, so icon, type and item data play no part in their
// order.
BRDragDropListItem::BRDragDropListItem(const QIcon& icon, const QString& text, QListWidget* list, int type)
    : QListWidgetItem(icon, text, list, type) {}

bool BRDragDropListItem::operator<(const QListWidgetItem& other) const {
  return NaturalStringCompareLessThan(text(), other.text());
}
