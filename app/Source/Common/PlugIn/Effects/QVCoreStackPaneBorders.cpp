// The borders pane: its form, control table, style row and the keys of the borders filter.
#include "QVCoreStackPaneBorders.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreFilterBorders.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoDropperToolButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ZarvoTransformButtons.h"
#include "ui_QVCoreStackPaneBorders.h"

// Feeds the asset-overlay base class with what is particular to borders: the filter keys, the
// control table, the captions and the style buttons. The base is constructed first from
// BorderKeys(), then the constructor builds the form and hands its widgets over to be bound. Later
// initialize() passes this table to initializeOverlay(), which ties the plain controls to their
// filter keys. The table, the captions and the traced list refer to widgets by name as strings, so
// a widget renamed in the form must be renamed in them too; the compiler cannot catch a mismatch.
const char* const QVCoreStackPaneBorders::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterBorders","item_type":"groupButtons"},
{"widget":"modeComboBox","label":"modeLabel","stack_item":"QVCoreFilterBorders","key":"BordersMode","item_type":"combo"},
{"widget":"opacitySlider","label":"opacityLabel","stack_item":"QVCoreFilterBorders","key":"BordersOpacity","item_type":"sliderFloat","range":"Automatic"},
{"widget":"brightnessSlider","label":"brightnessLabel","stack_item":"QVCoreFilterBorders","key":"BordersBrightness","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[255,255,255]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterBorders","key":"BordersSaturation","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"hueSlider","label":"hueLabel","stack_item":"QVCoreFilterBorders","key":"BordersHue","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"cbInvert","stack_item":"QVCoreFilterBorders","key":"BordersInvert","item_type":"checkbox"},
{"widget":"cbColorize","stack_item":"QVCoreFilterBorders","key":"BordersColorize","item_type":"checkbox"},
{"widget":"amountColorSlider","label":"amountColorLabel","stack_item":"QVCoreFilterBorders","key":"BordersColorizeAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"thicknessSlider","label":"thicknessLabel","stack_item":"QVCoreFilterBorders","key":"BordersThickness","item_type":"sliderFloat","range":"Automatic"},
{"widget":"fitImageSlider","label":"fitImageLabel","stack_item":"QVCoreFilterBorders","key":"BordersFitImage","item_type":"sliderFloat","range":"Automatic"},
{"widget":"cbFitToCanvas","stack_item":"QVCoreFilterBorders","key":"BordersFitToCanvas","item_type":"checkbox"}
])";

namespace {
// This must equal the context written in the QT_TRANSLATE_NOOP entries below. The macro only marks
// a text for extraction, and the lookup at run time needs the same context to find its
// translation.
const char* const kBordersContext = "QVCoreStackPaneBorders";

using QVCoreStackPaneTable::Caption;
// hueColorSlider has a caption here although the control table has no row for it; bindColorize in
// the constructor connects it instead.
const Caption kBordersCaptions[] = {
    {"opacitySlider", "opacityLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Opacity")},
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Brightness")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Saturation")},
    {"hueSlider", "hueLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Hue Shift")},
    {"hueColorSlider", "hueColorLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Hue Fill")},
    {"amountColorSlider", "amountColorLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Amount")},
    {"thicknessSlider", "thicknessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Scale")},
    {"fitImageSlider", "fitImageLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Fit Image")},
};

// The style row: the program's border styles.
const QVCoreStackPaneStyleRow::Button kBordersStyleButtons[] = {
    {"whiteButton", "White", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "White Style")},
    {"sloppyButton", "Sloppy", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Sloppy Style")},
    {"InstantButton", "Instant", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Instant Style")},
    {"emulsionButton", "Emulsion", QT_TRANSLATE_NOOP("QVCoreStackPaneBorders", "Emulsion Style")},
};

// These are the same eight sliders as in the captions, so a slider added to the pane belongs in
// both lists.
const char* const kBordersTracedSliders[] = {"opacitySlider",     "brightnessSlider", "saturationSlider",
                                             "hueSlider",         "hueColorSlider",   "amountColorSlider",
                                             "thicknessSlider",   "fitImageSlider"};

// A free function, because its result is an argument to the base constructor, which runs before
// any member of the pane exists. The CFSTR strings are constants that live as long as the program,
// so nothing here has to be released.
QVCoreStackPaneAssetOverlay::Keys BorderKeys() {
  QVCoreStackPaneAssetOverlay::Keys keys;
  keys.kind = KTZAssetMgr::kBorders;
  keys.page = 6;
  keys.filterID = QVCoreFilterBorders::kFilterID;
  keys.category = CFSTR("BordersCategory");
  keys.name = CFSTR("BordersName");
  keys.user = CFSTR("BordersUser");
  keys.rotation = CFSTR("BordersRotation");
  keys.flipHorizontal = CFSTR("BordersFlipHorizontal");
  keys.flipVertical = CFSTR("BordersFlipVertical");
  return keys;
}
}  // namespace

// The base receives its keys before the form exists; every call in the body that takes a widget,
// by pointer or by name, therefore has to come after setupUi.
QVCoreStackPaneBorders::QVCoreStackPaneBorders(QWidget* parent)
    : QVCoreStackPaneAssetOverlay(BorderKeys(), parent), mUi(new Ui::QVCoreStackPaneBorders) {
  mUi->setupUi(this);
  nameCaptions(kBordersCaptions, std::size(kBordersCaptions), kBordersContext);
  QVCoreStackPaneStyleRow::add(this, kBordersStyleButtons, std::size(kBordersStyleButtons), kBordersContext);
  traceEditFields(kBordersTracedSliders, std::size(kBordersTracedSliders));
  // The asset list, import and transform widgets are absent from the control table, so this call
  // is what connects them to the keys given by BorderKeys().
  bindAssetWidgets(mUi->btnImport, mUi->categoryComboBox, mUi->borderComboBox, mUi->transformButtons);
  // The table carries gradient colours for brightness and saturation but none for hue, whose track
  // is set here.
  mUi->hueSlider->setGradientColors(hueTrack());
  // The border's colour is picked from the picture as shown, its effects and all.
  bindColorize(mUi->cbColorize, mUi->colorizeWidget, mUi->colorDropper, mUi->colorButton, mUi->hueColorSlider,
               mUi->amountColorSlider, "BordersColorizeColor", true, tr("Colorize Color"));
  // The key is the one in the checkbox's row of the control table; change both together.
  bindFitToCanvas(mUi->cbFitToCanvas, "BordersFitToCanvas");
}

// Deletes only the struct of widget pointers; the widgets are children of the pane and go with it.
// It is defined here because the header merely forward-declares the Ui class.
QVCoreStackPaneBorders::~QVCoreStackPaneBorders() { delete mUi; }

int QVCoreStackPaneBorders::initialize(_QVCoreStackPaneParams& params) { return initializeOverlay(params, kCtrlsR); }
