// Embedding the catalogue's metadata into the photos' files: a JPEG in place with its image data
// byte for byte, a raw's sidecar that exiftool and exiv2 read, a DNG through a complete copy, a
// layered document with its layers kept, a read-only file and a damaged one skipped untouched, a
// record that cannot be read ending the preflight before anything is written.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>

#include "FileBytes.h"
#include "ZelkTestSupport.h"
#include "BREmbedMetadata.h"
#include "BRReadMetadataFromFile.h"
#include "BRUndoCmdEditMetaData.h"
#include "BrowseFixtures.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"

namespace {

using apptest::ReadAll;
using apptest::WriteAll;

// The JPEG's entropy-coded image data: from the first start-of-scan marker to the end.
QByteArray ImageDataHash(const QString& path) {
  const QByteArray bytes = ReadAll(path);
  const qsizetype scan = bytes.indexOf(QByteArray("\xFF\xDA", 2));
  if (scan < 0) return {};
  return QCryptographicHash::hash(bytes.mid(scan), QCryptographicHash::Sha256);
}

QJsonObject ExifTool(const QString& path, const QStringList& tags) {
  QProcess tool;
  tool.start(QStringLiteral("exiftool"), QStringList{"-j", "-struct"} + tags + QStringList{path});
  if (!tool.waitForFinished(60000)) return {};
  return QJsonDocument::fromJson(tool.readAllStandardOutput()).array().at(0).toObject();
}

class EmbedMetadata : public browsetest::ServicesTest {
 protected:
  // The photos given a title, two keywords and a hierarchical keyword in the catalogue: in their
  // records (as a file read gives them) and as the keywords the catalogue links them with (as the
  // keyword edits give them; the ones a file gets).
  void describe(const QList<QVExploreKey>& keys, const QString& title) {
    auto* record = new QVExploreMetadataProperties();
    record->setTitle(title);
    record->setKeywords({"Beach", "Sun"});
    record->setHierarchicalKeywords({"Places|France|Paris"});
    record->setCopyright(QStringLiteral("© Vintrel test"));
    BRUndoCmdEditBulkMetaData edit(nullptr, nullptr, keys, record);
    record->Release();
    ASSERT_TRUE(edit.preflight());
    edit.redo();
    ASSERT_EQ(edit.result(), 0);
    for (const char* keyword : {"Beach", "Sun", "Places|France|Paris"})
      ASSERT_EQ(QVExploreService::sharedInstance()->addKeyword(keys, QString::fromUtf8(keyword), QStringLiteral("test")),
                0);
  }
  // What a file of a described photo carries: each keyword's levels once, and each keyword whole
  // (in the order its record lists them).
  static QJsonArray describedSubjects() { return QJsonArray{"Places", "France", "Paris", "Beach", "Sun"}; }
  static QJsonArray describedPaths() { return QJsonArray{"Places|France|Paris", "Beach", "Sun"}; }
  QString raw(const char* name) const { return fRoot + "/raw/" + name; }
  // The photo's record as the catalogue keeps it (empty when it cannot be read).
  static QJsonObject storedRecord(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &item);
    QJsonObject record;
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
      QVExploreItemLocker lock(media);
      record = media->metadata();
    }
    if (item) item->Release();
    return record;
  }
};

TEST_F(EmbedMetadata, AJpegGetsTheCatalogueFieldsWithItsImageDataUnchanged) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool or exiv2 reads the files back
  const QList<QVExploreKey> keys{keyOf(jpeg(1)), keyOf(jpeg(2))};
  describe(keys, QStringLiteral("Harbour at dawn"));
  const QByteArray before1 = ImageDataHash(jpeg(1)), before2 = ImageDataHash(jpeg(2));
  ASSERT_FALSE(before1.isEmpty());
  BREmbedMetadata embed;
  int rc = -1;
  ASSERT_TRUE(embed.preflight(QVExploreService::sharedInstance(), keys, &rc));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(embed.photoCount(), 2);
  embed.run();
  EXPECT_EQ(embed.written(), 2);
  EXPECT_EQ(embed.skipped(), 0);
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    const QJsonObject read = ExifTool(jpeg(i), {"-XMP:Title", "-XMP:Subject", "-XMP:HierarchicalSubject", "-XMP:Rating",
                                                "-XMP:Label", "-XMP:Rights", "-IPTC:Keywords"});
    EXPECT_EQ(read.value("Title").toString(), "Harbour at dawn");
    EXPECT_EQ(read.value("Subject").toArray(), describedSubjects());
    EXPECT_EQ(read.value("HierarchicalSubject").toArray(), describedPaths());
    EXPECT_EQ(read.value("Keywords").toArray(), describedSubjects()) << "the IPTC keywords";
    // The fixture's marks (rating i % 6, its label) are the catalogue's too and stay.
    EXPECT_EQ(read.value("Rating").toInt(), i % 6);
    EXPECT_EQ(read.value("Rights").toString(), QString::fromUtf8("© Vintrel test"));
  }
  EXPECT_EQ(ImageDataHash(jpeg(1)), before1);
  EXPECT_EQ(ImageDataHash(jpeg(2)), before2);
}

