// The previous version's data on the first start: nothing asked or done without it (the flag set),
// its catalogue, photo settings, corrupt-files log and cloud settings copied in where this version
// has none (0600, the previous version's files untouched, a file of this version never replaced),
// its preferences taken into the settings, its browse disk cache moved, every component a stage
// of the progress window, and a component that cannot be carried named in "Data Migration Failed"
// with the flag left unset.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include "BRUtils.h"
#include "HMCacheVolumes.h"
#include "HMEmitter.h"
#include "HMHostConfig.h"
#include "HMMigrateUserData.h"
#include "HMReadPreviousSettings.h"
#include "HMSettings.h"
#include "KTZSettings.h"
#include "QVBookmark.h"
#include "QVQtLocale.h"
#include "QVQtPathUtils.h"
#include "WidgetTestSupport.h"
#include "ZarvoProgressMgr.h"
#include "SettingsTestSupport.h"
#include "UnprivilegedSupport.h"
#include "ZarvoMessageBox.h"

namespace {

QString Home() { return QString::fromStdString(widgettest::HomePath()); }

// QFile does not create missing parent folders, so they are made first. Opening with WriteOnly
// truncates a file that is already there. A failed open or a short write gives false, which
// callers turn into a stop with ASSERT_TRUE.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty bytes, the same as an empty file. Comparing with
// non-empty content therefore also proves that the file exists, while absence has to be checked
// with QFileInfo::exists.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings, the message box responder and the free-space query are shared by the whole
// process, so SetUp puts them in a known state and TearDown removes what a test has installed.
class Migration : public ::testing::Test {
 protected:
  // Runs once, before the first SetUp, which already reads the product from HMHostConfig.
  static void SetUpTestSuite() { apptest::ConfigureEdition(); }
  void SetUp() override {
    fOurs = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path();
    fOld = HMMigrateUserData::previousDataFolder();
    // These three assertions guard the recursive deletions below. An empty path given to QDir
    // means the working directory, and a wrong one could name this version's own data; a failed
    // ASSERT leaves SetUp before anything is removed.
    ASSERT_FALSE(fOld.isEmpty());
    ASSERT_TRUE(fOld.endsWith(" 2022")) << fOld.toStdString();
    ASSERT_NE(fOld, fOurs);
    // The data folders outlive a test's home in this process: each test starts from none.
    QDir(fOld).removeRecursively();
    // Just the items these tests write or look for are removed from this version's folder; the
    // rest of it stays between tests.
    for (const char* part : {"/ExploreService", "/NDService"}) QDir(fOurs + part).removeRecursively();
    QFile::remove(fOurs + "/ZelkSync.settings");
    QFile::remove(fOurs + "/CorruptFiles.log");
    HMReadPreviousSettings::resetForTesting();
    // A finished migration leaves this flag at 1, and migrateData() then does nothing. It is
    // cleared for each test, and again for each pass of the tests that loop over a table.
    HMSettings::sharedInstance()->setDataMigrationFromPreviousVersionFinished(0);
    // Answers each box with OK in place of a user and keeps its title and text for the test. The
    // lambda holds the fixture's address, so TearDown has to take it out before the fixture is
    // destroyed.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.title + ": " + record.text;
      return QStringLiteral("OK");
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    HMReadPreviousSettings::resetForTesting();
    HMPreviewCaches::setDefaultFreeBytesForTesting(fFreeBytes);
  }
  // The previous version's preferences store, with values (bookmarks given as paths).
  void WritePreviousPreferences(const QMap<QString, QVariant>& values, const QMap<QString, QString>& bookmarks = {}) {
    // The store comes from the class that reads the previous preferences, so the tests need not
    // know its place or format.
    std::unique_ptr<KTZSettings> store(HMReadPreviousSettings::createPreviousStore());
    // A failed ASSERT in this helper returns from the helper alone; the calling test goes on, with
    // the failure recorded.
    ASSERT_TRUE(store);
    for (auto it = values.begin(); it != values.end(); ++it) store->setValue(it.key(), it.value());
    for (auto it = bookmarks.begin(); it != bookmarks.end(); ++it) {
      // What is stored is the saved form of a bookmark, not the path. Callers create the folder
      // first, so that there is something for the bookmark to refer to.
      QVBookmarkHolder bookmark(QVBookmark::create(it.value(), true));
      ASSERT_TRUE(bookmark.get()) << it.value().toStdString();
      store->setValue(it.key(), bookmark.get()->save());
    }
    // The values are written out before the file is looked for and before a migration reads them.
    store->sync();
    ASSERT_TRUE(QFileInfo(store->fileName()).isFile());
  }
  // Initialised when the fixture is constructed, before a test can replace the query, so TearDown
  // puts back the real one.
  HMPreviewCaches::FreeBytesQuery fFreeBytes = HMPreviewCaches::defaultFreeBytes();
  // Folder paths without a trailing slash, filled by SetUp; the tests append "/..." to them.
  QString fOurs, fOld;
  // One "title: text" entry per message box shown, in order. It also serves as the explanation
  // when a migration returns an unexpected code.
  QStringList boxes;
};

// SetUp has removed the previous version's folder and this test writes nothing, so an absent
// previous version counts as success and sets the flag.
TEST_F(Migration, WithoutAPreviousVersionNothingIsAskedAndItIsFinished) {
  HMMigrateUserData migration(nullptr);
  EXPECT_EQ(migration.migrateData(), 0);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(HMSettings::sharedInstance()->dataMigrationFromPreviousVersionFinished(), 1);
  // The migration must not leave an empty catalogue behind when there was none to copy.
  EXPECT_FALSE(QFileInfo::exists(fOurs + "/ExploreService/Core/catalog.sqlite"));
}

TEST_F(Migration, ThePreviousVersionsDataIsCopiedWhereThisOneHasNone) {
  ASSERT_TRUE(WriteBytes(fOld + "/ExploreService/Core/catalog.sqlite", "old catalogue"));
  // SQLite keeps committed changes in the -wal file until they are moved into the database, so a
  // catalogue copied without it could lose its latest changes.
  ASSERT_TRUE(WriteBytes(fOld + "/ExploreService/Core/catalog.sqlite-wal", "old log"));
  ASSERT_TRUE(WriteBytes(fOld + "/NDService/Settings.db", "old settings"));
  // The one file present on both sides: its content here differs from the old one, so a
  // replacement would show in the comparison below.
  ASSERT_TRUE(WriteBytes(fOurs + "/ZelkSync.settings", "this version's"));
  ASSERT_TRUE(WriteBytes(fOld + "/ZelkSync.settings", "old cloud"));
  ASSERT_TRUE(WriteBytes(fOld + "/CorruptFiles.log", "/photos/bad.nef\r\n"));
  HMMigrateUserData migration(nullptr);
  ASSERT_EQ(migration.migrateData(), 0) << boxes.join("\n").toStdString();
  // The whole list is compared, so the order of the components counts as well as their outcomes.
  // It covers a file copied, one kept because this version has its own, and components with
  // nothing to carry.
  EXPECT_EQ(migration.report(), (QStringList{"Photo Settings copied", "Preference Settings absent", "Disk Cache absent",
                                             "Retouch Cache absent", "Photo Catalog copied",
                                             "Corrupt Files Log Migration copied", "Smart Albums in catalogue",
                                             "Cloud Settings kept"}));
  EXPECT_EQ(ReadBytes(fOurs + "/ExploreService/Core/catalog.sqlite"), QByteArray("old catalogue"));
  EXPECT_EQ(ReadBytes(fOurs + "/ExploreService/Core/catalog.sqlite-wal"), QByteArray("old log"));
  EXPECT_EQ(ReadBytes(fOurs + "/NDService/Settings.db"), QByteArray("old settings"));
  EXPECT_EQ(ReadBytes(fOurs + "/ZelkSync.settings"), QByteArray("this version's"));
  EXPECT_EQ(ReadBytes(fOurs + "/CorruptFiles.log"), QByteArray("/photos/bad.nef\r\n"));
  // The source must still be readable with its old content: the file is copied, not moved.
  EXPECT_EQ(ReadBytes(fOld + "/NDService/Settings.db"), QByteArray("old settings"));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(fOurs + "/NDService/Settings.db").constData(), &info), 0);
  // st_mode also holds the file type, so the mask keeps the permission bits alone. 0600 is octal:
  // read and write for the owner, nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // QDir leaves out hidden files unless asked, so QDir::Hidden is needed to find a leftover whose
  // name starts with a dot. The filter matches ".migrating" anywhere in the name.
  EXPECT_TRUE(QDir(fOurs + "/NDService").entryList(QDir::Hidden | QDir::Files).filter(".migrating").isEmpty());
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(HMSettings::sharedInstance()->dataMigrationFromPreviousVersionFinished(), 1);
}

