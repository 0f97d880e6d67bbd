// The extras' changes handed to the sync service: each batch of the extras manager's bus becomes
// the service's records of added and deleted extras, only while it runs and syncs extras.
#pragma once

#include <vector>

#include "KTZAssetMessage.h"

class HMAssetMgrListener : public KTZAssetMessageBus::IQVMessageBusListener {
 public:
  void message(const std::vector<_KTZAssetMessage>& messages) override;

  // The sync service's asset type of a support type (0 for none), and whether a support type is
  // a kind's small one.
  static int32_t assetTypeForSupportType(int32_t supportType);
  static bool isSmallSupportType(int32_t supportType);
  // The category an added extra at path lies in: for a small file the folder above its "Small"
  // folder, else its folder unless that is the kind's own folder (then empty).
  static QString categoryOf(const QString& path, int32_t supportType);

 protected:
  ~HMAssetMgrListener() override = default;
};
