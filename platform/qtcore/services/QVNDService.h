// The preset and sidecar service as the application calls it: its start with the parameters the
// launch fills, the preset chores of the launch, the photos' settings records (kept in the
// settings database of the service's datastore, in memory before a start names one), the photos'
// settings sidecars, and the extensions of the service's own preset files.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "CBaseCore.h"
#include "QVMessageBus.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDServiceMsg.h"
#include "QVNDServiceParams.h"
#include "QVNDSidecarFile.h"
#include "QVNDSettingsStore.h"

// A photo's stored settings under one module: the settings data (empty when none) and the
// identifiers of the modules that wrote them, first writer first.
class QVNDSettingRecord : public CBaseCore {
 public:
  explicit QVNDSettingRecord(const QByteArray& data, const QStringList& writers = {})
      : fData(data), fWriters(writers) {}
  const QByteArray& data() const { return fData; }
  const QStringList& writers() const { return fWriters; }

 protected:
  ~QVNDSettingRecord() override = default;

 private:
  QByteArray fData;
  QStringList fWriters;
};

class QVConfig;

class QVNDService : public CBaseCore {
 public:
  // The one service, made on first use: sharedInstance lends it, sharedInstanceAddRef hands out
  // a new reference (null while a test forces a result for "QVNDService::sharedInstanceAddRef":
  // the service unavailable).
  static QVNDService* sharedInstance();
  static QVNDService* sharedInstanceAddRef();
  // The debug configuration group of the service.
  static constexpr const char* kConfigNdService = "nd_service";

  // The start (journalled): keeps a reference on params and opens the settings database in the
  // parameters' datastore folder (in memory when it names none); 0, 1005 without parameters, the
  // store's code, or the result a test forced for "QVNDService::initialize" (then nothing is kept).
  int initialize(QVNDServiceParams* params);
  // The parameters of the last successful start, or null (lent).
  QVNDServiceParams* params() const;
  // A photo rendered with its settings and a preset (preset pictures), through the preset
  // processor the start was given: its code; 1063 without a started service or processor.
  int renderWithPreset(QVNDApplyParams* params, QVImageRef& outImage);
  // Reads the debug configuration (nothing is configurable yet).
  static void loadConfig(QVConfig* config);
  // Whether this start found the settings database damaged (or no file) and set it aside, and
  // what it did (QVNDSettingsStore::Recovery; nothing recovered before a start).
  bool wasDatabaseRestored() const;
  QVNDSettingsStore::Recovery storeRecovery() const;
  // Deletes the stored single-filter presets and styles of that identifier (none stored: nothing
  // to delete): 0; 1026 for a style of the program (factory styles stay); the store's code, or the
  // result a test forced for "QVNDService::deletePreset". Any thread.
  int deletePreset(const QString& presetID, bool removeFiles, const QString& category);
  // Takes in the preset folders: 0, or the result forced for "QVNDService::ingestPresets".
  int ingestPresets(bool firstLaunch);
  // What ingestPresetFolder took in: the presets stored, the categories made, the previews kept
  // and the files refused ("NAME: why", in name order).
  struct IngestReport {
    int stored = 0;
    int categoriesMade = 0;
    int previews = 0;
    QStringList refused;
  };
  // Takes in the preset files (QVNDPresetFile, kRawPresetExtension or kRawResizePresetExtension)
  // lying directly in folder, in name order: the categories each names are made where none of
  // that uuid is kept (a category whose parent is neither named nor kept goes to the top), and
  // the preset is stored in its category (replacing one of its uuid), or in fallbackCategory when
  // the file names none. Then each "<category uuid>.png" there becomes that kept category's
  // preview. Links and anything but plain files are refused, as are presets of other usages than
  // presets and styles. 0; 1005 for a folder that is not one; the store's code when it fails.
  int ingestPresetFolder(const QString& folder, const QString& fallbackCategory, IngestReport& out);
  // What a kind of chosen file must be to be taken in: its largest size, and the test of the
  // preset read from it (empty: taken; otherwise why it is not), asked on the calling thread.
  // Without a test only presets (usage 2) are taken and other records are refused as styles.
  struct IngestRules {
    qint64 maxFileBytes = 0;  // 0: the preset file's own bound
    std::function<QString(const QVNDPresetWrapper& preset)> refuse;
  };
  // Takes in preset files chosen one by one into the kept category intoCategory (whatever
  // category a file names), each file whole or not at all, by rules. The report names each
  // refused file ("NAME: why"). 0; 1005 for an empty category; 1016 for one that is not kept.
  int ingestPresetFilesInto(const QStringList& files, const QString& intoCategory, IngestReport& out,
                            const IngestRules& rules);
  int ingestPresetFilesInto(const QStringList& files, const QString& intoCategory, IngestReport& out) {
    return ingestPresetFilesInto(files, intoCategory, out, IngestRules());
  }
  // Forgets the metadata read from every sidecar: 0, or the result forced for
  // "QVNDService::deleteAllSidecarMetadata".
  int deleteAllSidecarMetadata();

