// The framework's splitter.
#include "QVSplitter.h"

// Both constructors turn collapsing off, so dragging a handle stops at a panel's minimum size.
QVSplitter::QVSplitter(QWidget* parent) : QSplitter(parent) { setChildrenCollapsible(false); }

QVSplitter::QVSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {
  setChildrenCollapsible(false);
}

QVSplitter::~QVSplitter() = default;
