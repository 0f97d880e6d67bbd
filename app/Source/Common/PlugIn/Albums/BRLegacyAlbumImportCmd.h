// Brings the album files of the earlier product line into the catalogue: one new album per file,
// named after the file and made unique among the catalogue's albums, holding the file's members,
// on a worker thread under the progress window (no cancel). Nothing in the program starts it.
#pragma once

#include <QList>
#include <QString>

#include "BRAlbumThreadCmd.h"

class QVExploreBaseItem;

class BRLegacyAlbumImportCmd : public BRAlbumThreadCmd {
 public:
  BRLegacyAlbumImportCmd() = default;

  // Imports every album file: 0, or the code the run ended with.
  static int importPelloraNineAlbums();
  // name, or "name N" with the first N from 2 that no album of albums has (compared exactly).
  static QString ensureUnique(const QString& name, const QList<QVExploreBaseItem*>& albums);
  // Runs the import on the calling thread (tests, tools): 0 or the code it ended with.
  int runHere() { return work(); }
  int imported() const { return fImported; }
  int skippedFiles() const { return fSkippedFiles; }
  int skippedMembers() const { return fSkippedMembers; }

 protected:
  int work() override;

 private:
  int fImported = 0;
  int fSkippedFiles = 0;
  int fSkippedMembers = 0;
};
