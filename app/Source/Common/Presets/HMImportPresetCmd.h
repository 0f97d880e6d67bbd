// Placeholder for the preset import command until presets land: running it records its paths
// and import mode in a process-wide journal that tests read.
#pragma once

#include <QList>
#include <QPair>

#include "QVQtPath.h"

class HMImportPresetCmd {
 public:
  explicit HMImportPresetCmd(const QList<QVQtPath>& paths) : fPaths(paths) {}

  void setImportMode(int mode) { fMode = mode; }
  int importMode() const { return fMode; }
  const QList<QVQtPath>& paths() const { return fPaths; }
  // Runs the import: appended to the journal.
  void redo() { journal().append({fPaths, fMode}); }

  // Every import run, in order (paths, mode).
  static QList<QPair<QList<QVQtPath>, int>>& journal() {
    static QList<QPair<QList<QVQtPath>, int>> sJournal;
    return sJournal;
  }

 private:
  QList<QVQtPath> fPaths;
  int fMode = 0;
};
