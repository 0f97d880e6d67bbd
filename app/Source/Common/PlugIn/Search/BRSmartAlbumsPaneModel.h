// The smart albums pane's model: the catalogue's saved searches (smart albums of album type 1) as
// rows sorted by name; date albums never show in it. Everything else is the albums model's.
#pragma once

#include "BRAlbumsPaneModel.h"

class BRSmartAlbumsPaneModel : public BRAlbumsPaneModel {
  Q_OBJECT

 public:
  explicit BRSmartAlbumsPaneModel(QObject* parent = nullptr) : BRAlbumsPaneModel(parent) {}

  // A saved-search node for a smart album of album type 1, none for anything else.
  BRAlbumsPaneModelNode* createAlbumsPaneModelNode(BRAlbumsPaneModel* model, BRAlbumsPaneModelNode* parent,
                                                   QVExploreBaseItem* item,
                                                   const std::function<void(BRAlbumsPaneModelNode*)>& hook) override;

 protected:
  // Every smart album of the catalogue.
  int albumKeys(QList<QVExploreKey>* keys) override;
};
