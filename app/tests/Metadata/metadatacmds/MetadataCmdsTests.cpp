// The metadata commands over the real catalogue: a field a photo did not hold is taken away again
// by undo, the location texts reach the photo row's columns, and the selection's merged record
// marks what its photos do not share (on a worker under the progress window past ten photos).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QAbstractButton>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include "BREditMetaDataMsg.h"
#include "BRUndoCmdEditMetaData.h"
#include "BRUndoCmdGetMetaData.h"
#include "BRUndoCmdHideAIKeyword.h"
#include "BrowseFixtures.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "ZarvoProgressMgr.h"

namespace {

class MetadataCmds : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    browsetest::ServicesTest::SetUp();
    ASSERT_EQ(QVExploreService::sharedInstance()->catalogFolderSync({fRootKey}, 12, 2, {}), 0);
  }
  QVExploreKey photo(int i) { return keyOf(jpeg(i)); }
  // One field change of the photos, run as the controller runs it (not pushed).
  static void edit(const QList<QVExploreKey>& keys, BREditMetaDataType type, const QVariant& value,
                   std::unique_ptr<BRUndoCmdEditMetaData>* keep = nullptr) {
    auto command = std::make_unique<BRUndoCmdEditMetaData>(nullptr, nullptr, keys, BREditMetaDataMsg(type, value));
    command->redo();
    ASSERT_EQ(command->result(), 0);
    if (keep) *keep = std::move(command);
  }
  static QJsonObject stored(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &item);
    QJsonObject json;
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
      QVExploreItemLocker lock(media);
      json = media->metadata();
    }
    if (item) item->Release();
    return json;
  }
  // The merged record of the photos, as the controller is handed it.
  static QJsonObject merged(const QList<QVExploreKey>& keys, bool* withProgress = nullptr) {
    QJsonObject json;
    BRUndoCmdGetMetaData command(nullptr, keys, [&](QVExploreMetadataProperties* record) {
      QVExploreMetadataLocker lock(record);
      json = record->toJson(true);
      // The dimensions' mark is no size a stored record could hold: kept beside the JSON.
      if (record->width() == -1) json.insert("width", -1);
      if (record->height() == -1) json.insert("height", -1);
    });
    command.redo();
    if (withProgress) *withProgress = command.withProgress();
    return json;
  }
};

