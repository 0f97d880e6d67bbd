// The vignette pane: its form and control table.
#include "QVCoreStackPaneVignette.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLineEdit>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"
#include "ui_QVCoreStackPaneVignette.h"

// Rows that initialize() hands to initCtrls(). The widget names must stay equal to the object
// names: the sliders get theirs from the form, styleGroupWidget gets its own in the constructor.
// The style row carries no key, while each slider row names the setting it edits.
const char* const QVCoreStackPaneVignette::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterEffectsVignette","item_type":"groupButtons"},
{"widget":"vignetteAmountSlider","label":"vignetteAmountLabel","stack_item":"QVCoreFilterEffectsVignette","key":"VignetteAmount","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"vignetteMidpointSlider","label":"vignetteMidpointLabel","stack_item":"QVCoreFilterEffectsVignette","key":"VignetteMidpoint","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"}
])";

namespace {
using QVCoreStackPaneTable::Caption;
// QT_TRANSLATE_NOOP only marks a text for extraction and leaves it in the source language. The
// context given here and the one passed to nameCaptions() must stay the same, or the lookup finds
// no translation.
const Caption kVignetteCaptions[] = {
    {"vignetteAmountSlider", "vignetteAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Amount")},
    {"vignetteMidpointSlider", "vignetteMidpointLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Midpoint")},
};

// The style row: each button bears the name of one of the program's vignette styles (untranslated,
// as the styles are found by it), the last opens the styles menu.
struct VignetteStyleButton {
  const char* name;
  const char* text;
  const char* tip;
};
// The constructor adds the buttons in this order. Tips are marked here and translated there.
const VignetteStyleButton kVignetteStyleButtons[] = {
    {"subtleButton", "Subtle", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Subtle vignette")},
    {"strongButton", "Strong", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Strong vignette")},
    {"bigSoftyButton", "Big Softy", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Strong vignette")},
    {"edgesButton", "Edges", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Vignette the edges")},
};
}  // namespace

// setupUi() has to run first, because the layout and the slider used further down are created by
// it.
QVCoreStackPaneVignette::QVCoreStackPaneVignette(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneVignette) {
  mUi->setupUi(this);
  nameCaptions(kVignetteCaptions, std::size(kVignetteCaptions), "QVCoreStackPaneVignette");
  auto* styles = new ZarvoToolButtonGroup(this);
  styles->setObjectName(QStringLiteral("styleGroupWidget"));
  // The row takes the pane's width, whatever it is; its buttons share it.
  styles->layout()->setSpacing(0);
  // With Ignored the layout disregards the row's width hint, so long button texts cannot force the
  // pane wider. Fixed holds the height at the hint.
  styles->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  for (const VignetteStyleButton& entry : kVignetteStyleButtons) {
    ZarvoToolButtonItem* button = styles->addButton(QString::fromLatin1(entry.text));
    button->setObjectName(QString::fromLatin1(entry.name));
    button->setToolTip(QCoreApplication::translate("QVCoreStackPaneVignette", entry.tip));
    button->setMouseTracking(true);
    // An explicit minimum overrides the button's own minimum size hint, so the layout may squeeze
    // it narrower than its text. Zero would count as unset and bring the hint back.
    button->setMinimumWidth(1);
    HMPlaceTrace::watch(button, QStringLiteral("pane: style button %1").arg(button->baseText()));
  }
  ZarvoToolButtonItem* more = styles->addButton(QCoreApplication::translate("QVCoreStackPaneVignette", "More"));
  more->setObjectName(QStringLiteral("moreButton"));
  more->setMinimumWidth(1);
  more->setToolTip(QCoreApplication::translate("QVCoreStackPaneVignette", "More Styles..."));
  more->setMenuProvider([](QMenu*) {});  // the pane base fills it with the styles menu
  HMPlaceTrace::watch(more, QStringLiteral("pane: style button More"));
  // Index 0 puts the row ahead of everything the form laid out. Under a layout that is not a box
  // the row would remain a child of the pane, but unplaced.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, styles);
  // Where the Amount field is on the screen (the program's trace).
  HMPlaceTrace::watch(mUi->vignetteAmountSlider->lineEdit(), QStringLiteral("pane: edit vignetteAmountSlider"));
}

// Deletes only the struct of pointers that setupUi() filled; the widgets are children of the pane
// and go with it. The destructor stands here because the form's full type is known in this file.
QVCoreStackPaneVignette::~QVCoreStackPaneVignette() { delete mUi; }

// Each step runs only while the result is still 0, so the first failing code is the one returned.
// A 1007 goes back to the caller like any other code but is not logged.
int QVCoreStackPaneVignette::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
