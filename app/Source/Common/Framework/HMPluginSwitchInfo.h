// A request to change the active module: the module or personality to activate, the photos
// to open there, the preset, files and flags of the run. A copyable value that holds its own
// references on the preset, document contexts, document controller and photo locations.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include "KTZRunInfo.h"
#include "QVCoreStackPath.h"
#include "QVQtPath.h"

class HMPlugin;
class KTZDocContextMap;
class KTZPreset;
class QVCoreStackDocCtrlr;
class QVPhotoLocation;

class HMPluginSwitchInfo {
 public:
  HMPluginSwitchInfo() = default;
  explicit HMPluginSwitchInfo(const QString& id) : pluginID(id) {}
  HMPluginSwitchInfo(const HMPluginSwitchInfo& other);
  HMPluginSwitchInfo& operator=(const HMPluginSwitchInfo& other);
  ~HMPluginSwitchInfo();

  void init(const QString& id) { pluginID = id; }
  // Copies every field of other; references are taken anew for this request.
  void copy(const HMPluginSwitchInfo& other);

  // Each retains the new object (null allowed), releases the held one and stores the new one.
  void setPreset(KTZPreset* newPreset);
  void setDocContexts(KTZDocContextMap* contexts);
  void setDocCtrlr(QVCoreStackDocCtrlr* controller);

  // Retains the location (when not null) and appends an entry with the two flags.
  void addDoc(QVPhotoLocation* location, bool target, bool asLayer);
  // Retains the entry's location (when not null) and appends a copy of the entry.
  void addDoc(const _KTZRunInfoPhoto& photo);

  QString pluginID;       // the target module, or one of its personalities
  QString personalityID;  // the personality to select
  QString homePluginID;   // the module new documents belong to
  QVCoreStackPath stackPath;
  HMPlugin* plugin = nullptr;  // the resolved target; borrowed
  KTZPreset* preset = nullptr;
  bool smartFilter = false;
  bool automation = false;
  QList<_KTZRunInfoPhoto> photos;
  QList<QVQtPath> files;  // handed to the target's own file handler
  KTZDocContextMap* docContexts = nullptr;
  bool personalityOnly = false;
  QVCoreStackDocCtrlr* docCtrlr = nullptr;
  // Why the target is activated, handed to it in its run information: 1 the activation the launch
  // makes (a module offers its start-up greeting then), 0 every other.
  int activationReason = 0;

 private:
  void releaseAll();
};

Q_DECLARE_METATYPE(HMPluginSwitchInfo)
