// Placeholder for the browse controller until browse lands: the selected catalogue keys a test
// sets, of supported photos only when asked.
#pragma once

#include <QList>

#include "QVExploreKey.h"

class BRController {
 public:
  // The selection's keys; with supportedOnly false as the share menu asks, all of them.
  QList<QVExploreKey> getSelectedKeys(bool supportedOnly) const {
    (void)supportedOnly;
    return testKeys;
  }
  QList<QVExploreKey> testKeys;
};