// The keywords a file gets are the ones the catalogue links the photo with now: one taken off in
// the catalogue leaves the file (though the record still lists it, as the file gave it), one
// added reaches it, and a photo left with none gets none.
TEST_F(EmbedMetadata, TheFileGetsTheKeywordsTheCatalogueLinksNow) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool reads the files back
  auto* service = QVExploreService::sharedInstance();
  const QVExploreKey key = keyOf(jpeg(3));
  describe({key}, QStringLiteral("Keywords"));
  const struct {
    const char* what;
    QStringList take, give;
    QJsonArray subjects, paths;
  } steps[] = {
      {"Sun taken off", {"Sun"}, {}, {"Places", "France", "Paris", "Beach"}, {"Places|France|Paris", "Beach"}},
      {"Boats|Sail given", {}, {"Boats|Sail"}, {"Places", "France", "Paris", "Beach", "Boats", "Sail"},
       {"Places|France|Paris", "Beach", "Boats|Sail"}},
      {"all taken off", {"Beach", "Places|France|Paris", "Boats|Sail"}, {}, {}, {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    for (const QString& keyword : step.take) ASSERT_EQ(service->removeKeyword({key}, keyword, "test"), 0);
    for (const QString& keyword : step.give) ASSERT_EQ(service->addKeyword({key}, keyword, "test"), 0);
    BREmbedMetadata embed;
    int rc = -1;
    ASSERT_TRUE(embed.preflight(service, {key}, &rc));
    embed.run();
    ASSERT_EQ(embed.written(), 1) << embed.lastSkipCode();
    const QJsonObject read = ExifTool(jpeg(3), {"-XMP:Subject", "-XMP:HierarchicalSubject", "-IPTC:Keywords"});
    const auto list = [&read](const char* tag) {
      const QJsonValue value = read.value(QLatin1String(tag));
      return value.isArray() ? value.toArray() : value.isUndefined() ? QJsonArray() : QJsonArray{value};
    };
    EXPECT_EQ(list("Subject"), step.subjects);
    EXPECT_EQ(list("HierarchicalSubject"), step.paths);
    EXPECT_EQ(list("Keywords"), step.subjects);
  }
}

// A file that already holds the fields (its own rating, a title embedded before) gets the
// catalogue's new values, not its old ones back.
TEST_F(EmbedMetadata, AFileThatHoldsTheFieldsAlreadyGetsTheCataloguesNewValues) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool or exiv2 reads the files back
  const QList<QVExploreKey> keys{keyOf(jpeg(1))};
  for (const char* title : {"First title", "Second title"}) {
    SCOPED_TRACE(title);
    describe(keys, QString::fromLatin1(title));
    auto* rating = new QVExploreMetadataProperties();
    rating->setRating(title[0] == 'F' ? 3 : 5);  // the file's own rating is 1
    BRUndoCmdEditBulkMetaData edit(nullptr, nullptr, keys, rating);
    rating->Release();
    ASSERT_TRUE(edit.preflight());
    edit.redo();
    ASSERT_EQ(edit.result(), 0);
    BREmbedMetadata embed;
    int rc = -1;
    ASSERT_TRUE(embed.preflight(QVExploreService::sharedInstance(), keys, &rc));
    embed.run();
    ASSERT_EQ(embed.written(), 1) << embed.lastSkipCode();
    const QJsonObject read = ExifTool(jpeg(1), {"-XMP:Title", "-XMP:Rating"});
    EXPECT_EQ(read.value("Title").toString(), QString::fromLatin1(title));
    EXPECT_EQ(read.value("Rating").toInt(), title[0] == 'F' ? 3 : 5);
  }
}

