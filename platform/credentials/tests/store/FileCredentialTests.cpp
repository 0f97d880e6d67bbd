// The credential store's file backend (the one under a private ZELK_HOME): private files in a
// private folder, reached without following links, values replaced whole; names it refuses;
// a failed write keeps the value for the run only.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <string>

#include "CredentialStore.h"
#include "ZelkTestSupport.h"

namespace {

// Exercises the store against real files in a temporary home and checks the results with direct
// system calls as well as through the store. The backend and the held values belong to the
// process, not to a store object, so they outlast a single test. A fresh Store() therefore shows
// what is on disk only when no earlier failed write left a held value for the same item. The tests
// set up links, modes and blocking files by hand before they call the store.
class FileCredentialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This has to come before the first backend() call, which fixes the choice for all tests in
    // the process.
    unsetenv("ZELK_CREDENTIAL_STORE");
    ASSERT_EQ(CredentialStore::backend(), CredentialStore::kFiles);
  }
  QString Root() const { return QString::fromStdString(fHome.Path()); }
  CredentialStore Store() const { return CredentialStore("Zelk Test", Root(), "tesquali.com/credentials"); }
  // Mirrors the backend's "<service>.<item>" naming: SmugMugAuth is kept in "Zelk
  // Test.SmugMugAuth".
  std::string ItemFile(const char* item) const { return fHome.Path() + "/tesquali.com/credentials/Zelk Test." + item; }
  static mode_t Mode(const std::string& path) {
    // lstat describes a link itself, so a link standing in for the expected file or folder would
    // not pass with its target's mode.
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }

  // Constructed before SetUp runs, so it is in place when the backend is first chosen.
  zelktest::TempHome fHome{"zelk-credentials"};
};

TEST_F(FileCredentialTest, WritesReadsReplacesAndRemovesPrivately) {
  CredentialStore store = Store();
  EXPECT_EQ(store.read("SmugMugAuth").code, CredentialStore::kAbsent);
  ASSERT_EQ(store.write("SmugMugAuth", "first value"), 0);
  EXPECT_EQ(Mode(fHome.Path() + "/tesquali.com"), 0700u);
  EXPECT_EQ(Mode(fHome.Path() + "/tesquali.com/credentials"), 0700u);
  EXPECT_EQ(Mode(ItemFile("SmugMugAuth")), 0600u);

  // The length is given because the value starts with a null byte; taken as a C string it would be
  // empty.
  const QByteArray binary("\0\x01\xff{}\n", 6);
  ASSERT_EQ(store.write("SmugMugAuth", binary), 0);
  CredentialStore::ReadResult read = Store().read("SmugMugAuth");
  EXPECT_EQ(read.code, 0);
  EXPECT_EQ(read.bytes, binary);
  // Replaced by a rename: no temporary file stays beside the item.
  EXPECT_EQ(QDir(Root() + "/tesquali.com/credentials").entryList(QDir::Files | QDir::Hidden).size(), 1);

  EXPECT_EQ(store.remove("SmugMugAuth"), 0);
  EXPECT_EQ(store.read("SmugMugAuth").code, CredentialStore::kAbsent);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(ItemFile("SmugMugAuth"))));
  EXPECT_EQ(store.remove("SmugMugAuth"), 0) << "removing what is absent is no failure";
}

TEST_F(FileCredentialTest, AFolderMadeOpenToOthersIsMadePrivateAgain) {
  ASSERT_EQ(QDir().mkpath(Root() + "/tesquali.com/credentials"), true);
  // mkpath's result depends on the umask, so the open mode is set explicitly.
  chmod((fHome.Path() + "/tesquali.com/credentials").c_str(), 0755);
  ASSERT_EQ(Store().write("SmugMugAuth", "v"), 0);
  EXPECT_EQ(Mode(fHome.Path() + "/tesquali.com/credentials"), 0700u);
}

