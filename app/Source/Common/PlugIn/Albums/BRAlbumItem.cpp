// An album file's photo: its bookmark and add date.
#include "BRAlbumItem.h"

#include "QVBookmark.h"

BRAlbumItem::~BRAlbumItem() {
  if (fBookmark) fBookmark->release();
}

QVQtPath BRAlbumItem::path() const {
  // A missing, empty or unresolvable bookmark gives an empty path.
  if (!fBookmark || fBookmark->isEmpty() || fBookmark->checkout() != 0) return QVQtPath();
  return QVQtPath(fBookmark->path(), false);
}

void BRAlbumItem::setPath(const QVQtPath& path) {
  QVBookmark* made = QVBookmark::create(path.path(), path.isFolder());
  if (fBookmark) fBookmark->release();
  fBookmark = made;
}

void BRAlbumItem::setBookmark(QVBookmark* bookmark) {
  // The new bookmark is retained before the old one is released, so passing the one already held
  // cannot drop its last reference.
  if (bookmark) bookmark->retain();
  if (fBookmark) fBookmark->release();
  fBookmark = bookmark;
}