TEST_F(Migration, AComponentThatCannotBeCarriedIsNamedAndTheFlagStaysUnset) {
  ASSERT_TRUE(WriteBytes(fOld + "/NDService/Settings.db", "old settings"));
  ASSERT_TRUE(apptest::MakeReadOnlyFolder(fOurs + "/NDService"));
  // Some accounts, such as root, can write in spite of the folder's permissions, and then the
  // failure cannot be produced. GTEST_SKIP returns at once, so the permissions are put back before
  // it.
  if (!apptest::ReadOnlyFolderRefuses(fOurs + "/NDService")) {
    apptest::MakeWritable(fOurs + "/NDService");
    GTEST_SKIP() << apptest::kWritesEverywhere;
  }
  HMMigrateUserData migration(nullptr);
  EXPECT_EQ(migration.migrateData(), 1003);
  // Restored before the first ASSERT that could leave the test, so that the next SetUp can remove
  // the folder.
  apptest::MakeWritable(fOurs + "/NDService");
  // One box for the one component that failed. ASSERT rather than EXPECT, because first() needs a
  // non-empty list.
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes.first().startsWith("Data Migration Failed: The Photo Settings of the previous version"))
      << boxes.first().toStdString();
  EXPECT_EQ(HMSettings::sharedInstance()->dataMigrationFromPreviousVersionFinished(), 0);
  EXPECT_FALSE(QFileInfo::exists(fOurs + "/NDService/Settings.db"));
}

