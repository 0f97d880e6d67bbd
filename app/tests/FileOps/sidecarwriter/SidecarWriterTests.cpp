// Settings sidecars beside photos, with the real catalogue and settings service: the document read
// back as written and refused when it is not one (a table), never read through a link, from a
// pipe or past its bound; written whole (0600, no part left, a link at its name left alone, a file
// there that is no sidecar kept aside); the
// resolver's paths and their changes; and the two listeners writing a photo's sidecar when its
// rating, keywords or develop settings change, and not for the cloud sync's changes; a sidecar
// brought from elsewhere taken in for a photo without settings, never our own stale one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "HMExploreSvcListener.h"
#include "HMNDSidecarPathResolver.h"
#include "HMNDSvcListener.h"
#include "QVDevivIzuvara.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVNDSidecarFile.h"
#include "QVQtPathFilter.h"
#include "SettingsTestSupport.h"

namespace {

// Opening with WriteOnly empties the file first, so old bytes never remain behind shorter new
// ones. A short write gives false. The file closes when the function returns, so the bytes are on
// disk under that name before the caller's next step.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty file both give an empty array, so callers compare the
// result with contents that are not empty.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// First a round trip through encode and decode, then a table of documents with the code that
// decode must return for each.
TEST(SidecarFile, DecodesWhatItWritesAndRefusesWhatIsNotASidecar) {
  QVNDSidecarFile::Contents contents;
  contents.guid = QStringLiteral("A1");
  contents.photoName = QStringLiteral("IMG_1.CR2");
  contents.rating = 4;
  contents.label = 2;
  contents.keywords = {QStringLiteral("Harbour"), QStringLiteral("Boats|Sail")};
  contents.metadata.insert(QStringLiteral("caption"), QStringLiteral("Morning"));
  // The length is given because the data is binary: two control bytes and the eight letters of
  // "settings" make 10. It has to come back byte for byte.
  contents.settings.append({QStringLiteral("develop"), QByteArray("\x01\x02settings", 10), 1, QStringLiteral("u1"),
                            QStringLiteral("Edit"), {QStringLiteral("develop")}});
  // Decoded into a fresh object, so a field that decode leaves out shows up as a difference
  // instead of matching by chance.
  QVNDSidecarFile::Contents back;
  ASSERT_EQ(QVNDSidecarFile::decode(QVNDSidecarFile::encode(contents), back), 0);
  EXPECT_EQ(back.guid, contents.guid);
  EXPECT_EQ(back.rating, 4);
  EXPECT_EQ(back.label, 2);
  EXPECT_EQ(back.keywords, contents.keywords);
  EXPECT_EQ(back.metadata, contents.metadata);
  // Asserted, not just expected: first() on an empty list is undefined, so the test has to stop
  // here if the record was lost.
  ASSERT_EQ(back.settings.size(), 1);
  EXPECT_EQ(back.settings.first().data, contents.settings.first().data);
  EXPECT_EQ(back.settings.first().pluginIDs, contents.settings.first().pluginIDs);

  // One fault per row, so a wrong code points at a single rule. A format newer than the reader
  // knows has its own code, 1020, apart from the 1001 for malformed documents. The last row shows
  // that the format alone makes a valid sidecar and every other field may be missing.
  const struct {
    const char* bytes;
    int code;
  } cases[] = {
      {"", 1001},
      {"not json", 1001},
      {"[1, 2]", 1001},
      {R"({"rating": 3})", 1001},                                    // no format
      {R"({"format": 2})", 1020},                                    // newer than this version reads
      {R"({"format": 1.5})", 1001},
      {R"({"format": 1, "rating": 9})", 1001},                       // past the scale
      {R"({"format": 1, "keywords": "Harbour"})", 1001},             // not a list
      {R"({"format": 1, "settings": [{"key": "d", "data": "!!"}]})", 1001},  // not base64
      {R"({"format": 1, "settings": [{"data": "AQI="}]})", 1001},    // no key
      {R"({"format": 1, "settings": {"key": "d"}})", 1001},
      {R"({"format": 1})", 0},
  };
  // Each row gets its own output object, and the document's text is printed on failure to tell
  // which row it was.
  for (const auto& c : cases) {
    QVNDSidecarFile::Contents out;
    EXPECT_EQ(QVNDSidecarFile::decode(QByteArray(c.bytes), out), c.code) << c.bytes;
  }
}

// Needs only a folder: reading, writing and removing sidecar files are static calls that work here
// with neither the catalogue nor the settings service started.
class SidecarFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fFolder = qEnvironmentVariable("ZELK_HOME") + "/Shoot";
    ASSERT_TRUE(QDir().mkpath(fFolder));
  }
  QString fFolder;
};

