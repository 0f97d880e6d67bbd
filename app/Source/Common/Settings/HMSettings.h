// The application's one settings object: every preference under its fixed key in the
// per-user store, cached members read at first use and written back by the write cycle,
// direct keys read and written at each call, and the two property-list files for other
// processes.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVariant>

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CredentialStore.h"
#include "HMConstants.h"
#include "HMDocEditOptions.h"
#include "HMEmitterTypes.h"
#include "HMFileListPersister.h"
#include "HMSettingsBackupKeys.h"
#include "HMSettingsBatchKeys.h"
#include "HMSettingsDirect.h"
#include "HMSettingsEditToolsKeys.h"
#include "HMSettingsExportKeys.h"
#include "HMSettingsKeys.h"
#include "HMSettingsLayoutKeys.h"
#include "HMSettingsPrintKeys.h"
#include "HMSettingsSyncKeys.h"
#include "HMSettingsToolKeys.h"
#include "HMSettingsValue.h"
#include "IQVDialogSettings.h"
#include "IQVShortcutSettings.h"
#include "QVBookmark.h"
#include "QVCoreGraphicsDeviceID.h"
#include "QVExploreKey.h"
#include "QVExploreMetadataProperties.h"
#include "QVImageFormatDesc.h"
#include "QVPreferenceKeys.h"
#include "QVQtPath.h"
#include "QVTextToolUiProperties.h"

class BRViewLocation;
struct QVPrintAreaSettings;
struct QVPrintSettings;
class HMPrivateFileWriter;
class HMAutoMarkRule;
class QVQtTemporaryDir;
class KTZSettings;

// Defaults of the key tables that depend on the build or the edition.
QVariant HMSettingsDebugDefault();
QVariant HMSettingsLightroomFileTypeDefault();
// 2 (per centimetre) when the interface language is German, else 1 (per inch).
QVariant HMSettingsCropResolutionUnitsDefault();
// The theme's background colour.
QVariant HMSettingsPreviewBackgroundDefault();
// The edition's choice of opening photos one at a time.
QVariant HMSettingsSingleEditModeDefault();

enum { HM_RW, HM_RO, HM_WO, HM_CUR, HM_B2I };

// Threads: cached scalars are atomic and every other cached value sits behind one lock, so
// any thread may read them; the store serialises its own calls. The cycles, reset and
// saveToDisk run on the main thread: called from another thread they are posted to it and
// return at once. Grouped keys are named "Group/Key"; no group is ever opened on the store.
class HMSettings : public QObject, public IQVShortcutSettings, public IQVDialogSettings {
 public:
  // ---- dialog geometry and the shortcut manager's values (direct, main thread) ----
  // A dialog's frame under "<class>Geometry" and each splitter's dividers, at any depth, under
  // "<class>SplitterState-<object name>" (the class the dialog's meta-object names). Nothing
  // stored, or an empty value, restores nothing.
  virtual void restoreGeometry(QDialog* dialog) override;
  virtual void saveGeometry(const QDialog* dialog) override;
  virtual QString shortcutStyleID() const override;
  virtual void setShortcutStyleID(const QString& styleID) override;
  virtual bool shortcutExpandAll() const override;
  virtual void setShorcutExpandAll(bool expandAll) override;

  // The process-wide object, built and loaded on the first call (on the main thread).
  static HMSettings* sharedInstance();

  // A settings object over the store of the running edition (HMHostConfig::settingsKey);
  // load() runs the first-use steps. Without a store (no edition, or a product without one)
  // it logs 1026 once, keeps the defaults and writes nothing.
  HMSettings();
  ~HMSettings() override;
  void load();

