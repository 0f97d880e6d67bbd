// The editing-tool preferences of the settings object: the text tool's record in the group
// "TextTool" (cached), the quick mask overlay's opacity and the grid tool's spacing (direct).
#include <cmath>

#include "HMSettings.h"
#include "HMSettingsDirect.h"

// Keeps two kinds of setting. The text record sits in m_textToolProperties: readTextToolSettings
// fills it from a store, the getter and setter work on that held record, and writeTextToolSettings
// puts it back under the same keys. The overlay opacity, the grid spacing and the rows expanded
// here go through directValue and setDirectValue at each call instead.
HM_SETTINGS_EDIT_TOOLS_DIRECT_KEYS(HM_DEFINE_DIRECT)

void HMSettings::getTextToolTextProperties(_QVTextToolUiProperties& properties) const {
  properties = m_textToolProperties.get();
}

// Both sizes are kept equal: whatever secondSize the caller passes is overwritten in a local copy.
// readTextToolSettings does the same, since only the point size has a key in the store.
void HMSettings::setTextToolTextProperties(const _QVTextToolUiProperties& properties) {
  _QVTextToolUiProperties held = properties;
  held.secondSize = held.pointSize;
  m_textToolProperties.set(held);
}

// A null store leaves the held record as it was. Otherwise a fresh record is filled key by key,
// with the defaults given here for missing keys, and replaces the held one in a single set at the
// end.
void HMSettings::readTextToolSettings(KTZSettings* store) {
  if (!store) return;
  auto value = [store](const char* key, const QVariant& defaultValue) {
    return store->value(QStringLiteral("TextTool/") + QLatin1String(key), defaultValue);
  };
  _QVTextToolUiProperties p;
  p.fontFamily = value("TextToolFontFamilyName", QStringLiteral("Arial")).toString();
  p.textColor = HMFromVariant<QColor>(value("TextToolTextColor", QColor(Qt::white)));
  // The default is text but converts like a number, so a missing key gives 72.0.
  p.pointSize = value("TextToolTextPointSize", QStringLiteral("72")).toFloat();
  p.secondSize = p.pointSize;
  p.italic = value("TextToolTextItalics", 0).toInt() != 0;
  p.bold = value("TextToolTextBold", 0).toInt() != 0;
  p.underline = value("TextToolTextUnderline", 0).toInt() != 0;
  p.alignment = value("TextToolTextAlignment", 1).toInt();
  p.opacity = value("TextToolTextOpacity", 100).toInt();
  p.backgroundOpacity = value("TextToolBackgroundOpacity", 50).toInt();
  p.characterSpacing = value("TextToolCharacterSpacing", 0).toInt();
  p.backgroundFill = value("TextToolIsBackgroundFillChecked", false).toBool();
  p.lineSpacing = value("TextToolLineSpacing", 1.0).toFloat();
  p.backgroundColor = HMFromVariant<QColor>(value("TextToolBackgroundColor", QColor(Qt::white)));
  m_textToolProperties.set(p);
}

// Keys and group prefix must match those in readTextToolSettings, or a saved value would come back
// as its default. A point size of 12.5 is stored as 12 and is read back as 12.0.
void HMSettings::writeTextToolSettings(KTZSettings* store) {
  if (!store) return;
  const _QVTextToolUiProperties p = m_textToolProperties.get();
  auto set = [store](const char* key, const QVariant& v) {
    store->setValue(QStringLiteral("TextTool/") + QLatin1String(key), v);
  };
  set("TextToolFontFamilyName", p.fontFamily);
  set("TextToolTextColor", p.textColor);
  set("TextToolTextPointSize", int(p.pointSize));  // the fraction is dropped
  set("TextToolTextItalics", p.italic ? 1 : 0);
  set("TextToolTextBold", p.bold ? 1 : 0);
  set("TextToolTextUnderline", p.underline ? 1 : 0);
  set("TextToolTextAlignment", p.alignment);
  set("TextToolTextOpacity", p.opacity);
  set("TextToolBackgroundOpacity", p.backgroundOpacity);
  set("TextToolCharacterSpacing", p.characterSpacing);
  set("TextToolIsBackgroundFillChecked", p.backgroundFill);
  set("TextToolLineSpacing", p.lineSpacing);
  set("TextToolBackgroundColor", p.backgroundColor);
}

float HMSettings::quickMaskOverlayOpacity() const {
  return float(directValue(QStringLiteral("QuickMaskOverlayOpacity"), 0.5).toDouble());
}

void HMSettings::setQuickMaskOverlayOpacity(float opacity) {
  setDirectValue(QStringLiteral("QuickMaskOverlayOpacity"), double(opacity));
}

// Hundredths of the spacing. The product is rounded to four decimals before the fraction is
// dropped, so a spacing that single precision holds just below two decimals (0.29 is
// 0.28999999) keeps them: 0.29 stores 29, 0.999 stores 99.
float HMSettings::transformBundleGridSpacing() const {
  return float(double(directValue(QStringLiteral("TransformBundleGridSpacing"), 0).toInt()) * 0.01);
}

void HMSettings::setTransformBundleGridSpacing(float spacing) {
  // Truncation goes toward zero, so a spacing of 0.004 becomes 0.4 hundredths and stores 0, and
  // -0.299 stores -29.
  const double hundredths = std::round(double(spacing) * 100.0 * 10000.0) / 10000.0;
  setDirectValue(QStringLiteral("TransformBundleGridSpacing"), int(std::trunc(hundredths)));
}
