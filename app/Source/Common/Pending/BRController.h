// Placeholder for the browse controller until browse lands: the selected catalogue keys a test
// sets, of supported photos only when asked.
#pragma once

#include <QList>
#include <QStringList>

#include "QVQtPath.h"

#include "QVExploreKey.h"

class BRController {
 public:
  // The selection's keys; with supportedOnly false as the share menu asks, all of them.
  QList<QVExploreKey> getSelectedKeys(bool supportedOnly) const {
    (void)supportedOnly;
    return testKeys;
  }
  QList<QVExploreKey> testKeys;

  // The first-run greeting's requests, recorded (paths as given).
  void openPath(const QVQtPath& path, bool select, bool newWindow) {
    openedPaths << path.path();
    (void)select;
    (void)newWindow;
  }
  void editSingleImage(const QVQtPath& path) { editedPaths << path.path(); }
  QStringList openedPaths;
  QStringList editedPaths;
};
