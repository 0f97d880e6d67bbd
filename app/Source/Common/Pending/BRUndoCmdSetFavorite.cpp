// The favourites step's stand-in: its journal.
#include "BRUndoCmdSetFavorite.h"

BRUndoCmdSetFavorite::BRUndoCmdSetFavorite(BRController*, BRSourcesPaneCtrlr*, bool favorite, const QStringList& guids)
    : mFavorite(favorite), mGuids(guids) {}

bool BRUndoCmdSetFavorite::preflight(QWidget*) const { return !mGuids.isEmpty(); }

// One list serves the whole process and comes back by reference, so steps append to it directly.
QStringList& BRUndoCmdSetFavorite::journal() {
  static QStringList entries;
  return entries;
}

void BRUndoCmdSetFavorite::redo() {
  for (const QString& guid : mGuids) journal() << (mFavorite ? QStringLiteral("favorite ") : QStringLiteral("unfavorite ")) + guid;
}

// Undo appends the opposite word in the same folder order; it removes none of the lines redo
// wrote.
void BRUndoCmdSetFavorite::undo() {
  for (const QString& guid : mGuids) journal() << (mFavorite ? QStringLiteral("unfavorite ") : QStringLiteral("favorite ")) + guid;
}
