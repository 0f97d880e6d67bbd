// The "Catalog" tab's pane of catalogued folders: their tree, its state under "CatalogPaneState",
// its expanded key "BrowseCatalogPaneExpanded".
#pragma once

#include "BRCatalogTreeViewModel.h"
#include "BRSourcesPaneCtrlr.h"
#include "HMSettings.h"

class BRCatalogPaneCtrlr : public BRSourcesPaneCtrlr {
  Q_OBJECT

 public:
  BRCatalogPaneCtrlr() : BRSourcesPaneCtrlr(QStringLiteral("BRCatalogPaneCtrlr")) {}

 protected:
  BRSourcesTreeViewModel* createViewModel(BRSourcesSharedModel* shared) override {
    return new BRCatalogTreeViewModel(shared);
  }
  QString title() const override { return tr("Catalog"); }
  QString traceName() const override { return QStringLiteral("catalog"); }
  void saveExpanded(bool open) override { HMSettings::sharedInstance()->setBrowseCatalogPaneExpanded(open); }
};
