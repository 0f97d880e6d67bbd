// Photos on the clipboard: file URLs for keys with files here, the key payload otherwise,
// and what reading the clipboard gives back as paths and photo locations.
#include "HMUtils.h"
#include "QVPhotoLocationFactory.h"
#include "QVPhotoLocationUtil.h"
#include "QVQtPath.h"
#include "WidgetTestSupport.h"
#include "ZarvoKeyMimeType.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks the way from explore keys to the clipboard and back through HMUtils: copying writes
// either file URLs or a key payload, and reading turns them into paths or photo locations. The
// fixture's resolver answers from fCatalogue, so a test fills that map before it copies keys or
// reads a payload. The clipboard is shared by the whole application, so SetUp puts a known text on
// it and TearDown empties it. Locations read back belong to the caller, which releases them.
const QString kKeyType = QString::fromLatin1(kZarvoMimeTypeId);

struct Entry {
  QString path;
  bool isVersion;
};

// A catalogue of keys with their paths (empty: no file here) and version flags, installed as
// the factory's key resolver.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fHome = QString::fromStdString(widgettest::HomePath());
    // Looks up by identifier alone, so keys of origin 1 and 2 with the same number share an entry.
    // An unknown key returns false, while a known key without a file returns true with an empty
    // path.
    QVPhotoLocationFactory::setKeyResolver([this](const QVExploreKey& key, QVQtPath* path, bool* isVersion) {
      auto found = fCatalogue.find(key.identifier());
      if (found == fCatalogue.end()) return false;
      *path = QVQtPath(found->second.path);
      *isVersion = found->second.isVersion;
      return true;
    });
    // A marker text: if it is still there after a copy, the clipboard was not touched.
    QGuiApplication::clipboard()->setText("before");
  }
  void TearDown() override {
    // The resolver captures this fixture and has to go before the fixture does.
    QVPhotoLocationFactory::setKeyResolver({});
    QGuiApplication::clipboard()->clear();
  }

  // The file is closed, and so written out, when the local QFile goes out of scope.
  QString MakeFile(const QString& name) {
    const QString path = fHome + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    return path;
  }
  static const QMimeData* Data() { return QGuiApplication::clipboard()->mimeData(); }
  // The clipboard takes ownership of the data, so tests create it with new and never delete it.
  static void Put(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }

  QString fHome;
  std::map<qint64, Entry> fCatalogue;
};

