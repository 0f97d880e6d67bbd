// The catalogue file shared with other processes, played here by locks of the test's own on the
// file's lock (an open file description lock conflicts with another description's in the same
// process as in another one): a start waits while another process holds the file alone (making
// or recovering it) and answers busy once its wait runs out; damage seen while another process
// has the file open never puts the file aside; a catalogue some killed start was making is
// dropped; only the last process to close the file leaves its close stamp; a session that only
// reads leaves the file as it found it; another program that opens and closes the file while this
// one has it open leaves this one's log in place, and this one goes on writing; another program's
// commit is announced (kOutsideCommit), this session's own are not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"

#include "CatalogShell.h"

namespace {

// Another process's hold of the catalogue's lock.
class OtherProcess {
 public:
  OtherProcess(const QString& lockFile, short type) {
    fFd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(fFd, 0);
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    EXPECT_EQ(fcntl(fFd, F_OFD_SETLK, &lock), 0) << errno;
  }
  ~OtherProcess() { leave(); }
  void leave() {
    if (fFd >= 0) ::close(fFd);
    fFd = -1;
  }

 private:
  int fFd = -1;
};

QByteArray Bytes(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// The kinds of the changes announced, as they came.
class KindRecorder : public QVExploreService::IListener {
 public:
  void message(const QList<_QVExploreServiceChange>& changes) override {
    std::lock_guard<std::mutex> hold(fLock);
    for (const _QVExploreServiceChange& change : changes) fKinds << change.kind;
  }
  int Count(int kind) {
    std::lock_guard<std::mutex> hold(fLock);
    return int(fKinds.count(kind));
  }

 private:
  std::mutex fLock;
  QList<int> fKinds;
};

class CatalogProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(Location(), true)));
    QDir().mkpath(Location() + "/Core");
  }
  void TearDown() override {
    QVExploreService::shutdown();
    QVExploreService::setLockWaitForTesting(30000);
  }
  QString Location() const { return dir.path() + "/ExploreService"; }
  QString Core() const { return Location() + "/Core"; }
  QString Database() const { return Core() + "/catalog.sqlite"; }
  QString LockFile() const { return Core() + "/catalog.lock"; }
  int Start() {
    bool flag = false;
    return service->initialize(nullptr, &params, false, flag);
  }
  // Stores the photo name of the folder p with rating: the service's result.
  int Rate(const QString& name, int rating) {
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(dir.path() + "/p/" + name));
    photo->setRating(rating);
    const int rc = service->update(photo, 0, "test");
    photo->Release();
    return rc;
  }
  // The catalogue's clean-close mark, read as another program would.
  QByteArray CleanClose() const {
    return Shell(Database(), "SELECT value FROM meta WHERE key = 'last_clean_close';").trimmed();
  }
  // The damaged files put aside (their logs beside them not counted).
  QStringList Aside() const {
    QStringList files = QDir(Core()).entryList({"catalog.sqlite.damaged-*"}, QDir::Files);
    files.removeIf([](const QString& name) { return name.endsWith("-wal") || name.endsWith("-shm"); });
    return files;
  }

  QTemporaryDir dir;
  QVExploreParams params;
  QVExploreService* service = QVExploreService::sharedInstance();
};

TEST_F(CatalogProcesses, AStartWaitsWhileAnotherProcessHoldsTheCatalogueAlone) {
  auto other = std::make_unique<OtherProcess>(LockFile(), F_WRLCK);
  std::atomic<bool> left{false};
  // The other process makes the catalogue for a while, then lets it go.
  std::thread making([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    left = true;
    other->leave();
  });
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(Start(), 0);
  EXPECT_TRUE(left);  // not before the other process let go
  making.join();
  EXPECT_TRUE(QFile::exists(Database()));
  EXPECT_TRUE(service->newDatabase());
  EXPECT_TRUE(Aside().isEmpty());
}

TEST_F(CatalogProcesses, AStartAnswersBusyWhenItsWaitRunsOut) {
  OtherProcess other(LockFile(), F_WRLCK);
  QVExploreService::setLockWaitForTesting(200);
  EXPECT_EQ(Start(), EBUSY);
  EXPECT_FALSE(QFile::exists(Database()));
  EXPECT_TRUE(Aside().isEmpty());
}

TEST_F(CatalogProcesses, DamageSeenWhileAnotherProcessHasTheFileOpenNeverPutsItAside) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  // The meta table's page (the second) unreadable.
  {
    QFile file(Database());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(4096));
    file.write(QByteArray(4096, '\x5a'));
  }
  const QByteArray damaged = Bytes(Database());
  {
    OtherProcess other(LockFile(), F_RDLCK);
    EXPECT_EQ(Start(), 1006);
    EXPECT_TRUE(Aside().isEmpty());
    EXPECT_EQ(Bytes(Database()), damaged);
    EXPECT_TRUE(QFile::exists(Core() + "/catalog.damaged"));
  }
  // Alone, the next start recovers it.
  ASSERT_EQ(Start(), 0);
  EXPECT_TRUE(service->recoveryReport().recovered);
  EXPECT_EQ(Aside().size(), 1);
}

TEST_F(CatalogProcesses, ACatalogueAKilledStartWasMakingIsDropped) {
  const QString unfinished = Database() + ".new-999999";
  QFile file(unfinished);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("SQLite format 3");
  file.close();
  ASSERT_EQ(Start(), 0);
  EXPECT_FALSE(QFile::exists(unfinished));
  EXPECT_TRUE(service->newDatabase());
  EXPECT_EQ(QDir(Core()).entryList({"catalog.sqlite.new-*"}, QDir::Files), QStringList());
}

