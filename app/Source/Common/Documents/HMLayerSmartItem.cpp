// One re-editable filter of a smart layer.
#include "HMLayerSmartItem.h"

#include <CoreFoundation/CoreFoundation.h>

#include "HMConstants.h"
#include "KTZPreset.h"
#include "PCStackCtrlr.h"
#include "QVLayer.h"
#include "QVQtCF.h"

namespace {

// Holds one counted reference to a core smart item and derives from it the strings the layer tree
// shows. Both initialize forms end the same way: the item is retained, then updateInfo reads its
// settings data and sets the display name and module id. setPreset writes new data blocks into the
// same core item and runs updateInfo again, so name and data stay in step. Without a core item,
// setPreset and setVisible do nothing and visible() is false.
CFDataRef HMLayerSmartItemCreateData(const QByteArray& bytes) {
  return CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size());
}

// The preset's settings and its extended settings become the item's two data blocks.
void HMLayerSmartItemSetPresetData(QVLayerSmartItemRef item, const KTZPreset& preset) {
  // CFDataCreate copies the bytes, so the block does not depend on the array that info() returned.
  CFDataRef info = HMLayerSmartItemCreateData(preset.info());
  CFDataRef extended = HMLayerSmartItemCreateData(preset.extendedInfo());
  QVLayerSmartItemSetData(item, info);
  QVLayerSmartItemSetDataExtended(item, extended);
  // CFRelease must not be given null, and CFDataCreate can fail.
  if (info) CFRelease(info);
  if (extended) CFRelease(extended);
}

}  // namespace

HMLayerSmartItem::~HMLayerSmartItem() {
  if (fNativeItem) QVLayerSmartItemRelease(fNativeItem);
}

int HMLayerSmartItem::initialize(QVLayerSmartItemRef nativeItem) {
  CFStringRef recorded = nativeItem ? QVLayerSmartItemGetPluginID(nativeItem) : nullptr;
  // This keeps the id as the item states it, while updateInfo works out fModuleID from the
  // settings data, so the two can differ.
  fRecordedPluginID = recorded ? QVQtCF::toQString(recorded) : QString();
  setNativeSmartItem(nativeItem);
  updateInfo();
  return 0;
}

int HMLayerSmartItem::initialize(const QString& pluginID, KTZPreset* preset) {
  QVLayerSmartItemRef item = QVLayerSmartItemCreate();
  if (preset) HMLayerSmartItemSetPresetData(item, *preset);
  CFStringRef identifier = QVQtCF::createString(pluginID);
  QVLayerSmartItemSetPluginID(item, identifier);
  if (identifier) CFRelease(identifier);
  QVLayerSmartItemSetVisible(item, true);
  // This comes after the setters because it reads back the plugin id and the data just stored.
  initialize(item);
  // Drops the reference from the create call; the one taken in setNativeSmartItem remains.
  if (item) QVLayerSmartItemRelease(item);
  return 0;
}

void HMLayerSmartItem::setNativeSmartItem(QVLayerSmartItemRef item) {
  // Retaining before releasing keeps the item alive when it is the one already held. The display
  // name is not refreshed here; that takes a call to updateInfo.
  if (item) QVLayerSmartItemRetain(item);
  if (fNativeItem) QVLayerSmartItemRelease(fNativeItem);
  fNativeItem = item;
}

void HMLayerSmartItem::setPreset(KTZPreset* preset) {
  if (!fNativeItem || !preset) return;
  HMLayerSmartItemSetPresetData(fNativeItem, *preset);
  updateInfo();
}

KTZPreset* HMLayerSmartItem::createPreset() const {
  auto* preset = new KTZPreset();
  if (fNativeItem) {
    preset->setInfo(QVLayerSmartItemGetData(fNativeItem));
    preset->setExtendedInfo(QVLayerSmartItemGetDataExtended(fNativeItem));
  }
  return preset;
}

void HMLayerSmartItem::setVisible(bool visible) {
  if (fNativeItem) QVLayerSmartItemSetVisible(fNativeItem, visible);
}

bool HMLayerSmartItem::visible() const { return fNativeItem ? QVLayerSmartItemGetVisible(fNativeItem) : false; }

void HMLayerSmartItem::updateInfo() {
  PCStackSettings settings;
  PCStackCtrlr::availableSettings(fNativeItem ? QVLayerSmartItemGetData(fNativeItem) : nullptr, settings);
  QString name;
  if (settings.develop) {
    fModuleID = HMConstants::kQVKTZPluginIDDevelop;
    name = QStringLiteral("Develop");
  }
  // Tested after develop, so settings of both kinds give the name "Develop / Effects" and the
  // effects module id.
  if (settings.effects) {
    if (!name.isEmpty()) name += QStringLiteral(" / ");
    fModuleID = HMConstants::kQVKTZPluginIDDovraEffects;
    name += QStringLiteral("Effects");
  }
  // With neither kind present the item still gets a name and a module, those of develop.
  if (name.isEmpty()) {
    fModuleID = HMConstants::kQVKTZPluginIDDevelop;
    name = QStringLiteral("Develop");
  }
  fDisplayName = name;
}