TEST_F(Migration, ThePreviousPreferencesAreCarriedIntoTheSettings) {
  const QString picked = Home() + "/Shoots";
  const QString memory = Home() + "/FastDisk";
  ASSERT_TRUE(QDir().mkpath(picked) && QDir().mkpath(memory));
  // The values cover the kinds the carry-over has to convert: numbers, booleans, a list, a grouped
  // key, a language name, colours kept as text and folders kept as bookmarks.
  WritePreviousPreferences({{"ScrollingControls", 2},
                            {"WriteNonDestructiveSidecars", false},
                            {"LightroomBitDepth", 8},
                            {"ProcessIn16Bit", false},
                            {"AccentColor", "#123456"},
                            {"SourcesToHide", QStringList{"Dropbox", "Network"}},
                            {"BrowseDiskCacheSize", 1234},
                            {"ShowFirstRun/ShowFirstRunEdit", false},
                            {"Language", "German"},
                            {"PreviewBackgroundColor", "#204060"}},
                           {{"BrowseDefaultPhotoLocation", picked}, {"MemoryCachePath", memory}});
  HMSettings* settings = HMSettings::sharedInstance();
  // Set to the opposite of what is expected afterwards, so that a migration that left these
  // settings alone would fail. The first must become false from the store; the second must become
  // true although the store says false.
  settings->setWriteNonDestructiveSidecars(true);
  settings->setProcessIn16Bit(false);
  // Connected before the migration, since a spy records only signals sent after its creation.
  QSignalSpy background(HMEmitter::getSharedInstance(), &HMEmitter::previewBackgroundColorChanged);
  HMMigrateUserData migration(nullptr);
  ASSERT_EQ(migration.migrateData(), 0) << boxes.join("\n").toStdString();
  ASSERT_EQ(background.count(), 1) << "the preview, made before the migration, is told";
  EXPECT_EQ(background.first().first().value<QColor>().name(), QString("#204060"));
  EXPECT_EQ(settings->previewBackgroundColor().name(), QString("#204060")) << "a colour kept as text reads as one";
  EXPECT_TRUE(migration.report().contains("Preference Settings carried")) << migration.report().join(", ").toStdString();
  EXPECT_EQ(int(settings->scrollingControlsOption()), 2);
  EXPECT_FALSE(settings->writeNonDestructiveSidecars());
  EXPECT_EQ(settings->lightroomBitDepth(), 8);
  // Absent from the previous store: its default there, not this version's value before.
  EXPECT_EQ(settings->lightroomResolution(), 300);
  EXPECT_TRUE(settings->processIn16Bit()) << "this version renders in 16 bits whatever the previous one did";
  EXPECT_EQ(settings->accentColor().name(), QString("#123456"));
  EXPECT_EQ(settings->getSourcesToHide(), (QStringList{"Dropbox", "Network"}));
  EXPECT_EQ(settings->diskCacheSize(), 1234);
  EXPECT_FALSE(settings->showFirstRunEdit());
  // The store names the Edit entry alone, so this one has to come out as true and not follow its
  // neighbour.
  EXPECT_TRUE(settings->showFirstRunBrowse());
  EXPECT_EQ(settings->language(), QLocale::German);
  EXPECT_EQ(settings->lastBrowsedTab(), HMConstants::kBrowseTabName);
  EXPECT_EQ(settings->browseDefaultPhotoLocation().path(), picked);
  // The path is held by pointer and may be null, so it is checked before the next line uses it.
  ASSERT_TRUE(settings->memoryCachePath());
  EXPECT_EQ(settings->memoryCachePath()->path(), memory) << "a memory cache on a folder of the user's is carried";
  // Never stored by the previous version: this version's default folder.
  EXPECT_EQ(settings->browseDiskCacheLocation().path(), HMSettings::DefaultBrowseCachePath().path());
  EXPECT_EQ(settings->dataMigrationFromPreviousVersionFinished(), 1);
}

