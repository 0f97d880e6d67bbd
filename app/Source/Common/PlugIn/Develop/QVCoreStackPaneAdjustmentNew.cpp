// The newer local adjustment pane: its control table and its style names.
#include "QVCoreStackPaneAdjustmentNew.h"

#include <QHash>

// Points the inherited adjustment form at the newer filter and translates the style buttons' names
// into the newer presets' names. The table keeps the parameter keys of the raw pane, with their
// AdjustmentRaw prefix, and changes the stack item they are looked up in. All fourteen sliders of
// the form have a row here, so nothing is hidden. Building the form, loading values and handling
// the paint colour are left to the base class, which receives the table through initializeWith().
const char* const QVCoreStackPaneAdjustmentNew::kCtrlsR = R"([
{"widget":"exposureSlider","label":"exposureLabel","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawExposure","item_type":"sliderSteppedDouble","gradient_colors":[[0,0,0],[64,64,64],[255,255,255]]},
{"widget":"contrastSlider","label":"contrastLabel","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawContrast","item_type":"sliderFloat","range":"Automatic"},
{"widget":"highlightsSlider","label":"highlightsLabel","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawHilites","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[175,175,175],[255,255,255]]},
{"widget":"midtonesSlider","label":"midtonesLabel","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawMidtones","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[64,64,64],[255,255,255]]},
{"widget":"shadowsSlider","label":"shadowsLabel","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawShadows","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[80,80,80]]},
{"widget":"whitesSlider","label":"whitesLabel","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawWhites","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[175,175,175],[255,255,255]]},
{"widget":"blacksSlider","label":"blacksLabel","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawBlacks","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[80,80,80]]},
{"widget":"sliderClarity","label":"labelClarity","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawStructure","item_type":"sliderFloat","range":"Automatic"},
{"widget":"sliderHaze","label":"labelHaze","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawDehaze","item_type":"sliderFloat","range":"Automatic"},
{"widget":"temperatureSlider","label":"temperatureLabel","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawTemp","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[43,43,129],[129,128,43]]},
{"widget":"tintSlider","label":"tintLabel","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawTint","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[45,130,42],[130,43,129]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawSaturation","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"vibranceSlider","label":"vibranceLabel","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawVibrance","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[90,90,90],[191,119,50]]},
{"widget":"noiseSlider","label":"noiseLabel","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawNoise","item_type":"sliderFloat","range":"Automatic"},
{"widget":"paintColorCheckBox","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawPaintOpacity","item_type":"checkbox"},
{"widget":"paintModeComboBox","stack_item":"QVCoreFilterAdjustmentNew","key":"AdjustmentRawPaintMode","item_type":"combo"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterAdjustmentNew","item_type":"groupButtons"}
])";

namespace {
// The style a button's name finds: the newer styles carry names of their own.
const QHash<QString, QString>& PresetNameToButtonName() {
  // Built once, at the first call, and shared by all panes; the returned reference stays valid
  // because the map is static. The keys are the untranslated texts the base class gives its style
  // buttons, so a renamed button needs its key changed here too. The value for "Darken" ends in an
  // em dash, and a preset name spelled with a hyphen does not match it.
  static const QHash<QString, QString> map = {
      {QStringLiteral("Lighten"), QStringLiteral("Exposure +")},
      {QStringLiteral("Darken"), QString::fromUtf8("Exposure \u2014")},
      {QStringLiteral("Vibrance"), QStringLiteral("Vibrance +")},
      {QStringLiteral("Detail"), QStringLiteral("Structure +")},
  };
  return map;
}
}  // namespace

// The base constructor makes the complete form, including the style row whose button names
// styleNameCompare() later receives.
QVCoreStackPaneAdjustmentNew::QVCoreStackPaneAdjustmentNew(QWidget* parent) : QVCoreStackPaneAdjustmentRaw(parent) {}

QVCoreStackPaneAdjustmentNew::~QVCoreStackPaneAdjustmentNew() = default;

// The false leaves out the "Legacy Version" row; otherwise the steps and error codes are those of
// the raw pane.
int QVCoreStackPaneAdjustmentNew::initialize(_QVCoreStackPaneParams& params) {
  return initializeWith(params, kCtrlsR, false);
}

// Compares a preset with the mapped name and not with the button's own. For the button "Lighten",
// the preset "exposure +" matches, while a preset itself called "Lighten" does not.
bool QVCoreStackPaneAdjustmentNew::styleNameCompare(const QString& presetName, const QString& sought, bool x,
                                                    bool y) const {
  Q_UNUSED(x);
  Q_UNUSED(y);
  // This lookup respects case, unlike the comparison below: "lighten" is not a key and so matches
  // no preset.
  const auto found = PresetNameToButtonName().constFind(sought);
  // A button without an entry matches nothing; there is no fallback to comparing the two names
  // directly.
  if (found == PresetNameToButtonName().constEnd()) return false;
  return presetName.compare(found.value(), Qt::CaseInsensitive) == 0;
}
