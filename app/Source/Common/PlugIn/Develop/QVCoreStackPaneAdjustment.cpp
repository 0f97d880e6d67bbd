// The older local adjustment pane: its control table and the rows its kind has.
#include "QVCoreStackPaneAdjustment.h"

#include <QComboBox>
#include <QCoreApplication>

// Fits the raw adjustment pane to the older layer kind by giving it another control table and
// trimming the form it inherits. The table binds widgets, by object name, to parameters of two
// filters, the tone enhancer and the colour enhancer, where the raw pane uses one. The base
// constructor builds the whole form first; this class then hides rows, shortens the paint modes
// and replaces some tool tips. Loading, the paint colour and the enabling rule stay with the base
// class.
const char* const QVCoreStackPaneAdjustment::kCtrlsR = R"([
{"widget":"exposureSlider","label":"exposureLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerExposure","item_type":"sliderSteppedDouble","gradient_colors":[[0,0,0],[64,64,64],[255,255,255]]},
{"widget":"contrastSlider","label":"contrastLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[128,128,128],[128,128,128]]},
{"widget":"highlightsSlider","label":"highlightsLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerHilites","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[128,128,128],[255,255,255]]},
{"widget":"shadowsSlider","label":"shadowsLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerShadows","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[128,128,128]]},
{"widget":"sliderClarity","label":"labelClarity","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerDetail","item_type":"sliderFloat","range":"Automatic"},
{"widget":"noiseSlider","label":"noiseLabel","stack_item":"QVCoreFilterToneEnhancer","key":"ToneEnhancerNoise","item_type":"sliderFloat","range":"Automatic"},
{"widget":"temperatureSlider","label":"temperatureLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerTemp","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[43,43,129],[129,128,43]]},
{"widget":"tintSlider","label":"tintLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerTint","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[45,130,42],[130,43,129]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerSaturation","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"vibranceSlider","label":"vibranceLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerVibrance","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[90,90,90],[191,119,50]]},
{"widget":"paintColorCheckBox","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerPaintOpacity","item_type":"checkbox"},
{"widget":"paintModeComboBox","label":"paintModeLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerPaintMode","item_type":"combo"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterToneEnhancer","item_type":"groupButtons"}
])";

namespace {
// Must equal the context written in the QT_TRANSLATE_NOOP entries below, or the lookup finds no
// translation and shows the English text.
constexpr const char* kClassicContext = "QVCoreStackPaneAdjustment";

// The older kind's tool tips of the rows it shares with the raw kind.
struct ClassicTip {
  // The object name the form gives the widget; a name that is not found is skipped without an
  // error.
  const char* widget;
  const char* tip;
};
// The macro only marks the texts for the translation tools; they stay English here and are
// translated when a pane is constructed.
const ClassicTip kClassicTips[] = {
    {"exposureSlider", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustment", "Adjust the overall exposure")},
    {"contrastSlider", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustment", "Adjust the overall contrast")},
    {"highlightsSlider",
     QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustment", "Recover details in bright highlights like clouds")},
    {"shadowsSlider", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustment", "Reveal the details in the deep shadows")},
    {"sliderClarity", QT_TRANSLATE_NOOP("QVCoreStackPaneAdjustment", "Increase the small details or local contrast")},
};
}  // namespace

// The unused sliders are hidden and not deleted, because the base class's enableControls() still
// reaches them through its form pointers.
QVCoreStackPaneAdjustment::QVCoreStackPaneAdjustment(QWidget* parent) : QVCoreStackPaneAdjustmentRaw(parent) {
  // The older kind has no midtones, whites, blacks or haze, and two paint modes.
  for (const char* name : {"midtonesSlider", "whitesSlider", "blacksSlider", "sliderHaze"})
    if (QWidget* row = findChild<QWidget*>(QString::fromLatin1(name))) row->hide();
  // Removing index 2 leaves indexes 0 and 1 as they were, which matters because the enabling rule
  // compares the current index with kSolidPaint. The count test leaves a shorter list alone.
  if (auto* mode = findChild<QComboBox*>(QStringLiteral("paintModeComboBox")); mode && mode->count() > 2)
    mode->removeItem(2);
  // Runs after the base constructor, so these tips replace any the form has set; widgets not in
  // the list keep theirs.
  for (const ClassicTip& entry : kClassicTips)
    if (QWidget* widget = findChild<QWidget*>(QString::fromLatin1(entry.widget)))
      widget->setToolTip(QCoreApplication::translate(kClassicContext, entry.tip));
}

QVCoreStackPaneAdjustment::~QVCoreStackPaneAdjustment() = default;

// The table is passed explicitly because a static member is not virtual: the base class's own
// initialize() would use the raw pane's table. The true asks for the "Legacy Version" row.
int QVCoreStackPaneAdjustment::initialize(_QVCoreStackPaneParams& params) {
  return initializeWith(params, kCtrlsR, true);
}
