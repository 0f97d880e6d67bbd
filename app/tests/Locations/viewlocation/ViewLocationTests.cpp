// The view location: what each setter leaves, the keys of each type's property list, the JSON
// form and its reading, damaged bytes, the smart album's name, the type of a key and the path of
// its item from the catalogue, and the forms the record stored before read back.
#include <gtest/gtest.h>

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFPropertyList.h>

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <vector>

#include "BRViewLocation.h"
#include "QVExploreBaseItem.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZelkTestSupport.h"

namespace {

// Exercises a location record that moves between setters, property-list bytes and JSON, mostly by
// writing one record and reading the result into another. Keys are built straight from a number,
// so the earlier tests need no catalogue; only the fixture near the end starts the service, for
// the lookups that depend on it. The bytes are also parsed independently with CoreFoundation, to
// see which entries were written rather than only what the record reads back. Records are
// reference counted: each is made with new and given up with Release.
QVExploreKey Key(int64_t id) { return QVExploreKey(QVExploreKey::kOriginCatalogue, id); }

// The keys of the dictionary getData wrote, sorted.
QStringList PlistKeys(const QByteArray& bytes) {
  // Both Create calls hand over ownership, so data and list each need a CFRelease. The data can go
  // as soon as the list has been parsed from it.
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size());
  CFPropertyListRef list = CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, nullptr, nullptr);
  CFRelease(data);
  QStringList keys;
  // Returns a marker text, so a wrong root shows up as a readable mismatch instead of a bad cast
  // further down.
  if (!list || CFGetTypeID(list) != CFDictionaryGetTypeID()) return {"<not a dictionary>"};
  const CFIndex count = CFDictionaryGetCount(static_cast<CFDictionaryRef>(list));
  std::vector<const void*> names(static_cast<size_t>(count), nullptr);
  // The names are borrowed from the dictionary, so they must be copied into QStrings before the
  // list is released. Passing null for the values skips them.
  CFDictionaryGetKeysAndValues(static_cast<CFDictionaryRef>(list), names.data(), nullptr);
  for (const void* name : names) {
    char buffer[64] = {};
    CFStringGetCString(static_cast<CFStringRef>(name), buffer, sizeof buffer, kCFStringEncodingUTF8);
    keys << QString::fromUtf8(buffer);
  }
  CFRelease(list);
  // A dictionary has no fixed order; sorting lets the result be compared with lists such as
  // ExploreKey, LocationType, Path.
  keys.sort();
  return keys;
}

TEST(ViewLocation, EachTypeWritesItsOwnKeys) {
  // The type decides what is written. Type 1 writes the key if valid and the path if not empty, so
  // an invalid key with /photos/a gives LocationType and Path. Types 2, 3 and 9 write the key but
  // drop the path. The remaining types here, including the unknown 77, write LocationType alone,
  // even with a key and path set.
  const struct {
    int32_t type;
    QVExploreKey key;
    QString path;
    QStringList keys;
  } cases[] = {
      {1, QVExploreKey(), QString(), {"LocationType"}},
      {1, Key(5), "/photos/a", {"ExploreKey", "LocationType", "Path"}},
      {1, QVExploreKey(), "/photos/a", {"LocationType", "Path"}},
      {2, Key(5), "/photos/a", {"ExploreKey", "LocationType"}},
      {3, Key(5), "/photos/a", {"ExploreKey", "LocationType"}},
      {9, Key(5), QString(), {"ExploreKey", "LocationType"}},
      {0, Key(5), "/photos/a", {"LocationType"}},
      {4, Key(5), "/p", {"LocationType"}},  {5, Key(5), "/p", {"LocationType"}},
      {6, Key(5), "/p", {"LocationType"}},  {7, Key(5), "/p", {"LocationType"}},
      {8, Key(5), "/p", {"LocationType"}},  {10, Key(5), "/p", {"LocationType"}},
      {77, Key(5), "/p", {"LocationType"}},
  };
  for (const auto& c : cases) {
    auto* location = new BRViewLocation();
    location->setKey(c.key, c.type);
    location->setPath(QVQtPath(c.path));
    const QByteArray bytes = location->getData();
    EXPECT_EQ(PlistKeys(bytes), c.keys) << c.type;
    // Read back into a fresh record: the same type, key and path where they were written.
    auto* read = new BRViewLocation();
    EXPECT_EQ(read->setData(bytes), 0);
    EXPECT_EQ(read->rawType(), c.type);
    // The reading record must be fresh: setData leaves alone what the bytes do not mention, so a
    // used record could show an old key or path here.
    EXPECT_EQ(read->key(), c.keys.contains("ExploreKey") ? c.key : QVExploreKey()) << c.type;
    EXPECT_EQ(read->path(), c.keys.contains("Path") ? c.path : QString()) << c.type;
    read->Release();
    location->Release();
  }
}

