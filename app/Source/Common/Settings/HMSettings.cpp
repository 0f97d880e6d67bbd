// The settings object: first use, the read and write cycles, reset and saving.
#include "HMSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <mutex>

#include "HMHostConfig.h"
#include "HMPrivateFileWriter.h"
#include "HMUtilsBase.h"
#include "KTZSettings.h"
#include "QVBookmarkManager.h"
#include "QVColorProfile.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVQtSysInfo.h"
#include "QVQtTemporaryDir.h"

// Builds the process's settings object on first use and carries its values between members and
// store. load reads first, then writes the defaults of a first start and the files for other
// processes; later changes stay in the members until writeSettings copies them to the store. The
// cycles that can be called from other threads post themselves to the main thread and return. The
// lock returned here guards the bookmark slots, whose pointers are counted references, so a swap
// and a read with its retain exclude each other.
std::shared_mutex& HMSettingsValueLock() {
  static std::shared_mutex lock;
  return lock;
}

QVariant HMSettingsDebugDefault() { return QVariant(QVQtSysInfo::isDebugBuild() ? 1 : 0); }

// The first match decides: a configuration that answers yes to both questions gets 4, not 5.
QVariant HMSettingsLightroomFileTypeDefault() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  if (config->supportsSmartPhotoPSD()) return QVariant(4);
  if (config->stelvoStandalone()) return QVariant(5);
  return QVariant(0);
}

namespace {

std::atomic<HMSettings*> sInstance{nullptr};
// Held only while the object is built and loaded; later calls read sInstance without it.
std::mutex sInstanceLock;

// Whether the application object's end will call SyncAtApplicationEnd: its end runs the post
// routines once, so a process that makes another one after it (the tests do) arms it again.
std::atomic<bool> sApplicationEndArmed{false};

// Syncs the shared store when the Qt application object ends, so that what was set in
// memory or written to the store is on disk however the program returns; the files for other
// processes still queued are written first.
void SyncAtApplicationEnd() {
  sApplicationEndArmed.store(false);
  // Reads the pointer itself, since sharedInstance would build a settings object while the
  // application is ending.
  HMSettings* settings = sInstance.load();
  if (!settings) return;
  settings->waitForFileWrites();
  settings->syncStore();
}

// The last folder name is the translated word, so the path depends on the translation in use at
// the call.
QString HomePictures() {
  return QVQtPathUtils::getFolderPath(16).path() + "/" + QCoreApplication::translate("HMSettings", "Pictures");
}

// Fills one member from its key as the row's kind says; HM_WO rows fall to the default case and
// are not read.
template <class T>
void ReadRow(KTZSettings* store, HMCachedValue<T>& member, const char* key, const QVariant& defaultValue, int kind) {
  switch (kind) {
    case HM_RW:
    case HM_RO:
      member.set(HMFromVariant<T>(store->value(key, defaultValue)));
      break;
    case HM_CUR:
      // A missing key leaves the member as it is: with true held and a table default of false,
      // HM_CUR keeps true where HM_RW would give false.
      member.set(HMFromVariant<T>(store->value(key, HMToVariant<T>(member.get()))));
      break;
    case HM_B2I:
      if constexpr (std::is_same_v<T, bool>) member.set(store->value(key, defaultValue).toBool());
      break;
    default:
      break;
  }
}

// The counterpart of ReadRow: HM_RO rows are read but not written back, and an HM_B2I bool is
// stored as the number 1 or 0.
template <class T>
void WriteRow(KTZSettings* store, const HMCachedValue<T>& member, const char* key, int kind) {
  switch (kind) {
    case HM_RW:
    case HM_CUR:
    case HM_WO:
      store->setValue(key, HMToVariant<T>(member.get()));
      break;
    case HM_B2I:
      // The template is made for every row's type, and the choice between 1 and 0 would not
      // compile for one such as QString, hence the compile-time test.
      if constexpr (std::is_same_v<T, bool>) store->setValue(key, QVariant(member.get() ? 1 : 0));
      break;
    default:
      break;
  }
}

}  // namespace

