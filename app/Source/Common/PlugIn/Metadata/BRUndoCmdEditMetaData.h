// The undoable metadata edit of the browse module: one field change (or a whole record, in the
// bulk form) written to a list of catalogue items, each item's old value kept for undo.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QThread>
#include <QUndoCommand>

#include <functional>

#include "BREditMetaDataMsg.h"
#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVProgress.h"

class BRGridControllerBase;
class IBRController;
class QVExploreBaseItem;
class QVExploreMetadataProperties;
class QVExploreService;
class ZarvoProgressMgr;

class BRUndoCmdEditMetaData : public QThread, public QUndoCommand, public CBaseCore {
 public:
  BRUndoCmdEditMetaData(IBRController* controller, BRGridControllerBase* grid, const QList<QVExploreKey>& keys,
                        const BREditMetaDataMsg& change);
  BRUndoCmdEditMetaData(IBRController* controller, BRGridControllerBase* grid, const QList<QVExploreKey>& keys);
  ~BRUndoCmdEditMetaData() override;

  // Main thread; each blocks until the write is done (fewer than two keys: written right here).
  void undo() override;
  void redo() override;
  // Called before the command is pushed; false: it must not run.
  virtual bool preflight();

  // 0, 1007 (cancelled) or the catalogue's code that stopped the last run.
  int result() const { return fResult; }
  const QList<QVExploreKey>& keys() const { return fKeys; }
  const BREditMetaDataMsg& change() const { return fChange; }
  // The next redo (the one the undo stack's push runs) does nothing: the creator ran it already.
  void skipNextRedo() { fSkipNextRedo = true; }
  // The catalogue's update options of this command's writes.
  int32_t updateOptions() const;
  // Whether the change adds, removes or replaces keywords (written through the catalogue's
  // keyword calls, each photo's list kept for undo).
  bool isKeywordChange() const;
  // The keywords a keyword change's value names, each condensed, once: type 0 and 2 take a list
  // or a comma-separated text, type 1 a list or one keyword as given (never split).
  static QStringList keywordValues(BREditMetaDataType type, const QVariant& value);

  std::function<void()> redoCallback;
  std::function<void()> undoCallback;
  // Test seam: called on the writing thread before each photo a redo writes, with its index (a
  // test holds the worker there to cancel at a known photo). Set while no command runs.
  static inline std::function<void(int)> beforeEachWriteForTesting;

  // The change messages' texts of the writes.
  static const char* const kRedoSource;
  static const char* const kUndoSource;
  static const char* const kFolderSource;

 protected:
  void run() override;
  virtual int runRedo(QVExploreService* service, ZarvoProgressMgr* progress);
  virtual int runUndo(QVExploreService* service, ZarvoProgressMgr* progress);
  virtual void manageGrid();
  virtual int changeMetadata(const QVExploreKey& key, QVExploreMetadataProperties* record);
  virtual int restoreMetadata(const QVExploreKey& key, QVExploreMetadataProperties* record);
  // The record an undo stores for key exactly as it was kept before the command (null: the
  // restored record's own form).
  virtual const QJsonObject* storedRecordBefore(const QVExploreKey&) const { return nullptr; }
  // Whether the change is larger than any photo's record may be (then nothing is written: 1005).
  virtual bool changeTooLarge();
  int changeFolderDisplayColor(QVExploreBaseItem* item, const BREditMetaDataMsg& change, bool isUndo);
  // Runs the worker under the progress window (cancel as given), or here for fewer than two keys
  // on a redo.
  void runWithProgress(bool cancellable);

  IBRController* fController;
  BRGridControllerBase* fGrid;
  QVExploreService* fService;
  QList<QVExploreKey> fKeys;
  QMap<QVExploreKey, BREditMetaDataMsg> fUndoMap;
  bool fNeedsReinit = false;
  bool fNeedsResort = false;
  int fResult = 0;
  int fProgressId = 0;
  BREditMetaDataMsg fChange;
  bool fIsRedo = true;
  bool fSkipNextRedo = false;
  QVProgressRef fProgress = nullptr;  // the run's progress object while a worker runs

 private:
  int writeItem(QVExploreService* service, QVExploreBaseItem* item, bool redo, void* session);
  // The run over the keys: each item read, changed (redo) or restored, written; 0 or the code
  // that stopped it. A redo stops after the key at which the progress was cancelled.
  int runKeys(QVExploreService* service, bool redo, bool* cancelled);
  // The same for a keyword change (BRUndoCmdEditMetaDataKeywords.cpp): a redo works out every
  // photo's new list first and stores nothing when one would carry too many (1005).
  int runKeywordKeys(QVExploreService* service, bool redo, bool* cancelled);
  QMap<QVExploreKey, QStringList> fKeywordsBefore;  // each photo's keywords before the last redo
};

// A whole sparse record merged into every photo (a metadata preset applied): keywords and
// creators added to each photo's own (the keywords as the catalogue's keywords of the photo, the
// ones the panes show and files get); undo puts back each photo's complete saved record and list.
class BRUndoCmdEditBulkMetaData : public BRUndoCmdEditMetaData {
 public:
  BRUndoCmdEditBulkMetaData(IBRController* controller, BRGridControllerBase* grid, const QList<QVExploreKey>& keys,
                            QVExploreMetadataProperties* record);
  ~BRUndoCmdEditBulkMetaData() override;
  bool preflight() override;

 protected:
  void manageGrid() override;
  int changeMetadata(const QVExploreKey& key, QVExploreMetadataProperties* record) override;
  int restoreMetadata(const QVExploreKey& key, QVExploreMetadataProperties* record) override;
  const QJsonObject* storedRecordBefore(const QVExploreKey& key) const override;
  bool changeTooLarge() override;
  int runRedo(QVExploreService* service, ZarvoProgressMgr* progress) override;
  int runUndo(QVExploreService* service, ZarvoProgressMgr* progress) override;

 private:
  // The record's keywords (each whole keyword, and each flat one no whole keyword names as a
  // level) added to every photo's list, each list kept; redo false gives the kept lists back.
  // 0; 1005 (nothing stored) when a photo would carry too many; the catalogue's code.
  int linkKeywords(QVExploreService* service, bool redo);

  QVExploreMetadataProperties* fBulk = nullptr;
  QMap<QVExploreKey, QStringList> fLinkedBefore;  // each photo's keywords before the last redo
  QMap<QVExploreKey, QVExploreMetadataProperties*> fSaved;
  // Each photo's record as the catalogue kept it (an undo stores it byte for byte again).
  QMap<QVExploreKey, QJsonObject> fSavedStored;
};
