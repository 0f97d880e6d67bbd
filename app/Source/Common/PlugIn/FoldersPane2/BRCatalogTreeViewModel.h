// The catalogued folders' tree: its roots are the folders the user catalogued, below them the
// catalogued folders they hold.
#pragma once

#include "BRSourcesTreeViewModel.h"

class BRCatalogTreeViewModel : public BRSourcesTreeViewModel {
  Q_OBJECT

 public:
  using BRSourcesTreeViewModel::BRSourcesTreeViewModel;
  void refreshRootNodes() override;
  bool isRootRecord(const QString&, const BRSourcesSharedModel::t_SourceData& data) const override {
    return data.catalogRoot && !data.insideCataloged;
  }
  bool acceptsRecord(const BRSourcesSharedModel::t_SourceData& data) const override {
    return data.cataloged && !data.cloudProxy;
  }
};
