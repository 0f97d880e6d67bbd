// The background work of one import: each chosen file fetched from its source, copied safely
// (a private temporary name on the destination's volume, synced, its size checked, then renamed
// into place under a free name; a batch's copies several at once), catalogued, backed up and
// marked imported; at the end the card ejected when asked. Errors are kept for whoever started it.
#pragma once

#include <QDateTime>
#include <QList>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "BRImporterItemContext.h"
#include "HMRenameEngine.h"
#include "IBRImporterListener.h"
#include "IQVBackgroundTaskMgrImplementation.h"
#include "QVBackgroundTaskProgressError.h"
#include "QVQtPath.h"

class BRImportJobItem;
class BRImportParams;
class IBRImportSourceManager;
class QVExploreBaseItem;
class QVExploreService;
class QWidget;

class BRImportJob : public IQVBackgroundTaskMgrImplementation {
 public:
  // What the source manager tells the job of each requested item, by the item's key: several
  // may be under way at once (a camera's next transfers while the job places a batch).
  class ImportListener : public IBRImporterListener {
   public:
    void importerListenerCallback(const BRImporterItemContext& context) override;
    // The transfer of key is about to be asked for (its answer may come before the ask returns);
    // forget: it will not come (the ask was refused).
    void expect(const QVExploreKey& key);
    void forget(const QVExploreKey& key);
    // Waits at most ms for the answer about key: true and the answer (taken out), false when the
    // wait ran out.
    bool take(const QVExploreKey& key, int ms, BRImporterItemContext* out);
    // Waits at most ms until no answer is expected any more, then forgets all answers.
    void settle(int ms);

   private:
    std::mutex fLock;
    std::condition_variable fDone;
    QSet<QVExploreKey> fExpected;
    QHash<QVExploreKey, BRImporterItemContext> fArrived;
  };

  BRImportJob();

  void setSourcesManager(IBRImportSourceManager* manager);
  void setParams(BRImportParams* params);
  BRImportParams* params() const { return fParams; }
  // The checks before the job is queued; false with the message to show (empty: nothing).
  bool preflight(QWidget* parent, QString& message);
  // The new subfolder's name as one folder level (a legal file name of at most 255 bytes): 0 and
  // the name (empty for none asked), 1001 for one that is no folder name, 36 for one too long.
  static int newSubfolderName(const QString& given, QString* name);

  void run() override;
  int estimatedSize() override;
  void getImportItemList(QList<BRImportJobItem*>& items) const { items = fItems; }
  QList<QVBackgroundTaskProgressError> errors() const;
  int importedCount() const { return fImportedCount; }
  // The code that stopped the import (0 when it went to its end).
  int stopCode() const { return fStopCode; }
  // The message with %1 as the item's name; empty without an item.
  static QString formatError(const QString& format, const BRImportJobItem* item);

  // Tests: the free bytes of a destination volume (default: the file system's); the download
  // wait; the number of failed downloads in a row that are tolerated.
  void setFreeBytesProbe(std::function<qint64(const QString& folder)> probe) { fFreeBytes = std::move(probe); }
  void setDownloadWaitLimit(int ms) { fDownloadWaitLimit = ms; }

