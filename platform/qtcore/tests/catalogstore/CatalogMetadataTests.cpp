// What cataloguing reads from files: a JPEG's capture time, camera and size as exiftool wrote
// them (the capture time's wall clock kept as it was read; its make and model found by a
// search); a raw file of the test data and a file that cannot be read are catalogued with what
// their directory entry gives; a folder larger than the reads done ahead of the writes gives
// each file its own record.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <tuple>

#include "QVExploreItemLocker.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "ZelkTestSupport.h"

namespace {

bool RunTool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  return process.waitForFinished(60000) && process.exitCode() == 0;
}

// Opens a catalogue kept under `dir`, finds the folder `root` and catalogues it with `threads`
// workers; the service and what the pass counted come back.
void CatalogueFolder(const QTemporaryDir& dir, const QString& root, int threads, QVExploreService** service,
                     QVExploreService::CatalogCounts* counts) {
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
  *service = QVExploreService::sharedInstance();
  bool upgrade = false;
  ASSERT_EQ((*service)->initialize(nullptr, &params, false, upgrade), 0);
  QVExploreBaseItem* folder = nullptr;
  ASSERT_EQ((*service)->discoverFolder(QVQtPath(root, true), &folder), 0);
  const QVExploreKey rootKey = folder->key();
  folder->Release();
  ASSERT_EQ((*service)->catalogFolderSync({rootKey}, 0, threads, nullptr, counts), 0);
}

TEST(CatalogMetadata, FilesAreReadWhileCatalogued) {
  QTemporaryDir dir;
  const QString root = dir.path() + "/photos";
  QDir().mkpath(root);
  ASSERT_TRUE(RunTool("convert", {"-size", "16x8", "xc:gray", root + "/tagged.jpg"}));
  ASSERT_TRUE(RunTool("exiftool", {"-q", "-overwrite_original", "-Make=Zelk", "-Model=T1",
                                   "-DateTimeOriginal=2021:07:04 10:11:12", "-ISO=400", root + "/tagged.jpg"}));
  QFile::copy(QStringLiteral(ZELK_TESTDATA_DIR) + "/exiftool-images/Nikon.nef", root + "/raw.nef");
  {
    QFile broken(root + "/broken.jpg");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
  }
  QVExploreService* service = nullptr;
  QVExploreService::CatalogCounts counts;
  ASSERT_NO_FATAL_FAILURE(CatalogueFolder(dir, root, 2, &service, &counts));
  EXPECT_EQ(counts.photos, QFile::exists(root + "/raw.nef") ? 3 : 2);

  const auto read = [&](const QString& name) {
    QVExploreKey key;
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(service->keyFromPath(QVQtPath(root + "/" + name), &key), 0);
    EXPECT_EQ(service->readCopy(key, QVExploreService::kReadMetadata, &item), 0);
    return QVRef<QVExploreBaseItem>(item);
  };
  {
    QVRef<QVExploreBaseItem> item = read("tagged.jpg");
    auto* photo = dynamic_cast<QVExplorePhoto*>(item.get());
    ASSERT_NE(photo, nullptr);
    QVExploreItemLocker lock(photo);
    EXPECT_EQ(photo->captureDate().toString("yyyy-MM-ddTHH:mm:ss"), "2021-07-04T10:11:12");
    EXPECT_EQ(photo->camera(), "Zelk T1");
    EXPECT_EQ(photo->iso(), 400);
    EXPECT_EQ(photo->width(), 16);
    EXPECT_EQ(photo->height(), 8);
    EXPECT_TRUE(photo->hasMetadata());
    EXPECT_EQ(photo->metadata().value("model").toString(), "T1");
  }
  // The camera's make and model, as the cataloguer wrote them from the record, find the photo
  // (through their own columns); a make that is the model finds nothing.
  using Set = void (QVExploreSearchParams::*)(const QString&, int32_t);
  for (const auto& [set, text, hits] :
       {std::tuple<Set, const char*, int>{&QVExploreSearchParams::setCameraModel, "t1", 1},
        std::tuple<Set, const char*, int>{&QVExploreSearchParams::setCameraMake, "ZELK", 1},
        std::tuple<Set, const char*, int>{&QVExploreSearchParams::setCameraMake, "T1", 0}}) {
    auto* node = new QVExploreSearchNode();
    (node->leftParams().*set)(text, kSearchOpIs);
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(service->searchAdvancedSync(node, nullptr, &view), 0);
    node->Release();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->count(), hits) << text;
    if (hits && view->count()) {
      QVExploreKey key;
      ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/tagged.jpg"), &key), 0);
      EXPECT_EQ(view->keyAt(0), key);
    }
    view->Release();
  }
  if (QFile::exists(root + "/raw.nef")) {
    QVRef<QVExploreBaseItem> item = read("raw.nef");
    auto* photo = dynamic_cast<QVExplorePhoto*>(item.get());
    ASSERT_NE(photo, nullptr);
    // Raw files are catalogued with what their directory entry gives (their metadata comes with
    // the preview extractors' reading, not yet wired).
    EXPECT_EQ(photo->fileSize(), QFileInfo(root + "/raw.nef").size());
  }
  {
    QVRef<QVExploreBaseItem> item = read("broken.jpg");
    auto* photo = dynamic_cast<QVExplorePhoto*>(item.get());
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->fileSize(), 13);
    EXPECT_FALSE(photo->captureDate().isValid());
  }
  QVExploreBaseItem* found = nullptr;
  bool added = true;
  ASSERT_EQ(service->discoverPhoto(QVQtPath(root + "/tagged.jpg"), &found, &added), 0);
  ASSERT_NE(found, nullptr);
  EXPECT_FALSE(added);
  found->Release();
  QJsonObject record;
  ASSERT_EQ(service->extractFileMetadata(QVQtPath(root + "/tagged.jpg"), &record), 0);
  EXPECT_EQ(record.value("camera").toString(), "Zelk T1");
  EXPECT_EQ(service->extractFileMetadata(QVQtPath(root + "/broken.jpg"), &record), 1020);
  QVExploreService::shutdown();
}