// Every JPEG of a run is written (several at once), each told to the progress once and in order,
// beside a layered document written on the run's own thread.
TEST_F(EmbedMetadata, ARunOfManyJpegsWritesEachOneAndCountsThemInOrder) {
  QList<QVExploreKey> keys;
  QMap<int, QByteArray> imageData;
  for (int i = 1; i <= browsetest::Fixtures::kJpegs; ++i) {
    keys << keyOf(jpeg(i));
    imageData[i] = ImageDataHash(jpeg(i));
  }
  keys << keyOf(fRoot + "/raw/layers.psd");
  describe(keys, QStringLiteral("Many at once"));
  BREmbedMetadata embed;
  int rc = -1;
  ASSERT_TRUE(embed.preflight(QVExploreService::sharedInstance(), keys, &rc));
  QList<int> steps;
  embed.run([&steps](int done) { steps << done; });
  EXPECT_EQ(embed.written(), int(keys.size())) << embed.lastSkipCode();
  QList<int> expected;
  for (int i = 0; i < keys.size(); ++i) expected << i;
  EXPECT_EQ(steps, expected);
  // (The writers themselves run under ThreadSanitizer too; exiftool reads them back elsewhere.)
  for (int i = 1; i <= browsetest::Fixtures::kJpegs; ++i) {
    SCOPED_TRACE(i);
    if (zelktest::kZelkTestMayStartChildren)
      EXPECT_EQ(ExifTool(jpeg(i), {"-XMP:Title"}).value("Title").toString(), "Many at once");
    EXPECT_EQ(ImageDataHash(jpeg(i)), imageData[i]);
  }
  if (zelktest::kZelkTestMayStartChildren)
    EXPECT_EQ(ExifTool(fRoot + "/raw/layers.psd", {"-XMP:Title"}).value("Title").toString(), "Many at once");
  EXPECT_TRUE(QDir(fRoot).entryList({".*.jpg"}, QDir::Files | QDir::Hidden).isEmpty()) << "a copy left behind";
}

TEST_F(EmbedMetadata, ARawGetsASidecarThatOtherToolsRead) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool or exiv2 reads the files back
  const QString cr2 = raw("bench-000.cr2");
  const QByteArray rawBytes = ReadAll(cr2);
  describe({keyOf(cr2)}, QStringLiteral("Raw title"));
  BREmbedMetadata embed;
  int rc = -1;
  ASSERT_TRUE(embed.preflight(QVExploreService::sharedInstance(), {keyOf(cr2)}, &rc));
  embed.run();
  EXPECT_EQ(embed.written(), 1);
  const QString sidecar = raw("bench-000.xmp");
  ASSERT_TRUE(QFileInfo::exists(sidecar));
  EXPECT_EQ(ReadAll(cr2), rawBytes);  // the raw itself is never written
  const QJsonObject read = ExifTool(sidecar, {"-XMP:Title", "-XMP:Subject"});
  EXPECT_EQ(read.value("Title").toString(), "Raw title");
  EXPECT_EQ(read.value("Subject").toArray(), describedSubjects());
  QProcess exiv2;
  exiv2.start(QStringLiteral("exiv2"), {"-PXkv", sidecar});
  ASSERT_TRUE(exiv2.waitForFinished(60000));
  const QString listed = QString::fromUtf8(exiv2.readAllStandardOutput());
  EXPECT_TRUE(listed.contains(QStringLiteral("Xmp.dc.title"))) << listed.toStdString();
  EXPECT_TRUE(listed.contains(QStringLiteral("Raw title"))) << listed.toStdString();
}

