// Raw files' metadata read through the preview extractors (the directories read, nothing
// decoded): camera, capture time, ISO and size, and the counted metadata record read back.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QVExploreItemLocker.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVQtPathFilter.h"
#include "RawEngineTestFiles.h"

namespace {

const QString kSamples = QStringLiteral(ZELK_TESTDATA_DIR "/exiftool-images");

// Each test gets a new fixture, so its own temporary directory and catalogue, but the service is
// one shared instance: it has to be shut down after a test before the next can start it elsewhere.
// TearDown runs before the members are destroyed, so the catalogue is closed while its directory
// still exists.
class CatalogRawMetadata : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body, yet TearDown still runs.
    ASSERT_EQ(SetRawEngineFiles(), 0);
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
    // Beside the datastore rather than above it, so exploring this folder does not walk into the
    // catalogue's own files.
    root = dir.path() + "/photos";
    QDir().mkpath(root);
  }
  void TearDown() override { QVExploreService::shutdown(); }
  QTemporaryDir dir;
  QString root;
  QVExploreService* service = QVExploreService::sharedInstance();
};

TEST_F(CatalogRawMetadata, RawFilesGiveTheirMetadataWithoutDecoding) {
  ASSERT_TRUE(QFile::copy(kSamples + "/Nikon.nef", root + "/first.nef"));
  ASSERT_TRUE(QFile::copy(kSamples + "/CanonRaw.cr2", root + "/second.cr2"));
  QVExploreKey key;
  QVExploreService::ExploreParams params;
  // Set before the call, as the loop below reads the photos' records as soon as explore returns.
  params.catalogTree = true;
  ASSERT_EQ(service->explore(QVQtPath(root, true), QVQtPathFilter(), params, nullptr, &key), 0);

  // The Nikon text has the make in front of a model that itself starts with NIKON; the Canon text
  // names its make once.
  struct Case {
    const char* name;
    const char* camera;
    const char* capture;
    int iso;
  } cases[] = {{"first.nef", "NIKON CORPORATION NIKON D70", "2004-06-09T16:02:35", 200},
               {"second.cr2", "Canon EOS 350D DIGITAL", "2005-08-03T18:59:18", 400}};
  for (const Case& c : cases) {
    QVExploreKey photoKey;
    ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/" + c.name), &photoKey), 0);
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(photoKey, QVExploreService::kReadMetadata, &item), 0);
    ASSERT_NE(item, nullptr) << c.name;
    QVRef<QVExploreBaseItem> held(item);
    auto* photo = static_cast<QVExplorePhoto*>(item);
    // Declared after the reference, so it unlocks before the item is released, also when an
    // assertion returns early.
    QVExploreItemLocker lock(photo);
    EXPECT_EQ(photo->camera(), c.camera) << c.name;
    EXPECT_EQ(photo->captureDate().toString("yyyy-MM-ddTHH:mm:ss"), c.capture) << c.name;
    EXPECT_EQ(photo->iso(), c.iso) << c.name;
    EXPECT_GT(photo->width(), 1000) << c.name;
    QVRef<QVExploreMetadataProperties> record(photo->metadataCopy());
    ASSERT_TRUE(record) << c.name;
    QVExploreMetadataLocker recordLock(record.get());
    // The flags show that the fields were found, which a default value could not.
    EXPECT_TRUE(record->hasCaptureDate() && record->hasIso() && record->hasMake()) << c.name;
    EXPECT_EQ(record->camera(), c.camera) << c.name;
  }
}

}  // namespace