// A photo catalogued with a record its caller amended (an import's fields over the file's) holds,
// after that one write, what cataloguing it and then updating its record left: the same record,
// capture date and marks; its keywords are the record's (an update of the record alone leaves
// the file's). The file is not touched. A file the cataloguer cannot read takes the record all
// the same, a path that is no photo is refused, and a record over the limit is left out, said.
TEST(CatalogMetadata, APhotoDiscoveredWithItsRecordHoldsWhatAnUpdateWouldHaveWritten) {
  QTemporaryDir dir;
  const QString root = dir.path() + "/photos";
  QDir().mkpath(root);
  ASSERT_TRUE(RunTool("convert", {"-size", "16x8", "xc:gray", root + "/one.jpg"}));
  ASSERT_TRUE(RunTool("exiftool", {"-q", "-overwrite_original", "-Make=Zelk", "-Model=T1", "-Keywords=Own",
                                   "-DateTimeOriginal=2021:07:04 10:11:12", "-ISO=400", root + "/one.jpg"}));
  ASSERT_TRUE(QFile::copy(root + "/one.jpg", root + "/two.jpg"));
  {
    QFile broken(root + "/broken.jpg");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
  }
  QFile::copy(root + "/one.jpg", dir.path() + "/video.mov");
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
  QVExploreService* service = QVExploreService::sharedInstance();
  bool upgrade = false;
  ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
  QJsonObject record;
  ASSERT_EQ(service->extractFileMetadata(QVQtPath(root + "/one.jpg"), &record), 0);
  record.insert("copyright", "(c) Ana");
  record.insert("city", "Paris");
  record.insert("keywords", QJsonArray{"Own", "Trip"});
  record.insert("hierarchicalKeywords", QJsonArray{"Places|Paris"});
  record.insert("captureDate", "2022-01-02T03:04:05");
  record.insert("rating", 4);
  record.insert("label", "Yellow");
  record.insert("gpsLatitude", 48.8584);
  record.insert("gpsLongitude", 2.2945);
  const QByteArray bytes = [&] {
    QFile file(root + "/one.jpg");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();

  // One write.
  QVExploreBaseItem* found = nullptr;
  bool added = false;
  ASSERT_EQ(service->discoverPhoto(QVQtPath(root + "/one.jpg"), record, &found, &added), 0);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(added);
  const QVExploreKey one = found->key();
  found->Release();
  // Two: catalogued, then its record updated.
  ASSERT_EQ(service->discoverPhoto(QVQtPath(root + "/two.jpg"), &found, &added), 0);
  const QVExploreKey two = found->key();
  {
    auto* photo = dynamic_cast<QVExplorePhoto*>(found);
    ASSERT_NE(photo, nullptr);
    {
      QVExploreItemLocker lock(photo);
      photo->setMetadata(record);
      photo->setCaptureDate(QDateTime::fromString("2022-01-02T03:04:05", Qt::ISODate));
      photo->setRating(4);
      photo->setLabel(2);
    }
    EXPECT_EQ(service->update(photo, 0, QStringLiteral("test")), 0);
  }
  found->Release();

  const auto state = [&](const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(service->readCopy(key, QVExploreService::kReadMetadata, &item), 0);
    QVRef<QVExploreBaseItem> held(item);
    auto* photo = dynamic_cast<QVExplorePhoto*>(item);
    EXPECT_NE(photo, nullptr);
    QStringList keywords;
    EXPECT_EQ(service->keywordsOf(key, &keywords), 0);
    keywords.sort();
    if (!photo) return QStringList();
    QVExploreItemLocker lock(photo);
    QJsonObject props = photo->metadata();
    return QStringList{QString::fromUtf8(QJsonDocument(props).toJson(QJsonDocument::Compact)),
                       photo->captureDate().toString("yyyy-MM-ddTHH:mm:ss"), QString::number(photo->rating()),
                       QString::number(photo->label()), photo->camera(), QString::number(photo->iso()),
                       QString::number(photo->width()), keywords.join(",")};
  };
  const QStringList stamped = state(one);
  const QStringList updated = state(two);
  ASSERT_EQ(stamped.size(), 8);
  ASSERT_EQ(updated.size(), 8);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(stamped[i].toStdString(), updated[i].toStdString()) << i;
  EXPECT_EQ(updated[7], "Own");
  EXPECT_TRUE(stamped[0].contains("\"copyright\":\"(c) Ana\"")) << stamped[0].toStdString();
  EXPECT_EQ(stamped[1], "2022-01-02T03:04:05");
  EXPECT_EQ(stamped[2], "4");
  EXPECT_EQ(stamped[3], "2");
  EXPECT_EQ(stamped[4], "Zelk T1");
  EXPECT_EQ(stamped[5], "400");
  EXPECT_EQ(stamped[7], "Own,Places|Paris,Trip");
  QFile file(root + "/one.jpg");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), bytes) << "the file is not rewritten";

  // A file that cannot be read takes the record; what is no photo is refused.
  ASSERT_EQ(service->discoverPhoto(QVQtPath(root + "/broken.jpg"), record, &found, &added), 0);
  {
    QVRef<QVExploreBaseItem> held(found);
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(found->key(), QVExploreService::kReadMetadata, &item), 0);
    QVRef<QVExploreBaseItem> read(item);
    auto* photo = dynamic_cast<QVExplorePhoto*>(item);
    ASSERT_NE(photo, nullptr);
    QVExploreItemLocker lock(photo);
    EXPECT_EQ(photo->metadata().value("copyright").toString(), "(c) Ana");
    EXPECT_EQ(photo->rating(), 4);
  }
  EXPECT_EQ(service->discoverPhoto(QVQtPath(dir.path() + "/video.mov"), record, &found, &added), 1020);
  // A record over the catalogue's limit is not stored, said once; the photo and its marks are.
  ASSERT_TRUE(QFile::copy(root + "/one.jpg", root + "/three.jpg"));
  QJsonObject huge = record;
  huge.insert("description", QString(QVExploreService::kMaxMetadataBytes + 16, QLatin1Char('d')));
  {
    zelktest::LogCapture log;
    ASSERT_EQ(service->discoverPhoto(QVQtPath(root + "/three.jpg"), huge, &found, &added), 0);
    EXPECT_NE(log.All().find("was not stored (the limit is"), std::string::npos) << log.All();
  }
  {
    QVRef<QVExploreBaseItem> held(found);
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(found->key(), QVExploreService::kReadMetadata, &item), 0);
    QVRef<QVExploreBaseItem> read(item);
    auto* photo = dynamic_cast<QVExplorePhoto*>(item);
    ASSERT_NE(photo, nullptr);
    QVExploreItemLocker lock(photo);
    EXPECT_FALSE(photo->metadata().contains("description"));
    EXPECT_EQ(photo->rating(), 4);
  }
  QVExploreService::shutdown();
}

