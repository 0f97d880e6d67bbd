// A quarter turn of photos' resize settings as one undo step ("Rotate"): the open resize document
// or the settings stack of the photo the resize module shows in memory, or catalogued photos whose settings are kept in the photo settings store (their crop,
// tile grid and gallery wrap turned with them), on a thread of the command under a progress
// window; undo puts every photo's settings back as they were.
#pragma once

#include <QList>
#include <QStringList>
#include <QThread>
#include <QUndoCommand>

#include <functional>
#include <mutex>

#include "GDUndoCmdRotateItem.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"

class GDStackCtrlr;
class GDStackDocCtrlr;

class GDUndoCmdRotate : public QThread, public QUndoCommand {
 public:
  GDUndoCmdRotate();
  ~GDUndoCmdRotate() override;
  GDUndoCmdRotate(const GDUndoCmdRotate&) = delete;
  GDUndoCmdRotate& operator=(const GDUndoCmdRotate&) = delete;

  // The open document (a reference taken) and the direction (2 clockwise, 3 counter-clockwise). 0.
  int initialize(GDStackDocCtrlr* docCtrlr, QVCoreRotateDirection direction);
  // The catalogued photos of the keys, Photoshop documents left out: 0; 1056 when none is left;
  // the catalogue's code for a key it cannot name (nothing kept).
  int initialize(const QList<QVExploreKey>& keys, QVCoreRotateDirection direction);
  void setInMemoryDocCtrlr(GDStackDocCtrlr* docCtrlr);
  // The settings stack of the photo the resize module shows (a reference taken), turned in memory
  // with its picture's rectangle; turned runs after each redo and undo. 0.
  int initialize(GDStackCtrlr* stack, QVCoreRotateDirection direction, std::function<void()> turned);
  // A settings stack without pixels turned a quarter (2 clockwise, 3 counter-clockwise): its
  // rectangle, crop, target size and tiles, and the sizes its bundles read. 0; the turn's code.
  static int turnStack(GDStackCtrlr& stack, QVCoreRotateDirection direction);

  void redo() override;
  void undo() override;

  int result() const { return fResult; }
  const QStringList& photoIDs() const { return fPhotoIDs; }
  const QList<GDUndoCmdRotateItem>& items() const { return fItems; }
  // The turn of one photo's settings archive in a direction, over its picture's rectangle when it
  // has no settings yet (one reference in outData). 0; 1001 for no settings and an empty
  // rectangle; the reader's and the turn's codes.
  static int rotateArchive(CFDataRef data, _QVRect bounds, QVCoreRotateDirection direction, CFDataRef& outData);

 protected:
  void run() override;

 private:
  // The stored photos turned (redo) or put back (undo), on the command's thread; the first
  // failure ends the pass (photos before it stay turned).
  int doStoredPhotos();
  int rotateStoredPhoto(GDUndoCmdRotateItem& item);
  void runStoredPhotos();
  // A failure told in the "Rotate Photo" box.
  void report() const;

  QStringList fPhotoIDs;
  GDStackDocCtrlr* fDocCtrlr = nullptr;  // one reference
  GDStackCtrlr* fStack = nullptr;        // one reference
  std::function<void()> fTurned;
  QVCoreRotateDirection fDirection = 2;
  QList<GDUndoCmdRotateItem> fItems;
  bool fUndoing = false;
  int fResult = 0;
  // Held by the thread for its run, taken by the caller before the start and after the wait.
  std::mutex fRunLock;
};
