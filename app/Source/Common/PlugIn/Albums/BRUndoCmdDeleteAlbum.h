// Deletes an album with every album nested in it as one undo step; undo brings all of them back
// with their photos, labels and places. An album of the sync service is deleted at once after a
// warning, without an undo step.
#pragma once

#include <QList>
#include <QUndoCommand>

#include "BRAlbumThreadCmd.h"
#include "QVExploreKey.h"

class IBRBrowseModule;
class IBRController;
class QVExploreBaseItem;

class BRUndoCmdDeleteAlbum : public BRAlbumThreadCmd, public QUndoCommand {
 public:
  BRUndoCmdDeleteAlbum(IBRController* controller, const QVExploreKey& album);
  ~BRUndoCmdDeleteAlbum() override;

  // Deletes the album of key: a local one through the module's undo stack (or at once without a
  // module), a sync one at once. 0, or the code that stopped it.
  static int deleteAlbum(IBRBrowseModule* module, IBRController* controller, const QVExploreKey& key);

  // Reads the album (false: nothing to delete); a sync album asks the user first.
  bool preflight();
  void redo() override;
  void undo() override;
  int result() const { return fResult; }
  bool isSyncAlbum() const { return fSync; }
  // The albums the command takes out, the album first.
  QList<QVExploreKey> recordKeys() const;

 protected:
  int work() override;

 private:
  // The album and everything nested in it, read once before the first deletion.
  int loadUndoData();

  QVExploreKey fAlbumKey;
  QVExploreBaseItem* fAlbum = nullptr;  // one reference
  QList<QVExploreBaseItem*> fRecords;   // one reference each, the album first
  bool fLoaded = false;
  bool fSync = false;
  bool fUndoing = false;
  int fResult = 0;
};
