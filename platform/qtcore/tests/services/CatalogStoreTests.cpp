// The catalogue service's life: its database made private in the datastore's "Core" folder and
// found again at the next start, a damaged file put aside (never deleted) or the start given up
// as the application answers, a planted link refused, the loader thread, and the ordered stop.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVStandInResults.h"

namespace {

// The service is one shared instance for the whole process, while each test gets a fresh temporary
// directory, so whatever a test leaves in the service has to be undone in TearDown.
class CatalogStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The location is only named here, not created: a first start has to make the folder itself,
    // and a test that needs it beforehand calls mkpath.
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(Location(), true)));
  }
  void TearDown() override {
    // Runs even when the test has already stopped the service. A result forced for shutdown still
    // holds during this call, which ignores the answer; clearing the forced results afterwards
    // keeps them from the next test.
    QVExploreService::shutdown();
    QVExploreService::setNeedsUpgradeForTesting(false);
    QVStandInResults::clear();
  }
  QString Location() const { return dir.path() + "/ExploreService"; }
  QString Database() const { return Location() + "/Core/catalog.sqlite"; }
  int Start(bool* needsUpgrade = nullptr) {
    // Starts as true so that a false seen by the caller can only have been written by initialize.
    bool flag = true;
    const int rc = QVExploreService::sharedInstance()->initialize(nullptr, &params, false, flag);
    if (needsUpgrade) *needsUpgrade = flag;
    return rc;
  }
  static unsigned Mode(const QString& path) {
    struct stat info {};
    // lstat describes a link itself rather than its target. A missing path gives 0, which matches
    // none of the expected modes, so the comparison fails instead of passing unnoticed.
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
  }

  QTemporaryDir dir;
  QVExploreParams params;
};

TEST_F(CatalogStoreTest, MadePrivateOnceAndFoundAgain) {
  QVExploreService* explore = QVExploreService::sharedInstance();
  bool needsUpgrade = true;
  ASSERT_EQ(Start(&needsUpgrade), 0);
  EXPECT_FALSE(needsUpgrade);
  EXPECT_TRUE(explore->newDatabase());
  EXPECT_FALSE(explore->wasDatabaseRestored());
  EXPECT_TRUE(QVExploreService::sRunning);
  const QString guid = explore->getDatabaseGuid();
  EXPECT_EQ(guid.size(), 36);
  EXPECT_EQ(Mode(Database()), 0600u);
  EXPECT_EQ(Mode(Location() + "/Core"), 0700u);
  EXPECT_EQ(Mode(Location()), 0700u);
  EXPECT_TRUE(QFile::exists(Database() + "-wal"));  // write-ahead log while open
  EXPECT_EQ(QVExploreService::shutdown(), 0);
  EXPECT_FALSE(QVExploreService::sRunning);

  // The first start left needsUpgrade false, so the true below belongs to this second start. The
  // unchanged guid shows that the same database was opened again rather than replaced.
  QVExploreService::setNeedsUpgradeForTesting(true);
  ASSERT_EQ(Start(&needsUpgrade), 0);
  EXPECT_TRUE(needsUpgrade);
  EXPECT_FALSE(explore->newDatabase());
  EXPECT_EQ(explore->getDatabaseGuid(), guid);
  EXPECT_EQ(QDir(Location() + "/Core").entryList({"catalog.sqlite.damaged-*"}, QDir::Files).size(), 0);
}