// A folder of more files than the cataloguer reads ahead of its writes at a time: every file's
// own record is written with it, in every chunk (two cameras mixed through the folder, each
// file's name says which).
TEST(CatalogMetadata, EveryFileOfALargeFolderGetsItsOwnRecord) {
  QTemporaryDir dir;
  const QString root = dir.path() + "/photos";
  QDir().mkpath(root);
  for (const char* model : {"T1", "T2"}) {
    const QString tagged = dir.path() + "/" + model + ".jpg";
    ASSERT_TRUE(RunTool("convert", {"-size", "16x8", "xc:gray", tagged}));
    ASSERT_TRUE(RunTool("exiftool", {"-q", "-overwrite_original", "-Make=Zelk", QStringLiteral("-Model=") + model,
                                     "-DateTimeOriginal=2021:07:04 10:11:12", tagged}));
  }
  constexpr int kFiles = 1500;
  for (int i = 0; i < kFiles; ++i) {
    const char* model = i % 3 == 0 ? "T2" : "T1";
    ASSERT_TRUE(QFile::copy(dir.path() + "/" + model + ".jpg",
                            root + QStringLiteral("/%1-%2.jpg").arg(QLatin1String(model)).arg(i, 4, 10, QChar('0'))));
  }
  QVExploreService* service = nullptr;
  QVExploreService::CatalogCounts counts;
  ASSERT_NO_FATAL_FAILURE(CatalogueFolder(dir, root, 3, &service, &counts));
  EXPECT_EQ(counts.photos, kFiles);
  int wrong = 0;
  for (const QString& name : QDir(root).entryList(QDir::Files)) {
    QVExploreKey key;
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/" + name), &key), 0) << name.toStdString();
    ASSERT_EQ(service->readCopy(key, 0, &item), 0) << name.toStdString();
    QVRef<QVExploreBaseItem> held(item);
    auto* photo = dynamic_cast<QVExplorePhoto*>(item);
    ASSERT_NE(photo, nullptr);
    QVExploreItemLocker lock(photo);
    if (photo->camera() != "Zelk " + name.left(2) || !photo->captureDate().isValid()) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "of " << kFiles << " photos carry another file's record or none";
  QVExploreService::shutdown();
}

}  // namespace