TEST(ViewLocation, SettersKeepWhatTheyDoNotSet) {
  auto* location = new BRViewLocation();
  EXPECT_EQ(location->type(), BRViewLocation::kNone);
  location->setPath(QVQtPath("/photos"));
  location->setFolder(Key(3));
  EXPECT_EQ(location->type(), BRViewLocation::kFolder);
  location->setFolder(QVExploreKey());
  // An invalid key resets the type instead of leaving a folder location without a folder.
  EXPECT_EQ(location->type(), BRViewLocation::kNone);
  location->setAlbum(Key(4));
  EXPECT_EQ(location->type(), BRViewLocation::kAlbum);
  EXPECT_EQ(location->key(), Key(4));
  // The path set at the start has survived three changes of key and type.
  EXPECT_EQ(location->path(), QStringLiteral("/photos"));
  // setKey with type 3 holds no smart album; setSmartAlbum of null gives type 0.
  location->setKey(Key(6), BRViewLocation::kSmartAlbum);
  EXPECT_EQ(location->type(), BRViewLocation::kSmartAlbum);
  QVExploreSmartAlbum2* album = location->smartAlbumCopy();
  EXPECT_EQ(album, nullptr);
  location->setSmartAlbum(nullptr);
  EXPECT_EQ(location->type(), BRViewLocation::kNone);
  // Only the type was reset; the key from setKey stays.
  EXPECT_EQ(location->key(), Key(6));
  location->Release();
}

TEST(ViewLocation, TheJsonFormCarriesTypeAndAValidKey) {
  auto* location = new BRViewLocation();
  location->setKey(Key(9), 2);
  location->setPath(QVQtPath("/x"));
  // The path /x is held by the record but does not appear in the JSON of this type 2 location.
  EXPECT_EQ(location->toJson(), (QJsonObject{{"type", 2}, {"key", Key(9).toJsonObject()}}));
  // An invalid key: "type" alone, and reading that keeps the key held.
  auto* bare = new BRViewLocation();
  bare->setKey(QVExploreKey(), 4);
  const QJsonObject typeOnly = bare->toJson();
  EXPECT_EQ(typeOnly, (QJsonObject{{"type", 4}}));
  EXPECT_EQ(location->fromJson(typeOnly), 0);
  EXPECT_EQ(location->type(), BRViewLocation::kCatalogs);
  EXPECT_EQ(location->key(), Key(9));
  EXPECT_EQ(location->path(), QStringLiteral("/x"));
  // "type" that is not a number, or missing: 0.
  for (const QJsonObject& object : {QJsonObject{{"type", "2"}}, QJsonObject{}, QJsonObject{{"type", QJsonValue()}}}) {
    // Set back to type 2 each time, so the 0 below must come from this reading and not from the
    // previous one. The text "2" is not converted to a number.
    location->setKey(Key(9), 2);
    EXPECT_EQ(location->fromJson(object), 0);
    EXPECT_EQ(location->type(), BRViewLocation::kNone);
  }
  bare->Release();
  location->Release();
}

TEST(ViewLocation, DamagedBytesGiveOneLogLineAndLeaveTheRecordAsItWas) {
  auto* location = new BRViewLocation();
  location->setKey(Key(7), 2);
  // In order: no bytes, binary bytes, a property list whose root is an array, a dictionary behind
  // a DOCTYPE that declares an entity, and a long run of opening brackets. The second needs its
  // length of 10 spelled out, because it starts with a zero byte and would otherwise be taken as
  // an empty string.
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray("\x00\x01\x02garbage", 10),
      QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array></plist>"),
      QByteArray("<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaa\">]><plist version=\"1.0\"><dict>"
                 "<key>LocationType</key><integer>1</integer></dict></plist>"),
      QByteArray(70000, '<'),
  };
  for (const QByteArray& data : cases) {
    // Created anew for each input, so the count of 1 covers that input alone.
    zelktest::LogCapture log;
    EXPECT_EQ(location->setData(data), 1003) << data.left(30).toStdString();
    EXPECT_EQ(log.Count("BRViewLocation::setData() could not create the dictionary from the xml."), 1)
        << data.left(30).toStdString();
    // The same record goes through all the inputs, so a change made by one of them would also show
    // in the later checks.
    EXPECT_EQ(location->type(), BRViewLocation::kAlbum);
    EXPECT_EQ(location->key(), Key(7));
  }
  location->Release();
}

