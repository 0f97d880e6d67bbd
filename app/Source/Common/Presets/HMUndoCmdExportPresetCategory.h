// Stand-in of the command that exports a preset category with its presets and extras to a folder,
// until presets are built: running it records the category and the folder (tests) and answers
// 1025.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <string>

#include "QVQtPath.h"

class QWidget;

class HMUndoCmdExportPresetCategory {
 public:
  HMUndoCmdExportPresetCategory(QWidget* parent, const std::string& category, const QVQtPath& folder)
      : fParent(parent), fCategory(category), fFolder(folder) {}
  int redo() {
    journal().append({QString::fromStdString(fCategory), fFolder.path()});
    return 1025;
  }
  QWidget* parent() const { return fParent; }
  // Every run, in order (category, folder).
  static QList<QPair<QString, QString>>& journal() {
    static QList<QPair<QString, QString>> sJournal;
    return sJournal;
  }

 private:
  QWidget* fParent = nullptr;
  std::string fCategory;
  QVQtPath fFolder;
};