void HMSettings::WaitForSharedFileWrites() {
  if (HMSettings* settings = sInstance.load(std::memory_order_acquire)) settings->waitForFileWrites();
}

HMSettings* HMSettings::sharedInstance() {
  // Pairs with the release store below: a thread that sees the pointer also sees the finished
  // constructor's work.
  HMSettings* settings = sInstance.load(std::memory_order_acquire);
  if (settings) return settings;
  std::lock_guard<std::mutex> lock(sInstanceLock);
  // Another thread may have built the object while this one waited for the lock.
  settings = sInstance.load();
  if (settings) return settings;
  Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
  settings = new HMSettings();
  // Published before load, so code that load reaches gets the object from the first test above
  // instead of locking sInstanceLock again, which would hang. A thread asking during load gets the
  // object with what has been read so far.
  sInstance.store(settings, std::memory_order_release);
  ArmApplicationEnd();
  settings->load();
  return settings;
}

HMSettings::HMSettings() : fFileWriter(std::make_unique<HMPrivateFileWriter>()) {
// Every table member starts at its default; these values stay when there is no store, and HM_CUR
// rows fall back to them on the first read.
#define HM_INIT_MEMBER(Type, name, Name, key, def, kind) m_##name.set(HMFromVariant<HMValue_##Type>(def));
  HM_SETTINGS_ALL_KEYS(HM_INIT_MEMBER)
#undef HM_INIT_MEMBER
  m_fillLayerPresetName.set(QCoreApplication::translate("HMSettings", "None"));
  CFStringRef key = HMHostConfig::sharedInstance()->settingsKey();
  fStore = key ? HMUtils::CreateSettingsForProduct(QVQtCF::toQString(key)) : nullptr;
  if (!fStore) {
    static std::once_flag logged;
    // Once per process, however many settings objects are made.
    std::call_once(logged, [] { QV_LOG_EVENT(1026); });
  }
  fRecentFiles.setFileLimit(10);
}

HMSettings::~HMSettings() {
  // An object made beside the shared one must not clear the shared pointer.
  if (sInstance.load() == this) sInstance.store(nullptr);
  releaseBookmarkPaths();
  setBrowseLastBrowsedPath(nullptr);
  // The file writer is a member and goes after this body; its destructor writes what is still
  // queued.
  delete fStore;
}

void HMSettings::load() {
  readSettings();
  checkStoreRead();
  readWindowSettings();
  // Must follow readSettings, which picks the default folders and bookmarks: on a first start this
  // stores what the members hold.
  writeSettingsIfNecessary();
  saveLightroomPList(true);
  writeLocaleSettingsFile();
}

void HMSettings::ArmApplicationEnd() {
  // Test and set are one step, so repeated calls add the routine once per application object.
  if (!sApplicationEndArmed.exchange(true)) qAddPostRoutine(SyncAtApplicationEnd);
}

// Also false without an application object: the caller then does the work on its own thread.
bool HMSettings::PostedToMainThread(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) return false;
  // Runs later from the application's event loop, where the same method finds itself on the main
  // thread and goes on. The work holds a bare this, so the object must still exist then.
  QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
  return true;
}

QVariant HMSettings::directValue(const QString& key, const QVariant& defaultValue) const {
  return fStore ? fStore->value(key, defaultValue) : defaultValue;
}

void HMSettings::setDirectValue(const QString& key, const QVariant& value) {
  if (fStore) fStore->setValue(key, value);
}

bool HMSettings::getBoolValueFromKey(const char* key, bool defaultValue) const {
  return directValue(QString::fromUtf8(key), defaultValue).toBool();
}

QString HMSettings::DefaultMemoryCachePath() {
  return QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path();
}

QVQtPath HMSettings::findDefaultPhotoLocation() { return QVQtPathUtils::picturesPath(); }

QString HMSettings::lastOpenedDir() const {
  QVQtPath path = lastOpenedPath();
  // The folder "/a/b" gives itself and the file "/a/b/c.jpg" gives "/a/b"; a path no longer on
  // disk also gives its parent.
  return QFileInfo(path.path()).isDir() ? path.path() : QFileInfo(path.path()).path();
}

