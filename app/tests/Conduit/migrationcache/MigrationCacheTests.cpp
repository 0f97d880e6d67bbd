// The develop-settings cache on a folder of its own: an entry's folder and files, the mapping
// file (its order, a restart, damaged or hostile files), payload loading, sizes, deleting and
// clearing (never a file outside the cache), and lookups from eight threads while entries are
// added.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "HMLrMigrationCacheMgr.h"
#include "LRDataPayload.h"
#include "QVQtCF.h"
#include "QVQtPath.h"

namespace {

// The crs dictionary is written with Exposure2012 in it whatever the arguments are, so
// Payload(QString()) can still be stored. crsExtra lands inside crs, rest beside it as further
// sections. The two-argument arg() fills both places in one pass, so a "%2" within crsExtra would
// stay as text.
QByteArray Payload(const QString& crsExtra, const QString& rest = QString()) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                        "<key>crs</key><dict><key>Exposure2012</key><real>0.35</real>%1</dict>%2</dict></plist>")
      .arg(crsExtra, rest)
      .toUtf8();
}

// The Ref stays in scope until the call has returned, so the data is held while the cache works on
// it. The cache's own status is passed on: 0 is success.
int Store(HMLrMigrationCacheMgr& cache, const QByteArray& payload, const QString& photo) {
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(payload));
  return cache.setLrMetaDataForPhoto(data.get(), photo);
}

// A file that cannot be opened gives an empty string and no failure of its own, so a missing file
// shows up only in the caller's comparison.
QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// WriteOnly truncates, so a mapping written over an older one keeps none of its bytes, and the
// file is closed on return, ready to be read. ASSERT_TRUE needs a void function and leaves only
// this helper, not the calling test.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// gtest builds a new fixture for each test, so no entries carry over. dir is declared before cache
// and is therefore destroyed after it: the folder outlives the manager that uses it.
class MigrationCache : public ::testing::Test {
 protected:
  // The cache gets the subfolder "data", which leaves the rest of dir as ground outside the cache
  // for host files and files that must survive. A fatal failure here keeps the test body from
  // running.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(cache.initialize(QVQtPath(dir.filePath("data"), true)), 0);
  }
  QString Files() const { return cache.filesFolder(); }
  QTemporaryDir dir;
  HMLrMigrationCacheMgr cache;
};

}  // namespace

