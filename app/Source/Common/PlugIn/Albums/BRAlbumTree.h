// The album commands' walk of the album tree: an album and every album nested in it, breadth
// first, read from the catalogue's parent links.
#pragma once

#include <QList>

#include "QVExploreKey.h"

class QVExploreBaseItem;

namespace BRAlbumTree {
// The album of key and the albums below it, level by level, the album first (one reference
// each, the caller releases them): 0, or the catalogue's code with nothing in out.
int albumAndBelow(const QVExploreKey& key, QList<QVExploreBaseItem*>& out);
// Whether ancestor is album or an album it lies in.
bool isParentOf(const QVExploreKey& ancestor, const QVExploreKey& album);
}  // namespace BRAlbumTree