TEST_F(SidecarFiles, AreReadOnlyAsPlainFilesWithinTheirBound) {
  const QString good = fFolder + "/IMG_1.zelk";
  ASSERT_TRUE(WriteBytes(good, R"({"format": 1, "rating": 2})"));
  QVNDSidecarFile::Contents out;
  // The plain file is read first. That proves its contents are valid, so when the link to this
  // same file is refused below, the reason can only be the link.
  EXPECT_EQ(QVNDSidecarFile::read(good, out), 0);
  EXPECT_EQ(out.rating, 2);

  const QString link = fFolder + "/IMG_2.zelk";
  // The POSIX calls take the file name as bytes, which encodeName makes from the QString. The
  // temporary arrays live until the end of the full expression, so constData() stays valid during
  // the call.
  ASSERT_EQ(::symlink(QFile::encodeName(good).constData(), QFile::encodeName(link).constData()), 0);
  EXPECT_EQ(QVNDSidecarFile::read(link, out), 1006);

  const QString pipe = fFolder + "/IMG_3.zelk";
  // An ordinary blocking open of a pipe for reading waits until somebody opens it for writing.
  // Nobody does here, so a reader that opened it that way would hang the test instead of failing
  // it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_EQ(QVNDSidecarFile::read(pipe, out), 1006);  // returns at once: no writer is waited for

  const QString large = fFolder + "/IMG_4.zelk";
  {
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte past the bound. The inner block closes the file before it is read.
    ASSERT_TRUE(file.resize(QVNDSidecarFile::kMaxBytes + 1));  // sparse: no disk used
  }
  EXPECT_EQ(QVNDSidecarFile::read(large, out), 1006);
  // A missing file has a code of its own, so a caller can tell "no sidecar" (1016) from "something
  // there that is not read" (1006).
  EXPECT_EQ(QVNDSidecarFile::read(fFolder + "/none.zelk", out), 1016);
}

TEST_F(SidecarFiles, OnlyTheBytesThisProcessWroteCountAsItsOwn) {
  const QString path = fFolder + "/IMG_7.zelk";
  ASSERT_TRUE(WriteBytes(path, R"({"format": 1, "rating": 1})"));
  EXPECT_FALSE(QVNDSidecarFile::writtenHere(path)) << "another program's file";
  QVNDSidecarFile::Contents contents;
  contents.rating = 4;
  // Only write() marks the contents as this process's own. WriteBytes goes around it and so plays
  // the other program throughout this test.
  ASSERT_EQ(QVNDSidecarFile::write(path, QVNDSidecarFile::encode(contents)), 0);
  EXPECT_TRUE(QVNDSidecarFile::writtenHere(path));
  EXPECT_TRUE(QVNDSidecarFile::writtenHere(fFolder + "/../Shoot/IMG_7.zelk")) << "the same file named otherwise";
  // Rewritten in place by another program, then replaced by a rename: neither is its own.
  const QByteArray ours = ReadBytes(path);
  // A copy that shares its bytes until changed: replace() detaches it, and "ours" keeps the
  // original for the later step.
  QByteArray changed = ours;
  changed.replace("\"rating\": 4", "\"rating\": 2");
  // replace() does nothing when it does not find the text, for example after a change in how
  // encode spaces its output. Without this check the next expectation would fail for a misleading
  // reason. The new bytes have the same length as the old, so the size alone cannot give the
  // change away.
  ASSERT_NE(changed, ours);
  ASSERT_TRUE(WriteBytes(path, changed));
  EXPECT_FALSE(QVNDSidecarFile::writtenHere(path));
  // The same bytes put back by WriteBytes count as our own again: the contents decide, not who
  // wrote the file last.
  ASSERT_TRUE(WriteBytes(path, ours));
  EXPECT_TRUE(QVNDSidecarFile::writtenHere(path)) << "its own bytes again";
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_FALSE(QVNDSidecarFile::writtenHere(path)) << "no file";
}