// Uses fStore untested, as WriteKeyTables does; the cycles return before this when it is null.
void HMSettings::ReadKeyTables() {
#define HM_READ_ROW(Type, name, Name, key, def, kind) ReadRow(fStore, m_##name, key, def, kind);
  HM_SETTINGS_ALL_KEYS(HM_READ_ROW)
#undef HM_READ_ROW
}

void HMSettings::WriteKeyTables() {
#define HM_WRITE_ROW(Type, name, Name, key, def, kind) WriteRow(fStore, m_##name, key, kind);
  HM_SETTINGS_ALL_KEYS(HM_WRITE_ROW)
#undef HM_WRITE_ROW
}

// Prefers the stored bookmark; failing that, makes one from the older text key and then removes
// that key. When no bookmark can be made, removeAlways decides whether the text goes too or stays
// for another try at the next read. With nothing stored the slot is left as it was.
void HMSettings::ReadCloudFolder(BookmarkSlot slot, const char* bookmarkKey, const char* oldKey, bool removeAlways) {
  QVBookmark* bookmark = nullptr;
  readBookmark(bookmarkKey, bookmark);
  if (bookmark) {
    TakeBookmark(slot, bookmark);
    return;
  }
  QString text = fStore->value(oldKey, QString()).toString();
  if (text.isEmpty()) return;
  QVBookmark* made = QVBookmark::create(text, true);
  if (made) TakeBookmark(slot, made);
  if (made || removeAlways) fStore->remove(QString::fromUtf8(oldKey));
}

void HMSettings::readSettings() {
  if (PostedToMainThread([this] { readSettings(); })) return;
  // Set ahead of the store test, so it holds without a store too.
  m_workingColorSpace.set(QVQtCF::toQString(kQVColorProfileDisplayNameSRGB));
  if (!fStore) return;

  QVQtPath lastOpened = lastOpenedPath();
  readBookmark("LastOpenPath", lastOpened);
  if (lastOpened.isEmpty()) lastOpened.setPath(HomePictures(), true);
  m_lastOpenedPath.set(lastOpened);
  QVBookmarkManager::checkOutPath(lastOpened);

  ReadKeyTables();
  if (lastBrowsedTab().isEmpty()) setLastBrowsedTab(HMConstants::kBrowseTabName);
  // A stored 60000 is taken as 300000, and below a tile store type of 1 as 0. Both must follow
  // ReadKeyTables, which would overwrite them; only the members change here.
  if (timeBetweenPolledScans() == 60000) setTimeBetweenPolledScans(300000);
  if (tileStoreType() == 1) setTileStoreType(0);
  // This key has no row in the tables, so it is read here and written in writeSettings by hand.
  setShowLegacyBrowseTab(fStore->value("ShowLegacyBrowseTab", false).toBool());

  ReadCloudFolder(kDropbox, "DropboxPathBM", "DropboxPath", true);
  ReadCloudFolder(kGoogleDrive, "kGoogleDrivePathBM", "kGoogleDrivePath", false);
  ReadCloudFolder(kOneDrive, "SkyDrivePathBM", "SkyDrivePath", false);

  readRecentFiles();
  readRecentFiles2();
  readDocEditOptions();
  readVolumes();
  readExternalEditors();
  readRootPathsWithSubfolderViewEnabled();

  readBrowseLastBrowsedPath();

  QVQtPath cache = browseDiskCacheLocation();
  readBookmark("BrowseDiskCacheLocation", cache);
  if (cache.isEmpty()) cache = DefaultBrowseCachePath();
  m_browseDiskCacheLocation.set(cache);
  QVBookmarkManager::checkOutPath(cache);
  QVQtPath photos = defaultPhotoLocation();
  readBookmark("BrowseDefaultPhotoLocation", photos);
  if (photos.isEmpty()) photos = findDefaultPhotoLocation();
  m_defaultPhotoLocation.set(photos);
  QVBookmarkManager::checkOutPath(photos);

  QVBookmark* bookmark = nullptr;
  readBookmark("PluginsPathBM", bookmark);
  // Taken even when null, which empties the slot, unlike ReadCloudFolder.
  TakeBookmark(kPlugins, bookmark);
  // Cleared between reads: a pointer left from the slot before would put one reference in two
  // slots and release it twice.
  bookmark = nullptr;
  readBookmark("LastBrowsedPathBM", bookmark);
  if (!bookmark) bookmark = QVBookmark::create(HomePictures(), true);
  TakeBookmark(kLastBrowsed, bookmark);
  bookmark = nullptr;
  readBookmark("MemoryCachePath", bookmark);
  if (!bookmark) bookmark = QVBookmark::create(DefaultMemoryCachePath(), true);
  // Done before the slot takes the bookmark, while this function still owns the reference;
  // afterwards another thread could replace and release it.
  if (bookmark) bookmark->checkout();
  TakeBookmark(kMemoryCache, bookmark);

  readNewFillLayerSettings(fStore);
  readShowMaskSettings(fStore);
  readTextToolSettings(fStore);
  // Each read cycle puts the configuration's value back, whatever was set since.
  setHostPluginID(HMHostConfig::sharedInstance()->defaultHostPluginID());

  readPerCameraDefaults();
  // The current style is the fallback, so a missing key changes nothing.
  QVCoreStackBundlePortrait::sDefaultStyle.store(
      fStore->value("PortraitDefault", QVCoreStackBundlePortrait::sDefaultStyle.load()).toInt());
  QVCoreStackBundleDenoiseAI::sDefaultStyle.store(
      fStore->value("DenoiseAIDefault", QVCoreStackBundleDenoiseAI::sDefaultStyle.load()).toInt());
  initializeThemeColors();
}

