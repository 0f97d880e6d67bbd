// The split tone pane: its form, style row and control table, the two colour wells with their hue
// sliders and swap, and the amounts' tracks in their colours.
#include "QVCoreStackPaneSplitTone.h"

#include <QCoreApplication>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoButton.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ui_QVCoreStackPaneSplitTone.h"

// Edits the split tone filter by two routes. Amounts, balance, mode and styles are rows of the
// table that initCtrls binds, while the two colours belong to the base's wells, which the hue
// sliders and the swap button also work on. Wells are addressed by number, so the order in which
// the constructor binds them matters to the hue sliders and to reload, which paints each amount's
// track in its well's colour.
const char* const QVCoreStackPaneSplitTone::kCtrlsR = R"([
{"widget":"hiliteAmountSlider","label":"hiliteAmountLabel","stack_item":"QVCoreFilterSplitTone","key":"SplitToneHiliteAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"balanceSlider","label":"balanceLabel","stack_item":"QVCoreFilterSplitTone","key":"SplitToneBalance","item_type":"sliderFloat","range":"Automatic"},
{"widget":"shadowAmountSlider","label":"shadowAmountLabel","stack_item":"QVCoreFilterSplitTone","key":"SplitToneShadowAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"modeComboBox","stack_item":"QVCoreFilterSplitTone","key":"SplitToneBlendStyle","item_type":"combo","label":"modeLabel"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterSplitTone","item_type":"groupButtons"}
])";

namespace {
// Also passed to the style row, whose tool tips and More texts are looked up in this context.
const char* const kSplitToneContext = "QVCoreStackPaneSplitTone";

using QVCoreStackPaneTable::Caption;
// The two hue sliders have captions here but no row in the control table, because the filter's
// keys hold a colour as red, green and blue and no hue of its own.
const Caption kSplitToneCaptions[] = {
    {"hiliteHueSlider", "hiliteHueLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Hue")},
    {"hiliteAmountSlider", "hiliteAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Amount")},
    {"balanceSlider", "balanceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Balance")},
    {"shadowHueSlider", "shadowHueLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Hue")},
    {"shadowAmountSlider", "shadowAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Amount")},
};

// The style row: the program's split tone styles.
const QVCoreStackPaneStyleRow::Button kSplitToneStyleButtons[] = {
    {"coolButton", "Cool", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Cool Style")},
    {"oatsButton", "Oats", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Oats Style")},
    {"oceanButton", "Ocean", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Ocean Style")},
    {"tealButton", "Teal", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Teal Style")},
    {"warmButton", "Warm", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Warm Style")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kSplitToneTracedSliders[] = {"hiliteHueSlider", "hiliteAmountSlider", "balanceSlider",
                                               "shadowHueSlider", "shadowAmountSlider"};

// Well 0 is the highlights', well 1 the shadows'.
const QVCoreStackPaneColorWells::Keys kHiliteKeys{"SplitToneHiliteRed", "SplitToneHiliteGreen",
                                                  "SplitToneHiliteBlue"};
// Listed in the order red, green, blue, as for the highlights; the two sets must match in order
// for a swap to exchange like with like.
const QVCoreStackPaneColorWells::Keys kShadowKeys{"SplitToneShadowRed", "SplitToneShadowGreen",
                                                  "SplitToneShadowBlue"};
// The greys the amounts' tracks begin at.
const QColor kHiliteTrackGrey(67, 66, 65);
const QColor kShadowTrackGrey(64, 65, 65);
}  // namespace

// The form comes first, then the style row, which must exist before initialize runs because the
// control table names its "styleGroupWidget".
QVCoreStackPaneSplitTone::QVCoreStackPaneSplitTone(QWidget* parent)
    : QVCoreStackPaneColorWells(parent, "QVCoreFilterSplitTone"), mUi(new Ui::QVCoreStackPaneSplitTone) {
  mUi->setupUi(this);
  nameCaptions(kSplitToneCaptions, std::size(kSplitToneCaptions), kSplitToneContext);
  QVCoreStackPaneStyleRow::add(this, kSplitToneStyleButtons, std::size(kSplitToneStyleButtons), kSplitToneContext);
  traceEditFields(kSplitToneTracedSliders, std::size(kSplitToneTracedSliders));
  // The casts give the braced list a single element type; the buttons and the combo box are of
  // different classes and a range for could not deduce one.
  for (QWidget* w : {static_cast<QWidget*>(mUi->hiliteColorButton), static_cast<QWidget*>(mUi->shadowColorButton),
                     static_cast<QWidget*>(mUi->swapColorsButton), static_cast<QWidget*>(mUi->modeComboBox)})
    HMPlaceTrace::watch(w, QStringLiteral("pane: button ") + w->objectName());
  // Bound before the shadows' well, which makes this well 0; changing the order would cross the
  // hue sliders and the tracks.
  bindColorWell(mUi->hiliteColorButton, kHiliteKeys, tr("Highlight Color Changed"));
  bindColorWell(mUi->shadowColorButton, kShadowKeys, tr("Shadow Color Changed"));
  // Takes the same step name as the well, so a highlight colour changed by either one reads alike.
  bindHueSlider(0, mUi->hiliteHueSlider, tr("Highlight Color Changed"));
  bindHueSlider(1, mUi->shadowHueSlider, tr("Shadow Color Changed"));
  connect(mUi->swapColorsButton, &QAbstractButton::clicked, this, [this] { swapColors(tr("Swap Colors")); });
}

QVCoreStackPaneSplitTone::~QVCoreStackPaneSplitTone() { delete mUi; }

// Stops at the first code that is not 0. The reload comes last, once the table's controls are
// bound; 1007 is returned without a log entry.
int QVCoreStackPaneSplitTone::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int QVCoreStackPaneSplitTone::reload() {
  const int result = QVCoreStackPaneColorWells::reload();
  // Without a filter there are no colours to read, so the tracks keep what they had and the base's
  // result is still returned.
  if (!filter()) return result;
  // Set again on each reload, so a track follows its colour after a pick, a style, a swap or an
  // undo that reloads the pane.
  mUi->hiliteAmountSlider->setGradientColors({kHiliteTrackGrey, color(0)});
  mUi->shadowAmountSlider->setGradientColors({kShadowTrackGrey, color(1)});
  return result;
}

// Adds the hue fields, which the control table does not know, to the list it is given. Widgets a,
// b, c become highlight hue, a, b, shadow hue, c.
void QVCoreStackPaneSplitTone::setTabFocusList(const QList<QWidget*>& widgets) {
  QList<QWidget*> list = widgets;
  if (list.size() > 2) {
    list.insert(0, mUi->hiliteHueSlider->lineEdit());
    // Position 3 counts the field just inserted at the front, so the shadow hue lands before what
    // was the third widget; doing this insert first would shift it by one.
    list.insert(3, mUi->shadowHueSlider->lineEdit());
  }
  QVCoreStackPaneColorWells::setTabFocusList(list);
}