// Each field a photo did not hold, edited and undone: absent again, not an empty text; a field it
// held gets its own old value back.
TEST_F(MetadataCmds, UndoTakesAwayAFieldThePhotoDidNotHold) {
  struct Case {
    BREditMetaDataType type;
    QVariant value;
    const char* key;
  };
  const Case cases[] = {
      {BREditMetaDataTypeHeadline, QStringLiteral("Harbour"), "headline"},
      {BREditMetaDataTypeCreator, QStringLiteral("Ann, Bo"), "artists"},
      {BREditMetaDataTypeGPSAltitude, QStringLiteral("12 m"), "gpsAltitude"},
      {BREditMetaDataTypeCopyrightStatus, QStringLiteral("CS-PRO"), "copyrightStatus"},
      {BREditMetaDataTypeLocationCity, QStringLiteral("Oslo"), "city"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const QList<QVExploreKey> keys{photo(2), photo(3)};
    ASSERT_FALSE(stored(photo(2)).contains(c.key));
    std::unique_ptr<BRUndoCmdEditMetaData> command;
    edit(keys, c.type, c.value, &command);
    EXPECT_TRUE(stored(photo(2)).contains(c.key));
    command->undo();
    for (const QVExploreKey& key : keys) {
      EXPECT_FALSE(stored(key).contains(c.key));
      EXPECT_FALSE(stored(key).contains("rightsMarked"));
    }
  }
  edit({photo(5)}, BREditMetaDataTypeTitle, QStringLiteral("First"));
  std::unique_ptr<BRUndoCmdEditMetaData> second;
  edit({photo(5)}, BREditMetaDataTypeTitle, QStringLiteral("Second"), &second);
  second->undo();
  EXPECT_EQ(stored(photo(5)).value("title"), "First");
}

// The location texts an edit writes are the ones the photo row's place, country, state and
// sublocation columns name.
TEST_F(MetadataCmds, TheLocationFieldsReachThePhotoRowsColumns) {
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the sqlite3 shell is started by a fork, which ThreadSanitizer does not follow";
#endif
#endif
  edit({photo(1)}, BREditMetaDataTypeLocationCity, QStringLiteral("Bergen"));
  edit({photo(1)}, BREditMetaDataTypeLocationCountry, QStringLiteral("Norge"));
  edit({photo(1)}, BREditMetaDataTypeLocationState, QStringLiteral("Vestland"));
  edit({photo(1)}, BREditMetaDataTypeSublocation, QStringLiteral("Bryggen"));
  // Read as the sqlite3 shell reads the catalogue, read-only.
  QProcess shell;
  shell.start("/usr/bin/sqlite3",
              {"-readonly", "-separator", "|", QVExploreService::sharedInstance()->databasePath(),
               "SELECT (SELECT value FROM dict WHERE id = place_id), (SELECT value FROM dict WHERE id = country_id), "
               "(SELECT value FROM dict WHERE id = state_id), (SELECT value FROM dict WHERE id = sublocation_id) "
               "FROM photo WHERE place_id IS NOT NULL"});
  ASSERT_TRUE(shell.waitForFinished(30000));
  const QStringList row = QString::fromUtf8(shell.readAllStandardOutput()).trimmed().split('|');
  EXPECT_EQ(row, QStringList({"Bergen", "Norge", "Vestland", "Bryggen"}));
}

// A selection longer than one read block: the photos of the later block are merged with their
// own keyword links and fields (a photo named again in a selection is read again).
TEST_F(MetadataCmds, TheMergedRecordReadsEveryBlockOfALongSelection) {
  QVExploreService* service = QVExploreService::sharedInstance();
  ASSERT_EQ(service->addKeyword({photo(1)}, QStringLiteral("Harbour"), "test"), 0);
  ASSERT_EQ(service->addKeyword({photo(4)}, QStringLiteral("Fjord"), "test"), 0);
  edit({photo(1)}, BREditMetaDataTypeLocationCity, QStringLiteral("Oslo"));
  edit({photo(4)}, BREditMetaDataTypeLocationCity, QStringLiteral("Bergen"));
  QList<QVExploreKey> same;
  for (int i = 0; i <= BRUndoCmdGetMetaData::kReadBlock; ++i) same.append(photo(1));
  const QJsonObject one = merged(same);
  EXPECT_EQ(one.value("hierarchicalKeywords"), QJsonArray({"Harbour"}));
  EXPECT_EQ(one.value("city"), "Oslo");
  // Only the last photo, the first of the second block, differs.
  QList<QVExploreKey> last = same;
  last.last() = photo(4);
  const QJsonObject two = merged(last);
  EXPECT_EQ(two.value("hierarchicalKeywords"), QJsonArray({"<Mixed>"}));
  EXPECT_EQ(two.value("city"), "<Mixed>");
}

// Three photos: the first two share a city, the third has another, another size and another
// date: the city, the size and the date are marked, and so are the titles that differ (the pane
// shows no photo's title as the selection's).
TEST_F(MetadataCmds, TheMergedRecordMarksWhatThePhotosDoNotShare) {
  const QDateTime noon(QDate(2024, 5, 17), QTime(12, 0), Qt::UTC);
  edit({photo(1), photo(2)}, BREditMetaDataTypeLocationCity, QStringLiteral("Oslo"));
  edit({photo(4)}, BREditMetaDataTypeLocationCity, QStringLiteral("Bergen"));
  edit({photo(1), photo(2), photo(4)}, BREditMetaDataTypeCaptureDate, noon);
  edit({photo(4)}, BREditMetaDataTypeCaptureDate, noon.addDays(1));
  edit({photo(1)}, BREditMetaDataTypeTitle, QStringLiteral("One"));
  edit({photo(2)}, BREditMetaDataTypeTitle, QStringLiteral("Two"));
  edit({photo(1), photo(2), photo(4)}, BREditMetaDataTypeCreator, QStringLiteral("Ann, Bo"));

  const QJsonObject two = merged({photo(1), photo(2)});
  EXPECT_EQ(two.value("city"), "Oslo");
  EXPECT_EQ(two.value("title"), "<Mixed>");
  EXPECT_EQ(two.value("width"), 640);

  const QJsonObject three = merged({photo(1), photo(2), photo(4)});
  EXPECT_EQ(three.value("city"), "<Mixed>");
  EXPECT_EQ(three.value("width"), -1);
  EXPECT_EQ(three.value("height"), -1);
  EXPECT_EQ(three.value("captureDate"), QStringLiteral("1970-01-01T00:00:00"));
  EXPECT_EQ(three.value("title"), "<Mixed>");
  EXPECT_EQ(three.value("artists"), QJsonArray({"Ann", "Bo"}));
  // One photo: its own record.
  EXPECT_EQ(merged({photo(4)}).value("city"), "Bergen");
  EXPECT_TRUE(BRUndoCmdGetMetaData::stringListAreTheSame({"a", "b"}, {"b", "a"}));
  EXPECT_FALSE(BRUndoCmdGetMetaData::stringListAreTheSame({"a", "b"}, {"a", "b", "b"}));
}

// Past ten photos the reads run on the command's worker under the progress window.
TEST_F(MetadataCmds, ElevenPhotosAreMergedOnTheWorker) {
  QList<QVExploreKey> ten;
  for (int i = 1; i <= 10; ++i) ten << photo(i);
  edit(ten, BREditMetaDataTypeHeadline, QStringLiteral("Same"));
  bool withProgress = true;
  EXPECT_EQ(merged(ten, &withProgress).value("headline"), "Same");
  EXPECT_FALSE(withProgress);
  QList<QVExploreKey> eleven = ten;
  eleven << photo(11);
  EXPECT_EQ(merged(eleven, &withProgress).value("headline"), "<Mixed>");
  EXPECT_TRUE(withProgress);
}

// A recognised keyword hidden by its identifier or by its text, shown again by undo, hidden again
// by redo; the other results and a command told nothing stay as they are.
TEST_F(MetadataCmds, AnAIKeywordIsHiddenForItsPhotoAndShownAgainByUndo) {
  const QVExploreKey key = photo(6);
  {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &item), 0);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item);
    ASSERT_NE(media, nullptr);
    {
      QVExploreItemLocker lock(media);
      QJsonObject record = media->metadata();
      record.insert("aiKeywords",
                    QJsonObject{{"objects", QJsonArray{QJsonObject{{"id", "o1"}, {"value", "boat"}, {"visible", true}},
                                                       QJsonObject{{"id", "o2"}, {"value", "sea"}, {"visible", true}}}}});
      media->setMetadata(record);
    }
    ASSERT_EQ(QVExploreService::sharedInstance()->update(item, 0, QStringLiteral("test")), 0);
    item->Release();
  }
  // The visible flags of the two results, in order.
  auto shown = [&] {
    QString flags;
    for (const QJsonValue& result : stored(key).value("aiKeywords").toObject().value("objects").toArray())
      flags += result.toObject().value("visible").toBool() ? 'Y' : 'N';
    return flags;
  };
  ASSERT_EQ(shown(), "YY");
  BRUndoCmdHideAIKeyword byID(key);
  byID.setID("objects", "o1");
  byID.redo();
  EXPECT_EQ(shown(), "NY");
  byID.undo();
  EXPECT_EQ(shown(), "YY");
  byID.redo();
  EXPECT_EQ(shown(), "NY");
  BRUndoCmdHideAIKeyword byValue(key);
  byValue.setLabel("objects", "sea");
  byValue.redo();
  EXPECT_EQ(shown(), "NN");
  byValue.undo();
  EXPECT_EQ(shown(), "NY");
  const QJsonObject before = stored(key);
  BRUndoCmdHideAIKeyword nothing(key);
  nothing.redo();
  nothing.undo();
  BRUndoCmdHideAIKeyword otherClassifier(key);
  otherClassifier.setID("faces", "o2");
  otherClassifier.redo();
  EXPECT_EQ(stored(key), before);
}