void HMSettings::readWindowSettings() {
  if (!fStore) return;
  // A value of the wrong type (a hand-edited file) reads as the key's default.
  const QVariant position = fStore->value("MainWindowPositionV4", QPoint(-1, -1));
  const QVariant size = fStore->value("MainWindowSizeV4", QSize(-1, -1));
  bool stateIsNumber = false;
  const uint state = fStore->value("MainWindowStateV4", 2u).toUInt(&stateIsNumber);
  // The type is tested because a failed conversion would give (0, 0), which looks like a real
  // position, instead of (-1, -1).
  m_mainWindowPosition.set(position.typeId() == QMetaType::QPoint ? position.toPoint() : QPoint(-1, -1));
  m_mainWindowSize.set(size.typeId() == QMetaType::QSize ? size.toSize() : QSize(-1, -1));
  // Text that is no number, such as "abc", gives 2, while the text "1" reads as 1.
  m_mainWindowState.set(stateIsNumber ? state : 2u);
}

// Copies the held values into the store without forcing them to disk: saveToDisk syncs afterwards,
// writeSettingsIfNecessary asks for a flush. The main window's frame is not part of it.
void HMSettings::writeSettings() {
  if (PostedToMainThread([this] { writeSettings(); })) return;
  if (!fStore) return;
  writeBookmark("LastOpenPath", lastOpenedPath());
  writeBookmark("BrowseDiskCacheLocation", browseDiskCacheLocation());
  writeBookmark("BrowseDefaultPhotoLocation", defaultPhotoLocation());
  {
    // Bookmark returns a reference of its own, so each pointer stays valid through the write even
    // if another thread replaces the slot.
    QVBookmarkHolder plugins(Bookmark(kPlugins)), browsed(Bookmark(kLastBrowsed)), memory(Bookmark(kMemoryCache));
    writeBookmark("PluginsPathBM", plugins.get());
    writeBookmark("LastBrowsedPathBM", browsed.get());
    writeBookmark("MemoryCachePath", memory.get());
  }
  writeRecentFiles();
  writeRecentFiles2();
  writeRootPathsWithSubfolderViewEnabled();
  writeDocEditOptions();
  writeVolumes();
  writeExternalEditors();
  writeLocaleSettingsFile();
  writeNewFillLayerSettings(fStore);
  writeShowMaskSettings(fStore);
  writeTextToolSettings(fStore);
  WriteKeyTables();
  {
    QVBookmarkHolder dropbox(Bookmark(kDropbox)), google(Bookmark(kGoogleDrive)), one(Bookmark(kOneDrive));
    writeBookmark("DropboxPathBM", dropbox.get());
    writeBookmark("kGoogleDrivePathBM", google.get());
    writeBookmark("SkyDrivePathBM", one.get());
  }
  writeBrowseLastBrowsedPath();
  fStore->setValue("ShowLegacyBrowseTab", showLegacyBrowseTab());
  if (QVProcessGetSandboxed()) writeShadowCopy();
  writePerCameraDefaults();
  fStore->setValue("PortraitDefault", QVCoreStackBundlePortrait::sDefaultStyle.load());
  fStore->setValue("DenoiseAIDefault", QVCoreStackBundleDenoiseAI::sDefaultStyle.load());
}

