// Replacing a user's file from Qt code through the one save writer: the caller writes a
// temporary file beside the target, and commit puts it in place by one rename.
#pragma once

#include <QString>

#include "QVImageFormat.h"

class QVQtSaveFile {
 public:
  QVQtSaveFile() = default;
  QVQtSaveFile(const QVQtSaveFile&) = delete;
  QVQtSaveFile& operator=(const QVQtSaveFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~QVQtSaveFile();

  // Checks target and makes the empty temporary file beside it (QVImageFormatFileSaveCreate: a
  // link is replaced as a name, never written through; a FIFO, a device or a folder is refused
  // before a byte). 0 or the system error number (logged).
  int begin(const QString& target);
  // The file to write until commit; empty before begin and after commit or discard.
  QString tempPath() const { return fTemp; }
  QString target() const { return fTarget; }
  // Flushes the temporary file and renames it over the target; on failure it is removed and the
  // target left as it was. 0 or the system error number.
  int commit();
  // Puts the temporary file in place under fileName, a name in the target's folder, only while
  // nothing has that name: 0 (the target is then that file), EEXIST with the temporary file
  // kept for another name, or the system error number (the temporary file removed).
  int commitNew(const QString& fileName);
  // Removes the temporary file now.
  void discard();

 private:
  QVImageFormatFileSaveRef fSave = nullptr;
  QString fTarget;
  QString fTemp;
};