TEST_F(MigrationCache, AnEntryHasItsFolderFilesAndMappingAndSurvivesARestart) {
  const QString photo = QStringLiteral("/shoot/IMG_1.CR2");
  const QString rendered = dir.filePath("IMG_1-render.tif");
  Write(rendered, "pixels");
  // lrId and renderedPhotoPath are passed as crsExtra, so they sit inside crs.
  ASSERT_EQ(Store(cache, Payload("<key>lrId</key><string>42</string><key>renderedPhotoPath</key><string>" + rendered +
                                 "</string>"),
                  photo),
            0);
  ASSERT_TRUE(cache.LrDataExists(photo));
  const QVQtPath meta = cache.getMetaLrFile(photo);
  // The name is the photo's base name, a hyphen and the lrId: IMG_1.CR2 with 42 gives IMG_1-42.
  EXPECT_EQ(QFileInfo(meta.path()).fileName(), QStringLiteral("IMG_1-42.zelkmeta"));
  const QString entry = QFileInfo(meta.path()).absolutePath();
  EXPECT_EQ(QFileInfo(entry).absolutePath(), Files());
  // The folder's name cannot be known beforehand, so only its form is checked: lower-case hex in
  // groups of 8-4-4-4-12, without braces.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                  .match(QFileInfo(entry).fileName())
                  .hasMatch());
  EXPECT_EQ(cache.getRenderedLrFile(photo).path(), entry + QStringLiteral("/IMG_1-render.tif"));
  EXPECT_TRUE(QFile::exists(rendered));  // copied in; the host's file stays
  EXPECT_EQ(ReadAll(cache.getRenderedLrFile(photo).path()), QStringLiteral("pixels"));
  EXPECT_EQ(QFile(meta.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);

  // A second payload for the photo leaves the first.
  const QString before = ReadAll(meta.path());
  // Storing again reports success although nothing is replaced. This payload has no lrId, so a
  // replacement would differ in both name and text, which the next two checks would show.
  EXPECT_EQ(Store(cache, Payload(QString()), photo), 0);
  EXPECT_EQ(cache.getMetaLrFile(photo), meta);
  EXPECT_EQ(ReadAll(meta.path()), before);

  // A rendered copy that names no file still gives the record; an identifier that is a path is
  // not used in the name.
  const QString other = QStringLiteral("/shoot/IMG_2.CR2");
  // The "../x" identifier is dropped whole and its hyphen with it, leaving IMG_2.zelkmeta. The
  // failed copy does not fail the call, and the record still names a rendered file ending in
  // /r.tif.
  ASSERT_EQ(Store(cache, Payload("<key>lrId</key><string>../x</string><key>renderedPhotoPath</key><string>/nowhere/"
                                 "r.tif</string>"),
                  other),
            0);
  EXPECT_EQ(QFileInfo(cache.getMetaLrFile(other).path()).fileName(), QStringLiteral("IMG_2.zelkmeta"));
  EXPECT_TRUE(cache.getRenderedLrFile(other).path().endsWith(QStringLiteral("/r.tif")));

  const QString mapping = ReadAll(Files() + QStringLiteral("/mapping.xml"));
  const int path1 = mapping.indexOf(QStringLiteral("<path>/shoot/IMG_1.CR2</path>"));
  // Searching from path1 finds the first entry's own elements. A missing element gives -1, which
  // breaks the chain of comparisons below, so that one check covers both presence and order.
  const int metaAt = mapping.indexOf(QStringLiteral("<MetaFile>"), path1);
  const int renderedAt = mapping.indexOf(QStringLiteral("<RenderedFile>"), path1);
  const int path2 = mapping.indexOf(QStringLiteral("<path>/shoot/IMG_2.CR2</path>"));
  EXPECT_TRUE(mapping.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
  EXPECT_TRUE(path1 >= 0 && path1 < metaAt && metaAt < renderedAt && renderedAt < path2) << mapping.toStdString();
  EXPECT_TRUE(mapping.contains(QStringLiteral("\n    <photo>")));  // four blanks a level

  // A second manager on the same folder can know the entries only from what the first wrote to
  // disk.
  HMLrMigrationCacheMgr restarted;
  restarted.initialize(QVQtPath(dir.filePath("data"), true));
  EXPECT_EQ(restarted.getMetaLrFile(photo), meta);
  EXPECT_EQ(restarted.getRenderedLrFile(other), cache.getRenderedLrFile(other));
}

TEST_F(MigrationCache, TheMappingFileIsReadUpToItsFirstFaultAndNoFurther) {
  // A photo without a path is skipped and reading goes on. Of two equal paths the first wins: only
  // it has a RenderedFile. In the broken text /b has a whole path but its photo is never closed,
  // so just /a counts. A document type with an entity yields no entry at all.
  struct Case {
    const char* name;
    QByteArray xml;
    QStringList keys;
    bool rendered;  // the first key's record has "RenderedFile"
  } const cases[] = {
      {"no path", "<photos><photo><MetaFile>/m</MetaFile></photo><photo><path>/a</path><MetaFile>/m</MetaFile></photo></photos>",
       {"/a"}, false},
      {"the first of two", "<photos><photo><path>/a</path><RenderedFile>/r1</RenderedFile></photo>"
                           "<photo><path>/a</path></photo></photos>",
       {"/a"}, true},
      {"broken after one", "<photos><photo><path>/a</path></photo><photo><path>/b</path></pho", {"/a"}, false},
      {"declarations", "<?xml version=\"1.0\"?><!DOCTYPE photos [<!ENTITY x \"/x\">]><photos><photo><path>&x;</path>"
                       "</photo></photos>",
       {}, false},
  };
  // The fixture's cache has already read its mapping, so each case replaces the file and lets a
  // new manager read it.
  for (const Case& c : cases) {
    Write(Files() + QStringLiteral("/mapping.xml"), c.xml);
    HMLrMigrationCacheMgr read;
    read.initialize(QVQtPath(dir.filePath("data"), true));
    // All three keys are asked in each case, so an entry too many fails as well as one too few.
    // "/x" is what the entity would expand to.
    for (const char* key : {"/a", "/b", "/x"})
      EXPECT_EQ(read.LrDataExists(QString::fromLatin1(key)), c.keys.contains(QString::fromLatin1(key))) << c.name << key;
    // The last case expects no keys, and first() must not be called on an empty list.
    if (!c.keys.isEmpty())
      EXPECT_EQ(read.getRenderedLrFile(c.keys.first()).isEmpty(), !c.rendered) << c.name;
  }
  // 100,000 entries: a bound is kept, the rest left out.
  QByteArray big = "<photos>";
  // The numbers run from 0 to 99999. Entries are kept from the front, so the first must be there
  // and the last must not; the exact bound is left open here.
  for (int i = 0; i < 100000; ++i) big += "<photo><path>/p/" + QByteArray::number(i) + "</path></photo>";
  big += "</photos>";
  Write(Files() + QStringLiteral("/mapping.xml"), big);
  HMLrMigrationCacheMgr bounded;
  bounded.initialize(QVQtPath(dir.filePath("data"), true));
  EXPECT_TRUE(bounded.LrDataExists(QStringLiteral("/p/0")));
  EXPECT_FALSE(bounded.LrDataExists(QStringLiteral("/p/99999")));
}

TEST_F(MigrationCache, PayloadsLoadAsMapsOfTheirValues) {
  const QString photo = QStringLiteral("/shoot/A.NEF");
  ASSERT_EQ(Store(cache, Payload("<key>Look</key><array><string>a</string><string>b</string></array>"
                                 "<key>Mixed</key><array><integer>3</integer><string>x</string></array>"
                                 "<key>None</key><array/><key>Flag</key><true/>",
                                 "<key>exif</key><dict><key>ISO</key><integer>200</integer></dict>"
                                 "<key>iptc</key><dict><key>City</key><string>Oslo</string></dict>"),
                  photo),
            0);
  // The caller owns the returned payload, hence the unique_ptr.
  std::unique_ptr<LRDataPayload> payload(cache.createLrDataPayload(photo));
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload->crs.value(QStringLiteral("Exposure2012")).toDouble(), 0.35);
  // An array of strings only becomes a QStringList, and so does an empty one. A single element of
  // another type, like the 3 in Mixed, makes the whole array a QVariantList.
  EXPECT_EQ(payload->crs.value(QStringLiteral("Look")), QVariant(QStringList{"a", "b"}));
  EXPECT_EQ(payload->crs.value(QStringLiteral("Mixed")).typeId(), QMetaType::QVariantList);
  EXPECT_EQ(payload->crs.value(QStringLiteral("None")), QVariant(QStringList()));
  EXPECT_EQ(payload->crs.value(QStringLiteral("Flag")), QVariant(true));
  EXPECT_EQ(payload->exif.value(QStringLiteral("ISO")).toInt(), 200);
  // The stored text has no xmp section; that gives an empty map, not a failed load.
  EXPECT_TRUE(payload->xmp.isEmpty());

  const QString empty = dir.filePath("empty.zelkmeta");
  Write(empty, "");
  // loadPayload takes a file's path and needs no entry in the mapping. An empty file gives null.
  EXPECT_EQ(HMLrMigrationCacheMgr::loadPayload(QVQtPath(empty)), nullptr);
  const QString noCrs = dir.filePath("nocrs.zelkmeta");
  // Loading and storing differ on a missing crs: here the payload loads with an empty crs map,
  // while the Store at the end of this test is refused.
  Write(noCrs, "<plist version=\"1.0\"><dict><key>xmp</key><dict/></dict></plist>");
  std::unique_ptr<LRDataPayload> bare(HMLrMigrationCacheMgr::loadPayload(QVQtPath(noCrs)));
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->crs.isEmpty());
  EXPECT_EQ(cache.createLrDataPayload(QStringLiteral("/not/stored")), nullptr);
  EXPECT_NE(Store(cache, "<plist><dict/></plist>", QStringLiteral("/no/crs.jpg")), 0);
}

