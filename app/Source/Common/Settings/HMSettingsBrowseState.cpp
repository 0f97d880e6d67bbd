// The browse state preferences of the settings object: the location source and the panes'
// saved JSON objects, read and written at each call.
#include "HMSettings.h"
#include "HMSettingsDirect.h"
#include "HMSettingsStoredJson.h"

HM_SETTINGS_BROWSE_STATE_DIRECT_KEYS(HM_DEFINE_DIRECT)

#define HM_DEFINE_PANE_STATE(getter, setter, key)                                              \
  void HMSettings::getter(QJsonObject& object) const {                                         \
    object = HMStoredJsonObject(directValue(QStringLiteral(key), QByteArray()).toByteArray()); \
  }                                                                                            \
  void HMSettings::setter(const QJsonObject& object) { setDirectValue(QStringLiteral(key), HMIndentedJson(object)); }
HM_SETTINGS_PANE_STATE_KEYS(HM_DEFINE_PANE_STATE)
#undef HM_DEFINE_PANE_STATE