  // ---- cycles ----
  void readSettings();
  void readWindowSettings();
  void writeSettings();
  void writeSettingsIfNecessary();
  int saveToDisk();
  // Every key back to its default, the stored sign-in record removed from the credential store.
  void reset();
  void releaseBookmarkPaths();
  // Writes the plist the photo-editor hand-over reads, now, or queued for the settings' file writer
  // (its durable write off the caller's thread; the start queues it). 0 or the error.
  int saveLightroomPList(bool queued = false);
  void getLightroomPrefs(CFMutableDictionaryRef prefs) const;
  // Queues the language file for the settings' file writer (its durable write runs off the
  // caller's thread); 0, or the error when its contents could not be made.
  int writeLocaleSettingsFile();
  void writeShadowCopy();
  void initializeThemeColors();
  bool getBoolValueFromKey(const char* key, bool defaultValue) const;

  // The store (null without one).
  KTZSettings* store() const { return fStore; }
  // Writes the store's pending changes to disk; when that fails (an unwritable folder or file)
  // the store's status and file are logged, once per settings object.
  void syncStore();
  // Returns when the files queued for the settings' file writer are on disk (the quit waits).
  void waitForFileWrites();
  // The same for the shared settings when they have been made; makes none.
  static void WaitForSharedFileWrites();
  // Logs, once per settings object, a store file found damaged when it was first read (it read
  // only in part); called after the first read cycle.
  void checkStoreRead();
  // "<home>/Pictures" style defaults.
  static QVQtPath DefaultBrowseCachePath();
  static QString DefaultMemoryCachePath();
  static QVQtPath findDefaultPhotoLocation();

  // ---- cached keys of the tables ----
#define HM_DECLARE_ACCESSORS(Type, name, Name, key, def, kind) \
  HMValue_##Type name() const { return m_##name.get(); }       \
  void set##Name(const HMValue_##Type& value) { m_##name.set(value); }
  HM_SETTINGS_ALL_KEYS(HM_DECLARE_ACCESSORS)
#undef HM_DECLARE_ACCESSORS
  bool showLegacyBrowseTab() const { return m_showLegacyBrowseTab.get(); }
  void setShowLegacyBrowseTab(bool value) { m_showLegacyBrowseTab.set(value); }

  // ---- preview, graphics processor and disk cache (cached) ----
  bool isYBPreviewEnabled() const { return ybPreviewEnabled(); }
  void enableYBPreview(bool value) { setYBPreviewEnabled(value); }
  void enableFastPanning(bool value) { setFastPanningEnabled(value); }
  void enableFastPreview(bool value) { setFastPreviewEnabled(value); }
  // Replaces the member and switches the pixel creator's renderer at once; the store gets the
  // value at the next write cycle.
  void setGPURender(bool value);
  // The disk cache's total (megabytes) split into the browse previews' and the export's share.
  int browseDiskCacheSize() const;
  int exportDiskCacheSize() const;
  static int defaultDiskCacheSize() { return 5000; }

  // ---- stored paths, bookmarks and lists ----
  QString workingColorSpace() const { return m_workingColorSpace.get(); }
  QVQtPath lastOpenedPath() const { return m_lastOpenedPath.get(); }
  QString lastOpenedDir() const;
  void setLastOpenedPath(const QVQtPath& path) { m_lastOpenedPath.set(path); }
  QVQtPath browseDiskCacheLocation() const { return m_browseDiskCacheLocation.get(); }
  void setBrowseDiskCacheLocation(const QVQtPath& path) { m_browseDiskCacheLocation.set(path); }
  QVQtPath defaultPhotoLocation() const { return m_defaultPhotoLocation.get(); }
  void setDefaultPhotoLocation(const QVQtPath& path) { m_defaultPhotoLocation.set(path); }