TEST_F(EmbedMetadata, ADngIsRewrittenThroughACompleteCopy) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool or exiv2 reads the files back
  const QString dng = raw("bench-001.dng");
  describe({keyOf(dng)}, QStringLiteral("Dng title"));
  BREmbedMetadata embed;
  int rc = -1;
  ASSERT_TRUE(embed.preflight(QVExploreService::sharedInstance(), {keyOf(dng)}, &rc));
  embed.run();
  ASSERT_EQ(embed.written(), 1) << embed.lastSkipCode();
  EXPECT_EQ(ExifTool(dng, {"-XMP:Title"}).value("Title").toString(), "Dng title");
  EXPECT_FALSE(QFileInfo::exists(raw("bench-001.xmp")));
}

// Where a layered document's image resources end: after its header, colour data and resources.
qsizetype PsdResourcesEnd(const QByteArray& file) {
  auto u32 = [&](qsizetype at) {
    return qsizetype(uchar(file[at])) << 24 | qsizetype(uchar(file[at + 1])) << 16 | qsizetype(uchar(file[at + 2])) << 8 |
           qsizetype(uchar(file[at + 3]));
  };
  const qsizetype resources = 26 + 4 + u32(26);
  return resources + 4 + u32(resources);
}

// A layered document gets the fields in its image resources; its layers and image data stay
// byte for byte.
TEST_F(EmbedMetadata, ALayeredDocumentKeepsItsLayersAndImageData) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool or exiv2 reads the files back
  const QString psd = fRoot + "/raw/layers.psd";
  const QByteArray before = ReadAll(psd);
  describe({keyOf(psd)}, QStringLiteral("Layered title"));
  BREmbedMetadata embed;
  int rc = -1;
  ASSERT_TRUE(embed.preflight(QVExploreService::sharedInstance(), {keyOf(psd)}, &rc));
  embed.run();
  ASSERT_EQ(embed.written(), 1) << embed.lastSkipCode();
  const QJsonObject read = ExifTool(psd, {"-XMP:Title", "-XMP:Subject"});
  EXPECT_EQ(read.value("Title").toString(), "Layered title");
  EXPECT_EQ(read.value("Subject").toArray(), describedSubjects());
  const QByteArray after = ReadAll(psd);
  EXPECT_EQ(after.left(26), before.left(26));
  EXPECT_EQ(after.mid(PsdResourcesEnd(after)), before.mid(PsdResourcesEnd(before)));
}

// The pixels are never turned, so a TIFF shot on its side keeps its orientation 6 in the file (and
// in what its fields say) and in the catalogue, beside the new fields.
TEST_F(EmbedMetadata, ATurnedTiffKeepsItsOrientationWithItsPixels) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool or exiv2 reads the files back
  const QString folder = fRoot + "/turned";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString tif = folder + "/turned.tif";
  ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert", {"-size", "60x40", "xc:rgb(200,40,40)", "-orient", "RightTop", tif}));
  QVExploreService::ExploreParams explore;
  explore.catalogTree = true;
  QVExploreKey folderKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(folder, true), QVQtPathFilter(), explore, nullptr,
                                                        &folderKey),
            0);
  const QVExploreKey key = keyOf(tif);
  ASSERT_EQ(ExifTool(tif, {"-n", "-IFD0:Orientation"}).value("Orientation").toInt(), 6);
  EXPECT_EQ(storedRecord(key).value("orientation").toInt(), 6);
  describe({key}, QStringLiteral("Turned"));
  BREmbedMetadata embed;
  int rc = -1;
  ASSERT_TRUE(embed.preflight(QVExploreService::sharedInstance(), {key}, &rc));
  embed.run();
  ASSERT_EQ(embed.written(), 1) << embed.lastSkipCode();
  const QJsonObject read = ExifTool(tif, {"-n", "-IFD0:Orientation", "-XMP:Title", "-IFD0:ImageWidth", "-IFD0:ImageHeight"});
  EXPECT_EQ(read.value("Title").toString(), "Turned");
  EXPECT_EQ(read.value("Orientation").toInt(), 6) << "the pixels were not turned";
  EXPECT_EQ(read.value("ImageWidth").toInt(), 60);
  EXPECT_EQ(read.value("ImageHeight").toInt(), 40);
  const QJsonValue xmpOrientation = ExifTool(tif, {"-n", "-XMP:Orientation"}).value("Orientation");
  EXPECT_TRUE(xmpOrientation.isUndefined() || xmpOrientation.toInt() == 6) << xmpOrientation.toInt();
  EXPECT_EQ(storedRecord(key).value("orientation").toInt(), 6);
}

