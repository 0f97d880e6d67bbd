// The colour adjustment pane: its form and its colour targets.
#include "QVCoreStackPaneColorAdjustment.h"

#include <iterator>

#include "QVLog.h"
#include "ZarvoColorButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoDropperToolButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ui_QVCoreStackPaneColorAdjustment.h"

// Puts the colour-target base behind a form of its own: the constructor hands over eight colour
// buttons and the widgets they share, and initialize() then loads the values. The table is an
// empty JSON array, so initCtrls still gets valid input though it has nothing to bind.
const char* const QVCoreStackPaneColorAdjustment::kCtrlsR = "[]";

namespace {
// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kColorAdjustmentTracedSliders[] = {"rangeSlider", "hueSlider", "satSlider", "brightnessSlider"};
}  // namespace

QVCoreStackPaneColorAdjustment::QVCoreStackPaneColorAdjustment(QWidget* parent)
    : QVCoreStackPaneColorTargets(parent), mUi(new Ui::QVCoreStackPaneColorAdjustment) {
  mUi->setupUi(this);
  traceEditFields(kColorAdjustmentTracedSliders, std::size(kColorAdjustmentTracedSliders));
  // The buttons' order sets which target each one stands for, and the colour enhancer pane passes
  // the same order.
  bindTargets({mUi->btnRed, mUi->btnOrange, mUi->btnYellow, mUi->btnGreen, mUi->btnAqua, mUi->btnBlue, mUi->btnPurple,
               mUi->btnMagenta},
              mUi->labelColorName, mUi->rangeSlider, mUi->hueSlider, mUi->satSlider, mUi->brightnessSlider,
              mUi->btnDropper, mUi->comboHSB);
}

QVCoreStackPaneColorAdjustment::~QVCoreStackPaneColorAdjustment() { delete mUi; }

// Stops at the first nonzero result; 1007 is returned but kept out of the log.
int QVCoreStackPaneColorAdjustment::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