  // Bookmark references: the getters lend (the object keeps its reference); the setters
  // retain the new one and release the old one; the key is written by the next write cycle.
  QVBookmark* pluginsPath() const { return Bookmark(kPlugins); }
  QVBookmark* lastBrowsedPath() const { return Bookmark(kLastBrowsed); }
  QVBookmark* memoryCachePath() const { return Bookmark(kMemoryCache); }
  QVBookmark* dropboxPath() const { return Bookmark(kDropbox); }
  QVBookmark* googleDrivePath() const { return Bookmark(kGoogleDrive); }
  QVBookmark* oneDrivePath() const { return Bookmark(kOneDrive); }
  void setPluginsPath(QVBookmark* bookmark) { SetBookmark(kPlugins, bookmark); }
  void setLastBrowsedPath(QVBookmark* bookmark) { SetBookmark(kLastBrowsed, bookmark); }
  void setMemoryCachePath(QVBookmark* bookmark) { SetBookmark(kMemoryCache, bookmark); }
  void setDropboxPath(QVBookmark* bookmark) { SetBookmark(kDropbox, bookmark); }
  void setGoogleDrivePath(QVBookmark* bookmark) { SetBookmark(kGoogleDrive, bookmark); }
  void setOneDrivePath(QVBookmark* bookmark) { SetBookmark(kOneDrive, bookmark); }
  BRViewLocation* browseLastBrowsedPath() const;
  void setBrowseLastBrowsedPath(BRViewLocation* location);

  // The default folder for files the application makes: the held path while it exists on
  // disk, else the user's Pictures folder (the held path stays for the next start).
  QVQtPath browseDefaultPhotoLocation() const;
  void setBrowseDefaultPhotoLocation(const QVQtPath& path);

  // The lists as paths (main thread): each appends the live entries in list order to out,
  // marked as folders as the file system says now. Changes reach the store at the write cycle.
  void recentFiles(QList<QVQtPath>& out) const;
  // The entry's bookmark (the list keeps it), null when none could be made.
  QVBookmark* addRecentFile(const QVQtPath& path);
  QVBookmark* recentBookmark(const QVQtPath& path) const;
  void clearRecentFiles();
  void externalEditors(QStringList& out) const;
  void addExternalEditor(const QString& editor);
  void removeExternalEditor(const QString& editor);
  void clearExternalEditors();
  void rootPathsWithSubfolderViewEnabled(QList<QVQtPath>& out) const;
  void addRootPathWithSubfolderViewEnabled(const QVQtPath& path);
  void removeRootPathWithSubfolderViewEnabled(const QVQtPath& path);

  // The list objects (main thread).
  HMFileListPersister& recentFiles() { return fRecentFiles; }
  HMFileListPersister& externalEditors() { return fExternalEditors; }
  HMFileListPersister& rootPathsWithSubfolderViewEnabled() { return fRootPaths; }
  // The recent photos' keys. The list is kept in its stored form, which names the catalogue it
  // came from: read before the catalogue opens (at launch) or written after it closes (at quit),
  // its keys still name their photos once that catalogue is open.
  void recentFiles2(QList<QVExploreKey>& keys) const { keys = bytesToKeyList(m_recentFiles2.get()); }
  void setRecentFiles2(const QList<QVExploreKey>& keys);
  void addRecentFile2(const QVExploreKey& key);
  HMDocEditOptions docEditOptions() const { return m_docEditOptions.get(); }
  void setDocEditOptions(const HMDocEditOptions& options) { m_docEditOptions.set(options); }

