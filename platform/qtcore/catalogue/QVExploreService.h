// The photo catalogue: one shared, reference-counted service over the catalogue's SQLite file.
// Keys are the items' stored ids; reads run on the calling thread's own connection and never
// wait for the writer; every change is a job of the writer thread that the caller waits for.
// Calls made before its start (and in tests that never start it) open the catalogue file the
// start will open, at the location the application gave (setDatastoreLocation).
#pragma once

#include <QHash>
#include <QJsonObject>

#include <atomic>
#include <shared_mutex>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QCollatorSortKey>
#include <QList>
#include <QMap>
#include <QVariant>
#include <utility>
#include <vector>

#include "CBaseCore.h"
#include "QVExploreBaseItem.h"
#include "QVExploreKey.h"
#include "QVExploreServiceChange.h"
#include "QVQtPath.h"

class QVDevivIzuvara;
class QVExploreFilterTools;
class QVExploreMetadataModel;
class QVExploreSession;
class QVExploreResultView;
class QVExploreSearchNode;
class QVExploreSortParams;
class QVExploreDSWatcher;
class IQVToolsForFilterFactory;
class QVQtPathFilter;

// Told when a disk or network volume holding catalogued folders comes or goes; called on the
// service's threads or the caller's of notifyDataSource.
class IQVExploreDataSourceOnlineListener {
 public:
  virtual ~IQVExploreDataSourceOnlineListener() = default;
  virtual void dataSourceOnline(const QVQtPath& path) = 0;
  virtual void dataSourceOffline(const QVQtPath& path) = 0;
};

class IQVPreferences;
class IQVExploreToolsForUpgrade;
class QVConfig;
class QVExploreParams;

// The catalogue's counts for usage analytics.
struct QVExploreAnalytics {
  int32_t rootCatalogedFolders = 0;
  int32_t catalogedFolders = 0;
  int32_t catalogedPhotos = 0;
};

class IQVExploreCatalogPreviewGenerator;

class QVExploreService : public CBaseCore {
 public:
  // The origin of every key this service makes.
  static constexpr quint8 kKeyOrigin = 1;

  // readCopy flags.
  static constexpr int32_t kReadMetadata = 0x10;  // with the metadata record
  static constexpr int32_t kReadNoDisk = 0x40;    // without touching the disk
  static constexpr int32_t kReadRemoved = 0x80;   // removed-marked items too
  // update options.
  static constexpr int32_t kUpdateNoMessage = 128;  // store without a change message
  // Also write the photo's rating, colour label and like flag into its file (a JPEG in place
  // through a temporary file renamed over it; a raw file never: its XMP sidecar). The catalogue
  // keeps its change whatever the file's write answers; update answers the write's code. The
  // write to come is recorded in the transaction that stores the marks and cleared once done: a
  // write cut short (the process killed) is finished by the next start or the next such update
  // (in a write session, once the session has committed, by those).
  static constexpr int32_t kUpdateWriteFile = 1024;
  // Write them into the photo's XMP sidecar (any kind of file), merged with what it holds.
  static constexpr int32_t kUpdateRefreshSidecar = 16384;
  static constexpr int32_t kUpdateMarksOnly = 32768;   // only rating, label, flags, bad-file flag
  static constexpr int32_t kUpdateBackground = 65536;  // queued behind interactive work
  static constexpr int32_t kUpdateKeepDates = 131072;  // revision and change time stay
  static constexpr int32_t kUpdateEditBitsOnly = 262144;  // only a photo's edit bits (nde_bits)
  // Limits of what is stored (UTF-8 bytes).
  static constexpr int kMaxNameBytes = 1024;
  static constexpr int kMaxPathBytes = 4096;
  static constexpr int kMaxTextBytes = 64 * 1024;
  static constexpr int kMaxMetadataBytes = 1024 * 1024;
  // The marks the catalogue holds: ratings from -1 (rejected) to 5, colour labels 0 (none) to 5
  // (red, yellow, green, blue, purple). An item asking for another is refused with 1005.
  static constexpr int32_t kMinRating = -1;
  static constexpr int32_t kMaxRating = 5;
  static constexpr int32_t kMaxLabel = 5;
  static bool marksFit(int32_t rating, int32_t label) {
    return rating >= kMinRating && rating <= kMaxRating && label >= 0 && label <= kMaxLabel;
  }

  // The one service, made on first use; the first call installs the photo-location factory's
  // key resolver (keys of this service resolve to their paths). sharedInstance lends it,
  // sharedInstanceAddRef hands out a new reference.
  static QVExploreService* sharedInstance();
  static QVExploreService* sharedInstanceAddRef();

