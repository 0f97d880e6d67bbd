// A file operation asked for by a drop on a grid: the local source files, the container they
// go to, and whether they are copied (0) or moved (1).
#pragma once

#include <QMetaType>
#include <QStringList>

#include "QVExploreKey.h"

struct ZarvoFileOpMsg {
  static constexpr int kCopy = 0;
  static constexpr int kMove = 1;
  QStringList sources;
  QVExploreKey target;
  int operation = kCopy;
};

Q_DECLARE_METATYPE(ZarvoFileOpMsg)
