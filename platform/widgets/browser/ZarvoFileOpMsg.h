// A file operation asked for by a drop on a grid: the local source files (or the grid's own cells
// dragged onto one of its folders, by their keys), the container they go to, and whether they are
// copied (0) or moved (1).
#pragma once

#include <QList>
#include <QMetaType>
#include <QStringList>

#include "QVExploreKey.h"

struct ZarvoFileOpMsg {
  static constexpr int kCopy = 0;
  static constexpr int kMove = 1;
  QStringList sources;
  QList<QVExploreKey> keys;
  QVExploreKey target;
  int operation = kCopy;
};

Q_DECLARE_METATYPE(ZarvoFileOpMsg)
