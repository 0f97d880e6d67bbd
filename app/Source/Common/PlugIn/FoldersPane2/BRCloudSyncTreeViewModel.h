// The sync devices' tree: its roots are the devices of the user's sync account, below each the
// folders it syncs. Signed out it has no rows.
#pragma once

#include "BRSourcesTreeViewModel.h"

class BRCloudSyncTreeViewModel : public BRSourcesTreeViewModel {
  Q_OBJECT

 public:
  using BRSourcesTreeViewModel::BRSourcesTreeViewModel;
  void refreshRootNodes() override;
  bool isRootRecord(const QString&, const BRSourcesSharedModel::t_SourceData& data) const override {
    return data.cloudClient;
  }
  bool acceptsRecord(const BRSourcesSharedModel::t_SourceData& data) const override {
    return data.cloudClient || data.devivIzuvaraRoot;
  }
  // A device by its kind ("Computer", "Mobile"; another kind has none), its folders as folders.
  QIcon iconFor(const BRSourcesSharedModel::t_SourceData& data, bool isRoot) const override;
};