  // Whether the service runs, and whether it is about to shut down. Any thread.
  static std::atomic<bool> sRunning;
  static std::atomic<bool> sAboutToShutdown;

  // ---- look-ups (QVExploreServiceLookups.cpp); any thread ----
  // The key of a path: the same key for the same path and kind in every run. A path the
  // catalogue does not hold gets a row of type 4 (file) or a folder row, marked not catalogued.
  // 0, or 1005 for an empty or over-long path or a null out-parameter.
  int keyFromPath(const QVQtPath& path, QVExploreKey* outKey);
  // The same for many paths at once, outKeys in their order: one read for all of them and one
  // writer job for the rows still to be made. 1005 (nothing made) when one path is unusable.
  int keysFromPaths(const QList<QVQtPath>& paths, QList<QVExploreKey>* outKeys);
  // The key of a path the catalogue holds a row for (catalogued or only known by its path); no row
  // is made: an invalid key and 0 when there is none. 1005 as keyFromPath.
  int heldKeyFromPath(const QVQtPath& path, QVExploreKey* outKey);
  // The path of a key (also of a key whose file is gone) and its item type: 0, 1016 for a key
  // that names nothing here, 1005 for a null out-parameter.
  int pathFromKey(const QVExploreKey& key, QVQtPath* outPath, int32_t* outType = nullptr);
  // The path of a photo-like key: flags 0 asks the disk that it exists (1016 when it does not),
  // 0x40 does not.
  int makePhotoPath(const QVExploreKey& key, int32_t flags, QVQtPath* outPath);
  int guidForKey(const QVExploreKey& key, QString* outGuid) const;
  int keyForGuid(const QString& guid, QVExploreKey* outKey);
  int guidFromPath(const QVQtPath& path, QString* outGuid);
  int guidsForKeys(const QList<QVExploreKey>& keys, QStringList* outGuids);
  int typeFromKey(const QVExploreKey& key, int32_t* outType);
  int getParentKey(const QVExploreKey& key, QVExploreKey* outParent);
  // Whether the key names an item (removed-marked items do not count).
  int exists(const QVExploreKey& key, bool* outExists);
  // Whether the key's item lies on a mounted local volume (false for sync keys).
  int isLocal(const QVExploreKey& key, bool* outLocal);
  // Whether a volume is mounted at path (a mount root, or a path on it).
  bool isVolumeOnline(const QVQtPath& path) const;
  int getPhotoDimensions(const QVExploreKey& key, int32_t* outWidth, int32_t* outHeight);
  // The file's size and modification time as last catalogued.
  int getFileMetadata(const QVExploreKey& key, int64_t* outSize, int64_t* outModified);
  // Predicates of types and keys.
  static bool isPhotoAnalog(int32_t type) { return type == kExploreItemPhoto || type == kExploreItemVersion; }
  static bool isVideoAnalog(int32_t type) { return type == kExploreItemVideo; }
  static bool isKeyFolderType(int32_t type) { return type == kExploreItemFolder; }
  static bool isKeyPhotoType(int32_t type) { return isPhotoAnalog(type) || isVideoAnalog(type); }
  static bool isKeyAlbumType(int32_t type) { return type == kExploreItemAlbum || type == kExploreItemSmartAlbum; }
  // True when the key names a photo or version, or a not-catalogued file whose extension the
  // image formats support (without regard to case); false for folders and unknown keys.
  bool isPhotoAnalog(const QVExploreKey& key) const;
  bool isVideoAnalog(const QVExploreKey& key) const;
  bool isVersion(const QVExploreKey& key) const;
  bool isFolder(const QVExploreKey& key) const;
  // An album or a smart album.
  bool isAlbum(const QVExploreKey& key) const;
  // Children of a folder or album, in name order; the catalogued roots; the albums.
  int getChildren(const QVExploreKey& key, QList<QVExploreKey>* outKeys);
  // The child folders of a folder, in name order (nothing for an album).
  int getChildFolders(const QVExploreKey& key, QList<QVExploreKey>* outKeys);
  int getRootCatalogedFolders(QList<QVExploreKey>* outKeys);
  int getAllAlbums(QList<QVExploreKey>* outKeys);
  // The albums that hold the item as a member (set-aside albums left out), in name order.
  int albumsOf(const QVExploreKey& key, QList<QVExploreKey>* outKeys);
  // Every smart album (saved searches and date albums).
  int getAllSmartAlbums(QList<QVExploreKey>* outKeys);
  int isFolderCataloged(const QVQtPath& path, bool* outCataloged);