TEST_F(SidecarFiles, AreWrittenWholePrivatelyAndNeverOverALink) {
  const QString path = fFolder + "/IMG_1.zelk";
  ASSERT_TRUE(WriteBytes(path, "old"));
  // write() takes any bytes and does not check that they form a sidecar. It also replaces the
  // unreadable "old" without keeping it aside, as the folder listing below shows.
  ASSERT_EQ(QVNDSidecarFile::write(path, "new contents"), 0);
  EXPECT_EQ(ReadBytes(path), QByteArray("new contents"));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  // The mask drops the file type bits from st_mode and leaves the permissions: read and write for
  // the owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Nothing else is left in the folder: no hidden part.
  EXPECT_EQ(QDir(fFolder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"IMG_1.zelk"});

  const QString target = fFolder + "/elsewhere.txt";
  ASSERT_TRUE(WriteBytes(target, "keep me"));
  const QString link = fFolder + "/IMG_2.zelk";
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
  // Both writing and removing refuse a link. The checks that follow look at both ends: the target
  // keeps its bytes and the link itself is still there.
  EXPECT_EQ(QVNDSidecarFile::write(link, "through the link"), 1006);
  EXPECT_EQ(QVNDSidecarFile::remove(link), 1006);
  EXPECT_EQ(ReadBytes(target), QByteArray("keep me"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());

  // Too large by one byte. The refusal must leave the existing file as it was, so its earlier
  // contents are read again.
  EXPECT_EQ(QVNDSidecarFile::write(path, QByteArray(int(QVNDSidecarFile::kMaxBytes + 1), 'x')), 1006);
  EXPECT_EQ(ReadBytes(path), QByteArray("new contents"));
  EXPECT_EQ(QVNDSidecarFile::remove(path), 0);
  EXPECT_FALSE(QFileInfo::exists(path));
  // Removing a sidecar that is already gone succeeds, so callers need not check for it first.
  EXPECT_EQ(QVNDSidecarFile::remove(path), 0);
}

// The catalogue and the settings service started under the test's home, the settings service with
// the resolver and its sidecar switch on, as the program starts them.
class Sidecars : public ::testing::Test {
 protected:
  // Runs once for the whole suite, before the first SetUp starts a service.
  static void SetUpTestSuite() { apptest::ConfigureEdition(); }
  void SetUp() override {
    fHome = qEnvironmentVariable("ZELK_HOME");
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(fHome + "/ExploreService", true)));
    bool upgrade = false;
    // The catalogue starts before the settings service, because the resolver handed to the latter
    // looks photos up in the catalogue.
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
    QVExploreService::sRunning = true;
    QVRef<QVNDServiceParams> nd(new QVNDServiceParams());
    nd->fDatastoreLocation = QVQtPath(fHome + "/NDService");
    nd->fWriteSidecars = true;
    // The fixture keeps its own reference so that tests can question the resolver directly and
    // hand the same one to a restarted service.
    fResolver = QVRef<HMNDSidecarPathResolver>(new HMNDSidecarPathResolver());
    nd->setSidecarPathResolver(fResolver.get());
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(nd.get()), 0);
    fShoot = fHome + "/Shoot";
    ASSERT_TRUE(QDir().mkpath(fShoot));
  }
  // Taken down in the reverse order: the listeners first, since their work uses both services,
  // then the settings service, and the catalogue last. reset() does nothing in tests that made no
  // listener.
  void TearDown() override {
    fExplore.reset();
    fND.reset();
    fResolver = QVRef<HMNDSidecarPathResolver>();
    QVNDService::shutdown();
    QVExploreService::shutdown();
    QVExploreService::sRunning = false;
  }
  // The format is named, so the file holds JPEG data whatever the extension. The failure check is
  // an EXPECT because a gtest ASSERT can only be used in a function returning void.
  QString photo(const QString& name) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QString path = fShoot + "/" + name;
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
  }
  // Call it after the photos are made: it catalogues what lies in the folder at that moment. A
  // failed ASSERT leaves only this helper and the calling test goes on, which is one reason the
  // tests check the guid afterwards.
  void catalogue() {
    QVExploreService::ExploreParams params;
    params.catalogTree = true;
    QVExploreKey root;
    ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fShoot, true), QVQtPathFilter(), params, nullptr,
                                                          &root),
              0);
  }
  static QVExploreKey keyOf(const QString& path) {
    QVExploreKey key;
    QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path), &key);
    return key;
  }
  // The return code is dropped, so a failed lookup shows only in the string. Tests that depend on
  // the guid assert that it is not empty.
  static QString guidOf(const QString& path) {
    QString guid;
    QVExploreService::sharedInstance()->guidFromPath(QVQtPath(path), &guid);
    return guid;
  }
  // Changes the rating the way the program's own edits reach the listeners: read a copy, change
  // it, hand it to update(). The source goes along with the change, and listeners use it to tell
  // whose change it is.
  static int rate(const QString& path, int rating, const QString& source) {
    QVExploreBaseItem* item = nullptr;
    int rc = QVExploreService::sharedInstance()->readCopy(keyOf(path), 0, &item);
    // Success without an item is turned into 1016, so a caller that checks for 0 never takes it
    // for a rating that was set.
    if (rc != 0 || !item) return rc ? rc : 1016;
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
      // The lock covers only the change to the item and is let go at the end of this block, before
      // update() is called with the same item.
      QVExploreItemLocker lock(media);
      media->setRating(rating);
    }
    rc = QVExploreService::sharedInstance()->update(item, 0, source);
    item->Release();
    return rc;
  }
  // The sidecar at path once it holds what done says (read as the service reads it).
  static bool sidecarShows(const QString& path, const std::function<bool(const QVNDSidecarFile::Contents&)>& done) {
    // The listeners write from a queue, so the file appears some time after the change. qWaitFor
    // keeps the event loop running and returns as soon as the condition holds, 30 seconds at most.
    // A file that is missing or unreadable counts as "not yet", and each try reads into fresh
    // contents.
    return QTest::qWaitFor(
        [&] {
          QVNDSidecarFile::Contents contents;
          return QVNDSidecarFile::read(path, contents) == 0 && done(contents);
        },
        30000);
  }

  QString fHome, fShoot;
  QVRef<HMNDSidecarPathResolver> fResolver;
  // Made only by the tests that want changes written. In the others no listener reacts, so the
  // sidecars stay as the test laid them down.
  std::unique_ptr<HMExploreSvcListener> fExplore;
  std::unique_ptr<HMNDSvcListener> fND;
};

