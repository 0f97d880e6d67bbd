// The album files of the earlier product line, in the folder "Albums" of the user's
// application-data folder: listed, and each read into a catalogue album. A member is found by the
// path its bookmark holds; one the catalogue does not know is catalogued when it lies in a
// catalogued folder; one that leads to no file, or through a link out of the catalogued folders,
// is left out with one log line.
#pragma once

#include <QList>
#include <QString>

#include "CBaseCore.h"
#include "QVQtPath.h"

class QVExploreAlbum;
class QVExploreService;

class BRAlbumMgr : public CBaseCore {
 public:
  static BRAlbumMgr* sharedInstance();

  // The albums folder: 0, or the application-data folder's failure.
  static int getAlbumsStoragePath(QString* outPath);
  // The album files' paths in name order (none without the folder): 0 or the folder's failure.
  int loadAlbums(QList<QVQtPath>* outPaths) const;
  // "Trip" for ".../Trip.album", else empty.
  static QString albumNameFromPath(const QVQtPath& path);
  static int makeAlbumPath(const QString& name, QVQtPath* outPath);
  // Reads the file at path into album (stored, with the members found): 0, or the first failure
  // (the file refused: 1005). *outSkipped: the members left out.
  int readAlbum(QVExploreAlbum* album, const QVQtPath& path, QVExploreService* service, int* outSkipped = nullptr);
  // Tests: the albums folder used in place of the application-data folder's (empty: that one).
  static void setAlbumsFolderForTesting(const QString& folder);

 protected:
  ~BRAlbumMgr() override = default;
};
