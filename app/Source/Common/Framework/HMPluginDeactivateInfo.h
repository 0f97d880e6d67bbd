// The record of a module left: its id, the exit mode it was left with, and the preset and
// document controller of the finished run (one reference each). Travels with the manager's
// pluginDeactivated signal.
#pragma once

#include <QMetaType>
#include <QString>

#include "KTZTypes.h"

class KTZPreset;
class QVCoreStackDocCtrlr;

class HMPluginDeactivateInfo {
 public:
  HMPluginDeactivateInfo() = default;
  HMPluginDeactivateInfo(const HMPluginDeactivateInfo& other);
  HMPluginDeactivateInfo& operator=(const HMPluginDeactivateInfo& other);
  virtual ~HMPluginDeactivateInfo();

  void copy(const HMPluginDeactivateInfo& other);
  // Each retains the new object, releases the held one and stores the new one.
  void setPreset(KTZPreset* newPreset);
  void setDocCtrlr(QVCoreStackDocCtrlr* controller);
  // The held controller, without a new reference.
  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }

  KTZExitMode exitMode = kKTZExitModeNone;
  QString pluginID;
  KTZPreset* preset = nullptr;

 private:
  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;
};

Q_DECLARE_METATYPE(HMPluginDeactivateInfo)