TEST(MigrationCacheSizes, FormatSizeTakesTheLargestUnitBelow1024) {
  // 1023 stays in Bytes and 1536 / 1024 gives 1.50 KB. PB is the last unit, so 2^60 is shown as
  // 1024.00 PB instead of moving up once more.
  struct Case {
    qint64 bytes;
    const char* text;
  } const cases[] = {{0, "0.00 Bytes"},       {1023, "1023.00 Bytes"},  {1536, "1.50 KB"},
                     {1048576, "1.00 MB"},   {qint64(1) << 50, "1.00 PB"}, {qint64(1) << 60, "1024.00 PB"}};
  for (const Case& c : cases) EXPECT_EQ(formatSize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST_F(MigrationCache, DeletingAndClearingTouchOnlyTheCachesOwnFiles) {
  const QString a = QStringLiteral("/shoot/A.CR2"), b = QStringLiteral("/shoot/B.CR2");
  ASSERT_EQ(Store(cache, Payload(QString()), a), 0);
  ASSERT_EQ(Store(cache, Payload(QString()), b), 0);
  EXPECT_GT(cache.cacheSize(), 0);
  const QString aFile = cache.getMetaLrFile(a).path();
  // With false only the record goes; the file stays on disk.
  EXPECT_EQ(cache.deleteLrMetaDataForPhoto(a, false), 0);
  EXPECT_FALSE(cache.LrDataExists(a));
  EXPECT_TRUE(QFile::exists(aFile));

  // A mapping that names a file outside the cache: the file is never deleted.
  const QString outside = dir.filePath("precious.jpg");
  Write(outside, "keep");
  // MetaFile names the outside file directly. RenderedFile begins with the cache's own folder and
  // climbs out through "..", so comparing the start of the path alone would take it for an inside
  // file.
  Write(Files() + QStringLiteral("/mapping.xml"),
        ("<photos><photo><path>/evil</path><MetaFile>" + outside + "</MetaFile><RenderedFile>" + Files() +
         "/../../precious.jpg</RenderedFile></photo></photos>")
            .toUtf8());
  HMLrMigrationCacheMgr hostile;
  hostile.initialize(QVQtPath(dir.filePath("data"), true));
  // The record is accepted on reading. The limit applies on deletion, which still returns 0 while
  // the file is left alone.
  ASSERT_TRUE(hostile.LrDataExists(QStringLiteral("/evil")));
  EXPECT_EQ(hostile.deleteLrMetaDataForPhoto(QStringLiteral("/evil"), true), 0);
  EXPECT_TRUE(QFile::exists(outside));

  // The path has to be fetched before clearing, since the record is gone afterwards. This cache
  // still holds B in memory although the mapping file was replaced above.
  const QString bFile = cache.getMetaLrFile(b).path();
  Write(cache.logPath(), "log");
  EXPECT_EQ(cache.clearCache(), 0);
  EXPECT_FALSE(QFile::exists(bFile));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(bFile).absolutePath()));  // its emptied folder
  EXPECT_FALSE(QFile::exists(cache.logPath()));
  EXPECT_TRUE(QFile::exists(outside));
  EXPECT_TRUE(cache.empty());
  // Clearing leaves a mapping file with an empty list; both spellings of the empty element are the
  // same XML.
  const QString mapping = ReadAll(Files() + QStringLiteral("/mapping.xml"));
  EXPECT_FALSE(mapping.contains(QStringLiteral("<photo>")));
  EXPECT_TRUE(mapping.contains(QStringLiteral("<photos/>")) || mapping.contains(QStringLiteral("<photos></photos>")));
}

TEST_F(MigrationCache, LookupsFromEightThreadsWhileEntriesAreAdded) {
  std::atomic<bool> stop{false};
  std::atomic<long> lookups{0};
  std::vector<std::thread> readers;
  // t is copied because the loop changes it while the threads run. Readers ask for keys 0 to 7,
  // which the writer adds first, so a lookup can meet a key both before and after it is stored.
  for (int t = 0; t < 8; ++t)
    readers.emplace_back([&, t] {
      while (!stop.load()) {
        const QString key = QStringLiteral("/shoot/%1.CR2").arg(t);
        // These are two separate calls, but nothing is deleted during the test, so a key once seen
        // must still have its file.
        if (cache.LrDataExists(key)) EXPECT_FALSE(cache.getMetaLrFile(key).isEmpty());
        cache.empty();
        ++lookups;
      }
    });
  for (int i = 0; i < 40; ++i) ASSERT_EQ(Store(cache, Payload(QString()), QStringLiteral("/shoot/%1.CR2").arg(i)), 0);
  // The readers loop until stop is set, so it has to come before join(). After the joins the count
  // is final.
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_GT(lookups.load(), 0);
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(cache.LrDataExists(QStringLiteral("/shoot/%1.CR2").arg(i)));
}
