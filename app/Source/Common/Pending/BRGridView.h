// The thumbnail grid page of the middle panel, until the grid is built: an empty graphics view.
#pragma once

#include <QGraphicsView>

class BRGridView : public QGraphicsView {
 public:
  explicit BRGridView(QWidget* parent = nullptr) : QGraphicsView(parent) {}
};