TEST_F(CatalogProcesses, OnlyTheLastProcessToCloseLeavesTheCloseStamp) {
  const QString stamp = Database() + ".closed";
  ASSERT_EQ(Start(), 0);
  {
    OtherProcess other(LockFile(), F_RDLCK);  // opened the file after this start
    ASSERT_EQ(QVExploreService::shutdown(), 0);
    EXPECT_FALSE(QFile::exists(stamp));
  }
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Rate("a.jpg", 3), 0);
  EXPECT_FALSE(QFile::exists(stamp));  // the file changes while it is open
  // What an earlier close killed while writing the stamp left beside it, here a link to another
  // file: replaced, never written through.
  const QString elsewhere = dir.path() + "/elsewhere";
  {
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("kept");
  }
  ASSERT_TRUE(QFile::link(elsewhere, stamp + ".new"));
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  EXPECT_TRUE(QFile::exists(stamp));
  EXPECT_FALSE(QFileInfo(stamp).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(stamp + ".new"));
  EXPECT_FALSE(QFileInfo(stamp + ".new").isSymLink());
  EXPECT_EQ(Bytes(elsewhere), QByteArray("kept"));
  EXPECT_TRUE(Bytes(stamp).startsWith("catalogue-close 1 "));
  EXPECT_EQ(QFile::permissions(stamp) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
  // The next start finds the file as the stamp names it: a start that did not would mark the
  // file as being written.
  const QByteArray file = Bytes(Database());
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  EXPECT_EQ(Bytes(Database()), file);
}

// A session that only reads writes nothing: the file, its clean-close mark and the stamp of the
// last close stay as they were, so a kill during it leaves the file as a clean close did. Its first
// change marks the file as being written before it commits.
TEST_F(CatalogProcesses, ASessionThatOnlyReadsLeavesTheFileAsItWas) {
  const QString stamp = Database() + ".closed";
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Rate("a.jpg", 3), 0);
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  const QByteArray file = Bytes(Database()), closed = Bytes(stamp);
  ASSERT_FALSE(closed.isEmpty());
  // The stamp is not written again either (a new one would be another file put in its place).
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(stamp).constData(), &before), 0);

  ASSERT_EQ(Start(), 0);
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/p/a.jpg"), &key), 0);
  int64_t photos = -1;
  EXPECT_EQ(service->listedItemCount(2, &photos), 0);
  EXPECT_EQ(photos, 1);
  EXPECT_TRUE(QFile::exists(stamp));
  EXPECT_EQ(CleanClose(), "1");
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  EXPECT_EQ(Bytes(Database()), file);
  EXPECT_EQ(Bytes(stamp), closed);
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(stamp).constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(QFile(Database() + "-wal").size(), 0);

  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Rate("a.jpg", 4), 0);
  EXPECT_FALSE(QFile::exists(stamp));
  EXPECT_EQ(CleanClose(), "0");
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  EXPECT_EQ(CleanClose(), "1");
  EXPECT_TRUE(QFile::exists(stamp));
}

// A start that finds the file alone checks it before it serves; from then on SQLite's locks on the
// file say that it is open here: another program's close (here the sqlite3 shell's) keeps the
// log and its index, and this session's writes and look-ups still answer.
TEST_F(CatalogProcesses, AnotherProgramsCloseLeavesThisSessionsLogInPlace) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Rate("a.jpg", 3), 0);
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  ASSERT_EQ(Start(), 0);  // alone, on a file closed cleanly
  ASSERT_EQ(Rate("a.jpg", 4), 0);
  ASSERT_TRUE(QFile::exists(Database() + "-wal"));
  struct stat log {};
  ASSERT_EQ(::stat(QFile::encodeName(Database() + "-wal").constData(), &log), 0);
  EXPECT_EQ(Shell(Database(), "SELECT count(*) FROM meta;").trimmed().isEmpty(), false);
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(Database() + "-wal").constData(), &after), 0) << "the log was deleted";
  EXPECT_EQ(after.st_ino, log.st_ino);
  EXPECT_TRUE(QFile::exists(Database() + "-shm"));
  EXPECT_EQ(Rate("a.jpg", 5), 0);
  QVExploreKey key;
  EXPECT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/p/b.jpg"), &key), 0);
  EXPECT_TRUE(key.isValid());
}

// Another program's commit is announced within a few seconds, with no keys; this session's own
// writes are never taken for one.
TEST_F(CatalogProcesses, AnotherProgramsCommitIsAnnounced) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Rate("a.jpg", 3), 0);
  auto* recorder = new KindRecorder();
  service->addListener(recorder, 0);
  const auto outside = [&] { return recorder->Count(_QVExploreServiceChange::kOutsideCommit); };
  // Own writes over more than the look's interval.
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(Rate("a.jpg", i % 5), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  EXPECT_EQ(outside(), 0);
  Shell(Database(), "UPDATE photo SET rating = 5;");
  QElapsedTimer waited;
  waited.start();
  while (outside() == 0 && waited.elapsed() < 5000) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(outside(), 1) << "after " << waited.elapsed() << " ms";
  EXPECT_LT(waited.elapsed(), 3000);
  service->removeListener(recorder);
  recorder->Release();
}

}  // namespace