TEST_F(CatalogStoreTest, DamagedDatabaseIsPutAsideOrTheStartGivenUp) {
  struct Row {
    int answer;  // -1: no callback; 0 Cancel; 1 Ok
    int result;
    int asideFiles;
  };
  // The rows share one folder and depend on their order, since asideFiles is a running total: the
  // refusal adds none (0), Ok adds one (1), and no callback adds another (2).
  const Row rows[] = {{0, 1007, 0}, {1, 0, 1}, {-1, 0, 2}};
  QDir().mkpath(Location() + "/Core");
  int asked = 0;
  for (const Row& row : rows) {
    {
      // Truncating also overwrites the good database the previous row left behind. The inner scope
      // closes the file, so its bytes are written out before Start reads them.
      QFile damaged(Database());
      ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
      damaged.write("not a catalogue at all");
    }
    // params lives through all the rows; without this reset the last row would still ask through
    // the callback of the row before.
    params.fDamagedDatabaseCallback = nullptr;
    if (row.answer >= 0) {
      params.fDamagedDatabaseCallback = [&asked, answer = row.answer] {
        ++asked;
        return answer == 1;
      };
    }
    EXPECT_EQ(Start(), row.result) << row.answer;
    const QStringList aside = QDir(Location() + "/Core").entryList({"catalog.sqlite.damaged-*"}, QDir::Files);
    EXPECT_EQ(aside.size(), row.asideFiles) << row.answer;
    if (row.result == 1007) {
      QFile kept(Database());
      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
      EXPECT_EQ(kept.readAll(), QByteArray("not a catalogue at all"));  // untouched
    } else {
      EXPECT_TRUE(QVExploreService::sharedInstance()->newDatabase());
    }
    QVExploreService::shutdown();
  }
  // One question for each of the two rows with a callback.
  EXPECT_EQ(asked, 2);
}

TEST_F(CatalogStoreTest, APlantedLinkIsRefused) {
  QTemporaryDir elsewhere;
  // Only the parent is made, so that "Core" can be a link. Its target is a real, empty directory:
  // the refusal cannot come from a dangling link, and anything written through it would show up
  // there.
  QDir().mkpath(Location());
  ASSERT_EQ(
      symlink(QFile::encodeName(elsewhere.path()).constData(), QFile::encodeName(Location() + "/Core").constData()), 0);
  EXPECT_EQ(Start(), ELOOP);
  EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
  QVExploreParams none;
  bool flag = false;
  EXPECT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &none, false, flag), 1005);
  EXPECT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, nullptr, false, flag), 1005);
}

TEST_F(CatalogStoreTest, LoaderAndOrderedStop) {
  QVExploreService* explore = QVExploreService::sharedInstance();
  ASSERT_EQ(Start(), 0);
  EXPECT_FALSE(explore->loaderThreadRunning());
  EXPECT_EQ(explore->runLoaderThread(), 0);
  EXPECT_TRUE(explore->loaderThreadRunning());
  // A non-null value that must never be dereferenced; it shows that readPhotoCopy itself writes
  // null when it finds no photo.
  CBaseCore* photo = reinterpret_cast<CBaseCore*>(1);
  EXPECT_EQ(explore->readPhotoCopy(QVExploreKey(1, 5), &photo), 0);
  EXPECT_EQ(photo, nullptr);
  QVExploreAnalytics counts;
  counts.catalogedPhotos = 9;
  EXPECT_EQ(explore->makeAnalytics(counts), 0);
  EXPECT_EQ(counts.catalogedPhotos, 0);
  explore->shutdownDataSources();
  explore->shutdownCataloger();
  explore->flushMessagesAndShutdownBus();
  EXPECT_EQ(explore->shutdownStepsForTesting(), QStringList({"dataSources", "cataloger", "bus"}));
  // The forced value replaces only the answer: the stop still does its work, as the loader thread
  // is gone afterwards.
  QVStandInResults::force("QVExploreService::shutdown", 1003);
  EXPECT_EQ(QVExploreService::shutdown(), 1003);
  EXPECT_FALSE(explore->loaderThreadRunning());
  EXPECT_EQ(QVExploreService::shutdown(), 1003);  // nothing left to close; the forced answer stays
}

TEST(ExploreParams, NamesKeepTheirFirstPlace) {
  QVExploreParams params;
  params.set(QVExploreParams::kDatastore, 2);
  params.set(QVExploreParams::kDatastoreType, 4);
  // Setting a name again replaces its value, 2 by 3, without moving it behind "DatastoreType".
  params.set(QVExploreParams::kDatastore, 3);
  EXPECT_EQ(params.names(), QStringList({"Datastore", "DatastoreType"}));
  EXPECT_EQ(params.value(QVExploreParams::kDatastore).toInt(), 3);
  EXPECT_FALSE(params.value(QVExploreParams::kRunConsistencyCheck).isValid());
}

}  // namespace
