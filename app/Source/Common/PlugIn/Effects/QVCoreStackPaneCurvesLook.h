// The base of the effect panes whose look is four colour curves chosen from a preset list (cross
// process, vintage): the list kept in step with the bundle's curves, a choice one undo step.
#pragma once

#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCurvesData.h"

class QVCoreStackPaneCurvesLook : public QVCoreStackPane, public QVCoreStackPaneCurvesData {
  Q_OBJECT

 public:
  explicit QVCoreStackPaneCurvesLook(QWidget* parent = nullptr);
  ~QVCoreStackPaneCurvesLook() override;

  int reload() override;

 protected:
  // Fills the pane's list with its presets and binds it; called once the form is set up.
  void bindCurvesList();
  // The pane's control table, initialised as every pane's.
  int initializeWith(_QVCoreStackPaneParams& params, const char* ctrls);

 private:
  // The list's entry index: its four curves become the bundle's, one step.
  void onCurvesListChanged(int index);
};
