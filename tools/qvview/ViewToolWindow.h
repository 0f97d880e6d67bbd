// qvview's window: the viewer drawing an edit-stack document, a plain slider per develop key in
// model units (live changes while dragged, one undo step on release), undo and redo buttons.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "CBaseCore.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

class KTZUndoStack;
class QSlider;
class QVCoreStackBundleColorTone;
class QVCoreStackCmdBundleChange;

class ViewToolWindow : public QWidget {
  Q_OBJECT

 public:
  // A slider of one develop key: its model range and the tone bundle's setter and getter.
  struct Key {
    const char* name;
    const char* label;
    float min, max;
    std::function<bool(QVCoreStackBundleColorTone*, float)> set;
    std::function<float(QVCoreStackBundleColorTone*)> get;
  };
  static const std::vector<Key>& keys();
  // Slider positions per model unit.
  static constexpr int kStepsPerUnit = 1000;

  // Takes a reference to the document; the viewer draws it.
  explicit ViewToolWindow(PCStackDocCtrlr* doc);
  ~ViewToolWindow() override;

  QVCoreView* view() { return &fView; }
  QVCoreViewController* controller() { return &fController; }
  PCStackDocCtrlr* document() const { return fDoc.get(); }
  KTZUndoStack* undoStack() const { return fUndo; }
  // The slider of a key by name; null for a key without one.
  QSlider* slider(const QString& key) const;
  // The slider's position for a value of its key, in model units.
  static int positionFor(const Key& key, double value);
  // The view asked to draw the document anew after a change of it, as the edit module asks (a
  // request that renders anew, ended by the paint of its frame).
  void documentChanged();

 private:
  void pressed(size_t index);
  void moved(size_t index, int position);
  void released(size_t index);
  void syncSliders();

  QVRef<PCStackDocCtrlr> fDoc;
  QVCoreView fView;
  QVCoreViewController fController;
  KTZUndoStack* fUndo = nullptr;
  std::vector<QSlider*> fSliders;
  QVCoreStackCmdBundleChange* fGesture = nullptr;  // the command of the drag under way
  bool fSyncing = false;
};