TEST_F(ClipboardTest, KeysWithFilesGoAsFileUrlsOnly) {
  const QString a = MakeFile("a.jpg"), b = MakeFile("b.nef");
  // Key 2 has a real file on disk, so only its origin can keep it out of the URLs.
  fCatalogue = {{1, {a, false}}, {2, {MakeFile("synced.jpg"), false}}, {3, {b, false}}, {4, {"", false}}};
  // Key 2 is a sync preview (origin 2) and key 4 has no file: neither reaches the clipboard.
  HMUtils::copyKeysToPasteBuffer({QVExploreKey(1, 1), QVExploreKey(2, 2), QVExploreKey(1, 3), QVExploreKey(1, 4)});
  EXPECT_EQ(Data()->urls(), (QList<QUrl>{QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
  EXPECT_FALSE(Data()->hasFormat(kKeyType));
  EXPECT_FALSE(HMUtils::clipboardIsLocationData());
  EXPECT_TRUE(HMUtils::hasPasteItems());
  EXPECT_EQ(HMUtils::clipboardPaths(), (QList<QVQtPath>{QVQtPath(a), QVQtPath(b)}));
}

TEST_F(ClipboardTest, KeysWithoutFilesGoAsKeyPayloadAndPasteBack) {
  // Key 2 has a file too, but its version flag sends it as a payload. Key 3 has none.
  fCatalogue = {{1, {MakeFile("a.jpg"), false}}, {2, {MakeFile("b.jpg"), true}}, {3, {"", false}}};
  struct Case {
    const char* what;
    QList<QVExploreKey> keys;
  };
  const Case cases[] = {
      {"sync previews", {QVExploreKey(2, 1), QVExploreKey(2, 3)}},
      {"versions", {QVExploreKey(1, 2)}},
      {"no file here", {QVExploreKey(1, 3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HMUtils::copyKeysToPasteBuffer(c.keys);
    EXPECT_FALSE(Data()->hasUrls());
    EXPECT_TRUE(HMUtils::clipboardIsLocationData());
    EXPECT_TRUE(HMUtils::hasPasteItems());
    // A payload gives no paths, even for key 1, whose entry has a file; it can only be read as
    // locations.
    EXPECT_TRUE(HMUtils::clipboardPaths().isEmpty());

    QList<QVPhotoLocation*> locations;
    HMUtils::getClipboardLocations(locations);
    QList<QVExploreKey> pasted;
    for (const QVPhotoLocation* location : locations) pasted.append(location->exploreKey());
    // Compares origins, identifiers and order, so a sync key must not come back as a catalogue
    // key.
    EXPECT_EQ(pasted, c.keys);
    QVPhotoLocationUtil::Release(locations);
  }
}

TEST_F(ClipboardTest, NothingToCopyLeavesTheClipboardAlone) {
  HMUtils::copyKeysToPasteBuffer({});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  // An invalid key cannot be put in the payload either.
  HMUtils::copyKeysToPasteBuffer({QVExploreKey()});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  // Plain text does not count as something to paste.
  EXPECT_FALSE(HMUtils::hasPasteItems());
}

TEST_F(ClipboardTest, ReadsExistingLocalFilesAndFoldersInOrder) {
  const QString file = MakeFile("c.tif");
  const QString folder = fHome + "/Shoot";
  ASSERT_TRUE(QDir().mkdir(folder));
  auto* data = new QMimeData;
  // Five URLs go in and two come out: the web address, the missing file and the unresolved file
  // reference are dropped, and the folder stays ahead of the file.
  data->setUrls({QUrl("https://example.com/photo.jpg"), QUrl::fromLocalFile(folder),
                 QUrl::fromLocalFile(fHome + "/gone.jpg"), QUrl::fromLocalFile("/.file/id=6571367.8"),
                 QUrl::fromLocalFile(file)});
  Put(data);
  const QList<QVQtPath> expected{QVQtPath(folder, true), QVQtPath(file)};
  EXPECT_EQ(HMUtils::clipboardPaths(), expected);

  // Starts with a stale entry to show that the call replaces the list instead of adding to it.
  QList<QVQtPath> paths{QVQtPath("/stale")};
  EXPECT_EQ(HMUtils::getClipboardPaths(paths), 0);
  EXPECT_EQ(paths, expected);

  QList<QVPhotoLocation*> locations;
  HMUtils::getClipboardLocations(locations);
  ASSERT_EQ(locations.size(), 2);
  EXPECT_EQ(locations[0]->path().path(), folder);
  EXPECT_EQ(locations[1]->path().path(), file);
  QVPhotoLocationUtil::Release(locations);
}

TEST_F(ClipboardTest, WebUrlAloneIsPastableButNoPath) {
  auto* data = new QMimeData;
  data->setUrls({QUrl("https://example.com/photo.jpg")});
  Put(data);
  // True here does not promise a path: a caller must still cope with empty results from the
  // readers below.
  EXPECT_TRUE(HMUtils::hasPasteItems());
  EXPECT_FALSE(HMUtils::clipboardIsLocationData());
  EXPECT_TRUE(HMUtils::clipboardPaths().isEmpty());
  QList<QVPhotoLocation*> locations;
  HMUtils::getClipboardLocations(locations);
  EXPECT_TRUE(locations.isEmpty());
}

TEST_F(ClipboardTest, MalformedKeyPayloadGivesNoLocations) {
  fCatalogue = {{5, {"", false}}};
  auto* data = new QMimeData;
  // The length is passed because a plain C string would end at the first zero byte.
  data->setData(kKeyType, QByteArray("\x01\x00\x00\x00\x09\x0a", 6));  // nine keys announced, none there
  Put(data);
  // The format's presence alone decides this; the content is first judged when locations are read.
  EXPECT_TRUE(HMUtils::clipboardIsLocationData());
  QList<QVPhotoLocation*> locations;
  HMUtils::getClipboardLocations(locations);
  EXPECT_TRUE(locations.isEmpty());
}

TEST(ClipboardUrl, LocalPathOfUrl) {
  // The space and the # come back as plain characters, not percent-encoded.
  EXPECT_EQ(HMUtils::urlToQString(QUrl::fromLocalFile("/photos/a b#1.jpg")), "/photos/a b#1.jpg");
  EXPECT_EQ(HMUtils::urlToQString(QUrl("https://example.com/a.jpg")), "");
  // A file-reference path that the file system cannot resolve stays as it came.
  EXPECT_EQ(HMUtils::urlToQString(QUrl::fromLocalFile("/.file/id=6571367.8")), "/.file/id=6571367.8");
}

}  // namespace