TEST_F(Migration, ALanguageNameThatNamesNoLanguageGivesTheSystemsOwn) {
  HMSettings* settings = HMSettings::sharedInstance();
  // A known name is converted to its QLocale language. A name that matches none, such as "Elvish",
  // must fall back to the preferred language of the system.
  const struct {
    const char* stored;
    QLocale::Language wanted;
  } cases[] = {{"French", QLocale::French}, {"Elvish", QVQtLocale::preferredLanguage()}, {"", QVQtLocale::preferredLanguage()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    HMReadPreviousSettings::resetForTesting();
    settings->setDataMigrationFromPreviousVersionFinished(0);
    // Every pass starts from a language that none of the stored names asks for, so a setting left
    // untouched does not pass for a carried one, unless the system itself prefers Italian.
    settings->setLanguage(QLocale::Italian, false);
    WritePreviousPreferences({{"Language", c.stored}});
    HMMigrateUserData migration(nullptr);
    ASSERT_EQ(migration.migrateData(), 0);
    EXPECT_EQ(settings->language(), c.wanted);
  }
}

TEST_F(Migration, AMemoryCacheInTheDefaultPlaceIsNotCarried) {
  HMSettings* settings = HMSettings::sharedInstance();
  // No memory cache at all is treated as an empty path, here and in the final comparison, so the
  // test holds whether or not one was set.
  const QString before = settings->memoryCachePath() ? settings->memoryCachePath()->path() : QString();
  // A folder below the default place, not the default itself, so comparing the two paths for
  // equality would not be enough to recognise it.
  const QString inside = HMSettings::DefaultMemoryCachePath() + "/Memory";
  ASSERT_TRUE(QDir().mkpath(inside));
  WritePreviousPreferences({}, {{"MemoryCachePath", inside}});
  HMMigrateUserData migration(nullptr);
  ASSERT_EQ(migration.migrateData(), 0);
  EXPECT_EQ(settings->memoryCachePath() ? settings->memoryCachePath()->path() : QString(), before);
}

TEST_F(Migration, TheBrowseDiskCacheMovesWhereItsVolumeCanTakeIt) {
  const QString cacheName = BRUtils::getBrowseDiskCacheFolderName();
  const QString defaultOld = fOld + "/" + cacheName;
  const QString custom = Home() + "/Caches/" + cacheName;
  // The first three cases have 1 << 20, or 1048576, bytes to spare and differ in where the old
  // cache lies. The last two stand on either side of the limit: one byte less than needed keeps
  // the cache, exactly enough moves it.
  const struct {
    const char* what;
    QString old;
    bool bmTaken;            // a "BMCacheFolder" already beside a custom cache
    int sizeMegabytes;  // the settings' disk-cache size
    int64_t freeDelta;  // free bytes on the new place's volume less the browse cache's share of it
    bool moves;
  } cases[] = {
      {"in the previous version's default folder", defaultOld, false, 10, 1 << 20, true},
      {"in a folder of the user's", custom, false, 10, 1 << 20, true},
      {"in a folder of the user's beside a taken BMCacheFolder", custom, true, 10, 1 << 20, true},
      {"a byte too little room", custom, false, 8192, -1, false},
      {"just room enough (more than 4 GB, counted in 64 bits)", custom, false, 8192, 0, true},
  };
  HMSettings* settings = HMSettings::sharedInstance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HMReadPreviousSettings::resetForTesting();
    settings->setDataMigrationFromPreviousVersionFinished(0);
    // SetUp runs once for the whole table, so each pass clears the folders the pass before it has
    // filled, including a BMCacheFolder created by an earlier move.
    QDir(fOld).removeRecursively();
    QDir(Home() + "/Caches").removeRecursively();
    QDir(HMSettings::DefaultBrowseCachePath().path()).removeRecursively();
    settings->setBrowseDiskCacheLocation(HMSettings::DefaultBrowseCachePath());
    settings->setDiskCacheSize(c.sizeMegabytes);
    ASSERT_TRUE(WriteBytes(c.old + "/previews/p1.jpg", "preview"));
    if (c.bmTaken) ASSERT_TRUE(QDir().mkpath(Home() + "/Caches/BMCacheFolder"));
    // The cast comes before the multiplication to keep it in 64 bits: in 32 bits, 4096 MB times
    // 1048576 is 4294967296 and would wrap to 0. A freeDelta of -1 is converted to unsigned, and
    // the sum wraps round to one byte less than needed.
    const uint64_t free = uint64_t(settings->browseDiskCacheSize()) * 1048576u + c.freeDelta;
    // The value is captured by copy because the query stays installed after this pass's variables
    // are gone, until the next pass or TearDown replaces it.
    HMPreviewCaches::setDefaultFreeBytesForTesting([free](const QString&, uint64_t* out) {
      *out = free;
      return 0;
    });
    // The store holds the same size as the settings, so the limit worked out above still applies
    // once the preferences have been carried.
    WritePreviousPreferences({{"BrowseDiskCacheSize", c.sizeMegabytes}}, {{"BrowseDiskCacheLocation", c.old}});
    HMMigrateUserData migration(nullptr);
    ASSERT_EQ(migration.migrateData(), 0) << boxes.join("\n").toStdString();
    // A cache in the previous version's own folder goes to this version's default place. One in
    // the user's folder stays on that side: Home/Caches/name becomes
    // Home/Caches/BMCacheFolder/name.
    QString wanted = c.old == defaultOld ? HMSettings::DefaultBrowseCachePath().path()
                                         : Home() + "/Caches/BMCacheFolder/" + cacheName;
    if (c.bmTaken) {
      // A folder of another name beside the one already there, which stays as it was.
      wanted = settings->browseDiskCacheLocation().path();
      // The new folder's name is not fixed here, only its shape: Home/Caches/other/name. Going up
      // two levels from the cache must give Home/Caches, and the level between must not be the
      // folder that was taken.
      EXPECT_EQ(QFileInfo(QFileInfo(wanted).absolutePath()).absolutePath(), Home() + "/Caches") << wanted.toStdString();
      EXPECT_NE(QFileInfo(wanted).absolutePath(), Home() + "/Caches/BMCacheFolder");
      EXPECT_TRUE(QDir(Home() + "/Caches/BMCacheFolder").isEmpty());
    }
    if (c.moves) {
      EXPECT_TRUE(migration.report().contains("Disk Cache moved")) << migration.report().join(", ").toStdString();
      EXPECT_EQ(ReadBytes(wanted + "/previews/p1.jpg"), QByteArray("preview"));
      EXPECT_EQ(settings->browseDiskCacheLocation().path(), wanted);
      EXPECT_TRUE(QFileInfo(c.old).isDir() && QDir(c.old).isEmpty()) << "the previous folder stays, empty";
    } else {
      // Too little room is not a failure: migrateData() has already returned 0, and the old cache
      // stays in use where it is.
      EXPECT_TRUE(migration.report().contains("Disk Cache kept")) << migration.report().join(", ").toStdString();
      EXPECT_EQ(ReadBytes(c.old + "/previews/p1.jpg"), QByteArray("preview"));
      EXPECT_EQ(settings->browseDiskCacheLocation().path(), c.old) << "the preferences name the previous folder";
    }
  }
}