// Skipped with their codes, the files as they were: a read-only JPEG (1003), a layered document
// whose resources run past its end; the others are written all the same.
TEST_F(EmbedMetadata, FilesThatCannotBeWrittenAreSkippedUntouched) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool or exiv2 reads the files back
  const QString psd = fRoot + "/raw/layers.psd";
  const QList<QVExploreKey> keys{keyOf(jpeg(3)), keyOf(psd), keyOf(jpeg(4))};
  describe(keys, QStringLiteral("Kept"));
  ASSERT_TRUE(QFile::setPermissions(jpeg(3), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  QByteArray damaged = ReadAll(psd);
  const qsizetype resources = PsdResourcesEnd(damaged);
  damaged.truncate(resources + 2);  // cut inside its layers section's length
  {
    QFile file(psd);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(damaged), damaged.size());
  }
  const QByteArray readOnly = ReadAll(jpeg(3));
  BREmbedMetadata embed;
  int rc = -1;
  ASSERT_TRUE(embed.preflight(QVExploreService::sharedInstance(), keys, &rc));
  embed.run();
  EXPECT_EQ(embed.written(), 1);
  EXPECT_EQ(embed.skipped(), 2);
  EXPECT_EQ(embed.firstSkipCode(), 1003);
  EXPECT_NE(embed.lastSkipCode(), 0);
  EXPECT_EQ(ReadAll(jpeg(3)), readOnly);
  EXPECT_EQ(ReadAll(psd), damaged);
  EXPECT_EQ(ExifTool(jpeg(4), {"-XMP:Title"}).value("Title").toString(), "Kept");
}

TEST_F(EmbedMetadata, ARecordThatCannotBeReadEndsThePreflightBeforeAnyWrite) {
  const QByteArray before = ReadAll(jpeg(5));
  describe({keyOf(jpeg(5))}, QStringLiteral("Never written"));
  BREmbedMetadata embed;
  int rc = 0;
  EXPECT_FALSE(embed.preflight(QVExploreService::sharedInstance(), {keyOf(jpeg(5)), QVExploreKey(1, 987654321)}, &rc));
  EXPECT_NE(rc, 0);
  EXPECT_EQ(ReadAll(jpeg(5)), before);
  BREmbedMetadata none;
  EXPECT_FALSE(none.preflight(nullptr, {keyOf(jpeg(5))}, &rc));
  EXPECT_EQ(rc, 1063);
}

TEST_F(EmbedMetadata, WhereEachKindOfFileIsWritten) {
  struct Case {
    const char* name;
    bool video;
    BREmbedMetadata::Kind kind;
  };
  const Case cases[] = {
      {"/p01.jpg", false, BREmbedMetadata::kJpegInPlace},
      {"/x.JPEG", false, BREmbedMetadata::kJpegInPlace},
      {"/raw/bench-001.dng", false, BREmbedMetadata::kDngInPlace},
      {"/raw/bench-000.cr2", false, BREmbedMetadata::kSidecar},
      {"/clip.mp4", true, BREmbedMetadata::kSidecar},
      {"/raw/layers.psd", false, BREmbedMetadata::kPsdCopy},
      {"/big.PSB", false, BREmbedMetadata::kPsdCopy},
      {"/scan.tif", false, BREmbedMetadata::kTiffCopy},
      {"/scan.TIFF", false, BREmbedMetadata::kTiffCopy},
      {"/web.png", false, BREmbedMetadata::kUnsupported},
  };
  for (const Case& c : cases) EXPECT_EQ(BREmbedMetadata::kindOf(fRoot + c.name, c.video), c.kind) << c.name;
}