  // The stored-form operations.
  int readBookmark(const char* key, QVBookmark*& bookmark) const;
  int readBookmark(const char* key, QVQtPath& path) const;
  void writeBookmark(const char* key, QVBookmark* bookmark);
  void writeBookmark(const char* key, const QVQtPath& path);
  // A catalogue-key list: keys one after another in the stream form. Decoding stops at the
  // first key that does not read (the earlier ones stay), after 10000 keys or 1 MiB.
  static QList<QVExploreKey> bytesToKeyList(const QByteArray& bytes);
  static QByteArray keyListToBytes(const QList<QVExploreKey>& keys);
  static constexpr int kMaxKeyListKeys = 10000;
  static constexpr qsizetype kMaxKeyListBytes = 1024 * 1024;
  void readRecentFiles();
  void writeRecentFiles();
  void readRecentFiles2();
  void writeRecentFiles2();
  void readDocEditOptions();
  void writeDocEditOptions();
  void readVolumes();
  void writeVolumes();
  // The browse module's last place and the per-camera defaults in the store (their subsystems'
  // folders define them: the settings store lies below those).
  void readBrowseLastBrowsedPath();
  void writeBrowseLastBrowsedPath();
  void readPerCameraDefaults();
  void writePerCameraDefaults();
  static void readFileList(KTZSettings* store, const char* key, HMFileListPersister& list);
  static void writeFileList(KTZSettings* store, const char* key, const HMFileListPersister& list);
  void readExternalEditors();
  void writeExternalEditors();
  void readRootPathsWithSubfolderViewEnabled();
  void writeRootPathsWithSubfolderViewEnabled();
  void readNewFillLayerSettings(KTZSettings* store);
  void writeNewFillLayerSettings(KTZSettings* store);
  void readShowMaskSettings(KTZSettings* store);
  void writeShowMaskSettings(KTZSettings* store);

  // New fill layer and mask display.
  QString fillLayerPresetName() const { return m_fillLayerPresetName.get(); }
  void setFillLayerPresetName(const QString& v) { m_fillLayerPresetName.set(v); }
  QColor fillLayerColor() const { return m_fillLayerColor.get(); }
  void setFillLayerColor(const QColor& v) { m_fillLayerColor.set(v); }
  int fillLayerBlendMode() const { return m_fillLayerBlendMode.get(); }
  void setFillLayerBlendMode(int v) { m_fillLayerBlendMode.set(v); }
  int fillLayerOpacity() const { return m_fillLayerOpacity.get(); }
  void setFillLayerOpacity(int v) { m_fillLayerOpacity.set(v); }
  bool showMask() const { return m_showMask.get(); }
  void setShowMask(bool v) { m_showMask.set(v); }
  uint showMaskMode() const { return m_showMaskMode.get(); }
  void setShowMaskMode(uint v) { m_showMaskMode.set(v); }

  // Window keys read by readWindowSettings.
  QPoint mainWindowPosition() const { return m_mainWindowPosition.get(); }
  QSize mainWindowSize() const { return m_mainWindowSize.get(); }
  uint mainWindowState() const { return m_mainWindowState.get(); }
  void setMainWindowPosition(const QPoint& position) { m_mainWindowPosition.set(position); }
  void setMainWindowSize(const QSize& size) { m_mainWindowSize.set(size); }
  void setMainWindowState(uint state) { m_mainWindowState.set(state); }
  // Writes the held frame (position, size, state); the write cycle leaves these keys alone.
  void writeWindowSettings();

  // ---- module runs (in memory only) ----
  // The integer every module run and batch run is handed as a flag (non-zero: set); no key
  // stores it, and it is 0 until a module that reads it sets it.
  int moduleRunFlag() const { return fModuleRunFlag.load(); }
  void setModuleRunFlag(int value) { fModuleRunFlag.store(value); }

  // ---- panels, navigator and browsers (direct) ----
  // The current module's name: side-panel flags are kept per module in a group of that name.
  QString pluginGroupName() const;
  bool isLeftSidePanelExpanded() const;
  bool isRightSidePanelExpanded() const;
  // Write the current module's flag, then raise the hub's signal, also when nothing changed.
  void setLeftSidePanelExpanded(bool expanded);
  void setRightSidePanelExpanded(bool expanded);
  // The navigator's tab per context: 3 the image-editor filter run, 2 the edit module, else browsing.
  static QString keyForNavigatorContext(int context);
  int navigatorModeType(int context) const;
  void setNavigatorModeType(int context, int mode);
  QVExploreKey lastPresetBrowserCategory() const;
  void setLastPresetBrowserCategory(const QVExploreKey& key);
  QVExploreKey lastFilterBrowserCategory() const;
  void setLastFilterBrowserCategory(const QVExploreKey& key);
  // A learning hub address that replaces the product's (read only; empty: none).
  QString testLearningHubUrl() const;

