// The undoable step that adds photos (given as files, catalogue keys or photo locations) to one
// album; its catalogue work runs on its own thread under the progress window.
#pragma once

#include <QList>
#include <QUndoCommand>

#include "BRAlbumThreadCmd.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class IBRController;
class QVExploreService;
class QVPhotoLocation;

class BRUndoCmdAddToAlbum : public BRAlbumThreadCmd, public QUndoCommand {
 public:
  BRUndoCmdAddToAlbum(IBRController* controller, const QVExploreKey& album, const QList<QVQtPath>& paths);
  BRUndoCmdAddToAlbum(IBRController* controller, const QVExploreKey& album, const QList<QVExploreKey>& keys);
  BRUndoCmdAddToAlbum(IBRController* controller, const QVExploreKey& album, const QList<QVPhotoLocation*>& locations);

  // Before the command is pushed or run (main thread): files are resolved to photos (a file in a
  // folder the catalogue does not hold only when the user agrees, asked once), the album and
  // every photo read. 0 with proceed false: nothing to do; non-zero: an error.
  int preflight(bool& proceed);
  // Runs the current direction on the worker and returns its result.
  int executeCommand();
  void redo() override;
  void undo() override;

  void setRefreshGrid(bool refresh) { fRefreshGrid = refresh; }
  int result() const { return fResult; }
  int addedCount() const { return fAddedCount; }
  const QList<QVExploreKey>& keys() const { return fKeys; }

  // The change source of its writes.
  static const char* const kSource;
  // Each path's key: a file the catalogue does not hold is catalogued when it lies in a
  // catalogued folder or below one (anywhere when outsideAgreed; a link only when its target is a regular
  // file, which is what is catalogued), a folder or a path that leads to no file is left out and
  // put in *skipped (when given).
  static int keysOfPaths(QVExploreService* service, const QList<QVQtPath>& paths, bool outsideAgreed,
                         QList<QVExploreKey>& keys, QList<QVQtPath>* skipped);

 protected:
  int work() override;
  int runRedo(QVExploreService* service);
  int runUndo(QVExploreService* service);
  // Each path's key; a file the catalogue does not hold is catalogued (a link only when its
  // target is a regular file), a folder skipped.
  int getKeysFromPaths(const QList<QVQtPath>& paths, QList<QVExploreKey>& keys);
  int filterInPhotos(QVExploreService* service);
  // Makes every folder between the photo and its nearest catalogued folder known.
  static int createPathForNewPhoto(QVExploreService* service, const QVQtPath& path);

  IBRController* fController;
  QVExploreKey fAlbumKey;
  QList<QVQtPath> fPaths;
  QList<QVExploreKey> fKeys;
  QList<QVExploreKey> fAddedKeys;  // the photos the last redo added (not those held before)
  bool fFiltered = false;
  bool fAdding = true;
  bool fRefreshGrid = true;
  bool fOutsideAgreed = false;  // the user agreed to catalogue files outside the catalogued folders
  int fResult = 0;
  int fAddedCount = 0;
};
