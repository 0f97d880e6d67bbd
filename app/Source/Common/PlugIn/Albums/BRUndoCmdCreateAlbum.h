// Makes an album (at the top level or inside another), optionally filled with the photos given or
// the selection; run once (its redo called directly), its undo removes the album again.
#pragma once

#include <QList>
#include <QUndoCommand>

#include "BRAlbumParams.h"
#include "QVExploreKey.h"

class IBRController;
class QVExploreBaseItem;
class QVPhotoLocation;
class QWidget;

class BRUndoCmdCreateAlbum : public QUndoCommand {
 public:
  explicit BRUndoCmdCreateAlbum(IBRController* controller);
  ~BRUndoCmdCreateAlbum() override;

  // Asks for the name (and whether to add the selection) in the name dialog; true when accepted.
  bool preflight(QWidget* parent, bool addSelected, const QVExploreKey& parentKey,
                 const QList<QVPhotoLocation*>& locations);
  // Makes the album of params (filled with locations, or the selection, when addSelected): 0, 1016
  // for a parent album that is gone, or the catalogue's code; the album stays made when filling it
  // fails.
  int create(const BRAlbumParams& params, const QList<QVPhotoLocation*>& locations);
  void redo() override;
  void undo() override;

  BRAlbumParams& params() { return fParams; }
  int result() const { return fResult; }
  // The album made (invalid before).
  QVExploreKey albumKey() const;

  static const char* const kSource;

 private:
  IBRController* fController;
  BRAlbumParams fParams;
  QList<QVPhotoLocation*> fLocations;  // not held
  int fResult = 0;
  QVExploreBaseItem* fAlbum = nullptr;  // one reference
};
