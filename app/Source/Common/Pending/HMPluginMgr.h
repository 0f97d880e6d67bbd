// Placeholder for the module manager until the module framework lands: no module is current,
// and every id is unknown.
#pragma once

#include <QString>

class HMPluginMgr {
 public:
  static HMPluginMgr* sharedInstance() {
    static HMPluginMgr manager;
    return &manager;
  }
  // Deactivates every module; there are none.
  void shutdown() {}
  // The current module's id ("" while none is current).
  static QString curPluginID() { return QString(); }
  // The module's name, "???" for an id no module has.
  static QString pluginNameForID(const QString& id) {
    (void)id;
    return QStringLiteral("???");
  }
};
