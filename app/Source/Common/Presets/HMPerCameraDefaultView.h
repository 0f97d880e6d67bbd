// The per-camera defaults table of the preferences: a row per catalogue camera with its serial
// number, its preset ("Default" for none) and the file types it applies to, the last two edited
// in place; saved into the per-camera store when the preferences are accepted.
#pragma once

#include <QTableView>

class HMPerCameraDefaultModel;
class HMPerCameraDefaultViewStyledDelegate;
class QVCategoryAndPresetModelForCameras;

class HMPerCameraDefaultView : public QTableView {
  Q_OBJECT

 public:
  explicit HMPerCameraDefaultView(QWidget* parent = nullptr);
  ~HMPerCameraDefaultView() override;

  // Reads the rows (the catalogue's cameras) and sets the editors.
  void init();
  // Whether a row was changed (tests may mark it so).
  bool isDirty() const;
  // The rows written into the store.
  void saveCameraSettings();
  HMPerCameraDefaultModel* cameraModel() const { return fModel; }
  // The preset tree the preset column's menu offers (the view's, loaded when it is made).
  QVCategoryAndPresetModelForCameras* presetTreeModel() const { return fPresetTree; }
  HMPerCameraDefaultViewStyledDelegate* presetDelegate() const { return fDelegate; }
  // Each column a quarter of the viewport.
  void calcColumnSizes();

  // Tests: the runs of init and saveCameraSettings, and a changed mark of their own.
  int initCount = 0;
  int saveCount = 0;
  bool dirtyForTesting = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Tests: each row's preset cell in screen coordinates ("prefs: camera default cell NAME X Y W H").
  void traceCells() const;

  HMPerCameraDefaultModel* fModel = nullptr;
  HMPerCameraDefaultViewStyledDelegate* fDelegate = nullptr;
  QVCategoryAndPresetModelForCameras* fPresetTree = nullptr;
};