TEST_F(Sidecars, TheResolverNamesTheSidecarBesideThePhotoAndTellsAMove) {
  const QString raw = photo("IMG_1.jpg");
  ASSERT_TRUE(QFile::copy(raw, fShoot + "/IMG_1.png"));  // another photo of the same base name
  catalogue();
  const QString guid = guidOf(raw);
  ASSERT_FALSE(guid.isEmpty());
  QVQtPath path;
  bool changed = false;
  ASSERT_EQ(fResolver->getSidecarPath(guid, path, changed), 0);
  EXPECT_EQ(path.path(), fShoot + "/IMG_1.zelk");
  EXPECT_TRUE(changed);  // nothing was given before
  ASSERT_EQ(fResolver->getSidecarPath(guid, path, changed), 0);
  EXPECT_FALSE(changed);
  QVQtPath twin;
  // The extension is not part of the sidecar's name: IMG_1.jpg and IMG_1.png both lead to
  // IMG_1.zelk and share one file.
  ASSERT_EQ(fResolver->getSidecarPath(guidOf(fShoot + "/IMG_1.png"), twin, changed), 0);
  EXPECT_EQ(twin, path);

  ASSERT_TRUE(QDir().mkpath(fShoot + "/Day 2"));
  // A move takes two steps, the file on disk and then the catalogue's record. The guid stays the
  // same through both, which is how the resolver notices that the path differs from the one it
  // gave last.
  ASSERT_TRUE(QFile::rename(raw, fShoot + "/Day 2/IMG_1.jpg"));
  ASSERT_EQ(QVExploreService::sharedInstance()->updatePath(QVQtPath(raw), QVQtPath(fShoot + "/Day 2/IMG_1.jpg"),
                                                           QStringLiteral("test")),
            0);
  ASSERT_EQ(fResolver->getSidecarPath(guid, path, changed), 0);
  EXPECT_TRUE(changed);
  EXPECT_EQ(path.path(), fShoot + "/Day 2/IMG_1.zelk");

  QString found;
  ASSERT_EQ(fResolver->getPhotoGUID(QVQtPath(fShoot + "/Day 2/IMG_1.jpg"), found), 0);
  EXPECT_EQ(found, guid);
  QVQtPath file;
  ASSERT_EQ(fResolver->getPhotoPath(guid, file), 0);
  EXPECT_EQ(file.path(), fShoot + "/Day 2/IMG_1.jpg");
  // An empty guid is an error, and the path passed in, still holding the last answer, is cleared
  // so that it cannot be used by mistake.
  EXPECT_EQ(fResolver->getSidecarPath(QString(), path, changed), 1005);
  EXPECT_TRUE(path.isEmpty());
  // The file gone from the place the record gives (taken elsewhere before the record follows): no
  // sidecar there, and none is written.
  QFile::remove(fShoot + "/Day 2/IMG_1.zelk");
  // Moved on disk only, without updatePath, so the record still points into "Day 2".
  ASSERT_TRUE(QFile::rename(fShoot + "/Day 2/IMG_1.jpg", fShoot + "/IMG_9.jpg"));
  // Having no sidecar is not an error: the call returns 0 and the empty path says it. Callers have
  // to check both.
  ASSERT_EQ(fResolver->getSidecarPath(guid, path, changed), 0);
  EXPECT_TRUE(path.isEmpty());
  EXPECT_EQ(QVNDService::sharedInstance()->writeSidecar(guid), 0);
  EXPECT_FALSE(QFileInfo::exists(fShoot + "/Day 2/IMG_1.zelk"));

  // A folder has no sidecar.
  QString folderGuid;
  // Folders have guids too, so a valid guid alone does not mean that there is a sidecar path.
  ASSERT_EQ(QVExploreService::sharedInstance()->guidFromPath(QVQtPath(fShoot, true), &folderGuid), 0);
  ASSERT_FALSE(folderGuid.isEmpty());
  ASSERT_EQ(fResolver->getSidecarPath(folderGuid, path, changed), 0);
  EXPECT_TRUE(path.isEmpty());
}

