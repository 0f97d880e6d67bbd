// What the import grid's cells send: a click on a check box goes to the source browser with the
// clicked item's key; ratings, labels, flags and rotations are not offered there and do nothing.
#pragma once

#include <QList>

#include "QVExploreKey.h"
#include "ZarvoBrowserItemEditHandler.h"

class IBRImportControllerEditHandler;

class BRImportDlgItemEditHandler : public ZarvoBrowserItemEditHandler {
 public:
  // handler: the browser (not owned; null: every edit does nothing).
  explicit BRImportDlgItemEditHandler(IBRImportControllerEditHandler* handler) : fHandler(handler) {}

  // The first key (the clicked item) and the flag to the browser: 0.
  int selectCheckmark(const QList<QVExploreKey>& keys, bool checked) override;
  int metadataEdit(const QList<QVExploreKey>&, const BItemMetadataParams&) override { return 0; }
  int rotate(const QList<QVExploreKey>&, bool) { return 0; }
  int selectHdrBracket(const QList<QVExploreKey>&, bool) { return 0; }
  int selectBaseExposure(const QVExploreKey&, bool) { return 0; }

 protected:
  ~BRImportDlgItemEditHandler() override = default;

 private:
  IBRImportControllerEditHandler* fHandler;
};