TEST_F(FileCredentialTest, LinksAreNeverFollowed) {
  // A link in place of the folder: nothing is written where it points.
  const std::string elsewhere = fHome.Path() + "/elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((fHome.Path() + "/tesquali.com").c_str(), 0700), 0);
  ASSERT_EQ(symlink(elsewhere.c_str(), (fHome.Path() + "/tesquali.com/credentials").c_str()), 0);
  CredentialStore store = Store();
  EXPECT_NE(store.write("SmugMugAuth", "secret"), 0);
  EXPECT_TRUE(QDir(QString::fromStdString(elsewhere)).isEmpty());
  // With the link gone, the next write can create a real folder, which the item link below needs
  // to stand in.
  unlink((fHome.Path() + "/tesquali.com/credentials").c_str());

  // A link in place of an item reads as no value; a write replaces the link, not its target.
  ASSERT_EQ(store.write("Other", "x"), 0);
  const std::string target = fHome.Path() + "/target";
  {
    QFile file(QString::fromStdString(target));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a credential");
  }
  ASSERT_EQ(symlink(target.c_str(), ItemFile("Linked").c_str()), 0);
  // No write of this item has failed, so nothing is held for it and the answer comes from the file
  // backend.
  EXPECT_NE(Store().read("Linked").code, 0);
  ASSERT_EQ(store.write("Linked", "new"), 0);
  QFile kept(QString::fromStdString(target));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "not a credential");
  EXPECT_EQ(Store().read("Linked").bytes, "new");
}

TEST_F(FileCredentialTest, NamesOutsideTheAllowedSetAreRefused) {
  CredentialStore store = Store();
  for (const char* item : {"", ".hidden", "../escape", "a/b", "with space", "tab\t", "é"}) {
    EXPECT_EQ(store.write(item, "v"), CredentialStore::kBadName) << item;
    EXPECT_EQ(store.read(item).code, CredentialStore::kBadName) << item;
    EXPECT_EQ(store.remove(item), CredentialStore::kBadName) << item;
  }
  EXPECT_EQ(store.write(QString(129, 'a'), "v"), CredentialStore::kBadName);
  EXPECT_EQ(store.write("SmugMugAuth", QByteArray(CredentialStore::kMaxBytes + 1, 'x')), CredentialStore::kBadName);
  EXPECT_EQ(CredentialStore("../x", Root(), "c").write("Item", "v"), CredentialStore::kBadName);
  // Names and sizes are checked before a backend is called, so not even the credentials folder was
  // created.
  EXPECT_TRUE(QDir(Root()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(FileCredentialTest, AnOversizedItemFileIsNotRead) {
  CredentialStore store = Store();
  ASSERT_EQ(store.write("Big", "small"), 0);
  // write refuses such a size, so the file is grown behind the store's back to 1048577 bytes, one
  // more than allowed.
  ASSERT_EQ(truncate(ItemFile("Big").c_str(), CredentialStore::kMaxBytes + 1), 0);
  CredentialStore::ReadResult read = Store().read("Big");
  EXPECT_NE(read.code, 0);
  EXPECT_TRUE(read.bytes.isEmpty());
}

TEST_F(FileCredentialTest, AFailedWriteKeepsTheValueForThisRunOnly) {
  // A file where the folder should be: the write fails, whoever runs the test.
  ASSERT_EQ(QDir().mkpath(Root() + "/tesquali.com"), true);
  {
    QFile blocker(Root() + "/tesquali.com/credentials");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  CredentialStore store = Store();
  // The error is reported although the value can still be read: callers learn that it was not
  // stored.
  EXPECT_NE(store.write("SmugMugAuth", "held"), 0);
  CredentialStore::ReadResult read = Store().read("SmugMugAuth");
  EXPECT_EQ(read.code, 0);
  EXPECT_EQ(read.bytes, "held");
  QFile blocker(Root() + "/tesquali.com/credentials");
  ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
  EXPECT_EQ(blocker.size(), 0) << "the value went nowhere on disk";
  // ENOTDIR comes from the file backend, after the held value was already dropped. Were it still
  // held, the next read would answer 0.
  EXPECT_EQ(store.remove("SmugMugAuth"), ENOTDIR);
  EXPECT_EQ(Store().read("SmugMugAuth").code, ENOTDIR) << "removed from memory too";
}

}  // namespace