  // ---- direct keys ----
  // The OpenGL check switch (read only).
  bool checkOpenGL() const;
  bool truncateLogFile() const;
  void setTruncateLogFile(bool value);
  QColor accentColor() const;
  void setAccentColor(const QColor& color);
  // Language, update check, usage and crash reports.
  QLocale::Language language() const;
  void setLanguage(QLocale::Language language, bool inMemory);
  int updateLocaleSettings(CFMutableDictionaryRef dictionary) const;
  bool checkForUpdatesOnLaunch() const;
  void setCheckForUpdatesOnLaunch(bool value);
  void readUpdateSettings(CFStringRef& version, CFStringRef& lastModified, CFStringRef& pubDate) const;
  void writeUpdateSettings(CFStringRef version, CFStringRef lastModified, CFStringRef pubDate);
  QDateTime nextUpdateCheckDateTime();
  void setNextUpdateCheckDateTime(const QDateTime& time);
  QString updateFeedServer() const;
  bool analyticsEnabled() const;
  int analyticsLogLevel() const;
  int analyticsPrivacyState() const;
  void setAnalyticsPrivacyState(int state);
  QString analyticsUUID();
  QString crashReportUserName() const;
  void setCrashReportUserName(const QString& name);
  QString crashReportUserEmail() const;
  void setCrashReportUserEmail(const QString& email);

  // Reads and writes one direct key (nothing without a store).
  QVariant directValue(const QString& key, const QVariant& defaultValue) const;
  void setDirectValue(const QString& key, const QVariant& value);