  // The steps, in the order run calls them; 0 or a code.
  int setup();
  // The item's transfer from the source, waited for: asked for now, or taken where
  // requestAhead asked for it already.
  int downloadItem(BRImportJobItem* item);
  // Asks the source for the item's transfer without waiting for it (the source's answer to the
  // ask kept for downloadItem).
  void requestAhead(BRImportJobItem* item);
  // Whether the source is a camera or phone (no folder of its own: named as the user knows it).
  bool sourceIsDevice() const;
  // The item's synced working copy on its destination's volume, alone (run copies a batch's at once).
  int saveToTempLocation(BRImportJobItem* item);
  int extractMetadata(BRImportJobItem* item);
  // The import's metadata merged into the item's (its own keywords kept, the import's added),
  // then its capture date changed as the parameters ask (1 a given date, 2 hours added, 3 the
  // working copy's creation time): 0 or the creation time's read failure.
  int assignMetadata(BRImportJobItem* item);
  // The parameters' develop preset given to a catalogued photo as its settings (nothing without a
  // preset, or for a photo that has settings): 0 or the failing call's code.
  int assignDevelopSettings(QVExploreBaseItem* photo);
  int generateDestinationPath(BRImportJobItem* item);
  // base + the template's levels for the item (the engine's processPath; created stands in for a
  // photo without a capture date), each level made unless already known to this job; the
  // engine advanced. 0, the engine's code (the folder still made), 1001 for no folder.
  int generateDestSubfolder(HMRenameEngine& engine, BRImportJobItem* item, const QVQtPath& base, QVQtPath& result);
  // The naming context of an item: a photo (or video) record of its name, metadata, size and
  // date (created when valid, else the source date) that is not in the catalogue. 0.
  int createRenameContext(BRImportJobItem* item, HMRenameEngine::RenameEngineContext& context,
                          const QDateTime& created = QDateTime()) const;
  int generateName(BRImportJobItem* item);
  // Date folders (no step of the job uses them): path + the date in format, made once per job
  // when it is not there (0, or the creation's code); the capture date's (else the source file's
  // creation time) year and month, and day, added to path as levels (1028 without a date).
  int makeFolderWithDate(const QDateTime& date, const QString& format, QVQtPath& path);
  int generateDestinationPathByYearMonth(BRImportJobItem* item, QVQtPath& path);
  int generateDestinationPathByYearMonthDay(BRImportJobItem* item, QVQtPath& path);
  int saveToDestination(BRImportJobItem* item);
  int saveToBackup(BRImportJobItem* item);
  // The source's sidecars (its name with ".xmp" in any case) copied beside the placed photo (at the
  // destination, and in the backup) under its new name; a name taken there is left alone, said in
  // the log.
  void copySidecars(const BRImportJobItem* item, const QString& placed);
  int cleanup();

 protected:
  ~BRImportJob() override;

 private:
  // An item goes in three steps: fetched from its source and given its working file; copied
  // there and synced, several of a batch at once; then, in the items' order, its metadata read,
  // its place and name made, placed, catalogued, backed up and marked imported. Each: 0,
  // kNextItem after an error of that item, else the code that stops the import (1050, 1079, 1080;
  // the system's code of a destination or backup folder that refuses writing).
  static constexpr int kNextItem = -1;
  // pending: the bytes the batch's earlier items will write to the same destination.
  int fetchItem(BRImportJobItem* item, qint64 pending);
  int describeItem(BRImportJobItem* item);
  int finishItem(BRImportJobItem* item);
  // A batch's copies into their working files under way: up to kCopyWriters writers take its
  // items in turn, each copy written out before its writer takes the next; codes as
  // copyIntoWorkingFile's, by item, once the run is finished.
  struct CopyRun {
    QList<BRImportJobItem*> items;
    std::vector<int> codes;
    std::atomic<int> next{0};
    std::vector<std::thread> writers;
  };
  std::unique_ptr<CopyRun> startCopies(const QList<BRImportJobItem*>& items) const;
  // Waits until every copy of the run has ended, then makes them lasting with one sync of each
  // file system they are on (rather than one per file, each a flush of the disk): a failing sync
  // fails every copy on that file system (and takes it away). Before any takes its name.
  static void finishCopies(CopyRun& run);
  // Places the batch copied: in order, each one's copy code told and the item described (its
  // metadata, folders and name), then each finished. 0 or the code that stops the import (what
  // comes after it stays unplaced).
  int placeBatch(const QList<BRImportJobItem*>& items, const std::vector<int>& codes);
  int itemFailed(BRImportJobItem* item, int code, const char* message, int severity);
  // A batch's limits: its items and their bytes; the copies made at once.
  static constexpr int kSyncBatchItems = 32;
  static constexpr qint64 kSyncBatchBytes = qint64(256) << 20;
  static constexpr int kCopyWriters = 4;
  void addError(const QString& message, int code, int severity);
  bool cancelled() const;
  // A working file for a copy of from of size bytes on the volume of folder, after checking that
  // it has room for them beside pending bytes still to be written: 0 and its path (nothing made
  // yet), or 1079 (out of space), the system's code.
  int reserveWorkingFile(const QVQtPath& from, const QVQtPath& folder, qint64 size, qint64 pending, QVQtPath& temporary);
  // Copies from into the new file temporary (its size checked against the source's) and syncs
  // it, or with batched only waits until its bytes are written out (the batch's file systems are
  // synced once, finishCopies): 0, or 1079 (out of space), 1050 (the source went), 1007
  // (cancelled), the system's code; on an error nothing is left at temporary. Any thread.
  int copyIntoWorkingFile(const QVQtPath& from, const QVQtPath& temporary, bool batched = false) const;
  // The same for a private transfer from (BRImportJobItem::sourceIsPrivateCopy) on the volume of
  // temporary: linked in as the working file, given a new working file's permissions and synced
  // as a copy would be, so that its bytes are not written a second time. 0, or the system's code
  // with nothing left at temporary (the caller copies then).
  int linkIntoWorkingFile(const QVQtPath& from, const QVQtPath& temporary, bool batched) const;
  // Both: a synced private working copy of from on the volume of folder.
  int copyToTemporary(const QVQtPath& from, const QVQtPath& folder, qint64 size, QVQtPath& temporary);
  // Renames temporary into folder under name, or a free name beside it on a clash; the name
  // used in outName.
  int placeFile(const QVQtPath& temporary, const QVQtPath& folder, const QString& name, QString& outName);
  // A new private working file for name on the volume of folder: in the job's own working
  // folder of that volume, made once (the core's private replacement folder, noted so that a
  // killed import's goes at the next start) and kept, with a place-holder, until the clean-up.
  int workingFile(const QVQtPath& folder, const QString& name, QVQtPath& out);
  // Removes the working folders (and anything a failed item left in them).
  void removeWorkingFolders();
  int catalogue(const QVQtPath& path, BRImportJobItem* item, bool backup);
  qint64 freeBytes(const QString& folder) const;
  bool sourceOnline() const;
  // Whether the file from was lost with its source: the source's root gone, or the file gone with
  // the folder it lay in (a card's folder taken away midway); a file alone gone is its own failure.
  bool sourceLost(const QVQtPath& from) const;
  // The one message of a stop because the source went (1050), the file the stop met given.
  void sourceLostError(const QVQtPath& from);
  void trace(const QString& line) const;
  // The catalogue item that stands for the photo while naming tokens are read (one reference).
  QVExploreBaseItem* createContextPhoto(const BRImportJobItem* item, const QDateTime& date) const;
  // The date folders of formats in turn for the item's date (see generateDestinationPathByYearMonth).
  int makeDateFolders(BRImportJobItem* item, const QStringList& formats, QVQtPath& path);
  // Whether the item has metadata without a capture date and a source file to date it by.
  static bool needsCreationTime(const BRImportJobItem* item);
  // A name from the card as one legal file name (never a path, never hidden).
  static QString legalName(const QString& name);

