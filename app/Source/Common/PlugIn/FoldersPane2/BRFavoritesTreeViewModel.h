// The favourites' tree: its roots are the folders marked as favourites, below them their folders;
// a favourite inside another is a root of its own and a row of the other's subtree.
#pragma once

#include "BRSourcesTreeViewModel.h"

class BRFavoritesTreeViewModel : public BRSourcesTreeViewModel {
  Q_OBJECT

 public:
  using BRSourcesTreeViewModel::BRSourcesTreeViewModel;
  // The roots come with the shared model's results (the catalogue keeps no list of them).
  void refreshRootNodes() override {
    clearTree();
    setInitialized();
    emit rowsShown();
  }
  bool isRootRecord(const QString&, const BRSourcesSharedModel::t_SourceData& data) const override {
    return data.favorite;
  }
  bool acceptsRecord(const BRSourcesSharedModel::t_SourceData& data) const override {
    return data.inFavorite && !data.cloudProxy && data.path.path() != QLatin1String("/");
  }
};
