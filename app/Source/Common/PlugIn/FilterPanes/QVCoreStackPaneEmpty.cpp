// The empty pane.
#include "QVCoreStackPaneEmpty.h"

#include <QCoreApplication>
#include <QFormLayout>

#include "QVLog.h"

// Sets up a pane whose form layout has no rows and whose control table has no entries. The
// constructor fixes the sizes and margins; initialize then runs the base set-up, binds the table
// and reloads, stopping at the first step that does not answer 0.
const char* const QVCoreStackPaneEmpty::kCtrlsR = "[]";

QVCoreStackPaneEmpty::QVCoreStackPaneEmpty(QWidget* parent) : QVCoreStackPane(parent), fFormLayout(new QFormLayout(this)) {
  setObjectName(QStringLiteral("QVCoreStackPaneEmpty"));
  resize(237, 168);
  setMinimumSize(0, 100);
  setWindowTitle(QCoreApplication::translate("QVCoreStackPaneEmpty", "Empty"));
  fFormLayout->setObjectName(QStringLiteral("formLayout"));
  fFormLayout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  fFormLayout->setHorizontalSpacing(2);
  fFormLayout->setVerticalSpacing(2);
  fFormLayout->setContentsMargins(6, 0, 6, 0);
}

QVCoreStackPaneEmpty::~QVCoreStackPaneEmpty() = default;

void QVCoreStackPaneEmpty::activate() {
  QVCoreStackPane::activate();
  // Comes after the base activation, so the button's disabled state is the last one set here.
  setShowHideButtonEnabled(false);
}

int QVCoreStackPaneEmpty::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  QV_LOG_EVENT(result);
  return result;
}