  // Tests: what was asked of the service, in order, and a clean slate.
  QStringList deletedPresetsForTesting() const;
  QList<bool> ingestionsForTesting() const;
  int sidecarMetadataDeletionsForTesting() const;
  void resetForTesting();

  // Extensions of raw presets and of raw resize presets, with their full stop.
  static const QString kRawPresetExtension;
  static const QString kRawResizePresetExtension;
  // Extension of a photo's settings sidecar, with its full stop: "<folder>/<base name>.zelk".
  static const QString kSidecarExtension;

  // ---- settings records (any thread) ----
  // A copy of the photo's record under the settings key (one reference for the caller), or
  // null: 0 with or without one; 1005 for an empty identifier or key; the store's code. With
  // readSidecar a photo without any record takes in the records of its sidecar first (once a
  // run), when the sidecar reads and is one brought from elsewhere (it names another photo) or
  // this store was found damaged at its start and set aside; never for a photo whose record was
  // removed in this run, nor from a sidecar that does not read.
  int getSettingForPhotoCopy(const QString& guid, const QString& key, bool readSidecar, QVNDPresetWrapper*& outRecord);
  // Stores the record as the photo's settings under the key (its data, usage, uuid, name and
  // plug-in ids), on the store's thread; returns once a read on any thread sees it. With notify
  // a change message (203, the photo, the key, the context) goes to the listeners. With
  // canWriteSidecar (and the parameters' sidecar switch) message kMsgSidecarWanted asks for the
  // photo's sidecar to be written anew. 0; 1005 for an empty
  // identifier or key or a record without data; the store's code. Tests make one photo's writes
  // fail by forcing "QVNDService::setSettingForPhoto:<guid>".
  int setSettingForPhoto(const QString& guid, const QString& key, QVNDPresetWrapper* record, bool notify,
                         bool canWriteSidecar, const QString& context);
  // ---- settings sidecars (QVNDServiceSidecars.cpp; any thread) ----
  // Writes the photo's sidecar where the parameters' resolver puts it (a version's is its
  // original's): its settings records and its marks, keywords and text fields from the catalogue,
  // replaced whole (QVNDSidecarFile::write). Writes of one service run one at a time, each reading
  // what it writes inside its turn, so the last write holds the last state. *outPath (may be null):
  // the sidecar's path. 0, also with nothing to write (no resolver, an item without a sidecar);
  // 1005 for an empty identifier; the resolver's, the store's or the file's code.
  int writeSidecar(const QString& guid, QString* outPath = nullptr);
  // Takes in the records of the photo's sidecar as readSidecar does (see getSettingForPhotoCopy):
  // whether any was taken.
  bool takeInSidecar(const QString& guid);
  // Removes the sidecar at path (a plain file only): 0 also when there is none.
  int pruneSidecar(const QString& path);
  // Reads the sidecar at path within its bounds (QVNDSidecarFile::read).
  int readSidecar(const QString& path, QVNDSidecarFile::Contents& out);
  // Takes the settings records of the sidecar at path in as the photo's (each replacing the record
  // of its key; nothing is removed). 0; the read's code, then nothing is changed.
  int updateFromSidecar(const QString& guid, const QString& path, const QString& context);
  // The message a setSettingForPhoto that may write the sidecar sends (notify or not), so that the
  // application writes it on a thread of its own (QVNDServiceMsg: the photo, the key).
  static constexpr int kMsgSidecarWanted = 211;

