// The settings object's cycles: the first start, defaults, read steps, write order, the
// asymmetries between the cycles, and reset.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "BRViewLocation.h"
#include "KTZSettings.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStatics.h"
#include "QVQtSysInfo.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;

// Takes settings objects through construction, load, save and reset, and compares what the getters
// answer with the live store and with the file as OnDisk reads it. Where a test needs earlier
// contents, it writes them through a short-lived store object that is gone before the settings
// load. The first-start test gets its expectations from the key tables, as one Row per key. Two
// hooks on the store make the writing visible: the observer reports the keys in order, and the
// pause holds a write back so that the load can be seen to return first.
struct Row {
  const char* key;
  int kind;
  QVariant defaultValue;
  QVariant (*get)(const HMSettings&);
};

// The rows come from the settings' own key-table macro, so a key added there is tested without a
// change here. Each getter is a lambda without captures, which is why it fits the plain function
// pointer in Row.
std::vector<Row> Rows() {
  std::vector<Row> rows;
// The default goes to the key's value type and back, just as the getter's result is turned into a
// variant, so both sides of the comparison have the same form.
#define HM_TEST_ROW(Type, name, Name, key, def, kind)                                         \
  rows.push_back({key, kind, HMToVariant<HMValue_##Type>(HMFromVariant<HMValue_##Type>(def)), \
                  [](const HMSettings& s) { return HMToVariant<HMValue_##Type>(s.name()); }});
  HM_SETTINGS_ALL_KEYS(HM_TEST_ROW)
#undef HM_TEST_ROW
  return rows;
}

// The first start writes its defaults off the caller's thread: the load returns while their write
// is held on the disk (a load that waited for it would find the file written), and the file
// appears whole once the write is let go.
TEST_F(SettingsTest, FirstStartWritesEveryCachedKeyWithItsDefault) {
  HMSettings settings;
  ASSERT_NE(settings.store(), nullptr);
  EXPECT_EQ(QFileInfo(settings.store()->fileName()).fileName(), "ZelkLayers2023.conf");
  // Constructing the settings must not create the file; that is left to the load.
  EXPECT_FALSE(QFileInfo::exists(settings.store()->fileName()));
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  // The callback holds its own copy of the shared future, so it does not depend on this function's
  // locals. The limit of 60 seconds keeps a load that waits for the write from hanging the test:
  // the write would then go ahead, and the check after the load would find the file.
  settings.store()->setWritePause([released] { released.wait_for(std::chrono::seconds(60)); });
  settings.load();
  QString file = settings.store()->fileName();
  EXPECT_FALSE(QFileInfo::exists(file)) << "the load waited for the defaults' write";
  release.set_value();
  // On a loaded machine within a minute.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!QFileInfo::exists(file) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(QFileInfo::exists(file));
  settings.store()->setWritePause(nullptr);
  for (const Row& row : Rows()) {
    // The kind decides where a key is checked. HM_RW and HM_CUR must have their default both in
    // memory and on disk. HM_RO is compared in memory and must be missing from the file. HM_WO
    // must be in the file, but its value is not compared.
    if (row.kind != HM_WO) {
      EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
    }
    QVariant stored = OnDisk(file, row.key);
    EXPECT_EQ(stored.isValid(), row.kind != HM_RO) << row.key;
    if (row.kind == HM_RW || row.kind == HM_CUR) {
      EXPECT_EQ(stored.toString(), row.defaultValue.toString()) << row.key;
    }
  }
  // Outside the tables: the lists, records and the keys written last.
  for (const char* key : {"DocEditOptions",
                          "RecentFilesBM",
                          "RecentList2",
                          "ExternalEditorsBM",
                          "Volumes",
                          "RootPathsThatSupportSubfolderViewEnabled",
                          "NewFillLayerPresetName",
                          "NewFillLayerColor",
                          "NewFillLayerBlendMode",
                          "NewFillLayerOpacity",
                          "ShowMask",
                          "ShowMaskMode",
                          "ShowLegacyBrowseTab",
                          "PerCameraDefaultSettings",
                          "PortraitDefault",
                          "DenoiseAIDefault",
                          "LastOpenPath",
                          "BrowseDiskCacheLocation",
                          "BrowseDefaultPhotoLocation",
                          "LastBrowsedPathBM",
                          "MemoryCachePath",
                          "BrowseLastBrowsedPath"})
    EXPECT_TRUE(OnDisk(file, key).isValid()) << key;
  // A first start must not create these keys. The two bookmark keys, for instance, have no
  // bookmark to write yet.
  for (const char* key : {"QVImageCachMemoryAbsolute", "PluginsPathBM", "DropboxPathBM", "TruncateLogFile", "Language"})
    EXPECT_FALSE(OnDisk(file, key).isValid()) << key;
  EXPECT_EQ(OnDisk(file, "HostPluginID").toString(), "com.tesquali.ktz.browseplugin");
  EXPECT_EQ(zelktest::Mode(file.toStdString()), 0600u);
}

TEST_F(SettingsTest, DefaultsOfTheKeyTables) {
  HMSettings settings;
  settings.load();
  // Two of the defaults depend on the kind of build, so the expected value is worked out when the
  // test runs.
  bool debug = QVQtSysInfo::isDebugBuild();
  EXPECT_EQ(settings.showDebug(), debug ? 1 : 0);
  EXPECT_EQ(settings.previewShowFrameRate(), debug ? 1 : 0);
  EXPECT_EQ(settings.browseDebugLogSink(), 1);
  EXPECT_EQ(settings.browseDiskCacheMgrDebug(), 0);
  EXPECT_TRUE(settings.truncateLogFile());
  EXPECT_DOUBLE_EQ(settings.qvImageCacheMemoryPercent(), 80.0);
  EXPECT_DOUBLE_EQ(settings.qvImageCacheMemoryAbsolute(), 0.0);
  EXPECT_EQ(settings.diskCacheWriteQueueSizePercent(), 25);
  EXPECT_DOUBLE_EQ(settings.magicSizePreviewFactor(), 3.0);
  EXPECT_DOUBLE_EQ(settings.magicSizePreviewFactorBig(), 1.0);
  EXPECT_EQ(settings.timeBetweenPolledScans(), 300000);
  EXPECT_EQ(settings.softProofProfileName(), "sRGB IEC61966-2.1");
  EXPECT_EQ(settings.defaultMapZoomFactor(), 10);
  EXPECT_EQ(settings.defaultMapLayer(), 0);
  EXPECT_FALSE(settings.useTileCache());
  EXPECT_EQ(settings.maxTileCacheSizeInKb(), 1000000u);
  EXPECT_EQ(settings.maxTileCacheTimeInSeconds(), 8640000u);
  EXPECT_TRUE(settings.useVectorMaps());
  EXPECT_EQ(settings.slideshowDurationInSeconds(), 3);
  EXPECT_EQ(settings.panoramaEdgeOption(), -1);
  EXPECT_TRUE(settings.hdrAlign());
  EXPECT_FALSE(settings.lastDateAlbumExploreKey().isValid());
  EXPECT_EQ(settings.lastBrowsedTab(), "Catalog");
  EXPECT_EQ(settings.hostPluginID(), "com.tesquali.ktz.browseplugin");
  EXPECT_EQ(settings.workingColorSpace(), "sRGB IEC61966-2.1");
  EXPECT_EQ(settings.fillLayerPresetName(), "None");
  EXPECT_EQ(settings.fillLayerColor(), QColor(Qt::white));
  EXPECT_EQ(settings.fillLayerBlendMode(), 1852797549);
  EXPECT_EQ(settings.fillLayerOpacity(), 50);
  EXPECT_EQ(settings.lightroomFileType(), 4);  // the full edition has smart photo files
  EXPECT_EQ(settings.mainWindowPosition(), QPoint(-1, -1));
  EXPECT_EQ(settings.mainWindowState(), 2u);
  HMDocEditOptions options;
  options.load(OnDisk(settings.store()->fileName(), "DocEditOptions").toByteArray());
  EXPECT_EQ(options, HMDocEditOptions());
  // Comparing with a default-constructed object would still pass if the defaults of the class
  // changed; these lines pin the numbers themselves.
  EXPECT_EQ(options.action, 0);
  EXPECT_EQ(options.bitDepth, 16);
  EXPECT_EQ(options.resolution, 300);
  EXPECT_EQ(options.resolutionUnit, 1);
  EXPECT_EQ(options.fileFormat, 4);
  EXPECT_FALSE(options.smart);
  EXPECT_EQ(options.colorProfile, "");
  EXPECT_EQ(settings.lastOpenedPath().path().toStdString(), fHome.Path() + "/Pictures");
  EXPECT_EQ(settings.browseDiskCacheLocation().path().toStdString(),
            fHome.Path() + "/.local/share/Zelk/DovraBrowseCache");
}

TEST_F(SettingsTest, StoredValuesAndTheFixesOfTheReadCycle) {
  struct Case {
    const char* key;
    QVariant stored;
    std::function<QVariant(const HMSettings&)> read;
    QVariant expected;
    QVariant written;  // invalid: the key keeps the stored text
  };
  // For ShowMaskMode, 0 and 1668109134 are replaced by 1668109135, while 7 is kept. HostPluginID,
  // TimeBetweenPolledScans and TileStoreType ignore what is stored, so 60000 reads as 300000 and
  // is written back that way. An empty LastBrowsedTab becomes "Browse", which is not the "Catalog"
  // that an absent key gives. PhotoshopTargetLayer is read as false but written as 0.
  const Case cases[] = {
      {"ShowMaskMode", 0u, [](const HMSettings& s) { return QVariant(s.showMaskMode()); }, 1668109135u, 1668109135u},
      {"ShowMaskMode", 1668109134u, [](const HMSettings& s) { return QVariant(s.showMaskMode()); }, 1668109135u,
       1668109135u},
      {"ShowMaskMode", 7u, [](const HMSettings& s) { return QVariant(s.showMaskMode()); }, 7u, 7u},
      {"QVImageCachMemoryAbsolute", 512.0, [](const HMSettings& s) { return QVariant(s.qvImageCacheMemoryAbsolute()); },
       512.0, QVariant()},
      {"PhotoshopTargetLayer", false, [](const HMSettings& s) { return QVariant(s.photoshopTargetLayerDuplicated()); },
       false, 0},
      {"HostPluginID", "x", [](const HMSettings& s) { return QVariant(s.hostPluginID()); },
       "com.tesquali.ktz.browseplugin", "com.tesquali.ktz.browseplugin"},
      {"TimeBetweenPolledScans", 60000, [](const HMSettings& s) { return QVariant(s.timeBetweenPolledScans()); },
       300000, 300000},
      {"TileStoreType", 1, [](const HMSettings& s) { return QVariant(s.tileStoreType()); }, 0, 0},
      {"LastBrowsedTab", "", [](const HMSettings& s) { return QVariant(s.lastBrowsedTab()); }, "Browse", "Browse"},
      {"MapView/DefaultMapZoomFactor", 4, [](const HMSettings& s) { return QVariant(s.defaultMapZoomFactor()); }, 4, 4},
      {"LastDateAlbumExploreKey", "junk",
       [](const HMSettings& s) { return QVariant(s.lastDateAlbumExploreKey().isValid()); }, false, QVariant()},
  };
  for (const Case& c : cases) {
    // One home for every case: the product folders are found once per process.
    {
      // The rows share one file, so clear() removes what the row before left. The sync and the end
      // of this block put the stored value on disk before the settings object reads it.
      auto store = Store();
      store->clear();
      store->setValue(c.key, c.stored);
      store->sync();
    }
    HMSettings settings;
    settings.load();
    // Both sides are compared as text, because a value read from the file need not have the same
    // variant type as the one in the table.
    EXPECT_EQ(c.read(settings).toString(), c.expected.toString()) << c.key;
    settings.saveToDisk();
    QVariant onDisk = OnDisk(settings.store()->fileName(), c.key);
    if (c.written.isValid()) {
      EXPECT_EQ(onDisk.toString(), c.written.toString()) << c.key;
    } else if (QString(c.key) == "QVImageCachMemoryAbsolute") {
      EXPECT_EQ(onDisk.toString(), "512") << "a value set by hand stays";
    }
  }
}

TEST_F(SettingsTest, WriteOrder) {
  HMSettings settings;
  settings.load();
  // The observer writes into this local list, so it is taken off as soon as the cycle has run.
  QStringList order;
  settings.store()->setWriteObserver([&order](const QString& key) { order << key; });
  settings.writeSettings();
  settings.store()->setWriteObserver(nullptr);
  // indexOf answers -1 for a key that was not written, so a position below 0 means that the cycle
  // left the key out.
  auto at = [&order](const char* key) { return order.indexOf(key); };
  // The checks below count from this position, so the test stops here if the key was not written.
  ASSERT_GE(at("MemoryCachePath"), 0);
  EXPECT_LT(at("PluginsPathBM"), 0) << "an empty bookmark reference leaves its key alone";
  EXPECT_LT(at("LastBrowsedPathBM"), at("MemoryCachePath"));
  EXPECT_EQ(at("RecentFilesBM"), at("MemoryCachePath") + 1);
  // These six follow MemoryCachePath directly and in this order, and the six fill-layer and mask
  // keys come straight after them. A key written in between would shift the slice and fail the
  // comparison.
  EXPECT_EQ(order.mid(at("RecentFilesBM"), 6),
            QStringList({"RecentFilesBM", "RecentList2", "RootPathsThatSupportSubfolderViewEnabled", "DocEditOptions",
                         "Volumes", "ExternalEditorsBM"}));
  EXPECT_EQ(order.mid(at("ExternalEditorsBM") + 1, 6),
            QStringList({"NewFillLayerPresetName", "NewFillLayerColor", "NewFillLayerBlendMode", "NewFillLayerOpacity",
                         "ShowMask", "ShowMaskMode"}));
  EXPECT_LT(at("MapView/UseVectorMaps"), at("ShowLegacyBrowseTab"));
  EXPECT_LT(at("Slideshow/SlideshowTransition"), at("ShowLegacyBrowseTab"));
  EXPECT_EQ(order.mid(order.size() - 4),
            QStringList({"ShowLegacyBrowseTab", "PerCameraDefaultSettings", "PortraitDefault", "DenoiseAIDefault"}));
  for (const char* never : {"QVImageCachMemoryAbsolute", "DropboxPath", "MainWindowPositionV4", "TruncateLogFile"})
    EXPECT_LT(at(never), 0) << never;
  // The key must be written exactly once in a cycle.
  EXPECT_EQ(order.count("HostPluginID"), 1);
}

TEST_F(SettingsTest, ResetForgetsTheStoreButKeepsWhatItMust) {
  HMSettings settings;
  settings.load();
  std::string photo = fHome.File("a.jpg");
  zelktest::WriteFile(photo, "x");
  settings.recentFiles().addFile(QString::fromStdString(photo));
  settings.setRecentFiles2({QVExploreKey(1, 7), QVExploreKey(1, 8)});
  settings.setLastBrowsedTab("Filters");
  settings.setPanoramaEdgeOption(3);
  settings.setYBPreviewEnabled(false);
  settings.setSoftProofRenderIntent(5);
  settings.setLastOpenedPath(QVQtPath("/elsewhere", true));
  settings.setTruncateLogFile(false);
  // The portrait style is static and outlives the settings object, which is why it is set back to
  // 0 at the end of the test.
  QVCoreStackBundlePortrait::sDefaultStyle.store(4);
  // The changed values have to be in the store before the reset; otherwise it would have nothing
  // stored to forget.
  settings.saveToDisk();

  // The tab, the second recent list, the render intent (5 back to 1) and the log truncation return
  // to their defaults. The recent files, the panorama edge option, the preview switch, the
  // portrait style and the last opened path keep what was set above.
  settings.reset();
  EXPECT_EQ(settings.lastBrowsedTab(), "Catalog");
  QList<QVExploreKey> keys;
  settings.recentFiles2(keys);
  EXPECT_TRUE(keys.isEmpty());
  QList<QString> files;
  settings.recentFiles().files(files);
  EXPECT_EQ(files, QList<QString>({QString::fromStdString(photo)}));
  EXPECT_EQ(settings.panoramaEdgeOption(), 3);
  EXPECT_FALSE(settings.ybPreviewEnabled());
  EXPECT_EQ(QVCoreStackBundlePortrait::sDefaultStyle.load(), 4);
  EXPECT_EQ(settings.softProofRenderIntent(), 1);
  EXPECT_EQ(settings.lastOpenedPath().path(), "/elsewhere");
  EXPECT_TRUE(settings.truncateLogFile());
  // The key itself is gone, so the "Catalog" read above is the default and not a value stored
  // again.
  EXPECT_FALSE(settings.store()->contains("LastBrowsedTab"));
  QVCoreStackBundlePortrait::sDefaultStyle.store(0);
}

TEST_F(SettingsTest, CloudFoldersMoveToBookmarks) {
  std::string cloud = fHome.File("cloud");
  zelktest::WriteFile(cloud + "/x", "");
  {
    auto store = Store();
    store->setValue("DropboxPath", "relative/dropbox");     // no bookmark can be made: removed anyway
    store->setValue("kGoogleDrivePath", "relative/drive");  // kept until a bookmark can be made
    // Of the three old keys only this one has an absolute path, to the folder made above, and only
    // this one ends as a bookmark.
    store->setValue("SkyDrivePath", QString::fromStdString(cloud));
    store->sync();
  }
  HMSettings settings;
  settings.load();
  // The two relative paths are treated differently although neither gives a bookmark: the Dropbox
  // key is dropped and the Google Drive key stays.
  EXPECT_FALSE(settings.store()->contains("DropboxPath"));
  EXPECT_TRUE(settings.store()->contains("kGoogleDrivePath"));
  EXPECT_FALSE(settings.store()->contains("SkyDrivePath"));
  QVBookmarkHolder one(settings.oneDrivePath());
  ASSERT_NE(one.get(), nullptr);
  EXPECT_EQ(one.get()->path().toStdString(), cloud);
  QVBookmarkHolder dropbox(settings.dropboxPath());
  EXPECT_EQ(dropbox.get(), nullptr);
  // The load already removed the old key and holds the bookmark in memory; the new key reaches the
  // file with this save. Dropbox has no bookmark, so no key is written for it.
  settings.saveToDisk();
  EXPECT_TRUE(OnDisk(settings.store()->fileName(), "SkyDrivePathBM").isValid());
  EXPECT_FALSE(OnDisk(settings.store()->fileName(), "DropboxPathBM").isValid());
}

// The stored browse location survives a write cycle in its own form; bytes it cannot read
// (an older form) give an empty location.
TEST_F(SettingsTest, ViewLocationBytesAndBookmarksSurviveAWriteCycle) {
  auto* written = new BRViewLocation(BRViewLocation::kFolder, QVExploreKey(1, 42), QStringLiteral("/photos/2024"));
  const QByteArray form = written->getData();
  // View locations are reference counted: one made with new is given up with Release and not with
  // delete. Its bytes were taken before that, for use further down.
  written->Release();
  {
    auto store = Store();
    store->setValue("BrowseLastBrowsedPath", QByteArray("location bytes"));
    store->sync();
  }
  {
    HMSettings unreadable;
    unreadable.load();
    BRViewLocation* location = unreadable.browseLastBrowsedPath();
    // Unreadable bytes must still give an object, only an empty one, so null and empty are checked
    // apart. The caller releases the location it was handed.
    ASSERT_NE(location, nullptr);
    EXPECT_TRUE(location->isEmpty());
    location->Release();
  }
  {
    auto store = Store();
    store->setValue("BrowseLastBrowsedPath", form);
    store->sync();
  }
  HMSettings settings;
  settings.load();
  BRViewLocation* location = settings.browseLastBrowsedPath();
  ASSERT_NE(location, nullptr);
  // The bytes must match exactly, so reading a location and asking for its data again may not
  // change its form.
  EXPECT_EQ(location->getData(), form);
  EXPECT_EQ(location->path(), QStringLiteral("/photos/2024"));
  location->Release();
  QVBookmarkHolder plugins(QVBookmark::create(QString::fromStdString(fHome.Path()), true));
  settings.setPluginsPath(plugins.get());
  settings.saveToDisk();
  // A second settings object has to get the bookmark from the file, so what the first one holds in
  // memory cannot make this pass.
  HMSettings again;
  again.load();
  QVBookmarkHolder read(again.pluginsPath());
  ASSERT_NE(read.get(), nullptr);
  EXPECT_EQ(read.get()->path().toStdString(), fHome.Path());
}

TEST_F(SettingsTest, StoresByProductAndByModule) {
  // An unknown product name or identifier gives null and not a new, empty store.
  EXPECT_EQ(HMUtils::CreateSettingsForProduct("Zelk Nothing"), nullptr);
  EXPECT_EQ(HMUtils::CreateSettingsForProductByID("com.tesquali.ktz.nothing"), nullptr);
  // The caller owns the store that is returned, hence the unique_ptr. The module's identifier
  // leads to a store of its own, with a different file name from the main one.
  std::unique_ptr<KTZSettings> effects(HMUtils::CreateSettingsForProductByID("com.tesquali.ktz.localadjustments"));
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(QFileInfo(effects->fileName()).fileName(), "ZelkEffects2023.conf");
}

// A store found damaged at the first read is logged once; a store that cannot be written is
// logged once however often it is written. Each line names the file.
TEST_F(SettingsTest, StoreTroubleIsLoggedOnceWithTheFileName) {
  const QString file = Store()->fileName();
  const QString folder = QFileInfo(file).path();
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file starts with a valid section and key, followed by a line that has no equals sign,
    // which makes it malformed as an INI file.
    damaged.write("[General]\nLastBrowsedTab=Filters\n\x01\x02\xfe\xff no value here \x7f\n");
  }
  {
    zelktest::LogCapture log;
    HMSettings settings;
    settings.load();
    settings.saveToDisk();
    // The second save is there to show that the damage is not logged again; nor may either save
    // count as a failed write.
    settings.saveToDisk();
    EXPECT_EQ(log.Count("settings: the store " + file.toStdString() + " is damaged (FormatError)"), 1) << log.All();
    EXPECT_EQ(log.Count("could not be written"), 0) << log.All();
  }
  // Without the damaged file gone, the second part would log the damage too, and its last check
  // expects no such line.
  ASSERT_TRUE(QFile::remove(file));
  {
    zelktest::LogCapture log;
    HMSettings settings;
    settings.load();
    ASSERT_EQ(chmod(folder.toUtf8().constData(), 0555), 0);
    // Mode 0555 does not stop a privileged process such as root, which can write whatever the
    // permission bits say, so that ability is switched off for the two saves.
    ASSERT_TRUE(zelktest::OverridePermissions(false));
    settings.setLastBrowsedTab("Filters");
    settings.saveToDisk();
    // The tab changes before each save, first to Filters and then to Catalog, so both have
    // something new to write and both run into the read-only folder. One log line has to cover the
    // two.
    settings.setLastBrowsedTab("Catalog");
    settings.saveToDisk();
    // This is an EXPECT and not an ASSERT, so the folder gets its write permission back below even
    // if this step fails.
    EXPECT_TRUE(zelktest::OverridePermissions(true));
    chmod(folder.toUtf8().constData(), 0700);
    EXPECT_EQ(log.Count("settings: the store " + file.toStdString() + " could not be written (AccessError)"), 1)
        << log.All();
    EXPECT_EQ(log.Count("is damaged"), 0) << log.All();
  }
}

}  // namespace