TEST_F(Migration, ACacheThatCannotBeMovedStaysWhereItIsAndTheStartGoesOn) {
  const QString old = fOld + "/" + BRUtils::getBrowseDiskCacheFolderName();
  // The cache and the settings file are put in place before the folder is made read-only, as they
  // could not be created there afterwards.
  ASSERT_TRUE(WriteBytes(old + "/previews/p1.jpg", "preview"));
  ASSERT_TRUE(WriteBytes(fOld + "/NDService/Settings.db", "old settings"));
  QDir(HMSettings::DefaultBrowseCachePath().path()).removeRecursively();
  HMSettings::sharedInstance()->setBrowseDiskCacheLocation(HMSettings::DefaultBrowseCachePath());
  HMSettings::sharedInstance()->setDiskCacheSize(10);
  // Reports 2^40 bytes free against a 10 MB cache, so lack of room cannot be the reason why the
  // cache stays.
  HMPreviewCaches::setDefaultFreeBytesForTesting([](const QString&, uint64_t* out) {
    *out = uint64_t(1) << 40;
    return 0;
  });
  WritePreviousPreferences({}, {{"BrowseDiskCacheLocation", old}});
  // The previous version's folder cannot be written: its cache cannot be renamed out of it.
  ASSERT_TRUE(apptest::MakeReadOnlyFolder(fOld));
  if (!apptest::ReadOnlyFolderRefuses(fOld)) {
    apptest::MakeWritable(fOld);
    GTEST_SKIP() << apptest::kWritesEverywhere;
  }
  HMMigrateUserData migration(nullptr);
  const int rc = migration.migrateData();
  // The result is kept in rc so that the folder is writable again before an assertion can end the
  // test; the next SetUp has to delete it.
  apptest::MakeWritable(fOld);
  ASSERT_EQ(rc, 0) << boxes.join("\n").toStdString();
  // Unlike photo settings that cannot be copied, which show a box and leave the flag at 0, a cache
  // that cannot be moved is reported as kept, without a box, and the migration counts as finished.
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_TRUE(migration.report().contains("Disk Cache kept")) << migration.report().join(", ").toStdString();
  EXPECT_EQ(ReadBytes(old + "/previews/p1.jpg"), QByteArray("preview"));
  EXPECT_EQ(HMSettings::sharedInstance()->browseDiskCacheLocation().path(), old);
  EXPECT_EQ(ReadBytes(fOurs + "/NDService/Settings.db"), QByteArray("old settings")) << "the later components carried";
  EXPECT_EQ(HMSettings::sharedInstance()->dataMigrationFromPreviousVersionFinished(), 1);
}