  // Removes it (message 208 when there was one). 0; 1005 for an empty identifier or key.
  int removeSettingForPhoto(const QString& guid, const QString& key, const QString& context);
  // Told of every record stored or removed under a photo's id (the id, the key, the data stored;
  // empty data: removed) on the thread that changed it, once a read sees the change, notify or
  // not. One at a time: a new one replaces it, an empty one clears it.
  using PhotoSettingsObserver = std::function<void(const QString& guid, const QString& key, const QByteArray& data)>;
  void setPhotoSettingsObserver(PhotoSettingsObserver observer);
  // The keys the photo has records under (empty when none): 0; 1005 for an empty identifier; the
  // store's code.
  int getSettingTypesForPhoto(const QString& guid, QStringList& outKeys);
  // Whether the photo has a record under the key.
  bool hasPhotoSettings(const QString& guid, const QString& key);
  // A copy of the single-filter preset or style of that uuid (the program's or the user's), or
  // null: 0 with or without one.
  int getPresetCopy(const QString& presetID, QVNDPresetWrapper*& outPreset);
  // A copy of the photo settings record of that uuid (as the last save names it), or null: 0
  // with or without one.
  int getPhotoSettingCopyByUuid(const QString& uuid, QVNDPresetWrapper*& outRecord);

  // ---- style categories and styles (any thread) ----
  // Categories are kept in the settings database and read at each start (the panes make theirs
  // again at each start); the program's styles are held in memory as they are added; the user's
  // are records of the settings database (usage 3, under their category's uuid as the settings
  // key), each a member of that category.
  // A copy of the category of that usage and uuid (one reference), or null: 0 either way; 1005
  // for an empty uuid. The plug-in id is not part of the look-up.
  int getCategoryCopy(int usage, const QString& uuid, const QString& pluginID, QVNDPresetCategory*& outCategory);
  // A copy of the category of that usage and name lying in a category named parentName (one
  // reference): 0; 1016 when there is none such (outCategory null).
  int getCategoryByNameCopy(const QString& parentName, const QString& name, int usage,
                            QVNDPresetCategory*& outCategory);
  // Copies of the category of that uuid and of every category below it, each before the ones it
  // holds (one reference each): 0, with nothing for an unknown uuid.
  int categoryTreeCopy(const QString& uuid, QList<QVNDPresetCategory*>& outCategories);
  // Copies of the categories of that usage lying directly in parentUuid (empty: the top level), in
  // the order they were kept (one reference each): 0.
  int childCategoriesCopy(const QString& parentUuid, int usage, QList<QVNDPresetCategory*>& outCategories);
  // Writes the preset's data as a preset file at path (0600, replaced whole or left as it was):
  // 0; 1005 for none or one without data; 1003 when the file cannot be written. The category
  // is not recorded in the file.
  int writePreset(QVNDPresetWrapper* preset, const QString& path, QVNDPresetCategory* category);
  // Keeps a copy of the category (replacing one of its usage and uuid) in the settings database,
  // then tells the listeners (kMsgCategorySaved, its uuid, the context): 0; 1005 for none, an
  // empty uuid, a name over kMaxCategoryNameBytes of UTF-8, a parent at or below itself, or a
  // place deeper than kMaxCategoryDepth levels (with what lies below it); the store's code.
  int saveCategory(QVNDPresetCategory* category, const QString& context);
  // Deletes the category, every category below it and the presets they hold, in one
  // transaction, then tells the listeners (kMsgCategoryDeleted per category): 0; 1005 for an
  // empty uuid; 1016 for an unknown one; the store's code.
  int deleteCategory(const QString& uuid, const QString& context);
  static constexpr int kMaxCategoryNameBytes = 1024;
  static constexpr int kMaxCategoryDepth = 64;
  // Change messages of presets and categories (QVNDServiceMsg::kind; presetID names the preset
  // or the category).
  static constexpr int kMsgServiceStarted = 200;
  static constexpr int kMsgPresetSaved = 202;
  static constexpr int kMsgPresetDeleted = 204;
  static constexpr int kMsgIngestDone = 210;
  static constexpr int kMsgCategorySaved = 205;
  static constexpr int kMsgCategoryDeleted = 206;
  // Copies of the category's styles (one reference each): the user's in name order, then the
  // program's in the order they were added; with visibleOnly those menus hide are left out. 0;
  // 1005 for no category; the store's code.
  int presetsByCategoryCopy(QVNDPresetCategory* category, bool visibleOnly, QList<QVNDPresetWrapper*>& outPresets);
  // Copies of what the category of that uuid holds, presets and styles alike (one reference each),
  // in name order: 0; 1005 for an empty uuid; 1016 for one no category is kept under; the store's
  // code.
  int categoryMembersCopy(const QString& uuid, QList<QVNDPresetWrapper*>& outPresets);
  // Stores a user style or preset (replacing the one of its uuid) as a member of its first
  // category; with notify, then tells the listeners (kMsgPresetSaved, its uuid, the context): 0;
  // 1005 for none, one without uuid, data or category; 1026 for one of the program's; the
  // store's code.
  int savePreset(QVNDPresetWrapper* preset, bool notify, const QString& context);
  // Gives a stored user preset or style a new name (its settings, category and uuid kept): 0; 1005
  // for an empty name (spaces alone count as empty); 1026 for one of the program's; 1016 for an
  // uuid nothing is stored under; the store's code.
  int renamePreset(const QString& presetID, const QString& name);
  // Adds a copy of one of the program's styles (its factory flag set) in memory: 0; 1005 for none
  // or one without uuid or category.
  int addFactoryPreset(QVNDPresetWrapper* preset);
  // Copies of every single-filter preset and style, in name order (one reference each for the
  // caller): 0; the store's code.
  int getPresetsCopy(QList<QVNDPresetWrapper*>& outPresets);
  // The same of one kind: the records whose plug-in ids name pluginID (the edit settings' key for
  // develop presets; the metadata, search, export and import presets and each pane's styles have
  // ids of their own), and those that name none (as preset files and packages bring presets). An
  // empty pluginID names every record.
  int getPresetsCopy(const QString& pluginID, QList<QVNDPresetWrapper*>& outPresets);
  // A category's preview picture (its presets' menus show it): stored as a PNG in the settings
  // database under the category's uuid, replacing the one there. 0; 1005 for an empty uuid or a
  // null picture, or one over 4096 pixels on a side; the store's code. Any thread.
  int saveCategoryPreview(const QString& categoryUuid, const QImage& picture, const QString& context);
  // The picture saveCategoryPreview stored last (null without one): 0 either way; the store's code.
  int categoryPreview(const QString& categoryUuid, QImage& outPicture);
  // The largest side of a category preview picture.
  static constexpr int kCategoryPreviewMaxSide = 4096;
  // The record usage of category pictures (apart from photos' settings and presets).
  static constexpr int kUsageCategoryPreview = 7;
  // Whether the photo's sidecar holds settings of a newer kind than this version reads: no
  // sidecar is read yet, so false. 0.
  int getNewerTypeExistsForPhoto(const QString& guid, bool& outExists);
  // ---- presets shared with the other edition (any thread) ----
  // Whether a user preset, style or program style of that uuid is kept: 0; the store's code.
  int presetExists(const QString& presetID, bool& outExists);
  // Copies of every stored record of that usage, in name order (one reference each): 0; the
  // store's code.
  int searchPresetsCopy(int usage, QList<QVNDPresetWrapper*>& outPresets);
  // Writes the preset as the preset file "<uuid>.qvpreset" (QVNDPresetFile, with its category
  // chain) in the parameters' common presets folder (made 0700 when missing; the file 0600,
  // replaced whole): 0; 1005 for none, one without data or name, an uuid that is not a plain
  // file name, or no common folder; 1003 when it cannot be written.
  int writeCommonPreset(QVNDPresetWrapper* preset, const QString& context);
  // Whether an uuid can name a file of its own in a folder: not empty, at most 200 characters,
  // letters, digits, '-', '_', '{', '}' and '.' only, and not "." or "..".
  static bool isPlainPresetFileName(const QString& presetID);

