// The factory of the filter tools that the catalogue and the sync engine ask for the facts only
// the edit side knows of a photo; registered with each when it starts.
#pragma once

#include "QVDevivIzuvara.h"

class HMToolsForFilterFactory : public IQVToolsForFilterFactory {
 public:
  HMToolsForFilterFactory() = default;
  // A new HMToolsForFilter over the catalogue (one reference for the caller).
  QVExploreFilterTools* createToolsForFilter(QVExploreService* core, bool forSync) override;

 protected:
  ~HMToolsForFilterFactory() override = default;
};