  // Tool, integration and processing keys (direct).
#define HM_DECLARE_DIRECT(Type, getter, setter, key, def) \
  HMDirect_##Type getter() const;                         \
  void setter(HMDirect_##Type value);
  HM_SETTINGS_TOOL_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_WINDOW_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_LAYOUT_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_BROWSE_STATE_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_BROWSE_PANES_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_FOLDERS_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_EDIT_TOOLS_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_CATALOG_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_EXPORT_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_SYNC_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_KEYWORD_AI_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_PRINT_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_BATCH_DIRECT_KEYS(HM_DECLARE_DIRECT)
  HM_SETTINGS_BACKUP_DIRECT_KEYS(HM_DECLARE_DIRECT)
#undef HM_DECLARE_DIRECT
  // The export dialog's enabled presets and recent folders (direct), each stored as Base64 of
  // an indented JSON object; unreadable values give empty lists.
  std::vector<std::string> exportDialogEnabledPresets() const;
  void setExportDialogEnabledPresets(const std::vector<std::string>& presets);
  std::vector<QVQtPath> exportDialogMRUPaths() const;
  void setExportDialogMRUPaths(const std::vector<QVQtPath>& paths);
  // The panes' and the browse module's saved objects (direct).
#define HM_DECLARE_PANE_STATE(getter, setter, key) \
  void getter(QJsonObject& object) const;          \
  void setter(const QJsonObject& object);
  HM_SETTINGS_PANE_STATE_KEYS(HM_DECLARE_PANE_STATE)
#undef HM_DECLARE_PANE_STATE
  // The second folder of filter plug-ins, kept as a bookmark; empty when none reads.
  QVQtPath secondaryPluginFolderPath() const;
  void setSecondaryPluginFolderPath(const QVQtPath& path);
  // The AI processing device: three identifiers stored bit for bit as 64-bit values (all
  // ones, the processor, included); the fourth is not stored and reads 0.
  QVCoreGraphicsDeviceID aiAccelerator() const;
  void setAIAccelerator(QVCoreGraphicsDeviceID device);

  // The folder for intermediate files (any thread): in a sandboxed process a private temporary
  // folder made on the first call and removed with this object, else the default photo location.
  QVQtPath intermediateFileTempFolder() const;

  // ---- print (direct, main thread) ----
  // The records of a printer's group ("<printer>/<key>"; an empty name addresses the top
  // level). readPrintSettings answers false for an empty name and leaves the record alone.
  bool readPrintSettings(const QString& group, QVPrintSettings& settings) const;
  void writePrintSettings(const QString& group, const QVPrintSettings& settings);
  void readPrintAreaSettings(const QString& group, QVPrintAreaSettings& settings) const;
  void writePrintAreaSettings(const QString& group, const QVPrintAreaSettings& settings);

  // ---- auto-mark rules and the portrait batch (direct, main thread) ----
  // Stored as indented JSON {"version": 1, "rules": [...]}. The getter appends the stored rules
  // whose type is known and answers whether any text was stored.
  void setAutoMarkRules(const std::vector<HMAutoMarkRule>& rules);
  bool getAutoMarkRules(std::vector<HMAutoMarkRule>& rules) const;
  // The Pictures folder when nothing is stored (empty in the store build).
  QString batchSaveSourcePath() const;
  void setBatchSaveSourcePath(const QString& path);
  QString batchSaveDestinationPath() const;
  void setBatchSaveDestinationPath(const QString& path);
  QVImageFormatType batchSaveFileType() const;
  void setBatchSaveFileType(QVImageFormatType type);

  // ---- publishing sign-in and backups (direct) ----
  // The sign-in record lives in the user's credential store, never in the settings file; a
  // record found in the settings file is moved there on the first read. An empty value
  // removes it. The value is never logged.
  QByteArray getSmugMugAuth();
  // The credential store of the running edition (its items named by its preference name).
  static CredentialStore credentialStore();
  void setSmugMugAuth(const QByteArray& record);
  QVQtPath backupLocation() const;
  void setBackupLocation(const QVQtPath& path);
  QVQtPath lastBackupLocation() const;
  void setLastBackupLocation(const QVQtPath& path);

  // The last tool of a nested tool group of the tool bar (direct), under
  // "CurrentNestedTool-<group in lower case>"; 'PTun' when none was saved.
  KTZPreviewerToolName currentNestedTool(const QString& group) const;
  void setCurrentNestedTool(const QString& group, KTZPreviewerToolName tool);

  // ---- browse, import and catalogue (direct) ----
  void clearRecentFiles2();
  QVQtPath lastAddToCatalogLocation() const;
  void setLastAddToCatalogLocation(const QVQtPath& path);
  // A new record the caller owns, never null: empty unless a stored JSON object reads.
  QVExploreMetadataProperties* makeImportMetadata() const;
  // Null stores an empty value.
  void setImportMetadata(const QVExploreMetadataProperties* record);
  // 3 in the browse and resize editions whatever is stored.
  HMConduitPSD conduitPSD() const;
  void setConduitPSD(HMConduitPSD choice);

  // ---- editing tools ----
  // The text tool's style (cached in the group "TextTool"); setting it holds the point size
  // in both size fields.
  void getTextToolTextProperties(_QVTextToolUiProperties& properties) const;
  void setTextToolTextProperties(const _QVTextToolUiProperties& properties);
  void readTextToolSettings(KTZSettings* store);
  void writeTextToolSettings(KTZSettings* store);
  // Direct: the overlay's opacity (0 to 1) stored as a double; the grid spacing stored in
  // hundredths.
  float quickMaskOverlayOpacity() const;
  void setQuickMaskOverlayOpacity(float opacity);
  float transformBundleGridSpacing() const;
  void setTransformBundleGridSpacing(float spacing);

  // ---- window layout (direct) ----
  // The main window's horizontal splitter (left panel, centre, right panel), kept per state of
  // the current module's side panels; storing sets both panel flags from the outer sizes first.
  QString horzSplitterSizesKey() const;
  QList<int> getHorzSplitterSizes() const;
  void setHorzSplitterSizes(const QList<int>& sizes);
  // The vertical splitter (viewer, filmstrip), kept per state of the filmstrip flag; storing a
  // closed filmstrip clears the flag first.
  QString vertSplitterSizesKey() const;
  QList<int> getVertSplitterSizes() const;
  void setVertSplitterSizes(const QList<int>& sizes);
  QList<int> hdrDlgSplitterSizes() const;
  void setHDRDlgSplitterSizes(const QList<int>& sizes);
  // Stored unsigned, unlike the other window states.
  Qt::WindowStates learningHubWindowState() const;
  void setLearningHubWindowState(Qt::WindowStates state);

 private:
  std::atomic<int> fModuleRunFlag{0};
  enum BookmarkSlot { kPlugins, kLastBrowsed, kMemoryCache, kDropbox, kGoogleDrive, kOneDrive, kBookmarkCount };
  QVBookmark* Bookmark(BookmarkSlot slot) const;
  void SetBookmark(BookmarkSlot slot, QVBookmark* bookmark);
  void TakeBookmark(BookmarkSlot slot, QVBookmark* bookmark);  // adopts the caller's reference
  // Called off the main thread: posts work to it and answers true; on it: false.
  bool PostedToMainThread(std::function<void()> work);
  // Has the running application object's end sync the store and wait for the file writes.
  static void ArmApplicationEnd();
  void ReadCloudFolder(BookmarkSlot slot, const char* bookmarkKey, const char* oldKey, bool removeAlways);
  void ReadKeyTables();
  void WriteKeyTables();
  QList<int> ReadSizes(const QString& key, const QStringList& defaultSizes) const;

  KTZSettings* fStore = nullptr;
  // ---- the files for other processes, written off the caller's thread ----
  std::unique_ptr<HMPrivateFileWriter> fFileWriter;
  bool fStoreWriteFailureLogged = false;  // syncStore
  bool fStoreDamageLogged = false;        // checkStoreRead
  mutable std::once_flag fIntermediateFolderOnce;
  mutable std::unique_ptr<QVQtTemporaryDir> fIntermediateFolder;

#define HM_DECLARE_MEMBER(Type, name, Name, key, def, kind) HMCachedValue<HMValue_##Type> m_##name;
  HM_SETTINGS_ALL_KEYS(HM_DECLARE_MEMBER)
#undef HM_DECLARE_MEMBER
  HMCachedValue<bool> m_showLegacyBrowseTab{false};
  HMCachedValue<QString> m_workingColorSpace;
  HMCachedValue<QVQtPath> m_lastOpenedPath;
  HMCachedValue<QVQtPath> m_browseDiskCacheLocation;
  HMCachedValue<QVQtPath> m_defaultPhotoLocation;
  HMCachedValue<QByteArray> m_recentFiles2;  // keyListToBytes form
  HMCachedValue<HMDocEditOptions> m_docEditOptions;
  HMCachedValue<QString> m_fillLayerPresetName;
  HMCachedValue<QColor> m_fillLayerColor{QColor(Qt::white)};
  HMCachedValue<int> m_fillLayerBlendMode{1852797549};
  HMCachedValue<int> m_fillLayerOpacity{50};
  HMCachedValue<bool> m_showMask{false};
  HMCachedValue<uint> m_showMaskMode{1668109135u};
  HMCachedValue<_QVTextToolUiProperties> m_textToolProperties;
  HMCachedValue<QPoint> m_mainWindowPosition{QPoint(-1, -1)};
  HMCachedValue<QSize> m_mainWindowSize{QSize(-1, -1)};
  HMCachedValue<uint> m_mainWindowState{2u};
  std::atomic<int> m_inMemoryLanguage{QLocale::AnyLanguage};

  QVBookmark* fBookmarks[kBookmarkCount] = {};
  BRViewLocation* fBrowseLastBrowsedPath = nullptr;
  HMFileListPersister fRecentFiles;
  HMFileListPersister fExternalEditors;
  HMFileListPersister fRootPaths;
};