TEST_F(Sidecars, ARatingAKeywordAndADevelopChangeEachWriteThePhotosSidecar) {
  const QString path = photo("IMG_7.jpg");
  catalogue();
  const QString guid = guidOf(path);
  ASSERT_FALSE(guid.isEmpty());
  // Created before the rating below, since the listeners write in answer to changes they are told
  // of.
  fExplore = std::make_unique<HMExploreSvcListener>();
  fND = std::make_unique<HMNDSvcListener>();
  const QString sidecar = fShoot + "/IMG_7.zelk";
  // What lies there and is no sidecar of ours is kept aside, not overwritten.
  ASSERT_TRUE(WriteBytes(sidecar, "written by something else"));

  ASSERT_EQ(rate(path, 4, QStringLiteral("test")), 0);
  ASSERT_TRUE(sidecarShows(sidecar, [](const QVNDSidecarFile::Contents& c) { return c.rating == 4; }));
  EXPECT_EQ(ReadBytes(sidecar + ".unreadable"), QByteArray("written by something else"));

  ASSERT_EQ(QVExploreService::sharedInstance()->addKeyword({keyOf(path)}, QStringLiteral("Harbour"),
                                                           QStringLiteral("test")),
            0);
  // The guid is checked along with the keyword, because it is what later marks the sidecar as
  // belonging to this catalogue's photo.
  ASSERT_TRUE(sidecarShows(sidecar, [&](const QVNDSidecarFile::Contents& c) {
    return c.keywords.contains(QStringLiteral("Harbour")) && c.guid == guid;
  }));

  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QByteArray("exposure +1"), guid));
  ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(guid, QStringLiteral("develop"), record.get(), false,
                                                              true, QStringLiteral("test")),
            0);
  ASSERT_TRUE(sidecarShows(sidecar, [](const QVNDSidecarFile::Contents& c) {
    // The rating comes from the catalogue and the develop record from the settings service. A
    // write set off by one must still carry the other's values, so the 4 set earlier has to be
    // there.
    return c.settings.size() == 1 && c.settings.first().data == "exposure +1" && c.rating == 4;
  }));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(sidecar).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Taken back in: the record read from the sidecar replaces the one stored.
  ASSERT_TRUE(fND->waitIdleForTesting(30000));
  // Both queues have to run dry first. A write still waiting could otherwise replace the sidecar
  // during the steps below.
  ASSERT_TRUE(fExplore->waitIdleForTesting(30000));
  // With the settings listener stopped, the "exposure -2" stored next does not reach the sidecar,
  // which keeps "exposure +1". Only then does reading it back show that the sidecar's record
  // replaced the stored one.
  fND->shutdown();
  QVRef<QVNDPresetWrapper> other(new QVNDPresetWrapper(QByteArray("exposure -2"), guid));
  ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(guid, QStringLiteral("develop"), other.get(), false,
                                                              false, QStringLiteral("test")),
            0);
  ASSERT_EQ(QVNDService::sharedInstance()->updateFromSidecar(guid, sidecar, QStringLiteral("test")), 0);
  QVNDPresetWrapper* read = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, QStringLiteral("develop"), false, read), 0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->data(), QByteArray("exposure +1"));
  read->Release();
}