// Read again from a file changed outside: the file's texts win, the catalogue keeps its own
// keywords (record and carried), rating, label and flag.
TEST_F(EmbedMetadata, ReadingAgainKeepsTheCataloguesOwnKeywordsAndMarks) {
  auto* service = QVExploreService::sharedInstance();
  const QVExploreKey key = keyOf(jpeg(6));
  describe({key}, QStringLiteral("Old title"));
  ASSERT_EQ(service->addKeyword({key}, QStringLiteral("Mine"), QStringLiteral("test")), 0);
  {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(key, 0, &item), 0);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item);
    ASSERT_NE(media, nullptr);
    {
      QVExploreItemLocker lock(media);
      media->setRating(4);
      media->setLabel(3);
      media->setUserFlags(2);
    }
    ASSERT_EQ(service->update(media, QVExploreService::kUpdateMarksOnly, QStringLiteral("test")), 0);
    item->Release();
  }
  QStringList carried;
  ASSERT_EQ(service->keywordsOf(key, &carried), 0);
  ASSERT_TRUE(browsetest::RunProgram(
      "exiftool", {"-q", "-overwrite_original", "-XMP:Title=New title", "-XMP:Rating=1", "-XMP:Label=Red",
                   "-XMP:Subject=Theirs", "-XMP-photoshop:City=Bergen", jpeg(6)}));
  ASSERT_EQ(BRReadMetadataFromFile::read(service, QVQtPath(jpeg(6))), 0);
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(service->readCopy(key, QVExploreService::kReadMetadata, &item), 0);
  auto* media = dynamic_cast<QVExploreMediaItem*>(item);
  ASSERT_NE(media, nullptr);
  QJsonObject record;
  {
    QVExploreItemLocker lock(media);
    EXPECT_EQ(media->rating(), 4);
    EXPECT_EQ(media->label(), 3);
    EXPECT_EQ(media->userFlags(), 2);
    record = media->metadata();
  }
  item->Release();
  EXPECT_EQ(record.value("title").toString(), "New title");
  EXPECT_EQ(record.value("city").toString(), "Bergen");
  EXPECT_EQ(record.value("keywords").toArray(), (QJsonArray{"Beach", "Sun"}));
  EXPECT_EQ(record.value("hierarchicalKeywords").toArray(), QJsonArray{"Places|France|Paris"});
  QStringList after;
  ASSERT_EQ(service->keywordsOf(key, &after), 0);
  EXPECT_EQ(after, carried);
  EXPECT_EQ(BRReadMetadataFromFile::read(service, QVQtPath(fRoot + "/gone.jpg")) != 0, true);
}

// Reading a photo's file again carries the file's fields to the photo's versions; each version
// keeps its own rating.
TEST_F(EmbedMetadata, ReadingAgainCarriesTheFilesFieldsToTheVersions) {
  auto* service = QVExploreService::sharedInstance();
  const QVExploreKey photo = keyOf(jpeg(11));
  QString original;
  ASSERT_EQ(service->guidForKey(photo, &original), 0);
  QVRef<QVExploreVersion> version(new QVExploreVersion());
  version->setOriginal(original);
  version->setName(QStringLiteral("p11 version 2"));
  version->setRating(2);
  ASSERT_EQ(service->update(version.get(), 0, QStringLiteral("test")), 0);
  const QVExploreKey versionKey = version->key();
  ASSERT_TRUE(browsetest::RunProgram("exiftool", {"-q", "-overwrite_original", "-XMP-photoshop:Headline=Versions follow",
                                                  "-XMP:Rating=5", jpeg(11)}));
  ASSERT_EQ(BRReadMetadataFromFile::read(service, QVQtPath(jpeg(11))), 0);
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(service->readCopy(versionKey, QVExploreService::kReadMetadata, &item), 0);
  auto* read = dynamic_cast<QVExploreVersion*>(item);
  ASSERT_NE(read, nullptr);
  QJsonObject record;
  int rating = -1;
  {
    QVExploreItemLocker lock(read);
    record = read->metadata();
    rating = read->rating();
  }
  item->Release();
  EXPECT_EQ(record.value("headline").toString(), "Versions follow");
  EXPECT_EQ(rating, 2);
}

