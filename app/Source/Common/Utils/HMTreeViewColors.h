// The row bands of the plain tree view and its item delegate: top-level rows (or rows with
// children) and the rows below them.
#pragma once

#include <QColor>

inline const QColor kHMTreeViewTopRowColor = QColor(190, 190, 190);
inline const QColor kHMTreeViewChildRowColor = QColor(237, 237, 237);
