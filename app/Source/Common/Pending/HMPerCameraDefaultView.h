// Stand-in of the per-camera defaults table until the presets module is built: an empty widget
// that reports no changes.
#pragma once

#include <QWidget>

class HMPerCameraDefaultView : public QWidget {
 public:
  explicit HMPerCameraDefaultView(QWidget* parent = nullptr) : QWidget(parent) {}
  void init() { ++initCount; }
  bool isDirty() const { return false; }
  void saveCameraSettings() {}
  int initCount = 0;
};