// A file changed elsewhere since it was catalogued is read again before it is written: what it
// gained joins the catalogue (and stays in the file), the catalogue's own fields win; one that can
// no longer be read is skipped with its code and left as it is.
TEST_F(EmbedMetadata, AFileChangedSinceCataloguedIsReadAgainFirst) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool or exiv2 reads the files back
  auto* service = QVExploreService::sharedInstance();
  const QVExploreKey changed = keyOf(jpeg(9)), broken = keyOf(jpeg(10));
  describe({changed, broken}, QStringLiteral("Catalogue title"));
  ASSERT_TRUE(browsetest::RunProgram("exiftool", {"-q", "-overwrite_original", "-XMP:Title=File title",
                                                  "-XMP-photoshop:Headline=From elsewhere", jpeg(9)}));
  {
    QFile file(jpeg(10));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("no longer a picture");
  }
  BREmbedMetadata embed;
  int rc = -1;
  ASSERT_TRUE(embed.preflight(service, {changed, broken}, &rc));
  embed.run();
  EXPECT_EQ(embed.written(), 1);
  EXPECT_EQ(embed.skipped(), 1);
  EXPECT_NE(embed.firstSkipCode(), 0);
  const QJsonObject read = ExifTool(jpeg(9), {"-XMP:Title", "-XMP:Headline"});
  EXPECT_EQ(read.value("Title").toString(), "Catalogue title");
  EXPECT_EQ(read.value("Headline").toString(), "From elsewhere");
  const QJsonObject record = storedRecord(changed);
  EXPECT_EQ(record.value("title").toString(), "Catalogue title");
  EXPECT_EQ(record.value("headline").toString(), "From elsewhere");
  QFile left(jpeg(10));
  ASSERT_TRUE(left.open(QIODevice::ReadOnly));
  EXPECT_EQ(left.readAll(), QByteArray("no longer a picture"));
}

// The camera's serial, exposure program, metering, flash and white balance and the colour space
// come into the record when the file is read (a JPEG without a profile holds sRGB).
TEST_F(EmbedMetadata, AFileReadGivesTheCameraSettingsAndTheColourSpace) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool or exiv2 reads the files back
  auto* service = QVExploreService::sharedInstance();
  const QVExploreKey key = keyOf(jpeg(8));
  ASSERT_TRUE(browsetest::RunProgram("exiftool", {"-q", "-overwrite_original", "-EXIF:SerialNumber=4711-B",
                                                  "-EXIF:ExposureProgram#=3", "-EXIF:MeteringMode#=5",
                                                  "-EXIF:Flash#=16", "-EXIF:WhiteBalance#=1", jpeg(8)}));
  ASSERT_EQ(BRReadMetadataFromFile::read(service, QVQtPath(jpeg(8))), 0);
  const QJsonObject record = storedRecord(key);
  EXPECT_EQ(record.value("cameraSerial").toString(), "4711-B");
  EXPECT_EQ(record.value("exposureProgram").toInt(), 3);
  EXPECT_EQ(record.value("meteringMode").toInt(), 5);
  EXPECT_EQ(record.value("flash").toInt(), 16);
  EXPECT_EQ(record.value("whiteBalance").toInt(), 1);
  EXPECT_TRUE(record.value("colorSpace").toString().startsWith("sRGB")) << record.value("colorSpace").toString().toStdString();
}