TEST_F(Sidecars, ASidecarBroughtFromElsewhereIsTakenInOurOwnStaleOneNever) {
  const QString brought = photo("IMG_20.jpg"), own = photo("IMG_21.jpg"), damaged = photo("IMG_22.jpg");
  catalogue();
  // The two readable sidecars differ in guid and data. The guid decides whether one counts as
  // brought from elsewhere or as our own.
  const auto sidecarOf = [](const QString& guid, const QByteArray& data) {
    QVNDSidecarFile::Contents contents;
    contents.guid = guid;
    contents.settings.append({QStringLiteral("develop"), data, 1, QStringLiteral("u"), QString(), {}});
    return QVNDSidecarFile::encode(contents);
  };
  ASSERT_TRUE(WriteBytes(fShoot + "/IMG_20.zelk", sidecarOf(QStringLiteral("ANOTHER-CATALOGUE"), "exposure +2")));
  ASSERT_TRUE(WriteBytes(fShoot + "/IMG_21.zelk", sidecarOf(guidOf(own), "stale")));
  // Valid JSON in a known format, but "!" is not base64, so the whole document is refused.
  ASSERT_TRUE(WriteBytes(fShoot + "/IMG_22.zelk", "{\"format\": 1, \"settings\": [{\"key\": \"develop\", \"data\": \"!\"}]}"));
  QVNDService* settings = QVNDService::sharedInstance();
  // Gives the stored develop data, or "none" when there is no record. With readSidecar the service
  // may also look at the file beside the photo. Either way the call itself has to succeed, even
  // for the damaged sidecar.
  const auto read = [&](const QString& path, bool readSidecar) {
    QVNDPresetWrapper* record = nullptr;
    EXPECT_EQ(settings->getSettingForPhotoCopy(guidOf(path), QStringLiteral("develop"), readSidecar, record), 0);
    QByteArray data = record ? record->data() : QByteArray("none");
    if (record) record->Release();
    return data;
  };
  EXPECT_EQ(read(brought, false), QByteArray("none"));
  EXPECT_EQ(read(brought, true), QByteArray("exposure +2"));
  EXPECT_EQ(read(brought, false), QByteArray("exposure +2"));  // taken in: every reader sees it
  // A precondition of the next line: our own sidecar is passed over only while the database has
  // not been restored.
  ASSERT_FALSE(settings->wasDatabaseRestored());
  EXPECT_EQ(read(own, true), QByteArray("none"));  // ours, of a store that lost nothing
  EXPECT_EQ(read(damaged, true), QByteArray("none"));
  // Removed in this run: the sidecar, not yet written again, does not bring it back.
  ASSERT_EQ(settings->removeSettingForPhoto(guidOf(brought), QStringLiteral("develop"), QStringLiteral("test")), 0);
  EXPECT_EQ(read(brought, true), QByteArray("none"));
}

