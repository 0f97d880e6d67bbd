// The crop and display preferences of the settings object: the defaults that depend on the
// interface language and the theme, and the read-only OpenGL check switch.
#include <QLocale>

#include "HMSettings.h"
#include "QVTheme.h"

QVariant HMSettingsCropResolutionUnitsDefault() { return QVariant(QLocale().language() == QLocale::German ? 2 : 1); }

QVariant HMSettingsPreviewBackgroundDefault() { return QVariant(QVTheme::color(QVTheme::BACKGROUND_COLOR)); }

bool HMSettings::checkOpenGL() const { return getBoolValueFromKey("CheckOpenGL", true); }
