// The map page of the middle panel, until the map view is built: an empty widget.
#pragma once

#include <QWidget>

class BRMapView : public QWidget {
 public:
  explicit BRMapView(QWidget* parent = nullptr) : QWidget(parent) {}
};