// An embedded file read again (as the folder watcher does once it sees the file changed) gives
// the catalogue back what the embed wrote, and the catalogue keeps what no file holds (the
// recognised keywords, the metadata preset).
TEST_F(EmbedMetadata, AnEmbeddedFileReadAgainKeepsEveryField) {
  auto* service = QVExploreService::sharedInstance();
  const QVExploreKey key = keyOf(jpeg(7));
  auto* record = new QVExploreMetadataProperties();
  record->setTitle(QStringLiteral("Round trip"));
  record->setLocationCity(QStringLiteral("Bergen"));
  record->setLocationCountry(QStringLiteral("Norway"));
  record->setHeadline(QStringLiteral("Fjord"));
  record->setCopyright(QStringLiteral("(c) test"));
  record->setUsageTerms(QStringLiteral("No reuse"));
  record->setContactAddress(QStringLiteral("1 Quay Street"));
  record->setContactEmail(QStringLiteral("photo@example.org"));
  record->setKeywords({"Boat"});
  record->setMetadataTemplateGUID(QStringLiteral("7a1c"));
  BRUndoCmdEditBulkMetaData edit(nullptr, nullptr, {key}, record);
  record->Release();
  ASSERT_TRUE(edit.preflight());
  edit.redo();
  ASSERT_EQ(edit.result(), 0);
  ASSERT_EQ(service->addKeyword({key}, QStringLiteral("Boat"), QStringLiteral("test")), 0);
  auto stored = [&] {
    QVExploreBaseItem* item = nullptr;
    service->readCopy(key, QVExploreService::kReadMetadata, &item);
    QJsonObject json;
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
      QVExploreItemLocker lock(media);
      json = media->metadata();
    }
    if (item) item->Release();
    return json;
  };
  {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(key, QVExploreService::kReadMetadata, &item), 0);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item);
    ASSERT_NE(media, nullptr);
    {
      QVExploreItemLocker lock(media);
      QJsonObject json = media->metadata();
      json.insert("aiKeywords",
                  QJsonObject{{"mapbox_data", QJsonArray{QJsonObject{{"id", "Bergen"}, {"value", "Bergen"}}}}});
      media->setMetadata(json);
    }
    ASSERT_EQ(service->update(media, 0, QStringLiteral("test")), 0);
    item->Release();
  }
  const QJsonObject before = stored();
  ASSERT_TRUE(before.contains("aiKeywords")) << QJsonDocument(before).toJson().toStdString();
  ASSERT_TRUE(before.contains("metadataTemplateGUID"));
  ASSERT_TRUE(before.contains("contactAddress"));
  BREmbedMetadata embed;
  int rc = -1;
  ASSERT_TRUE(embed.preflight(service, {key}, &rc));
  embed.run();
  ASSERT_EQ(embed.written(), 1);
  QVExploreKey again;
  ASSERT_EQ(service->catalogFileSync(QVQtPath(jpeg(7)), &again), 0);
  const QJsonObject after = stored();
  for (const char* field : {"title", "city", "country", "headline", "copyright", "usageTerms", "contactAddress",
                            "contactEmail", "keywords", "metadataTemplateGUID", "aiKeywords"})
    EXPECT_EQ(after.value(field), before.value(field)) << field;
}

// The catalogue filled after an embed (as the location job fills a photo's place) keeps what it
// gained when the folder's watcher, seeing the just-written file, catalogues it again: the file is
// what the program wrote from the catalogue, not a change from outside to read over it.
TEST_F(EmbedMetadata, WhatTheCatalogueGainsAfterAnEmbedOutlastsTheWatchersReadOfTheFile) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool or exiv2 reads the files back
  auto* service = QVExploreService::sharedInstance();
  const QVExploreKey key = keyOf(jpeg(6));
  describe({key}, QStringLiteral("Placed later"));
  BREmbedMetadata embed;
  int rc = -1;
  ASSERT_TRUE(embed.preflight(service, {key}, &rc));
  embed.run();
  ASSERT_EQ(embed.written(), 1) << embed.lastSkipCode();
  {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(key, QVExploreService::kReadMetadata, &item), 0);
    QVRef<QVExploreBaseItem> held(item);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item);
    ASSERT_NE(media, nullptr);
    {
      QVExploreItemLocker lock(media);
      QJsonObject json = media->metadata();
      json.insert("country", "Australia");
      json.insert("isoCountryCode", "AU");
      media->setMetadata(json);
    }
    ASSERT_EQ(service->update(media, 0, QStringLiteral("test")), 0);
  }
  // The watcher's cataloguing of the photo's folder.
  QVExploreKey folder;
  ASSERT_EQ(service->keyFromPath(QVQtPath(QFileInfo(jpeg(6)).absolutePath(), true), &folder), 0);
  const auto catalogueFolder = [&] {
    return service->catalogFolderSync(
        {folder}, QVExploreService::kCatalogThisFolderOnly | QVExploreService::kCatalogGoneFolderEmpties, 1, nullptr);
  };
  ASSERT_EQ(catalogueFolder(), 0);
  const QJsonObject after = storedRecord(key);
  EXPECT_EQ(after.value("country").toString(), "Australia");
  EXPECT_EQ(after.value("isoCountryCode").toString(), "AU");
  EXPECT_EQ(after.value("title").toString(), "Placed later");
  // A change from outside afterwards is still read.
  ASSERT_TRUE(browsetest::RunProgram("exiftool", {"-q", "-overwrite_original", "-XMP:Title=Changed outside",
                                                  "-FileModifyDate=2001:01:01 00:00:00", jpeg(6)}));
  ASSERT_EQ(catalogueFolder(), 0);
  EXPECT_EQ(storedRecord(key).value("title").toString(), "Changed outside");
}

}  // namespace