  int fDownloadFailureLimit = 3;
  int fDownloadWaitLimit = 60000;
  IBRImportSourceManager* fSourceManager = nullptr;  // one reference
  BRImportParams* fParams = nullptr;                 // one reference
  ImportListener* fListener = nullptr;               // one reference
  QVExploreService* fCatalogue = nullptr;            // one reference
  int fImportedCount = 0;
  int fStopCode = 0;
  QList<BRImportJobItem*> fItems;  // one reference each
  QVQtPath fEjectVolume;
  QVQtPath fSourceRoot;
  bool fSourceLostSaid = false;  // the source's loss is said once, whichever step met it first
  int fDownloadFailures = 0;
  QHash<QVExploreKey, int> fAskedAhead;  // transfers requestAhead asked for, the source's answers
  HMRenameEngine fNameEngine;
  HMRenameEngine fFolderEngine;
  HMRenameEngine fBackupFolderEngine;
  QMap<QString, bool> fKnownSubfolders;
  // The new base name of each shot named so far (its source folder and name without extension,
  // in lower case): a raw file's JPEG twin takes the same.
  QHash<QString, QString> fShotBases;
  // The missing develop preset was said (once a job).
  std::atomic<bool> fMissingPresetSaid{false};
  // A develop preset that could not be applied was said (once a job).
  std::atomic<bool> fDevelopFailureSaid{false};
  QSet<QString> fDateFolders;
  bool fSessionOpen = false;
  bool fListenerAdded = false;
  mutable QMutex fErrorLock;
  QList<QVBackgroundTaskProgressError> fErrors;  // guarded by fErrorLock
  std::function<qint64(const QString&)> fFreeBytes;
  // The working folders by device, and the number of working files made.
  QMap<qulonglong, QString> fWorkingFolders;
  int fWorkingFiles = 0;
};
