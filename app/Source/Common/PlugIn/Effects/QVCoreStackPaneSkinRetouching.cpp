// The skin retouching pane: its form and control table, the skin colour's well and dropper, and
// the skin mask view while the range is pressed or edited.
#include "QVCoreStackPaneSkinRetouching.h"

#include <QEvent>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoDropperToolButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ui_QVCoreStackPaneSkinRetouching.h"

// Ties one portrait enhancer filter to the pane's widgets and lets the photo show a mask of the
// matched skin. The table below gives initCtrls the five sliders, while the skin colour goes
// through the base's well and dropper. The mask view is a flag kept in the same filter item:
// pressing the range slider or entering its number field raises it, and release, a changed value
// or leaving the field lowers it, through showSkin. createInfoUndo lowers it too, for as long as
// the base records the state.
const char* const QVCoreStackPaneSkinRetouching::kCtrlsR = R"([
{"widget":"blemishesSlider","label":"blemishesLabel","stack_item":"QVCoreFilterPortraitEnhancer","key":"PortraitEnhancerBlemishes","item_type":"sliderFloat","range":"Automatic"},
{"widget":"smoothingSlider","label":"smoothingLabel","stack_item":"QVCoreFilterPortraitEnhancer","key":"PortraitEnhancerSmoothing","item_type":"sliderFloat","range":"Automatic"},
{"widget":"shineSlider","label":"shineLabel","stack_item":"QVCoreFilterPortraitEnhancer","key":"PortraitEnhancerShine","item_type":"sliderFloat","range":"Automatic"},
{"widget":"evennessSlider","label":"evennessLabel","stack_item":"QVCoreFilterPortraitEnhancer","key":"PortraitEnhancerEvenness","item_type":"sliderFloat","range":"Automatic"},
{"widget":"skinColorRangeSlider","label":"skinColorRangeLabel","stack_item":"QVCoreFilterPortraitEnhancer","key":"PortraitEnhancerSkinRange","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
// Must equal the context spelled out in the QT_TRANSLATE_NOOP marks below, because a translation
// is found by context and source text together.
const char* const kSkinRetouchingContext = "QVCoreStackPaneSkinRetouching";
// Has no row in the control table, so no control writes it; the two helpers below read and set it
// directly.
const char* const kShowSkinKey = "PortraitEnhancerShowSkin";

using QVCoreStackPaneTable::Caption;
// QT_TRANSLATE_NOOP only marks the text for extraction and leaves it in English; the context
// passed with the table to nameCaptions is what a lookup needs.
const Caption kSkinRetouchingCaptions[] = {
    {"blemishesSlider", "blemishesLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSkinRetouching", "Blemishes")},
    {"smoothingSlider", "smoothingLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSkinRetouching", "Smoothing")},
    {"shineSlider", "shineLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSkinRetouching", "Shine")},
    {"evennessSlider", "evennessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSkinRetouching", "Evenness")},
    {"skinColorRangeSlider", "skinColorRangeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSkinRetouching", "Range")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kSkinRetouchingTracedSliders[] = {"blemishesSlider", "smoothingSlider", "shineSlider",
                                                     "evennessSlider", "skinColorRangeSlider"};

// Uses the item without testing it, so callers check for null first.
bool ShowSkinOf(const QVCoreStackItem* item) {
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kShowSkinKey)));
  return item->paramBool(key.get());
}
// Sets the parameter and nothing more: asking for a new rendering is left to the caller, which
// createInfoUndo relies on.
void SetShowSkinOf(QVCoreStackItem* item, bool on) {
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kShowSkinKey)));
  item->setParamBool(key.get(), on);
}
}  // namespace

QVCoreStackPaneSkinRetouching::QVCoreStackPaneSkinRetouching(QWidget* parent)
    : QVCoreStackPaneColorWells(parent, "QVCoreFilterPortraitEnhancer"), mUi(new Ui::QVCoreStackPaneSkinRetouching) {
  // Has to come first, since the calls after it use the form's widgets.
  mUi->setupUi(this);
  nameCaptions(kSkinRetouchingCaptions, std::size(kSkinRetouchingCaptions), kSkinRetouchingContext);
  traceEditFields(kSkinRetouchingTracedSliders, std::size(kSkinRetouchingTracedSliders));
  for (QWidget* w : {static_cast<QWidget*>(mUi->skinColorButton), static_cast<QWidget*>(mUi->skinColorDropperButton)})
    HMPlaceTrace::watch(w, QStringLiteral("pane: button ") + w->objectName());
  // The only well of this pane, so it is number 0, the index the dropper is bound to next.
  bindColorWell(mUi->skinColorButton,
                {"PortraitEnhancerSkinRed", "PortraitEnhancerSkinGreen", "PortraitEnhancerSkinBlue"}, tr("Skin Color"));
  bindWellDropper(0, mUi->skinColorDropperButton);
  // Press and release bracket a drag, so the mask stays visible while the range moves.
  connect(mUi->skinColorRangeSlider, &ZarvoHSliderEditWidgetBase::sliderPressed, this, [this] { showSkin(true); });
  connect(mUi->skinColorRangeSlider, &ZarvoHSliderEditWidgetBase::sliderReleased, this, [this] { showSkin(false); });
  // A settled range ends the view before the step records the state after it (this connection is
  // made before the control table's), so neither state of the step holds the view on.
  connect(mUi->skinColorRangeSlider, &ZarvoHSliderEditWidgetBase::valueChanged, this, [this] { showSkin(false); });
  // Typing a range never presses the slider, so the field's focus events are watched as well.
  if (QWidget* field = mUi->skinColorRangeSlider->lineEdit()) field->installEventFilter(this);
}

// The filter comes off while mUi can still name the field. Deleting mUi frees only the form's
// struct of pointers; the widgets are children of the pane and go with it.
QVCoreStackPaneSkinRetouching::~QVCoreStackPaneSkinRetouching() {
  if (QWidget* field = mUi->skinColorRangeSlider->lineEdit()) field->removeEventFilter(this);
  delete mUi;
}

// Each step runs only if the one before returned 0, and the first other code is handed back. Code
// 1007 is returned like the rest but not logged.
int QVCoreStackPaneSkinRetouching::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// Acts on the focus change without consuming it: QObject::eventFilter returns false, so the field
// still gets the event and handles its focus as usual.
bool QVCoreStackPaneSkinRetouching::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mUi->skinColorRangeSlider->lineEdit()) {
    if (event->type() == QEvent::FocusIn) showSkin(true);
    if (event->type() == QEvent::FocusOut) showSkin(false);
  }
  return QObject::eventFilter(watched, event);
}

// With the view on, the flag goes to false, the base records, and the flag returns to true. The
// helper is used instead of showSkin so that this brief switch asks for no rendering. With no
// filter, or the view off, only the base's recording runs.
void QVCoreStackPaneSkinRetouching::createInfoUndo(CFDictionaryRef& outInfo) {
  QVCoreStackItem* item = filter();
  const bool shown = item && ShowSkinOf(item);
  if (shown) SetShowSkinOf(item, false);
  QVCoreStackPaneColorWells::createInfoUndo(outInfo);
  if (shown) SetShowSkinOf(item, true);
}

void QVCoreStackPaneSkinRetouching::showSkin(bool on) {
  QVCoreStackItem* item = filter();
  // Several signals can ask for the same state: after a release has hidden the mask, a changed
  // value or a lost focus asks again, and stops here without another rendering.
  if (!item || ShowSkinOf(item) == on) return;
  SetShowSkinOf(item, on);
  if (QVCoreStackCtrlr* stack = stackCtrlr()) stack->stackChanged(false);
}
