// The album files of the earlier product line over a real catalogue: a file written and read back
// the same; the folder's listing (names, "__trash__", other files); a file of three members, one
// of them gone, imported as a uniquely named album of the two others with one log line; a member
// by a link out of the catalogued folders left out; hostile files (not a property list,
// truncated, over the size cap, an entity declaration) make no album while the others import.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "AlbumsTestSupport.h"
#include "BRAlbum.h"
#include "BRAlbumItem.h"
#include "BRAlbumMgr.h"
#include "BRLegacyAlbumImportCmd.h"
#include "QVExploreAlbum.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {

// The lines the log writes while it lives.
struct LogCatcher {
  QStringList lines;
  QVLoggerRef sink = QVLoggerCreate();
  LogCatcher() {
    static const QVLoggerProcs procs{&LogCatcher::OnLog, nullptr, nullptr};
    QVLoggerSetProcs(sink, &procs, this);
    QVLogAddLogger(sink);
  }
  ~LogCatcher() {
    QVLogRemoveLogger(sink);
    QVLoggerRelease(sink);
  }
  static void OnLog(void* context, CFStringRef line) {
    char buffer[4096] = {};
    CFStringGetCString(line, buffer, sizeof buffer, kCFStringEncodingUTF8);
    static_cast<LogCatcher*>(context)->lines << QString::fromUtf8(buffer);
  }
  int count(const QString& text) const {
    int n = 0;
    for (const QString& line : lines) n += line.contains(text) ? 1 : 0;
    return n;
  }
};

class LegacyAlbums : public apptest::AlbumsSuite {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(AlbumsSuite::SetUp());
    albums = sDir->path() + "/Albums" + QString::number(++sRound);
    photos = sDir->path() + "/Photos" + QString::number(sRound);
    ASSERT_TRUE(QDir().mkpath(albums));
    ASSERT_TRUE(QDir().mkpath(photos));
    BRAlbumMgr::setAlbumsFolderForTesting(albums);
    QVExploreBaseItem* root = nullptr;
    ASSERT_EQ(service->discoverFolder(QVQtPath(photos, true), &root), 0);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(service->catalogFolderSync({root->key()}, 0, 1, {}), 0);
    root->Release();
  }
  void TearDown() override { BRAlbumMgr::setAlbumsFolderForTesting(QString()); }
  QString Photo(const QString& name, const QString& folder = QString()) {
    const QString path = (folder.isEmpty() ? photos : folder) + "/" + name;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
  }
  // An album file of these paths.
  void Write(const QString& name, const QStringList& paths) {
    QVRef<BRAlbum> album(new BRAlbum());
    album->setName(name);
    for (const QString& path : paths) album->set(QVQtPath(path, false), QDateTime(QDate(2020, 5, 1), QTime(9, 30)));
    ASSERT_EQ(album->write(QVQtPath(albums + "/" + name + ".album", false)), 0);
  }
  // The album of that name: its members' file names, sorted (absent: {"none"}).
  QStringList Members(const QString& name) {
    QList<QVExploreKey> keys;
    EXPECT_EQ(service->getAllAlbums(&keys), 0);
    for (const QVExploreKey& key : keys) {
      QVExploreBaseItem* item = nullptr;
      service->readAlbumCopy(key, &item);
      QVRef<QVExploreBaseItem> held(item);
      auto* album = dynamic_cast<QVExploreAlbum*>(item);
      if (!album || album->name() != name) continue;
      QStringList names;
      for (const QVExploreKey& member : album->childKeys()) {
        QVQtPath path;
        service->pathFromKey(member, &path);
        names << QFileInfo(path.path()).fileName();
      }
      names.sort();
      return names;
    }
    return {"none"};
  }
  QString albums, photos;
  static inline int sRound = 0;
};

// Written and read back: the name, the published mark, the order and the add dates.
TEST_F(LegacyAlbums, AFileReadsBackAsItWasWritten) {
  QVRef<BRAlbum> album(new BRAlbum());
  album->setName("Summer");
  album->setPublished(true);
  album->set(QVQtPath("/pictures/b.jpg", false), QDateTime(QDate(2019, 1, 2), QTime(3, 4, 5)));
  album->set(QVQtPath("/pictures/a.jpg", false), QDateTime(QDate(2018, 6, 7), QTime(8, 9, 10)));
  album->set(QVQtPath("/pictures/b.jpg", false), QDateTime(QDate(2021, 1, 1), QTime(0, 0)));
  const QVQtPath file(albums + "/Summer.album", false);
  ASSERT_EQ(album->write(file), 0);
  EXPECT_EQ(QFile::permissions(file.path()) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                                QFile::WriteOther | QFile::ExeOther | QFile::ExeGroup),
            QFile::Permissions()) << "the file is the user's alone";
  QVRef<BRAlbum> back(new BRAlbum());
  ASSERT_EQ(back->read(file), 0);
  EXPECT_EQ(back->name(), "Summer");
  EXPECT_TRUE(back->published());
  ASSERT_EQ(back->paths().size(), 2) << "the same path is held once";
  EXPECT_EQ(back->paths()[0].path(), "/pictures/b.jpg");
  EXPECT_EQ(back->paths()[1].path(), "/pictures/a.jpg");
  EXPECT_EQ(back->get()[0]->addDate(), QDateTime(QDate(2019, 1, 2), QTime(3, 4, 5)));
  EXPECT_TRUE(back->remove(QVQtPath("/pictures/b.jpg", false)));
  EXPECT_FALSE(back->remove(QVQtPath("/pictures/b.jpg", false)));
}

