// The curves pane: its form with the curves editor.
#include "QVCoreStackPaneCurves.h"

#include "QVLog.h"
#include "ZarvoCurvesWidget.h"
#include "ui_QVCoreStackPaneCurves.h"

// Puts a curves editor into a form and leaves the editing to the base class, which needs the form
// built before the editor is bound.
const char* const QVCoreStackPaneCurves::kCtrlsR = "[]";

QVCoreStackPaneCurves::QVCoreStackPaneCurves(QWidget* parent)
    : QVCoreStackPaneCurvesEditing(parent), mUi(new Ui::QVCoreStackPaneCurves) {
  mUi->setupUi(this);
  bindCurvesEditor(mUi->curvesWidget);
}

QVCoreStackPaneCurves::~QVCoreStackPaneCurves() { delete mUi; }

int QVCoreStackPaneCurves::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  // Each stage runs only after a result of 0; 1007 is returned like other failures but not logged.
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
