// The film-grain pane: its form, style row and control table; the film combo filled from the
// film-grain folder before the controls are bound.
#include "QVCoreStackPaneFilmGrain.h"

#include <QCoreApplication>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ui_QVCoreStackPaneFilmGrain.h"

// Sets up the film-grain pane, whose film choice is bound as a string while amount and size are
// float sliders. The constructor prepares the form, and initialize fills the film combo, binds
// this table to QVCoreFilterFilmGrain and reloads. Reinitialising goes straight to the base class,
// so it neither fills the combo nor binds the table from here.
const char* const QVCoreStackPaneFilmGrain::kCtrlsR = R"([
{"widget":"filmGrainComboBox","label":"filmLabel","stack_item":"QVCoreFilterFilmGrain","key":"FilmGrainName","item_type":"combo","item_value_type":"string"},
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterFilmGrain","key":"FilmGrainAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"sizeSlider","label":"sizeLabel","stack_item":"QVCoreFilterFilmGrain","key":"FilmGrainSize","item_type":"sliderFloat","range":"Automatic"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterFilmGrain","item_type":"groupButtons"}
])";

namespace {
const char* const kFilmGrainContext = "QVCoreStackPaneFilmGrain";

using QVCoreStackPaneTable::Caption;
// Only the two sliders are captioned here; filmLabel appears in the control table but gets no text
// from this one.
const Caption kFilmGrainCaptions[] = {
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneFilmGrain", "Amount")},
    {"sizeSlider", "sizeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneFilmGrain", "Size")},
};

// The style row: the program's film-grain styles.
const QVCoreStackPaneStyleRow::Button kFilmGrainStyleButtons[] = {
    {"subtleButton", "Subtle", QT_TRANSLATE_NOOP("QVCoreStackPaneFilmGrain", "Subtle Style")},
    {"moderateButton", "Moderate", QT_TRANSLATE_NOOP("QVCoreStackPaneFilmGrain", "Moderate Style")},
    {"strongButton", "Strong", QT_TRANSLATE_NOOP("QVCoreStackPaneFilmGrain", "Strong Style")},
};
}  // namespace

QVCoreStackPaneFilmGrain::QVCoreStackPaneFilmGrain(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneFilmGrain) {
  mUi->setupUi(this);
  nameCaptions(kFilmGrainCaptions, std::size(kFilmGrainCaptions), kFilmGrainContext);
  QVCoreStackPaneStyleRow::add(this, kFilmGrainStyleButtons, std::size(kFilmGrainStyleButtons), kFilmGrainContext);
  HMPlaceTrace::watch(mUi->filmGrainComboBox, QStringLiteral("pane: button filmGrainComboBox"));
  // The trace name differs from the widget's own name, amountSlider, which the glow and grunge
  // panes use too. The numeric field inside the slider is watched, not the slider.
  HMPlaceTrace::watch(mUi->amountSlider->lineEdit(), QStringLiteral("pane: edit filmGrainAmountSlider"));
}

QVCoreStackPaneFilmGrain::~QVCoreStackPaneFilmGrain() { delete mUi; }

// The combo is filled before anything can fail, so it has its films even when a later step returns
// an error and the binding is skipped.
int QVCoreStackPaneFilmGrain::initialize(_QVCoreStackPaneParams& params) {
  // Once per pane: the combo holds its films before the table binds it.
  populateFilmGrainComboBox(*mUi->filmGrainComboBox);
  int result = QVCoreStackPane::initialize(params);
  // bundle() is read only after the base initialize has returned 0.
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// The film entries added by initialize stay as they are; calling populateFilmGrainComboBox here
// would run it a second time on a filled combo.
int QVCoreStackPaneFilmGrain::reinitialize(_QVCoreStackPaneParams& params) {
  return QVCoreStackPane::reinitialize(params);
}