  // ---- reads (QVExploreServiceReads.cpp); any thread ----
  // A new copy of the item with one reference in *outItem (null and 0 when absent); flags
  // kRead*. 1005 for a null out-parameter, 1007 when the read was cancelled.
  int readCopy(const QVExploreKey& key, int32_t flags, QVExploreBaseItem** outItem, void* session = nullptr);
  int readCopy(const QString& guid, int32_t flags, QVExploreBaseItem** outItem, void* session = nullptr);
  int readCopy(const QList<QVExploreKey>& keys, int32_t flags, QList<QVExploreBaseItem*>* outItems,
               void* session = nullptr);
  // The items of these ids of this catalogue in order, read in one read transaction on the calling
  // thread's reader (one snapshot): each as readCopy gives it, null where it gives none, one
  // reference each. 0, or the code of the first read that failed (1007: cancelled) with the items
  // read before it in *outItems.
  int readCopies(const std::vector<int64_t>& ids, int32_t flags, std::vector<QVExploreBaseItem*>* outItems);
  // What a listing needs of items it does not keep: for each id, the type and path of the item
  // readCopy would give (type 0 where it gives none), read as readCopies reads them.
  struct ListedItem {
    int32_t type = 0;
    QString path;
  };
  int readListedItems(const std::vector<int64_t>& ids, std::vector<ListedItem>* outItems);
  // The typed forms: 0 and no item when the key names another kind.
  int readPhotoCopy(const QVExploreKey& key, CBaseCore** outPhoto);
  int readFolderCopy(const QVExploreKey& key, QVExploreBaseItem** outFolder);
  int readVersionCopy(const QVExploreKey& key, QVExploreBaseItem** outVersion);
  int readAlbumCopy(const QVExploreKey& key, QVExploreBaseItem** outAlbum);
  int readSmartAlbumCopy(const QVExploreKey& key, QVExploreBaseItem** outAlbum);

  // Reads of the calling thread answer 1007 while cancelled() says true, for the guard's life
  // (also every read once the service begins to shut down).
  class ScopedReadCancel {
   public:
    explicit ScopedReadCancel(std::function<bool()> cancelled);
    ~ScopedReadCancel();
    ScopedReadCancel(const ScopedReadCancel&) = delete;
    ScopedReadCancel& operator=(const ScopedReadCancel&) = delete;

   private:
    std::function<bool()> fPrevious;
  };

  // ---- searches (QVExploreServiceSearch.cpp); any thread ----
  // The items that satisfy node (null: every photo, version and video), in sort's order (null:
  // by name), in a new view with one reference in *outView. progress: true stops the search
  // (1007, an empty view, nothing logged). 0; 1005 for a node beyond its bounds
  // (QVExploreSearchNode::checkBounds: levels, nodes one below the other, criteria), or a null
  // out-parameter; or the store's code.
  int searchAdvancedSync(const QVExploreSearchNode* node, const QVExploreSortParams* sort,
                         QVExploreResultView** outView, const std::function<bool()>& progress = {},
                         void* session = nullptr);
  // The statement searchAdvancedSync runs for node and sort (its text and its values in bind
  // order: integers, reals, texts, or invalid for NULL), for benchmarks and diagnostics. 0, or
  // the codes of searchAdvancedSync. outKeywordLists: the folded keywords the statement tests
  // through qv_keyword_list(keyword, id) (1 when the photo carries the keyword or one below it),
  // whose lists must be prepared on the connection's thread before it runs.
  int searchStatement(const QVExploreSearchNode* node, const QVExploreSortParams* sort, QByteArray* outSql,
                      QVariantList* outBinds, bool* outNameSort = nullptr, bool* outGroup = nullptr,
                      QStringList* outKeywordLists = nullptr);
  // The first smart album of that name (0 and none when there is none).
  int getSmartAlbumByNameCopy(const QString& name, QVExploreBaseItem** outAlbum);
  // A smart album's photos: its search, or an empty view when its stored search does not load.
  // 1016 for a key of no smart album.
  int listSmartAlbum(const QVExploreKey& key, const QVExploreSortParams* sort, QVExploreResultView** outView,
                     const std::function<bool()>& progress = {});
  // The look-ups QVExploreFilter::matchAdvanced uses, one reference for the caller.
  QVExploreFilterTools* createToolsForFilter();
  // Orders ids of this catalogue as sort says (the result view's sort).
  int sortIds(const QVExploreSortParams* sort, std::vector<int64_t>* ids);
  // How many of ids lie on volumes that are not mounted.
  int countOffline(const std::vector<int64_t>& ids, int* outCount);
  // The capture times of those of ids the catalogue holds, in seconds since the epoch (UTC) as
  // the items carry them, std::nullopt for an item without one; ids it does not hold are left
  // out. One read, none of the items made.
  int readCaptureDates(const std::vector<int64_t>& ids, std::vector<std::pair<int64_t, std::optional<int64_t>>>* out);
  // The user's own order of a folder's or album's items (sort type 8), kept in the catalogue;
  // items not named follow in name order.
  int setCustomOrder(const QVExploreKey& container, const QList<QVExploreKey>& keys);