  // Where the records live (empty while they are kept in memory).
  QString settingsDatabasePath();
  // A consistent copy of the settings database as a new file at path (QVNDSettingsStore::snapshot),
  // taken between two writes: 0, 1003 without a store.
  int snapshotDatabase(const QString& path);

  // A new reference on the photo's stored settings under the module, in *outSetting (null
  // first): 0 with null when the photo has none; 1005 for a null out-parameter, or the result a
  // test forced for "QVNDService::getSettingForPhotoCopy".
  static int getSettingForPhotoCopy(const QString& globalID, const QString& moduleID, QVNDSettingRecord** outSetting);
  // Tests: a record the look-ups above find (any thread), and none again.
  static void storeSettingForTesting(const QString& globalID, const QString& moduleID, const QByteArray& data,
                                     const QStringList& writers);
  static void clearStoredSettingsForTesting();

  // The summary of a settings record: one bit per kind of settings it holds (bit 8 noise
  // reduction). The edit engine reads no settings yet: 0, or the value a test forced for
  // "QVNDService::stackSettingsToBitfield".
  static uint32_t stackSettingsToBitfield(const QByteArray& settingsData);

  // Stops the service (journalled): 0, or the result a test forced for "QVNDService::shutdown".
  static int shutdown();

  // ---- change messages ----
  using Bus = QVMessageBus<QVNDServiceMsg>;
  // Adds a listener (held by a reference), told at most once per interval on the bus's thread.
  void addListener(Bus::IQVMessageBusListener* listener, int intervalMs = 0);
  // Removes it; once this returns the listener is no longer called (unless called from inside
  // its own message).
  void removeListener(Bus::IQVMessageBusListener* listener);
  // Nothing in the service sends messages until its store exists; tests post them.
  int postMessagesForTesting(const std::vector<QVNDServiceMsg>& messages);

