// The catalogue's browse vocabulary the grids and menus share: the colour labels a photo can
// carry, as (label name, display text) pairs in menu order.
#pragma once

#include <QList>
#include <QString>

#include <utility>

class QVQtBrowseUtils {
 public:
  // "Red", "Yellow", "Green", "Blue", "Purple", each with its display text.
  static QList<std::pair<QString, QString>> supportedColorList();
  // Whether two label names name the same label (letter case aside, as files write them).
  static bool colorsMatch(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
};