  // ---- keywords (QVExploreServiceKeywords.cpp); any thread ----
  // Puts a keyword (levels joined by "|", condensed first) into the catalogue's list, with the
  // levels above it. 0; 1005 for an empty keyword or one of more than 64 levels or 4,096 bytes.
  int addKeyword(const QString& keyword, bool notify);
  // Gives the photos the keyword (kept once each), or takes it from them; each photo's change is
  // announced. 1005 as above, for a key of no photo, or when a photo would carry more than
  // 10,000 keywords; nothing of the call is stored then.
  static constexpr int kMaxKeywordsPerPhoto = 10000;
  int addKeyword(const QList<QVExploreKey>& keys, const QString& keyword, const QString& source);
  int removeKeyword(const QList<QVExploreKey>& keys, const QString& keyword, const QString& source);
  // Takes the keyword and everything below it out of the catalogue (and off every photo).
  int removeKeyword(const QString& keyword, const QString& source);
  // The keywords a photo carries, in path order.
  int keywordsOf(const QVExploreKey& key, QStringList* outKeywords);
  // The keywords each photo of keys carries, in path order, by item id, read in one query: a photo
  // without keywords (or a key of another origin) has no entry.
  int keywordsOf(const QList<QVExploreKey>& keys, QHash<int64_t, QStringList>* outKeywords);

  // ---- the keyword tree across the library (QVExploreServiceKeywordTree.cpp); any thread ----
  // Each changed photo's keywords as they were before one of the calls below (what its undo
  // gives back through restoreKeywords).
  using KeywordLists = QMap<QVExploreKey, QStringList>;
  // Renames a keyword and everything below it in the catalogue's list and on every photo, in one
  // write with one change batch: "A|B" renamed "C|D" makes "A|B|x" "C|D|x", never touching a
  // sibling that only shares the prefix ("A|Bx"). A keyword the new path already names takes the
  // renamed one in. 0 (nothing for a keyword the catalogue lacks or to itself); 1005 for an
  // invalid path or a path inside the renamed keyword.
  int renameKeyword(const QString& from, const QString& to, const QString& source, KeywordLists* outBefore = nullptr);
  // The same under another parent (empty: the top level), the last level kept.
  int moveKeyword(const QString& from, const QString& newParent, const QString& source,
                  KeywordLists* outBefore = nullptr);
  // Takes each keyword off every photo that carries it, with the single words of its levels that
  // no keyword the photo keeps still names, then out of the list with everything below it.
  int deleteKeywords(const QStringList& keywords, const QString& source, KeywordLists* outBefore = nullptr);
  // Gives each photo exactly its listed keywords (a keyword made for it announced, the levels above
  // it made too), puts each of list into the catalogue's list and takes each of drop (that no
  // photo carries then) out of it; one write. A key of no photo or video is passed over; 1005
  // (nothing stored) for an invalid keyword or more than kMaxKeywordsPerPhoto for a photo.
  int restoreKeywords(const KeywordLists& photos, const QStringList& list, const QStringList& drop,
                      const QString& source);
  // Each keyword condensed and in the form the catalogue holds it, duplicates dropped.
  QStringList normalizeKeywordsToMKL(const QStringList& keywords);
  // The keyword tree and the completion lists (lent; lives as long as the process).
  QVExploreMetadataModel* metadataModel();

