// The quick edits of the stand-alone edit strip's cells: a rotation goes to the module the photos
// are open in; ratings, labels and the other marks are taken and change nothing.
#pragma once

#include <QList>

#include "QVExploreKey.h"
#include "ZarvoBrowserItemEditHandler.h"

class QVStandaloneItemEditHandler : public ZarvoBrowserItemEditHandler {
 public:
  // 0; nothing changes.
  int metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) override;
  // The current module turns its photos a quarter turn (clockwise or not): 0, or 1003 (not
  // logged) without a current module.
  int rotate(const QList<QVExploreKey>& keys, bool clockwise);
  // 0; nothing changes.
  int selectHdrBracket(const QList<QVExploreKey>& keys, bool select);
  int selectCheckmark(const QList<QVExploreKey>& keys, bool select) override;
  int selectBaseExposure(const QVExploreKey& key, bool select);

 protected:
  ~QVStandaloneItemEditHandler() override = default;
};