TEST(ViewLocation, ADictionaryWithoutKeysSetsTypeZeroAndTheSmartAlbumNameIsNeverWrittenBack) {
  auto* location = new BRViewLocation();
  location->setKey(Key(7), 1);
  location->setPath(QVQtPath("/kept"));
  const QByteArray empty("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
  EXPECT_EQ(location->setData(empty), 0);
  // A missing type is read as 0, while a missing key or path leaves the held value.
  EXPECT_EQ(location->type(), BRViewLocation::kNone);
  EXPECT_EQ(location->key(), Key(7));
  EXPECT_EQ(location->path(), QStringLiteral("/kept"));
  const QByteArray named(
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>LocationType</key><integer>3</integer>"
      "<key>SmartAlbum</key><string>Five stars</string></dict></plist>");
  EXPECT_EQ(location->setData(named), 0);
  EXPECT_EQ(location->type(), BRViewLocation::kSmartAlbum);
  EXPECT_EQ(location->smartAlbumName(), QStringLiteral("Five stars"));
  // The name is only read: even as type 3 with a name held, the record leaves it out of its bytes.
  EXPECT_FALSE(PlistKeys(location->getData()).contains("SmartAlbum"));
  location->Release();
}

TEST(ViewLocation, TheFormsStoredBeforeReadBackToTheSameLocation) {
  // Written by the record's earlier form: the bytes under the last browsed location and the
  // object the browse state kept (the catalogue's GUID was the null one, as here).
  const QByteArray bytes(
      "{\"key\":{\"guid\":\"00000000-0000-0000-0000-000000000000\",\"id\":\"42\",\"origin\":1,\"v\":2},"
      "\"path\":\"/a/b, c\",\"tag\":\"vintrel.browse.location\",\"type\":1,\"version\":1}");
  auto* fromBytes = new BRViewLocation();
  // setData accepts this JSON text as well as property lists. The id is stored as the text "42"
  // and becomes the number 42.
  EXPECT_EQ(fromBytes->setData(bytes), 0);
  EXPECT_EQ(fromBytes->type(), BRViewLocation::kFolder);
  EXPECT_EQ(fromBytes->key(), Key(42));
  EXPECT_EQ(fromBytes->path(), QStringLiteral("/a/b, c"));
  auto* fromJson = new BRViewLocation();
  // The same object through the other entry point; its path is read too, and the extra tag and
  // version entries do no harm.
  EXPECT_EQ(fromJson->fromJson(QJsonDocument::fromJson(bytes).object()), 0);
  EXPECT_EQ(fromJson->type(), BRViewLocation::kFolder);
  EXPECT_EQ(fromJson->key(), Key(42));
  EXPECT_EQ(fromJson->path(), QStringLiteral("/a/b, c"));
  // Written again, it takes the property-list form and reads back the same.
  auto* again = new BRViewLocation();
  EXPECT_EQ(again->setData(fromBytes->getData()), 0);
  EXPECT_EQ(again->type(), BRViewLocation::kFolder);
  EXPECT_EQ(again->key(), Key(42));
  EXPECT_EQ(again->path(), QStringLiteral("/a/b, c"));
  again->Release();
  fromJson->Release();
  fromBytes->Release();
}

// Gives each test a catalogue of its own in a temporary folder, which is deleted only after
// TearDown has closed the service.
class ViewLocationCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
  }
  void TearDown() override {
    // Pending messages are flushed and the bus stopped while the service still exists; shutdown
    // comes last.
    QVExploreService::sharedInstance()->flushMessagesAndShutdownBus();
    QVExploreService::shutdown();
  }
  QTemporaryDir dir;
};

TEST_F(ViewLocationCatalogue, TheTypeOfAKeyAndThePathOfItsItem) {
  const QString folder = dir.path() + "/photos";
  ASSERT_TRUE(QDir().mkpath(folder));
  QVExploreBaseItem* item = nullptr;
  // Puts the folder into the catalogue and hands back an item that the caller must release.
  ASSERT_EQ(QVExploreService::sharedInstance()->discoverFolder(QVQtPath(folder, true), &item), 0);
  ASSERT_NE(item, nullptr);
  // Copied by value, so the key stays usable after the item is released.
  const QVExploreKey folderKey = item->key();
  item->Release();
  const struct {
    QVExploreKey key;
    int32_t type;
    QString path;
  } rows[] = {
      {folderKey, BRViewLocation::kFolder, folder},
      // A key of the sync service: 9 without a catalogue item.
      {QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("remote-album-1")), BRViewLocation::kDevivIzuvara, {}},
      {QVExploreKey(), BRViewLocation::kNone, {}},
  };
  for (const auto& row : rows) {
    // Starts at -1, which no row expects, so a call that left the type unset would be noticed.
    int32_t type = -1;
    BRViewLocation::makeTypeFromKey(row.key, type);
    EXPECT_EQ(type, row.type) << row.key.show().toStdString();
    auto* location = new BRViewLocation();
    location->setKey(row.key, row.type);
    // No path was set on this record, so a non-empty result has to come from the catalogue by way
    // of the key.
    EXPECT_EQ(location->lookupPath().path(), row.path) << row.key.show().toStdString();
    location->Release();
  }
  // A key the catalogue does not know: type 0, no path.
  int32_t type = -1;
  BRViewLocation::makeTypeFromKey(Key(987654), type);
  EXPECT_EQ(type, 0);
  auto* unknown = new BRViewLocation();
  // setFolder takes the key without asking the catalogue; the unknown id only shows when the path
  // is looked up.
  unknown->setFolder(Key(987654));
  EXPECT_TRUE(unknown->lookupPath().isEmpty());
  unknown->Release();
}

}  // namespace
