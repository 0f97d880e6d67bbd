// Quarter turns of photos as one undo step ("Rotate"): catalogued photos on a thread of the
// command under a progress window (catalogue orientation and size, saved settings, cached
// previews, the browse views), or the photo open in the edit module in memory.
#pragma once

#include <QList>
#include <QStringList>

#include <memory>
#include <mutex>
#include <QThread>
#include <QUndoCommand>

#include "PCUndoCmdRotateItem.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"

class IPCRotateViewDelegate;
class PCStackDocCtrlr;
class QVExploreService;
class QVNDService;
class QVQtPath;

class PCUndoCmdRotate : public QThread, public QUndoCommand {
  Q_OBJECT

 public:
  // The change context of a turn made in the browse module.
  static const QString kContext;  // "user_rotate"

  PCUndoCmdRotate();
  ~PCUndoCmdRotate() override;
  PCUndoCmdRotate(const PCUndoCmdRotate&) = delete;
  PCUndoCmdRotate& operator=(const PCUndoCmdRotate&) = delete;

  // A catalogue command for the keys (2 clockwise, 3 counter-clockwise; the views, owned by the
  // command from here on, may be null):
  // 0; 1056 when every photo is an image editor's document; a look-up's code.
  int initialize(IPCRotateViewDelegate* views, const QList<QVExploreKey>& keys, QVCoreRotateDirection direction);
  // An in-memory command over the open document (a reference taken): 0.
  int initialize(PCStackDocCtrlr* docCtrlr, QVCoreRotateDirection direction);
  void setInMemoryDocCtrlr(PCStackDocCtrlr* docCtrlr);

  void redo() override;
  void undo() override;
  // The catalogue part on the thread under the progress window: the run's code.
  int execute();

  int result() const { return fResult; }
  const QStringList& photoGuids() const { return fGuids; }
  // The photos the last run turned, in order.
  const QList<PCUndoCmdRotateItem>& items() const { return fItems; }
  // Whether a path is an image editor's layered document (never turned).
  static bool isImageEditorDocument(const QVQtPath& path);

 signals:
  void updateView();

 protected:
  void run() override;
  virtual int doInMemoryPhoto();

 private slots:
  void onUpdateView();

 private:
  int doPersistedPhotos();
  int doPersistedPhoto(QVExploreService* catalogue, QVNDService* settings, PCUndoCmdRotateItem& item,
                       QVCoreRotateDirection direction);
  int rotatePersistedPhoto(QVExploreService* catalogue, QVNDService* settings, PCUndoCmdRotateItem& item,
                           QVCoreRotateDirection direction);
  int rotatePhotoSettings(QVNDService* settings, PCUndoCmdRotateItem& item);
  int rotateCaches(const QVExploreKey& key, bool clockwise, int serial);
  QString contextForKey(const QVExploreKey& key) const;
  QVCoreRotateDirection passDirection() const;
  void report(int code);

  // Held by the thread for its run, taken by the caller before the start and after the wait (Qt's
  // own start and wait are not visible to the thread checker).
  std::mutex fRunLock;
  QStringList fGuids;
  QVCoreRotateDirection fDirection = 2;
  PCStackDocCtrlr* fDocCtrlr = nullptr;  // one reference
  QList<PCUndoCmdRotateItem> fItems;
  // The photos turned by the last do pass: an undo turns back only these.
  QStringList fTurned;
  bool fUndoing = false;
  std::unique_ptr<IPCRotateViewDelegate> fViews;
  QList<QVExploreKey> fDetailViewKeys;
  int fResult = 0;
  // The items handed to the views while the thread waits on their update.
  std::mutex fViewLock;
  QList<PCUndoCmdRotateItem> fViewItems;  // guarded by fViewLock
  QString fFailedPath;  // the photo the last run stopped at
};
