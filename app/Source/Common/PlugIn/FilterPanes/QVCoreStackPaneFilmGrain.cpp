// The film-grain pane: its form, style row and control table; the film combo filled from the
// film-grain folder before the controls are bound.
#include "QVCoreStackPaneFilmGrain.h"

#include <QBoxLayout>
#include <QCoreApplication>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"
#include "ui_QVCoreStackPaneFilmGrain.h"

// Builds the film-grain form with a row of style buttons on top, and ties the combo, both sliders
// and the row to the bundle through this table. The table names widgets by their object names,
// which come from setupUi or, for the style row, from the constructor, so a renamed widget must be
// changed in both places. At start-up the films are filled in first, then the base is set up, the
// table bound and the values reloaded.
const char* const QVCoreStackPaneFilmGrain::kCtrlsR = R"([
{"widget":"filmGrainComboBox","label":"filmLabel","stack_item":"QVCoreFilterFilmGrain","key":"FilmGrainName","item_type":"combo","item_value_type":"string"},
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterFilmGrain","key":"FilmGrainAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"sizeSlider","label":"sizeLabel","stack_item":"QVCoreFilterFilmGrain","key":"FilmGrainSize","item_type":"sliderFloat","range":"Automatic"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterFilmGrain","item_type":"groupButtons"}
])";

namespace {
// Has to equal the context written in the QT_TRANSLATE_NOOP marks, since Qt looks a translation up
// by context and source text together.
const char* const kFilmGrainContext = "QVCoreStackPaneFilmGrain";

using QVCoreStackPaneTable::Caption;
// The marks only let the texts be collected for translation; the array itself holds the source
// text, and the context is passed along with it to nameCaptions.
const Caption kFilmGrainCaptions[] = {
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneFilmGrain", "Amount")},
    {"sizeSlider", "sizeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneFilmGrain", "Size")},
};

// The style row: each button bears the name of one of the program's film-grain styles
// (untranslated, as the styles are found by it), the last opens the styles menu.
struct FilmGrainStyleButton {
  const char* name;
  const char* text;
  const char* tip;
};
const FilmGrainStyleButton kFilmGrainStyleButtons[] = {
    {"subtleButton", "Subtle", QT_TRANSLATE_NOOP("QVCoreStackPaneFilmGrain", "Subtle Style")},
    {"moderateButton", "Moderate", QT_TRANSLATE_NOOP("QVCoreStackPaneFilmGrain", "Moderate Style")},
    {"strongButton", "Strong", QT_TRANSLATE_NOOP("QVCoreStackPaneFilmGrain", "Strong Style")},
};
}  // namespace

QVCoreStackPaneFilmGrain::QVCoreStackPaneFilmGrain(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneFilmGrain) {
  // Must come first: it creates the layout and the widgets that the rest of the constructor uses.
  mUi->setupUi(this);
  nameCaptions(kFilmGrainCaptions, std::size(kFilmGrainCaptions), kFilmGrainContext);
  auto* styles = new ZarvoToolButtonGroup(this);
  styles->setObjectName(QStringLiteral("styleGroupWidget"));
  styles->layout()->setSpacing(0);
  // The ignored width, together with the minimum width of 1 on each button, lets the row shrink
  // with a narrow pane instead of forcing the pane wider.
  styles->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  for (const FilmGrainStyleButton& entry : kFilmGrainStyleButtons) {
    ZarvoToolButtonItem* button = styles->addButton(QString::fromLatin1(entry.text));
    button->setObjectName(QString::fromLatin1(entry.name));
    button->setToolTip(QCoreApplication::translate(kFilmGrainContext, entry.tip));
    button->setMouseTracking(true);
    button->setMinimumWidth(1);
    HMPlaceTrace::watch(button, QStringLiteral("pane: style button %1").arg(button->baseText()));
  }
  ZarvoToolButtonItem* more = styles->addButton(QCoreApplication::translate(kFilmGrainContext, "More"));
  more->setObjectName(QStringLiteral("moreButton"));
  more->setMinimumWidth(1);
  more->setToolTip(QCoreApplication::translate(kFilmGrainContext, "More Styles..."));
  more->setMenuProvider([](QMenu*) {});  // the pane base fills it with the styles menu
  // Index 0 puts the row above the form's own contents; under a layout of another kind it would
  // stay a child of the pane without a place in the layout.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, styles);
  HMPlaceTrace::watch(mUi->filmGrainComboBox, QStringLiteral("pane: button filmGrainComboBox"));
  HMPlaceTrace::watch(mUi->amountSlider->lineEdit(), QStringLiteral("pane: edit filmGrainAmountSlider"));
}

// Frees just the structure of pointers; the widgets are children of the pane and go when the
// QWidget base is destroyed.
QVCoreStackPaneFilmGrain::~QVCoreStackPaneFilmGrain() { delete mUi; }

int QVCoreStackPaneFilmGrain::initialize(_QVCoreStackPaneParams& params) {
  // Once per pane: the combo holds its films before the table binds it.
  populateFilmGrainComboBox(*mUi->filmGrainComboBox);
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  // Code 1007 still goes back to the caller but is not logged here; any other failure is.
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int QVCoreStackPaneFilmGrain::reinitialize(_QVCoreStackPaneParams& params) {
  // Goes straight to the base, without filling the combo or binding the table again here.
  return QVCoreStackPane::reinitialize(params);
}
