// The user's marks written into the files (update options 1024 and 16384): a JPEG rewritten in
// place and read back with exiftool; a read-only or vanished file left as it was while the
// catalogue keeps its change and the call answers the write's code; a raw file only ever
// through its sidecar; a write left undone finished by the next write of marks or the next start.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"

#include "SpawnProgram.h"

namespace {

// A program's standard output (it must succeed), started through posix_spawn so that the cases run
// under ThreadSanitizer too (it refuses the fork QProcess makes in a process with threads).
QByteArray Tool(const QString& program, const QStringList& args) {
  std::vector<std::string> words;
  for (const QString& arg : args) words.push_back(arg.toStdString());
  std::string output;
  EXPECT_TRUE(zelktest::SpawnProgram(program.toStdString(), words, &output)) << program.toStdString();
  return QByteArray::fromStdString(output);
}

QByteArray Hash(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class CatalogFileMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
    folder = dir.path() + "/shots";
    ASSERT_TRUE(QDir().mkpath(folder));
  }
  void TearDown() override {
    service->flushMessagesAndShutdownBus();
    QVExploreService::shutdown();
  }
  QVExploreKey Catalogue(const QString& name) {
    const QString path = folder + "/" + name;
    if (!QFile::exists(path)) Tool("convert", {"-size", "8x8", "xc:gray", path});
    QVExploreKey key;
    EXPECT_EQ(service->catalogFileSync(QVQtPath(path), &key), 0);
    return key;
  }
  // Sets the marks through update with options: update's answer.
  int Mark(const QVExploreKey& key, int rating, int label, int32_t options) {
    CBaseCore* read = nullptr;
    EXPECT_EQ(service->readPhotoCopy(key, &read), 0);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    if (!photo) return -1;
    photo->setRating(rating);
    photo->setLabel(label);
    const int rc = service->update(photo, QVExploreService::kUpdateMarksOnly | options, "test");
    photo->Release();
    return rc;
  }
  int StoredRating(const QVExploreKey& key) {
    CBaseCore* read = nullptr;
    EXPECT_EQ(service->readPhotoCopy(key, &read), 0);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    const int rating = photo ? photo->rating() : -1;
    if (read) read->Release();
    return rating;
  }
  QTemporaryDir dir;
  QString folder;
  QVExploreService* service = QVExploreService::sharedInstance();
};

TEST_F(CatalogFileMarks, AJpegTakesTheMarksInPlace) {
  const QVExploreKey key = Catalogue("a.jpg");
  ASSERT_EQ(Mark(key, 3, 2, QVExploreService::kUpdateWriteFile), 0);
  EXPECT_EQ(Tool("exiftool", {"-s3", "-XMP:Rating", "-XMP:Label", folder + "/a.jpg"}), QByteArray("3\nYellow\n"));
  EXPECT_EQ(StoredRating(key), 3);
  EXPECT_FALSE(QFile::exists(folder + "/a.xmp"));
}

TEST_F(CatalogFileMarks, AReadOnlyOrVanishedFileIsLeftAndTheCatalogueKeepsItsChange) {
  const QVExploreKey key = Catalogue("ro.jpg");
  const QString path = folder + "/ro.jpg";
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  const QByteArray before = Hash(path);
  EXPECT_EQ(Mark(key, 4, 1, QVExploreService::kUpdateWriteFile), 1003);
  EXPECT_EQ(Hash(path), before);
  EXPECT_EQ(StoredRating(key), 4);

  const QVExploreKey gone = Catalogue("gone.jpg");
  ASSERT_TRUE(QFile::remove(folder + "/gone.jpg"));
  EXPECT_EQ(Mark(gone, 2, 0, QVExploreService::kUpdateWriteFile), 1016);
  EXPECT_EQ(StoredRating(gone), 2);
}

