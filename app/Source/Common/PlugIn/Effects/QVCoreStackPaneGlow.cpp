// The glow pane: its form, style row and control table.
#include "QVCoreStackPaneGlow.h"

#include <QCoreApplication>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ui_QVCoreStackPaneGlow.h"

// Prepares the glow pane's form in the constructor, then binds amount, halo, mode and styles to
// QVCoreFilterGlow in initialize and loads their values. The halo is stored under GlowRadius as an
// integer, unlike the float amount, and the mode under GlowStyle, which is separate from the row
// of style buttons.
const char* const QVCoreStackPaneGlow::kCtrlsR = R"([
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterGlow","key":"GlowAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"haloSlider","label":"haloLabel","stack_item":"QVCoreFilterGlow","key":"GlowRadius","item_type":"sliderInt","range":"Automatic"},
{"widget":"modeComboBox","label":"modeLabel","stack_item":"QVCoreFilterGlow","key":"GlowStyle","item_type":"combo"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterGlow","item_type":"groupButtons"}
])";

namespace {
const char* const kGlowContext = "QVCoreStackPaneGlow";

using QVCoreStackPaneTable::Caption;
// The mode's label has no row here, so its text doesn't come from this table.
const Caption kGlowCaptions[] = {
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneGlow", "Amount")},
    {"haloSlider", "haloLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneGlow", "Halo")},
};

// The style row: the program's glow styles.
const QVCoreStackPaneStyleRow::Button kGlowStyleButtons[] = {
    {"normalButton", "Normal", QT_TRANSLATE_NOOP("QVCoreStackPaneGlow", "Normal")},
    {"lighterButton", "Lighter", QT_TRANSLATE_NOOP("QVCoreStackPaneGlow", "Lighter")},
    {"darkerButton", "Darker", QT_TRANSLATE_NOOP("QVCoreStackPaneGlow", "Darker")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kGlowTracedSliders[] = {"amountSlider", "haloSlider"};
}  // namespace

QVCoreStackPaneGlow::QVCoreStackPaneGlow(QWidget* parent) : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneGlow) {
  mUi->setupUi(this);
  // Needs the widgets that setupUi has just made, and the same context string as the marked texts
  // above.
  nameCaptions(kGlowCaptions, std::size(kGlowCaptions), kGlowContext);
  QVCoreStackPaneStyleRow::add(this, kGlowStyleButtons, std::size(kGlowStyleButtons), kGlowContext);
  traceEditFields(kGlowTracedSliders, std::size(kGlowTracedSliders));
  // Watched on its own because the traced list above holds sliders with numeric fields, and a
  // combo is placed as a button.
  HMPlaceTrace::watch(mUi->modeComboBox, QStringLiteral("pane: button modeComboBox"));
}

QVCoreStackPaneGlow::~QVCoreStackPaneGlow() { delete mUi; }

// Stops at the first non-zero result, so reload runs only on controls that were bound without
// error.
int QVCoreStackPaneGlow::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