TEST_F(Migration, EveryComponentIsAStageOfTheProgressWindowAndTheWorkIsOffTheWindowsThread) {
  ASSERT_TRUE(WriteBytes(fOld + "/NDService/Settings.db", "old settings"));
  WritePreviousPreferences({{"LightroomBitDepth", 8}});
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  // The progress manager is shared, so its delay is remembered and put back after the run. With 0
  // the window need not wait before it appears, however short the work is.
  const int delay = progress->delay();
  progress->setDelay(0);
  // The preferences are carried on the window's thread while the window runs: the window as the
  // user sees it then.
  QString title, shown;
  // Starts as true so that the check below fails if the window was never looked at or no Cancel
  // button was found in it.
  bool cancel = true;
  // The signal serves as a hook into the middle of the migration. The lambda refers to local
  // variables and has no context object to end the connection, so it is disconnected by hand
  // before any assertion can leave the test.
  const QMetaObject::Connection looked =
      QObject::connect(HMEmitter::getSharedInstance(), &HMEmitter::previewBackgroundColorChanged, [&] {
        (void)QTest::qWaitFor([&] { return progress->progressWindow() && progress->progressWindow()->isVisible(); }, 30000);
        QWidget* window = progress->progressWindow();
        if (!window) return;
        title = window->windowTitle();
        // Hidden labels are left out and each visible text is followed by a bar, as in "A|B|".
        for (QLabel* label : window->findChildren<QLabel*>())
          if (label->isVisible()) shown += label->text() + "|";
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
          if (button->text().contains("Cancel")) cancel = button->isVisible() && button->isEnabled();
      });
  HMMigrateUserData migration(progress);
  const int rc = migration.migrateData();
  QObject::disconnect(looked);
  progress->setDelay(delay);
  ASSERT_EQ(rc, 0) << boxes.join("\n").toStdString();
  EXPECT_TRUE(title.startsWith("Migrating user data")) << title.toStdString();
  // The bars on both sides require a label with exactly this text, standing after at least one
  // other visible label.
  EXPECT_TRUE(shown.contains("|Migrating Preference Settings...|")) << shown.toStdString();
  EXPECT_FALSE(cancel) << "the carry-over cannot be cancelled half-way";
  // The progress must have ended by the time migrateData() returns.
  EXPECT_FALSE(progress->progressRunning());
  // Components with nothing to carry are stages too: this test provides photo settings and
  // preferences, yet all eight appear, in the order of the report.
  EXPECT_EQ(migration.stages(),
            (QStringList{"Migrating Photo Settings...", "Migrating Preference Settings...", "Migrating Disk Cache...",
                         "Migrating Retouch Cache...", "Migrating Photo Catalog...",
                         "Migrating Corrupt Files Log Migration...", "Migrating Smart Albums...",
                         "Migrating Cloud Settings..."}));
  EXPECT_EQ(ReadBytes(fOurs + "/NDService/Settings.db"), QByteArray("old settings"));
  EXPECT_EQ(HMSettings::sharedInstance()->lightroomBitDepth(), 8) << "the settings were written on their own thread";
  EXPECT_EQ(HMSettings::sharedInstance()->dataMigrationFromPreviousVersionFinished(), 1);
}

TEST_F(Migration, OnceFinishedNothingIsLookedAtAgain) {
  ASSERT_TRUE(WriteBytes(fOld + "/NDService/Settings.db", "old settings"));
  // Old data is present, so the flag alone must stop the migration. The empty list of stages shows
  // that no component was even begun.
  HMSettings::sharedInstance()->setDataMigrationFromPreviousVersionFinished(1);
  HMMigrateUserData migration(ZarvoProgressMgr::sharedInstance());
  EXPECT_EQ(migration.migrateData(), 0);
  EXPECT_TRUE(migration.stages().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(fOurs + "/NDService/Settings.db"));
}

}  // namespace
