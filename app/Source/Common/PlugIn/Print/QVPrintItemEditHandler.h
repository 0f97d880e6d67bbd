// The edits a print filmstrip cell takes: its check mark takes the photo in or out of the print;
// a rating, label or flag clicked there changes nothing.
#pragma once

#include "IQVPrintFilmstripControllerCallbacks.h"
#include "ZarvoBrowserItemEditHandler.h"

class QVPrintItemEditHandler : public ZarvoBrowserItemEditHandler {
 public:
  // The callbacks are the window's, which outlives the strip.
  explicit QVPrintItemEditHandler(const IQVPrintFilmstripControllerCallbacks& callbacks) : fCallbacks(callbacks) {}

  // The cell's check state passed on (a badge click carries the check as it is): 0.
  int metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) override;
  // A click on the check box: the photos taken in or out. 0.
  int selectCheckmark(const QList<QVExploreKey>& keys, bool checked) override;

 protected:
  ~QVPrintItemEditHandler() override = default;

 private:
  const IQVPrintFilmstripControllerCallbacks& fCallbacks;
};
