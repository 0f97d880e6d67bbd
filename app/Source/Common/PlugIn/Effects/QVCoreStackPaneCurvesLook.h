// The base of the effect panes whose look is four colour curves chosen from a preset list (cross
// process, vintage, lens flare): the list kept in step with the bundle's curves (a new cross process
// or vintage takes the first entry's), each entry highlighted in the open list shown on the photo,
// a choice one undo step, none when it closes without one.
#pragma once

#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCurvesData.h"

class QVCoreStackCmdBundleChange;

class QVCoreStackPaneCurvesLook : public QVCoreStackPane, public QVCoreStackPaneCurvesData {
  Q_OBJECT

 public:
  explicit QVCoreStackPaneCurvesLook(QWidget* parent = nullptr);
  ~QVCoreStackPaneCurvesLook() override;

  int reload() override;

 protected:
  // Fills the pane's list with its presets and binds it; called once the form is set up. With
  // firstWhenNone, a bundle whose curves are none of the list's (a new one) takes the first entry's
  // on reload, as the effect's look when it is added (no step of its own).
  void bindCurvesList(bool firstWhenNone = false);
  // The pane's control table, initialised as every pane's.
  int initializeWith(_QVCoreStackPaneParams& params, const char* ctrls);

 private:
  // The list's entry index: its four curves become the bundle's, one step.
  void onCurvesListChanged(int index);
  // The open list's entry under the pointer shown on the photo, no step yet.
  void onCurvesListHighlighted(int index);
  // An entry chosen in the open list: the shown one's change pushed as one step.
  void onCurvesListActivated(int index);
  // The list closed: a change shown and not chosen is taken back.
  void onCurvesListHidden();
  // The entry's curves written into the bundle.
  bool writeCurves(int index);

  // The change of the entry shown while the list is open (none at rest).
  QVCoreStackCmdBundleChange* fPreview = nullptr;
  bool fFirstWhenNone = false;
};
