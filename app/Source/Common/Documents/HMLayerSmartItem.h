// One re-editable filter of a smart layer: a core smart item (the settings archive and its
// module) shown as a child of its layer, named after the kinds of settings it carries.
#pragma once

#include <QString>

#include "HMTreeItem.h"
#include "QVDocumentTypes.h"

class KTZPreset;

class HMLayerSmartItem : public HMTreeItem {
 public:
  HMLayerSmartItem() : HMTreeItem(kTypeSmartItem) {}
  ~HMLayerSmartItem() override;

  // From a core item (one reference taken).
  int initialize(QVLayerSmartItemRef nativeItem);
  // A new visible core item carrying the preset's info and extended info for the module.
  int initialize(const QString& pluginID, KTZPreset* preset);
  void setNativeSmartItem(QVLayerSmartItemRef item);
  QVLayerSmartItemRef nativeSmartItem() const { return fNativeItem; }
  void setPreset(KTZPreset* preset);
  // A new preset with the core item's data and extended data; the caller owns it.
  KTZPreset* createPreset() const;
  void setVisible(bool visible);
  // Recomputes the display name and module id from the settings archive.
  void updateInfo();

  QString moduleID() const { return fModuleID; }
  QString recordedPluginID() const { return fRecordedPluginID; }

  int childCount() const override { return 0; }
  HMTreeItem* childAtIndex(int) const override { return nullptr; }
  QString displayName() const override { return fDisplayName; }
  bool visible() const override;

 private:
  QVLayerSmartItemRef fNativeItem = nullptr;
  QString fDisplayName;
  QString fModuleID;
  QString fRecordedPluginID;
};
