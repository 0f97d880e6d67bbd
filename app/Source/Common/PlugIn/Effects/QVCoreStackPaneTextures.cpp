// The textures pane: its form, control table, style row and the keys of the texture filter.
#include "QVCoreStackPaneTextures.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreFilterTexturizer.h"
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
#include "ui_QVCoreStackPaneTextures.h"

// Sets up the textures pane and leaves most of its running to the asset overlay base. The JSON
// table covers the controls that map straight to one filter key, while the import button, the
// asset combos, the transform buttons and the colourize controls are handed over as widget
// pointers in the constructor. The order is fixed: the base is built from the filter's keys, then
// the form is created, then its widgets are bound, and initialize passes the table on once the
// pane's parameters are there.
const char* const QVCoreStackPaneTextures::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterTexturizer","item_type":"groupButtons"},
{"widget":"modeComboBox","label":"modelLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerMode","item_type":"combo"},
{"widget":"opacitySlider","label":"opacityLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerOpacity","item_type":"sliderFloat","range":"Automatic"},
{"widget":"brightnessSlider","label":"brightnessLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerBrightness","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[255,255,255]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerSaturation","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"hueSlider","label":"hueLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerHue","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"cbInvert","stack_item":"QVCoreFilterTexturizer","key":"TexturizerTextureInvert","item_type":"checkbox"},
{"widget":"cbColorize","stack_item":"QVCoreFilterTexturizer","key":"TexturizerTextureColorize","item_type":"checkbox"},
{"widget":"amountColorSlider","label":"amountColorLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerColorizeAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"thicknessSlider","label":"thicknessLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerScale","item_type":"sliderFloat","range":"Automatic"},
{"widget":"cbFitToCanvas","stack_item":"QVCoreFilterTexturizer","key":"TexturizerFitToCanvas","item_type":"checkbox"}
])";

namespace {
// Must stay the same text as the context in the marks below, or the captions and style names find
// no translation.
const char* const kTexturesContext = "QVCoreStackPaneTextures";

using QVCoreStackPaneTable::Caption;
// Widget names and texts are not always alike: thicknessSlider is captioned "Scale" and drives
// TexturizerScale. hueColorSlider has a caption here but no row in kCtrlsR, because bindColorize
// takes it.
const Caption kTexturesCaptions[] = {
    {"opacitySlider", "opacityLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Opacity")},
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Brightness")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Saturation")},
    {"hueSlider", "hueLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Hue Shift")},
    {"hueColorSlider", "hueColorLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Hue Fill")},
    {"amountColorSlider", "amountColorLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Amount")},
    {"thicknessSlider", "thicknessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Scale")},
};

// The style row: the program's texture styles.
const QVCoreStackPaneStyleRow::Button kTexturesStyleButtons[] = {
    {"normalButton", "Bokeh", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Bokeh Style")},
    {"lighterButton", "Grunge", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Grunge Style")},
    {"darkerButton", "Leak", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Leak Style")},
    {"darkerButton_2", "Postcard", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Postcard Style")},
};

// Names the seven sliders that have a caption above, including hueColorSlider, which the control
// table lacks. A slider added to the form needs its own entry here to be traced.
const char* const kTexturesTracedSliders[] = {"opacitySlider",  "brightnessSlider",  "saturationSlider", "hueSlider",
                                              "hueColorSlider", "amountColorSlider", "thicknessSlider"};
}  // namespace

QVCoreStackPaneTextures::QVCoreStackPaneTextures(QWidget* parent)
    : QVCoreStackPaneAssetOverlay(texturizerKeys(KTZAssetMgr::kTextures, 7, QVCoreFilterTexturizer::kFilterID), parent),
      mUi(new Ui::QVCoreStackPaneTextures) {
  // The base constructor has already run without any widgets, as the form does not exist until
  // here. That is why the bind calls below follow it, and why moving one above it would pass
  // uninitialized pointers.
  mUi->setupUi(this);
  nameCaptions(kTexturesCaptions, std::size(kTexturesCaptions), kTexturesContext);
  QVCoreStackPaneStyleRow::add(this, kTexturesStyleButtons, std::size(kTexturesStyleButtons), kTexturesContext);
  traceEditFields(kTexturesTracedSliders, std::size(kTexturesTracedSliders));
  bindAssetWidgets(mUi->btnImport, mUi->categoryComboBox, mUi->textureComboBox, mUi->transformButtons);
  // The hue row in kCtrlsR has no gradient_colors, unlike the brightness and saturation rows, so
  // its track is coloured here.
  mUi->hueSlider->setGradientColors(hueTrack());
  // cbColorize and amountColorSlider also have table rows for their own keys. The dropper, the
  // colour button and hueColorSlider have none, and meet the filter through
  // TexturizerColorizeColor given here.
  bindColorize(mUi->cbColorize, mUi->colorizeWidget, mUi->colorDropper, mUi->colorButton, mUi->hueColorSlider,
               mUi->amountColorSlider, "TexturizerColorizeColor", false, tr("Colorize Color"));
  // The key has to match the cbFitToCanvas row in kCtrlsR, since both speak of the same checkbox.
  bindFitToCanvas(mUi->cbFitToCanvas, "TexturizerFitToCanvas");
}

// Frees just the form's record of pointers; the widgets are children of the pane, and Qt deletes
// them with it.
QVCoreStackPaneTextures::~QVCoreStackPaneTextures() { delete mUi; }

int QVCoreStackPaneTextures::initialize(_QVCoreStackPaneParams& params) { return initializeOverlay(params, kCtrlsR); }