void HMSettings::writeSettingsIfNecessary() {
  if (PostedToMainThread([this] { writeSettingsIfNecessary(); })) return;
  // The store's file marks an earlier start: once it exists nothing is written here, and changed
  // members wait for another write cycle.
  if (!fStore || QFileInfo::exists(fStore->fileName())) return;
  writeSettings();
  // A first start's defaults are written by the store's own thread (aside, then renamed over,
  // 0600), its disk syncs off this one: nothing is lost by a crash before they land, the next
  // start writes them again. The application's end writes what is still in memory.
  fStore->requestFlush();
  // Matters under a later application object, as the end of the one before cleared the flag.
  ArmApplicationEnd();
}

int HMSettings::saveToDisk() {
  // From another thread, 0 means only that the save was posted, not that it was done.
  if (PostedToMainThread([this] { saveToDisk(); })) return 0;
  writeSettings();
  syncStore();
  // Everything on disk when this returns, the language file too.
  waitForFileWrites();
  // Written at once, not queued, and its result is the only one returned.
  return saveLightroomPList();
}

void HMSettings::reset() {
  if (PostedToMainThread([this] { reset(); })) return;
  // The sign-in record lives beside the settings file, in the credential store: a reset forgets it too.
  setSmugMugAuth(QByteArray());
  if (!fStore) return;
  for (const QString& key : fStore->allKeys()) fStore->remove(key);
  // Needed before the read: ReadCloudFolder leaves a slot alone when nothing is stored, so the old
  // cloud folders would outlive the reset.
  releaseBookmarkPaths();
  readSettings();
  writeSettingsIfNecessary();
  saveLightroomPList();
  writeLocaleSettingsFile();
}

QVBookmark* HMSettings::Bookmark(BookmarkSlot slot) const {
  std::shared_lock<std::shared_mutex> lock(HMSettingsValueLock());
  QVBookmark* bookmark = fBookmarks[slot];
  // Retained while the lock is held; otherwise TakeBookmark could release the last reference
  // between the read and the retain.
  if (bookmark) bookmark->retain();
  return bookmark;
}

void HMSettings::SetBookmark(BookmarkSlot slot, QVBookmark* bookmark) {
  // Retained before the old one is released, so setting the bookmark a slot already holds cannot
  // destroy it.
  if (bookmark) bookmark->retain();
  TakeBookmark(slot, bookmark);
}

void HMSettings::TakeBookmark(BookmarkSlot slot, QVBookmark* bookmark) {
  QVBookmark* old = nullptr;
  {
    std::unique_lock<std::shared_mutex> lock(HMSettingsValueLock());
    old = fBookmarks[slot];
    fBookmarks[slot] = bookmark;
  }
  // Released outside the lock, since this may be the last reference and the bookmark's destruction
  // should not run with the lock held.
  if (old) old->release();
}

void HMSettings::releaseBookmarkPaths() {
  for (int slot = 0; slot < kBookmarkCount; ++slot) TakeBookmark(BookmarkSlot(slot), nullptr);
}

