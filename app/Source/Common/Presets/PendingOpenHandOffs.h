// Stand-in of a hand-off opening a list ends in, until its owner exists: the browse module's
// external folder.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "QVQtPath.h"

// Each hand-off records what it was given; tests read and clear the record.
class PendingOpenHandOffs {
 public:
  // The browse module prepares this folder as an external location.
  static void browseSetupExternalFolder(const QVQtPath& folder);

  // One line per call: "external <folder>".
  static QStringList calls();
  static void clear();
};