TEST_F(Sidecars, TheSwitchOffOrTheCloudSyncsChangesWriteNothing) {
  _QVExploreServiceChange change;
  change.kind = _QVExploreServiceChange::kChanged;
  change.itemType = kExploreItemPhoto;
  change.guid = QStringLiteral("G");
  change.keys = {QVExploreKey(QVExploreKey::kOriginCatalogue, 7)};
  const struct {
    int kind;
    int32_t type;
    uint32_t hints;
    const char* source;
    bool keyOnly;
    // The name the listener would queue, the guid or else "#" and the key's number, as in "#7".
    // Empty means that the change is ignored.
    const char* name;
  } cases[] = {
      {_QVExploreServiceChange::kChanged, kExploreItemPhoto, _QVExploreServiceChange::kHintUserMetadata, "", false, "G"},
      {_QVExploreServiceChange::kChanged, kExploreItemPhoto, _QVExploreServiceChange::kHintUserMetadata, "", true, "#7"},
      {_QVExploreServiceChange::kChanged, kExploreItemVersion, _QVExploreServiceChange::kHintPath, "", false, "G"},
      {_QVExploreServiceChange::kChanged, kExploreItemVideo, _QVExploreServiceChange::kHintMetadata, "", false, "G"},
      {_QVExploreServiceChange::kAdded, kExploreItemPhoto, _QVExploreServiceChange::kHintUserMetadata, "", false, "G"},
      {_QVExploreServiceChange::kAdded, kExploreItemPhoto, 0, "", false, ""},
      {_QVExploreServiceChange::kChanged, kExploreItemPhoto, _QVExploreServiceChange::kHintFileChanged, "", false, ""},
      {_QVExploreServiceChange::kChanged, kExploreItemPhoto,
       _QVExploreServiceChange::kHintUserMetadata | _QVExploreServiceChange::kHintFromFile, "", false, ""},
      {_QVExploreServiceChange::kChanged, kExploreItemFolder, _QVExploreServiceChange::kHintPath, "", false, ""},
      {_QVExploreServiceChange::kChanged, kExploreItemPhoto, _QVExploreServiceChange::kHintUserMetadata,
       QVDevivIzuvara::kContext, false, ""},
      {_QVExploreServiceChange::kRemoved, kExploreItemPhoto, 0, "", false, ""},
  };
  // One change object serves all rows, so every field the table varies is set again each time. The
  // key, number 7, stays the same and shows only in the row without a guid.
  for (const auto& c : cases) {
    change.kind = c.kind;
    change.itemType = c.type;
    change.hints = c.hints;
    change.source = QString::fromLatin1(c.source);
    change.guid = c.keyOnly ? QString() : QStringLiteral("G");
    EXPECT_EQ(HMExploreSvcListener::queuedName(change), QString::fromLatin1(c.name))
        << c.kind << " " << c.type << " " << c.hints << " " << c.source;
  }

  // With the sidecar switch off, a rating changes nothing beside the photo.
  const QString path = photo("IMG_8.jpg");
  catalogue();
  // fWriteSidecars is left at its default here, where SetUp turns it on. The datastore and the
  // resolver are the same as before, so the switch is the only difference.
  QVRef<QVNDServiceParams> off(new QVNDServiceParams());
  off->fDatastoreLocation = QVQtPath(fHome + "/NDService");
  off->setSidecarPathResolver(fResolver.get());
  // The service already runs with the switch on, so it is shut down before it is started again
  // with the new parameters.
  QVNDService::shutdown();
  ASSERT_EQ(QVNDService::sharedInstance()->initialize(off.get()), 0);
  fExplore = std::make_unique<HMExploreSvcListener>();
  ASSERT_EQ(rate(path, 3, QStringLiteral("test")), 0);
  // Once the listener has handled the change, nothing was written for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return fExplore->handledForTesting() >= 1; }, 30000));
  // Waiting for an idle queue alone would prove nothing, since it is also idle before the change
  // arrives. Hence the wait for one handled change first, and then for the rest.
  ASSERT_TRUE(fExplore->waitIdleForTesting(30000));
  EXPECT_FALSE(QFileInfo::exists(fShoot + "/IMG_8.zelk"));
}

}  // namespace
