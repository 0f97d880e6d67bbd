// Stand-in of the per-camera defaults table until the presets module is built: an empty widget
// that reports no changes unless a test marks it changed; saving clears the mark.
#pragma once

#include <QWidget>

class HMPerCameraDefaultView : public QWidget {
 public:
  explicit HMPerCameraDefaultView(QWidget* parent = nullptr) : QWidget(parent) {}
  void init() { ++initCount; }
  bool isDirty() const { return dirtyForTesting; }
  void saveCameraSettings() {
    ++saveCount;
    dirtyForTesting = false;
  }
  int initCount = 0;
  int saveCount = 0;
  bool dirtyForTesting = false;
};
