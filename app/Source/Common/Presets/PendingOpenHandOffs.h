// Stand-ins of the hand-offs opening a list ends in, until their owners exist: the preset package
// installer and the browse module's external folder.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "QVQtPath.h"

// Each hand-off records what it was given; tests read and clear the record.
class PendingOpenHandOffs {
 public:
  // The preset package installer installs these packages.
  static void installPresetPackages(const QList<QVQtPath>& packages, bool showResults);
  // The browse module prepares this folder as an external location.
  static void browseSetupExternalFolder(const QVQtPath& folder);

  // One line per call: "packages <n> <0/1>", "external <folder>".
  static QStringList calls();
  static void clear();
};
