// The local drives' tree: the home folder, the mounted volumes (a removable one with the eject
// badge) and the whole file system ("/") as roots, every folder below them.
#pragma once

#include "BRSourcesTreeViewModel.h"

class BRLocalDrivesTreeViewModel : public BRSourcesTreeViewModel {
  Q_OBJECT

 public:
  using BRSourcesTreeViewModel::BRSourcesTreeViewModel;
  void refreshRootNodes() override;
  bool isRootRecord(const QString& guid, const BRSourcesSharedModel::t_SourceData& data) const override;
  bool acceptsRecord(const BRSourcesSharedModel::t_SourceData& data) const override {
    return !data.cloudProxy && !data.path.isEmpty();
  }

 protected:
  int badgeFor(const BRSourcesSharedModel::t_SourceData& data, bool isRoot) const override;
  QIcon iconFor(const BRSourcesSharedModel::t_SourceData& data, bool isRoot) const override;

 private:
  QStringList fRootGuids;
};