  // ---- writes (QVExploreServiceWrites.cpp); any thread, each waits for its job ----
  // Stores an item read before (or a new one: it gets its key); options kUpdate*; source is the
  // change messages' text. A removed-marked item is made again. 0; 1005 for an item that is
  // none of this catalogue or a value over its limit; or the store's error.
  int update(CBaseCore* item, int32_t options, const QString& source);
  // Settles a photo's sidecar conflict: its settings are brought up to date from its sidecar
  // through the application's sidecar callback (outChanged, may be null: whether they changed),
  // then the conflict mark is cleared. 0 and nothing done for a photo without a conflict; 1016 for
  // a key of no item, 1005 for one of no photo; the callback's error leaves the mark.
  int resolveSidecarConflict(const QVExploreKey& key, bool* outChanged);
  // The same inside a session (a write session's transaction; null: as above).
  int update(CBaseCore* item, int32_t options, void* session, const QString& source);
  // Stores each text of fields under its key in the photo's metadata record, only where the
  // record has no text there (absent, empty or blanks); the record is read and written in one
  // writer step, so what another write put into it meanwhile stays. outFilled (may be null):
  // whether any field was stored. 0 (nothing written when nothing is missing); 1016 for a key of
  // no catalogued photo or video; 1005 for a record that would pass kMaxMetadataBytes.
  int fillEmptyMetadataFields(const QVExploreKey& key, const QJsonObject& fields, const QString& source,
                              bool* outFilled = nullptr);
  // A new session with one reference (QVExploreSession.h); null when the catalogue cannot be
  // opened. Pass it as the session of reads, searches, update and remove.
  QVExploreSession* makeSession(bool write = false);
  // Removes the item (a folder with everything below it).
  int remove(const QVExploreKey& key, const QString& source, bool unused = true, void* session = nullptr);
  // A file or folder moved or renamed: its rows follow. 1016 when the catalogue does not hold it;
  // EEXIST when another catalogued item holds the new path (an item that only stands for the path,
  // known by it alone or removed, gives its place up, as the file system's move replaced it).
  int updatePath(const QVQtPath& oldPath, const QVQtPath& newPath, const QString& source);
  int updatePath(const QVExploreKey& key, const QVQtPath& newPath, const QString& source);
  // The same inside a session (a write session's transaction, each move a savepoint of its own, so
  // many renames commit once; null: as above).
  int updatePath(const QVExploreKey& key, const QVQtPath& newPath, void* session, const QString& source);

  // ---- change messages ----
  class IListener : public CBaseCore {
   public:
    virtual void message(const QList<_QVExploreServiceChange>& changes) = 0;
  };
  // Adds a listener (held by a reference) told at most once per interval, on the bus thread.
  void addListener(IListener* listener, int intervalMs);
  // Removes it; once this returns the listener is no longer called (unless called from inside
  // its own message).
  void removeListener(IListener* listener);

  // Volume listeners (QVExploreServiceSources.cpp). A listener is told of each change until it
  // is removed; adding one twice keeps one entry. Any thread.
  void addDataSourceStateListener(IQVExploreDataSourceOnlineListener* listener);
  void removeDataSourceStateListener(IQVExploreDataSourceOnlineListener* listener);
  int dataSourceStateListenerCount() const;
  // Tells every listener that the volume at path came (online) or went, on the calling thread;
  // then the change listeners hear a change of kind 7 (online) or 8 for each catalogued root at
  // or below path.
  void notifyDataSource(const QVQtPath& path, bool online);
  // Tests: a batch handed to the change listeners as if the catalogue had written it.
  void postChangesForTesting(const QList<_QVExploreServiceChange>& changes);
  // Looks for volumes that came while nobody listened; counts the requests (nothing to scan yet).
  void lookForNewSources();
  int lookForNewSourcesCount() const;

  // The folder watcher (made on first use; lent, it lives until the service's stop).
  QVExploreDSWatcher* dataSourceWatcher();
  // The cataloguer's and the watchers' pauses: changes found meanwhile wait, none is lost.
  void pauseCataloger();
  void resumeCataloger();
  void pauseWatchers();
  void resumeWatchers();
  void resumeCatalogWatchers();
  // A disabled catalogue catalogues no changed folder until it is enabled again.
  void enableCatalog(bool enable);

  // Whether a file name's extension is one of the supported image formats.
  static bool hasPhotoExtension(const QString& fileName);
  // Whether a folder's cataloguing keeps a file of this name: a photo's or a video's extension.
  static bool hasCataloguedExtension(const QString& fileName);