// The folder's album files in name order; other files, "__trash__" and no folder at all list none.
TEST_F(LegacyAlbums, TheFolderListsItsAlbumFiles) {
  for (const char* name : {"b.album", "A.album", "notes.txt", "Trip.album.txt", "__trash__x.album", ".album"})
    QFile(albums + "/" + name).open(QIODevice::WriteOnly);
  QList<QVQtPath> listed;
  ASSERT_EQ(BRAlbumMgr::sharedInstance()->loadAlbums(&listed), 0);
  QStringList names;
  for (const QVQtPath& path : listed) names << BRAlbumMgr::albumNameFromPath(path);
  EXPECT_EQ(names, (QStringList{"A", "b"}));
  BRAlbumMgr::setAlbumsFolderForTesting(albums + "/none");
  listed.clear();
  EXPECT_EQ(BRAlbumMgr::sharedInstance()->loadAlbums(&listed), 0);
  EXPECT_TRUE(listed.isEmpty());
}

// Three members, one gone: an album of the two, named uniquely, with one log line; a member the
// catalogue did not know is catalogued under its folder.
TEST_F(LegacyAlbums, AFileOfThreeMembersOneGoneImportsTwo) {
  const QString a = Photo("a.jpg");
  QDir().mkpath(photos + "/new");
  const QString b = Photo("b.jpg", photos + "/new");
  Write("Trip", {a, b, photos + "/gone.jpg"});
  MakeAlbum("Trip");
  MakeAlbum("Trip 2");
  LogCatcher log;
  BRLegacyAlbumImportCmd import;
  ASSERT_EQ(import.runHere(), 0);
  EXPECT_EQ(import.imported(), 1);
  EXPECT_EQ(import.skippedMembers(), 1);
  EXPECT_EQ(Members("Trip 3"), (QStringList{"a.jpg", "b.jpg"}));
  EXPECT_EQ(Members("Trip"), QStringList()) << "the album there before is left as it was";
  EXPECT_EQ(log.count("gone.jpg"), 1);
  // A second run makes another album.
  ASSERT_EQ(import.runHere(), 0);
  EXPECT_EQ(Members("Trip 4"), (QStringList{"a.jpg", "b.jpg"}));
}

// A member through a link to a file out of the catalogued folders is left out.
TEST_F(LegacyAlbums, ALinkOutOfTheCataloguedFoldersIsLeftOut) {
  QTemporaryDir outside;
  const QString far = Photo("far.jpg", outside.path());
  ASSERT_TRUE(QFile::link(far, photos + "/link.jpg"));
  const QString near = Photo("near.jpg");
  Write("Links", {photos + "/link.jpg", near});
  BRLegacyAlbumImportCmd import;
  ASSERT_EQ(import.runHere(), 0);
  EXPECT_EQ(Members("Links"), QStringList{"near.jpg"});
  EXPECT_EQ(import.skippedMembers(), 1);
}

// Files that are no album files make no album; the good one beside them imports.
TEST_F(LegacyAlbums, HostileFilesMakeNoAlbum) {
  const QString a = Photo("a.jpg");
  Write("Good", {a});
  QFile good(albums + "/Good.album");
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray whole = good.readAll();
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"Text", "not a property list at all"},
      {"Truncated", whole.left(whole.size() / 2)},
      {"Entities", "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                   "<plist version=\"1.0\"><dict><key>AlbumName</key><string>&b;</string></dict></plist>"},
      {"Array", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"},
      {"Huge", QByteArray(BRAlbum::kMaxFileBytes + 16, ' ')},
  };
  for (const auto& file : files) {
    QFile out(albums + "/" + file.name + ".album");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file.bytes);
  }
  BRLegacyAlbumImportCmd import;
  ASSERT_EQ(import.runHere(), 0);
  EXPECT_EQ(import.imported(), 1);
  EXPECT_EQ(import.skippedFiles(), 5);
  EXPECT_EQ(Members("Good"), QStringList{"a.jpg"});
  for (const auto& file : files) EXPECT_EQ(Members(file.name), QStringList{"none"}) << file.name;
}

TEST(LegacyAlbumNames, AreMadeUnique) {
  const auto album = [](const char* name) {
    auto* item = new QVExploreAlbum();
    item->setName(name);
    return static_cast<QVExploreBaseItem*>(item);
  };
  QList<QVExploreBaseItem*> albums{album("Trip 2"), album("Trip"), album("trip 3")};
  EXPECT_EQ(BRLegacyAlbumImportCmd::ensureUnique("Trip", albums), "Trip 3");
  EXPECT_EQ(BRLegacyAlbumImportCmd::ensureUnique("trip", albums), "trip");
  EXPECT_EQ(BRLegacyAlbumImportCmd::ensureUnique("Beach", albums), "Beach");
  for (QVExploreBaseItem* item : albums) item->Release();
}

}  // namespace
