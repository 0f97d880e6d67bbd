// Releasing photo locations: one reference of each location of a list, then the list is
// emptied.
#pragma once

#include <QList>

class QVPhotoLocation;

namespace QVPhotoLocationUtil {

void Release(QList<QVPhotoLocation*>& locations);
// Drops one reference; null does nothing.
void Release(QVPhotoLocation* location);

}  // namespace QVPhotoLocationUtil