  // ---- discovery and cataloguing (QVExploreServiceCataloguing.cpp) ----
  // Looks for a photo at the path: found is true for a regular file (links followed) with a
  // supported extension. 0, or 1005 for an empty path or a null out-parameter.
  int discoverPhoto(const QVQtPath& path, bool* outFound);
  // Makes a folder known as a catalogued root (its entries come with catalogFolderSync). With
  // outFolder, 0 always hands the folder out (1016 when it is not found again after its write).
  int discoverFolder(const QVQtPath& path, QVExploreBaseItem** outFolder);
  // Catalogues folders (and, recursively, their subfolders; mode kCatalogThisFolderOnly: the
  // folder's own entries) before returning: the counts of what was found. progress: true stops
  // (1007). A scan of more than 5,000 new or changed files announces one "rebuild all" (13).
  static constexpr int32_t kCatalogThisFolderOnly = 1;
  // With it, a folder no longer on the disk (removed, or renamed away) has the photos and videos
  // of its tree marked removed, each announced, and counts as catalogued; without it such a
  // folder answers 1016 and keeps them (a root whose volume is away stays as it was).
  static constexpr int32_t kCatalogGoneFolderEmpties = 0x20000;
  struct CatalogCounts {
    int folders = 0;
    int photos = 0;
    int videos = 0;
    int skipped = 0;
    int removed = 0;
    int changed = 0;
  };
  int catalogFolderSync(const QList<QVExploreKey>& keys, int32_t mode, int threads,
                        const std::function<bool()>& progress, CatalogCounts* outCounts = nullptr);
  // Catalogues one file now (its key in *outKey).
  int catalogFileSync(const QVQtPath& path, QVExploreKey* outKey);
  // Reads one catalogued file's metadata again now, its rating and label too (they replace the
  // catalogue's, which a plain cataloguing keeps); the file is only read. Codes as above.
  int readFileMetadataSync(const QVQtPath& path, QVExploreKey* outKey);
  // Catalogues files now, in order; progress: true stops (1007).
  int catalogFilesSync(const QList<QVQtPath>& paths, const std::function<bool()>& progress);
  // Catalogues the photo or video at path and lends its item with one reference in *outItem;
  // added tells whether the catalogue did not hold it before. 1020 for a file of another kind.
  int discoverPhoto(const QVQtPath& path, QVExploreBaseItem** outItem, bool* outAdded);
  // The same for a photo whose metadata record (as the catalogue keeps it: a media item's
  // metadata(), the file's amended by the caller) is stored in place of what the file holds, in
  // the one write that catalogues it: its fields, keywords, capture date, rating and label become
  // the photo's.
  int discoverPhoto(const QVQtPath& path, const QJsonObject& record, QVExploreBaseItem** outItem, bool* outAdded);
  int discoverVideo(const QVQtPath& path, QVExploreBaseItem** outItem, bool* outAdded);
  // Makes the folder at path known and catalogues it before returning: its own entries (its
  // subfolders made known), or with params.catalogTree everything below it; only the files the
  // filter keeps. A file path catalogues that file. outKey: the folder's (or file's) key. 0,
  // 1005 for an empty path or a null out-parameter, 1016 when nothing is there, 1007 when the
  // progress callback cancels.
  struct ExploreParams {
    bool catalogTree = false;  // the first flag: catalogue the whole tree below the folder
    // New files are listed at once from their directory entries and their metadata is read on
    // the loader next, when it runs and no filter is given (otherwise as without it); the
    // folder's contents are announced as changed once it has.
    bool recordsLater = false;
    // The source text of the changes it announces (its own writes and, with recordsLater, the
    // loader's reading that follows); empty: "cataloger". A caller that lists the folder right
    // after knows its own changes by it.
    QString changeSource;
    // With recordsLater: the folder's own first firstFiles files in the name order of listings
    // (descending with firstDescending) are written before its other files, and firstWritten
    // has their keys, in that order, as soon as their rows are committed (on the exploring
    // thread), while the rest of the folder is still being written: a caller starts the first
    // screen's previews with them. Nothing is called when none of them was new.
    int firstFiles = 0;
    bool firstDescending = false;
    std::function<void(const QList<QVExploreKey>&)> firstWritten;
  };
  int explore(const QVQtPath& path, const QVQtPathFilter& filter, const ExploreParams& params,
              const std::function<bool()>& progress, QVExploreKey* outKey);
  // Background cataloguing on the loader thread (started by runLoaderThread; it waits while the
  // cataloguer is paused or the catalogue disabled): folders (mode as catalogFolderSync), or one
  // file whose change message tells when its record is written. 0 when queued; 1005 for a key
  // of another kind; 1016 for a key that names nothing; 1063 without a loader.
  static constexpr int32_t kCatalogFileForce = 0x800;  // read the file again even when unchanged
  int catalog(const QList<QVExploreKey>& keys, int32_t mode);
  int catalogFileAsync(const QVExploreKey& key, int32_t flags, int64_t userValue);
  // Tests and the command line: waits up to ms for the loader's queue to be empty and idle.
  bool waitCatalogerIdle(int ms);
  // Generated catalogues (the command line's gen, the benchmarks): records stored through the
  // writer's bulk path as if the cataloguer had read them from files that need not exist; their
  // folders are made and marked catalogued. progress: true stops (1007).
  struct GeneratedPhoto {
    QString path;  // absolute
    int64_t size = 0;
    int64_t mtime = 0;
    int64_t capture = 0;  // wall-clock seconds read as UTC
    int32_t width = 0;
    int32_t height = 0;
    int32_t rating = 0;
    int32_t label = 0;
    int32_t iso = 0;
    QString camera;
    QString lens;
    QString place;  // also the record's city
    QStringList keywords;  // catalogue paths
  };
  // outKeys: when given, the stored photos' keys in the list's order (none when it fails).
  int addGenerated(const QList<GeneratedPhoto>& photos, const std::function<bool()>& progress,
                   QList<QVExploreKey>* outKeys = nullptr);
  // Bulk loading for a program that fills the catalogue while nothing interactive waits (the
  // command line's gen): larger transactions, a larger page cache and seldom checkpoints for the
  // writer only (QVCatalogWriter::setBulkLoad); every commit stays atomic and durable, and an
  // interrupted load leaves a readable catalogue of what it committed. 1063 without a catalogue.
  int setBulkLoad(bool on);
  // The metadata record of the file at path as the cataloguer reads it (JSON, present fields).
  int extractFileMetadata(const QVQtPath& path, QJsonObject* outRecord);
  // Brings a photo's stored record up to the current metadata format: format 1 is current.
  int upgradePhoto(const QVExploreKey& key, int32_t format) const;

