// The favourites' pane: their tree, its state under "FavoritePaneState", its expanded key
// "BrowseFavoritesPaneExpanded".
#pragma once

#include "BRFavoritesTreeViewModel.h"
#include "BRSourcesPaneCtrlr.h"
#include "HMSettings.h"

// Fits the favourites into the common pane class: the overrides supply the tree's view model, the
// title and the trace name, and pass the expanded state to the settings.
class BRFavoritesPaneCtrlr : public BRSourcesPaneCtrlr {
  Q_OBJECT

 public:
  BRFavoritesPaneCtrlr() : BRSourcesPaneCtrlr(QStringLiteral("BRFavoritesPaneCtrlr")) {}

 protected:
  BRSourcesTreeViewModel* createViewModel(BRSourcesSharedModel* shared) override {
    return new BRFavoritesTreeViewModel(shared);
  }
  QString title() const override { return tr("Favorites"); }
  // Unlike the title, this name is not translated.
  QString traceName() const override { return QStringLiteral("favorites"); }
  void saveExpanded(bool open) override { HMSettings::sharedInstance()->setBrowseFavoritesPaneExpanded(open); }
};