 protected:
  ~QVNDService() override = default;

 private:
  QVNDService() = default;

  mutable QMutex fLock;
  QMutex fSidecarLock;  // one sidecar write at a time
  QSet<QString> fSidecarTried;  // guarded by fLock: photos whose sidecar is not to be taken in (again)
  int getStoredSettingCopy(const QString& guid, const QString& key, QVNDPresetWrapper*& outRecord);
  PhotoSettingsObserver fPhotoSettingsObserver;  // guarded by fLock
  // The observer, told outside the lock.
  void tellPhotoSettingsObserver(const QString& guid, const QString& key, const QByteArray& data);
  QVRef<QVNDServiceParams> fParams;
  QStringList fDeletedPresets;
  QList<bool> fIngestions;
  int fSidecarMetadataDeletions = 0;
  QList<QVRef<QVNDPresetCategory>> fCategories;     // guarded by fLock
  QList<QVRef<QVNDPresetWrapper>> fFactoryPresets;  // guarded by fLock
  // A copy of the program's style of that uuid (one reference), or null.
  QVNDPresetWrapper* factoryPresetCopy(const QString& uuid) const;
  // Made with the first listener; stopped and let go by shutdown (guarded by fLock).
  Bus* fBus = nullptr;
  // The bus (with a reference for the caller), made when make is set; null otherwise.
  Bus* busAddRef(bool make);
  // The settings store: the datastore's, or one in memory until a start names a datastore (made
  // on first use; null when it cannot be opened). Replaced by initialize, dropped by shutdown;
  // a caller's copy keeps the one it took alive.
  std::shared_ptr<QVNDSettingsStore> store();
  // Opens the store in folder (empty: in memory) in place of the current one, and reads its
  // categories.
  int openStore(const QString& folder);
  // Takes the store's categories into memory (replacing those of the same usage and uuid).
  int loadCategories();
  void postMessage(int kind, const QString& guid, const QString& key, const QString& context);
  std::shared_ptr<QVNDSettingsStore> fStore;  // guarded by fLock
};