  // ---- the service's life (QVExploreServiceStore.cpp) ----
  // The debug configuration group of the service.
  static constexpr const char* kConfigExploreService = "explore_service";
  // Opens the catalogue in params' datastore location ("Core/catalog.sqlite", 0600, write-ahead
  // log, in 0700 folders made without following links), or makes a new one (schema 2). A file
  // whose meta table cannot be read is damaged: params' callback may give the start up (1007);
  // otherwise the file is renamed aside, never deleted, and a new one made. An older schema
  // sets needsUpgrade; a newer one answers 1069 and leaves the file untouched. 0, 1005 without
  // parameters or location, 1003 when the file cannot be opened, or a folder's error.
  // Where the catalogue is opened on first use before the start (the application's datastore
  // location, given before anything asks for a key); without it the full edition's.
  static void setDatastoreLocation(const QVQtPath& location);
  int initialize(IQVPreferences* preferences, QVExploreParams* params, bool unused, bool& needsUpgrade);
  // Brings an older catalogue up to date: a copy aside first ("catalog.sqlite.pre-v<N>"), then
  // the steps in order, each in one transaction. 0 when nothing was due.
  int upgrade(IQVPreferences* preferences, IQVExploreToolsForUpgrade* tools, const QString& productKey,
              QList<QVExploreKey>* changedKeys, const std::function<bool(int done, int total)>& progress);
  // Whether this start made the catalogue new, found it restored from a backup; its identifier.
  bool newDatabase() const;
  bool wasDatabaseRestored() const;
  // What this start recovered from a damaged catalogue: whether it did, how many photos came back
  // of those the damaged file held (-1 when it could not tell), how many of them came back with
  // their ratings, labels and metadata, the items in all, and where the damaged file is kept;
  // why it was set aside, and whether it was no file at all (a folder, a FIFO, a device, a link to
  // none of them): then it was renamed unread and the new catalogue is empty.
  struct RecoveryReport {
    bool recovered = false;
    int64_t photos = 0;
    int64_t photosBefore = -1;
    int64_t withMarks = 0;
    int64_t items = 0;
    QString keptAt;
    QString why;
    bool notAFile = false;
  };
  RecoveryReport recoveryReport() const;
  // Whether this start found the file changed since its last clean close (another program's
  // write, a session that did not close): the start looked only at its header, length and
  // roots. checkWhole reads it all (SQLite's quick check) and, when that finds damage, marks
  // the file so that the next start recovers it: 0 and *damaged; 1063 when not started.
  bool changedSinceLastClose() const;
  int checkWhole(bool* damaged);
  QString getDatabaseGuid() const;
  QString databasePath() const;
  int schemaVersion() const;
  // Holds the writer between jobs and leaves catalog.sqlite complete on its own; resume.
  int pause();
  void resume();
  // Whether the catalogue file at path is sane (SQLite's integrity check on the file opened
  // read-only, then the catalogue's own checks: its meta table, every table of its schema, no two
  // items of one path, no photo row without its item, no file without its folder);
  // outDuplicates: how many paths more than one item holds; outFindings: what was found wrong, a
  // line each (the integrity check's first lines first).
  int verifyDatabase(const QVQtPath& path, bool& sane, int64_t* outDuplicates = nullptr,
                     QStringList* outFindings = nullptr);
  // The catalogue's text order (set by the application); empty until then.
  std::function<int(const QString&, const QString&, Qt::CaseSensitivity)> fStringCompare;
  // Its case-insensitive order's key of a text, when it has keys (set with it by the application):
  // keys compare as fStringCompare compares two texts that are not empty. A name sort makes one
  // key per name instead of comparing the names at every step.
  std::function<std::optional<QCollatorSortKey>(const QString&)> fStringSortKey;
  void loadConfig(QVConfig* config);
  // The loader thread, started after the start and stopped by shutdown.
  int runLoaderThread();
  bool loaderThreadRunning() const;
  // Tests: how many times the loader has woken from waiting for work (an idle loader does not).
  int64_t loaderWakeupsForTesting() const;
  // A scan of more new or changed files than this announces one "rebuild all" instead of each
  // change (5,000); tests lower it to reach the rule with a small folder (0 restores 5,000).
  static int rebuildAllChanges();
  static void setRebuildAllChangesForTesting(int changes);
  // Tests: catalogues the file at path as a photo without reading it (its key as keyFromPath
  // gives it), in the open catalogue and every one opened later in the run; and the paths of
  // the photo records update wrote, in order.
  void addPhotoForTesting(const QVQtPath& path);
  QStringList updatedPathsForTesting() const;
  // The steps of the ordered stop, then the close of the database (static, as the service's end).
  // (the bus's stop delivers what is pending, then lets every listener go; a later addListener
  // starts a new bus)
  void shutdownDataSources();
  void shutdownCataloger();
  void flushMessagesAndShutdownBus();
  // The catalogue's counts for usage analytics; 0, or the result a test forced for
  // "QVExploreService::makeAnalytics".
  int makeAnalytics(QVExploreAnalytics& record);
  // How many items of a type the catalogue lists (neither removed nor uncatalogued), from the
  // counts it keeps per type: 0, or an error code.
  int listedItemCount(int32_t type, int64_t* outCount);
  static int shutdown();
  // The sync connection, told at its start (lent; null forgets it).
  void setDevivIzuvara(QVDevivIzuvara* connection);
  QVDevivIzuvara* devivIzuvara() const;
  // The factory of the tools that filter catalogue items by their edits: the service keeps its
  // own reference (null drops it). Any thread.
  void setToolsForFilterFactory(IQVToolsForFilterFactory* factory);
  IQVToolsForFilterFactory* toolsForFilterFactory() const;
  // The maker of catalogue previews the browse module registers (lent; null drops it). Setting
  // returns once no call into the one it replaces runs, so its owner may go after setting null.
  void setPreviewGenerator(IQVExploreCatalogPreviewGenerator* generator);
  // Runs f with the registered generator (not while it is being replaced); false when none is.
  bool withPreviewGenerator(const std::function<void(IQVExploreCatalogPreviewGenerator*)>& f) const;
  // The catalogue preview policy that holds for a folder's photos: the folder's own, else that
  // of the nearest folder above it that has one (0 when none has). 0, or the read's code.
  int catalogPreviewPolicy(const QVExploreKey& folderKey, int32_t* outPolicy);
  // Tests: a volume mounted at root (no device needed), for the rest of the run.
  static void addVolumeForTesting(const QString& root, const QString& uuid);
  void setGuidForKeyForTesting(const QVExploreKey& key, const QString& guid);

  // Tests: the upgrade answer of the next start, and the stop steps taken so far.
  static void setNeedsUpgradeForTesting(bool needsUpgrade);
  // Tests: how long a start waits while another process holds the catalogue alone (30 s).
  static void setLockWaitForTesting(int milliseconds);
  QStringList shutdownStepsForTesting() const;

 protected:
  ~QVExploreService() override = default;

 private:
  QVExploreService() = default;

  // A lock of the C++ library rather than Qt's, so that the thread checker sees it.
  mutable std::shared_mutex fLock;
  QStringList fUpdatedPaths;
  std::atomic<QVDevivIzuvara*> fDevivIzuvara{nullptr};
  mutable std::shared_mutex fPreviewGeneratorLock;
  IQVExploreCatalogPreviewGenerator* fPreviewGenerator = nullptr;  // guarded by fPreviewGeneratorLock
  QList<std::pair<QVExploreKey, QString>> fGuidsForTesting;  // guarded by fLock
  CBaseCore* fToolsForFilterFactory = nullptr;               // one reference, guarded by fLock
};
