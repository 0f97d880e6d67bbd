// Reading the photos' metadata again from their files asks first: Cancel leaves the catalogue's
// metadata as it was, Yes reads the files (the catalogue keeps its own rating over the file's);
// the files themselves are never written.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BrowseFixtures.h"
#include "BrowseModuleTest.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "ZarvoMessageBox.h"

namespace {

// The fixture puts one photo, rated two stars in its file, into a folder, opens the browse on it
// and answers each message box with fAnswer while noting it as one string. The test gives the
// catalogue four stars, so a reading that took the file's rating would show as 2 instead of 4.
// Rating asks the catalogue and Checksum reads the disk, which keeps the two sides apart. The
// responder and sTestInstance are static and point into the fixture, so TearDown clears both.
class MetadataCmds : public browsetest::ModuleTest {
 protected:
  void SetUp() override {
    fShown = qEnvironmentVariable("ZELK_HOME") + "/Read";
    ASSERT_TRUE(QDir().mkpath(fShown));
    ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert", {"-size", "32x24", "xc:teal", fShown + "/p1.jpg"}));
    // The file says two stars.
    ASSERT_TRUE(browsetest::RunProgram("/usr/bin/exiftool",
                                       {"-q", "-overwrite_original", "-XMP-xmp:Rating=2", fShown + "/p1.jpg"}));
    setUpModule(fShown);
    BRPlugin::sTestInstance = fModule.get();
    activate();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      fBoxes << record.title + ": " + record.text + " [" + record.buttons.join('|') + "]";
      return fAnswer;
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    ModuleTest::TearDown();
    BRPlugin::sTestInstance = nullptr;
  }
  int Rating(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->readCopy(key, 0, &item), 0);
    QVRef<QVExploreBaseItem> held(item);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item);
    // The cast gives null both for a failed read and for an item that is no media item; -1 matches
    // no expected rating, so either case fails the test.
    if (!media) return -1;
    // Declared after held, the lock is destroyed first: the item is unlocked before its reference
    // is dropped.
    QVExploreItemLocker lock(media);
    return media->rating();
  }
  QByteArray Checksum(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
  }
  QString fShown;
  QStringList fBoxes;
  QString fAnswer;
};

TEST_F(MetadataCmds, ReadingTheFilesMetadataAsksFirstAndNeverWritesTheFile) {
  const QString path = fShown + "/p1.jpg";
  const QVExploreKey photo = key(path);
  const QByteArray bytes = Checksum(path);
  const struct {
    const char* answer;
    int result;
    int rating;  // the catalogue's after
  } rows[] = {{"Cancel", 1007, 4}, {"Yes", 0, 4}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer);
    controller()->setSelection({photo}, true);
    controller()->saveRating({photo}, 4);
    // The save is polled for up to ten seconds because the catalogue need not hold the rating when
    // saveRating returns.
    ASSERT_TRUE(apptest::WaitFor([&] { return Rating(photo) == 4; }, 10000));
    fBoxes.clear();
    fAnswer = QString::fromLatin1(row.answer);
    EXPECT_EQ(controller()->onReadMetadataFromPhoto(), row.result);
    // Comparing the joined list also proves there was a single question, as a second box would add
    // another line.
    EXPECT_EQ(fBoxes.join('\n').toStdString(),
              "Read Metadata from Photo: Are you sure you want to update metadata from the file? This operation will "
              "overwrite some or all of the existing metadata. [Cancel|Yes]");
    EXPECT_EQ(Rating(photo), row.rating);
    EXPECT_EQ(Checksum(path), bytes) << "the file is read, never written";
  }
  // Nothing selected: nothing asked.
  controller()->selectNone();
  fBoxes.clear();
  EXPECT_EQ(controller()->onReadMetadataFromPhoto(), 0);
  EXPECT_TRUE(fBoxes.isEmpty());
}

}  // namespace
