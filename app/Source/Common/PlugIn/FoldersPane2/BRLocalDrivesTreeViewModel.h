// The local drives' tree: the home folder and the mounted volumes as roots (a removable one with
// the eject badge), every folder below them.
#pragma once

#include "BRSourcesTreeViewModel.h"

class BRLocalDrivesTreeViewModel : public BRSourcesTreeViewModel {
  Q_OBJECT

 public:
  using BRSourcesTreeViewModel::BRSourcesTreeViewModel;
  void refreshRootNodes() override;
  bool isRootRecord(const QString& guid, const BRSourcesSharedModel::t_SourceData& data) const override;
  bool acceptsRecord(const BRSourcesSharedModel::t_SourceData& data) const override {
    return !data.cloudProxy && !data.path.isEmpty() && data.path.path() != QLatin1String("/");
  }

 protected:
  int badgeFor(const BRSourcesSharedModel::t_SourceData& data, bool isRoot) const override;
  QIcon iconFor(const BRSourcesSharedModel::t_SourceData& data, bool isRoot) const override;

 private:
  QStringList fRootGuids;
};