// A text longer than a photo's record may hold is refused before any photo is written, in the
// single-field and the bulk form.
// Twelve photos written on the worker under the progress window; the worker held before its
// seventh photo while the window's Cancel is pressed: the command answers 1007 and every photo,
// the ones already written included, holds its record as before.
TEST_F(MetadataCmds, ACancelMidwayPutsBackEveryPhotoAlreadyWritten) {
  QList<QVExploreKey> keys;
  QList<QJsonObject> before;
  for (int i = 1; i <= 12; ++i) {
    keys << photo(i);
    before << stored(photo(i));
  }
  std::atomic<bool> held{false}, release{false};
  BRUndoCmdEditMetaData::beforeEachWriteForTesting = [&](int index) {
    if (index != 6) return;
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  int cancels = 0;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // A window that never shows fails the test rather than holding the worker for ever.
    if (clock.elapsed() > 60000) release = true;
    QWidget* window = held ? ZarvoProgressMgr::sharedInstance()->progressWindow() : nullptr;
    auto* cancel = window ? window->findChild<QAbstractButton*>(QStringLiteral("cancelButton")) : nullptr;
    if (!cancel) return;
    cancel->click();
    ++cancels;
    release = true;
    poll.stop();
  });
  poll.start(5);
  BRUndoCmdEditMetaData command(nullptr, nullptr, keys, BREditMetaDataMsg(BREditMetaDataTypeHeadline, "Storm"));
  command.redo();
  BRUndoCmdEditMetaData::beforeEachWriteForTesting = {};
  release = true;
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(command.result(), 1007);
  // The seven written (and put back) keep every field as before; a write stores the photo's
  // marks with its record, so a like flag of none may now stand there as 0. The five never
  // reached are byte-equal.
  for (int i = 0; i < keys.size(); ++i) {
    QJsonObject now = stored(keys[i]);
    EXPECT_FALSE(now.contains("headline")) << i + 1;
    if (i <= 6 && !before[i].contains("userFlag") && now.value("userFlag") == 0) now.remove("userFlag");
    EXPECT_EQ(now, before[i]) << i + 1 << " " << QJsonDocument(now).toJson().toStdString();
  }
}

TEST_F(MetadataCmds, ATextTooLongForTheCatalogueIsRefusedBeforeAnyWrite) {
  const QString huge(QVExploreService::kMaxMetadataBytes + 1, QLatin1Char('x'));
  const QList<QVExploreKey> keys{photo(7), photo(8), photo(9)};
  QList<QJsonObject> before;
  for (const QVExploreKey& key : keys) before << stored(key);
  BRUndoCmdEditMetaData one(nullptr, nullptr, keys, BREditMetaDataMsg(BREditMetaDataTypeHeadline, huge));
  one.redo();
  EXPECT_EQ(one.result(), 1005);
  auto* record = new QVExploreMetadataProperties();
  record->setUsageTerms(huge);
  BRUndoCmdEditBulkMetaData bulk(nullptr, nullptr, keys, record);
  record->Release();
  ASSERT_TRUE(bulk.preflight());
  bulk.redo();
  EXPECT_EQ(bulk.result(), 1005);
  for (int i = 0; i < keys.size(); ++i) EXPECT_EQ(stored(keys.at(i)), before.at(i)) << i;
}

}  // namespace
