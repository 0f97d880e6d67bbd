// The widget set's history tab.
#include "ZarvoHistoryView.h"

#include <QUndoStack>

// Shows an undo stack's steps; reverting sets the stack's index to 0, which leaves the undone
// steps available for redo.
ZarvoHistoryView::ZarvoHistoryView(QWidget* parent) : QUndoView(parent) {}

ZarvoHistoryView::~ZarvoHistoryView() = default;

void ZarvoHistoryView::setStack(QUndoStack* stack) { QUndoView::setStack(stack); }

void ZarvoHistoryView::revert() {
  if (QUndoStack* shown = stack()) shown->setIndex(0);
}