TEST_F(CatalogFileMarks, ARawFileIsNeverOpenedForWriting) {
  const QString raw = folder + "/r.nef";
  {
    QFile f(raw);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("raw bytes that nothing may change");
  }
  const QByteArray before = Hash(raw);
  const QVExploreKey key = Catalogue("r.nef");
  ASSERT_EQ(Mark(key, 5, 3, QVExploreService::kUpdateWriteFile), 0);
  EXPECT_EQ(Hash(raw), before);
  ASSERT_TRUE(QFile::exists(folder + "/r.xmp"));
  EXPECT_EQ(Tool("exiftool", {"-s3", "-XMP:Rating", "-XMP:Label", folder + "/r.xmp"}), QByteArray("5\nGreen\n"));
  // 16384 brings the sidecar of any file up to the record.
  const QVExploreKey jpeg = Catalogue("s.jpg");
  const QByteArray jpegBefore = Hash(folder + "/s.jpg");
  ASSERT_EQ(Mark(jpeg, 1, 5, QVExploreService::kUpdateRefreshSidecar), 0);
  EXPECT_EQ(Hash(folder + "/s.jpg"), jpegBefore);
  EXPECT_EQ(Tool("exiftool", {"-s3", "-XMP:Rating", "-XMP:Label", folder + "/s.xmp"}), QByteArray("1\nPurple\n"));
}

// A write that did not happen stays recorded beside the marks it writes: the next write of marks
// finishes it, and so does the next start; one that can never happen (the file gone) is dropped.
TEST_F(CatalogFileMarks, AWriteLeftUndoneIsFinishedByTheNextWriteOrTheNextStart) {
  const QString database = service->databasePath();
  const auto pending = [&database] {
    return Tool("sqlite3", {database, "SELECT group_concat(what, ' ') FROM pending_write;"}).trimmed();
  };
  const QString first = folder + "/first.jpg", second = folder + "/second.jpg";
  const QVExploreKey a = Catalogue("first.jpg");
  const QVExploreKey b = Catalogue("second.jpg");
  const QVExploreKey gone = Catalogue("gone.jpg");
  for (const QString& path : {first, second})
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  EXPECT_EQ(Mark(a, 4, 1, QVExploreService::kUpdateWriteFile), 1003);
  EXPECT_EQ(Mark(b, 2, 0, QVExploreService::kUpdateWriteFile), 1003);
  EXPECT_EQ(pending(), QByteArray("1 1"));
  ASSERT_TRUE(QFile::remove(folder + "/gone.jpg"));
  EXPECT_EQ(Mark(gone, 5, 0, QVExploreService::kUpdateWriteFile), 1016);
  EXPECT_EQ(pending(), QByteArray("1 1"));  // never to be written: not kept

  // The next write of marks finishes what it can of the others.
  ASSERT_TRUE(QFile::setPermissions(first, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  EXPECT_EQ(Mark(gone, 3, 0, QVExploreService::kUpdateWriteFile), 1016);
  EXPECT_EQ(Tool("exiftool", {"-s3", "-XMP:Rating", "-XMP:Label", first}), QByteArray("4\nRed\n"));
  EXPECT_EQ(pending(), QByteArray("1"));

  // The next start finishes the last one.
  service->flushMessagesAndShutdownBus();
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  ASSERT_TRUE(QFile::setPermissions(second, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
  bool upgrade = false;
  ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
  EXPECT_EQ(Tool("exiftool", {"-s3", "-XMP:Rating", second}), QByteArray("2\n"));
  EXPECT_EQ(pending(), QByteArray(""));
  EXPECT_EQ(StoredRating(a), 4);
  EXPECT_EQ(StoredRating(b), 2);
}

}  // namespace

namespace {

// The file's marks come back only when its metadata is asked for again: an ordinary cataloguing of
// the same file keeps the catalogue's marks, readFileMetadataSync takes the file's, and neither
// writes the file.
TEST_F(CatalogFileMarks, ReadingTheFileAgainTakesItsMarksAnOrdinaryCatalogueKeepsTheCatalogues) {
  const QVExploreKey key = Catalogue("m.jpg");
  const QString path = folder + "/m.jpg";
  Tool("exiftool", {"-q", "-overwrite_original", "-XMP-xmp:Rating=2", path});
  const QByteArray bytes = Hash(path);
  const struct {
    const char* what;
    bool readAgain;
    int rating;
  } rows[] = {{"catalogued again", false, 5}, {"read again", true, 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(Mark(key, 5, 0, 0), 0);
    QVExploreKey again;
    EXPECT_EQ(row.readAgain ? service->readFileMetadataSync(QVQtPath(path), &again)
                            : service->catalogFileSync(QVQtPath(path), &again),
              0);
    EXPECT_EQ(again, key);
    EXPECT_EQ(StoredRating(key), row.rating);
    EXPECT_EQ(Hash(path), bytes);
  }
  QVExploreKey none;
  EXPECT_EQ(service->readFileMetadataSync(QVQtPath(folder + "/missing.jpg"), &none), 1016);
}

}  // namespace
