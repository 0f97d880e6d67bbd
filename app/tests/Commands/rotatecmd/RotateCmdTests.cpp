// The rotate command: the quarter-turn table, catalogued photos turned and turned back (size,
// orientation, saved settings, the cached picture), a failing photo putting the run back whole
// so that undo turns only what was turned, and the image editor's documents never turned.
#include <gtest/gtest.h>

#include <QFile>

#include "KTZUndoStack.h"
#include "PCUndoCmdRotate.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVPreviewSvcEntry.h"
#include "QVQtPath.h"
#include "QVStandInResults.h"
#include "SettingsCmdsSupport.h"
#include "ZarvoMessageBox.h"

using namespace settingscmdstest;

namespace {

// One value for everything a turn changes, so a single comparison catches a photo whose
// orientation moved but whose width and height did not change places.
struct Frame {
  int orientation, width, height;
  bool operator==(const Frame& o) const { return orientation == o.orientation && width == o.width && height == o.height; }
};
// Sits in the same namespace as Frame so that gtest finds it and a failed comparison prints "6
// 40x60" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Frame& f) {
  return out << f.orientation << " " << f.width << "x" << f.height;
}

class RotateCmd : public editdocstest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // Every box is noted as "title | text" and answered with its first button, so a test can check
    // afterwards which boxes came up, or that none did.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      boxes.append(box.title + " | " + box.text);
      return box.buttons.value(0);
    });
  }
  void TearDown() override {
    // The responder captures this fixture, so it has to be dropped before the fixture is
    // destroyed.
    ZarvoMessageBox::setResponder({});
    // Forced results outlive a test body that stops at a failed ASSERT, so they are cleared here
    // too and cannot reach the next test.
    QVStandInResults::clear();
    ServicesTest::TearDown();
  }
  // Asks the service anew on each call, so the tests compare what the catalogue holds and not the
  // command's own record. EXPECT is used because ASSERT cannot leave a function that returns a
  // value. A failed read ends as {0, 0, 0}, which matches no frame expected here.
  Frame FrameOf(const QVExploreKey& key) {
    QVExploreBaseItem* read = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &read), 0);
    QVRef<QVExploreBaseItem> held(read);
    auto* photo = dynamic_cast<QVExploreMediaItem*>(read);
    if (!photo) return {0, 0, 0};
    QVExploreItemLocker lock(photo);
    return {photo->orientation(), photo->width(), photo->height()};
  }
  // Puts a catalogued photo into a starting orientation and leaves width and height as they are. A
  // failed ASSERT leaves this helper but not the test that called it.
  void SetOrientation(const QVExploreKey& key, int orientation) {
    QVExploreBaseItem* read = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &read), 0);
    QVRef<QVExploreBaseItem> held(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    ASSERT_NE(photo, nullptr);
    photo->setOrientation(orientation);
    ASSERT_EQ(QVExploreService::sharedInstance()->update(photo, 0, QString()), 0);
  }
  QStringList boxes;
};

TEST(RotateItem, QuarterTurnsFollowTheOrientationTable) {
  struct Case {
    int from;
    int direction;
    int to;
    // Width and height change places when one of the two orientations lies in 1 to 4 and the other
    // in 5 to 8. So 6 to 3 swaps, 2 to 1 keeps 6000x4000, and 5 to 1 swaps again.
    bool swapped;
  } cases[] = {
      {1, 2, 6, true},  {6, 2, 3, true},  {3, 2, 8, true},  {8, 2, 1, true},   // clockwise
      {1, 3, 8, true},  {8, 3, 3, true},  {3, 3, 6, true},  {6, 3, 1, true},   // counter-clockwise
      {0, 2, 6, true},                                                         // 0 counts as 1
      {2, 2, 1, false}, {4, 3, 1, false}, {5, 2, 1, true},  {7, 3, 1, true},   // mirrored: back to 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " by " << c.direction);
    PCUndoCmdRotateItem item(QStringLiteral("g"));
    EXPECT_EQ(item.updateOrientation(c.from, 6000, 4000, c.direction), 0);
    // The 0 row must record 1 as its old orientation, not the 0 passed in.
    EXPECT_EQ(item.oldOrientation, c.from ? c.from : 1);
    EXPECT_EQ(item.newOrientation, c.to);
    EXPECT_EQ(item.width, 6000);
    EXPECT_EQ(item.newWidth, c.swapped ? 4000 : 6000);
    EXPECT_EQ(item.newHeight, c.swapped ? 6000 : 4000);
  }
}

TEST(RotateItem, TheImageEditorsDocumentsAreKnownByName) {
  // The extension is matched without regard to case, and a file merely called "psd", with no dot,
  // does not count. Spelling out std::pair in the first row gives the list its element type.
  for (const auto& row : {std::pair{"a/b.psd", true}, {"a/b.PSB", true}, {"a/b.tif", false}, {"a/psd", false}})
    EXPECT_EQ(PCUndoCmdRotate::isImageEditorDocument(QVQtPath(QString::fromLatin1(row.first))), row.second) << row.first;
}

TEST_F(RotateCmd, TurnsAndTurnsBackCataloguedPhotos) {
  const QVExploreKey key = Photo("a.jpg", 60, 40);
  ASSERT_EQ(FrameOf(key), (Frame{1, 60, 40}));
  for (int direction : {2, 3}) {
    SCOPED_TRACE(direction);
    KTZUndoStack history;
    auto* command = new PCUndoCmdRotate();
    ASSERT_EQ(command->initialize(nullptr, {key}, direction), 0);
    // Pushing also runs the command: the result and the turned frame are checked right after it.
    // The command is still read after this, so the stack must keep it alive.
    history.pushCommand(command);
    EXPECT_EQ(command->result(), 0);
    EXPECT_EQ(FrameOf(key), (Frame{direction == 2 ? 6 : 8, 40, 60}));
    EXPECT_EQ(history.undoText(), QStringLiteral("Rotate"));
    ASSERT_EQ(command->items().size(), 1);
    EXPECT_EQ(command->items().first().oldOrientation, 1);
    history.undo();
    EXPECT_EQ(FrameOf(key), (Frame{1, 60, 40}));
    history.redo();
    // A second redo that did run would turn the photo from 6 on to 3 and back to 60x40, which the
    // next check would catch.
    history.redo();  // nothing more to redo
    EXPECT_EQ(FrameOf(key), (Frame{direction == 2 ? 6 : 8, 40, 60}));
    // Leaves the photo at orientation 1 for the next direction, which starts with a fresh stack.
    history.undo();
  }
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("; ").toStdString();
}

TEST_F(RotateCmd, FourClockwiseTurnsComeBackToTheStart) {
  const QVExploreKey key = Photo("a.jpg", 60, 40);
  // Starting from 0 shows that the first turn gives 6, as from 1, and that four turns end at 1,
  // not at 0.
  SetOrientation(key, 0);
  KTZUndoStack history;
  const int expected[] = {6, 3, 8, 1};
  for (int turn : expected) {
    auto* command = new PCUndoCmdRotate();
    ASSERT_EQ(command->initialize(nullptr, {key}, 2), 0);
    history.pushCommand(command);
    EXPECT_EQ(FrameOf(key).orientation, turn);
  }
  EXPECT_EQ(FrameOf(key), (Frame{1, 60, 40}));
}

TEST_F(RotateCmd, APhotosSettingsTurnWithItAndAPhotoWithoutStaysWithout) {
  const QVExploreKey with = Photo("with.jpg", 60, 40), without = Photo("without.jpg", 60, 40);
  // The 0.5 vibrance is the marker that shows the rest of the settings survive the turn.
  const QByteArray settings = MakeSettings({0.5f, 0, false}, 60, 40);
  StoreSettings(GuidOf(with), settings);
  KTZUndoStack history;
  auto* command = new PCUndoCmdRotate();
  ASSERT_EQ(command->initialize(nullptr, {with, without}, 2), 0);
  history.pushCommand(command);
  ASSERT_EQ(command->items().size(), 2);
  const QByteArray turned = StoredSettings(GuidOf(with));
  QVRef<PCStackDocCtrlr> doc;
  // The stored archive is applied to a scratch document, since the orientation inside it can be
  // read only that way here.
  ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 60, 40}, turned, doc), 0);
  EXPECT_EQ(doc->orientation(), 6);
  EXPECT_FLOAT_EQ(ReadSettings(turned).vibrance, 0.5f);
  // The record keeps the archive it stored.
  EXPECT_EQ(QVQtCF::toByteArray(command->items().first().settings()), turned);
  // Turning must not create settings for a photo that had none, neither in the command's record
  // nor in the store.
  EXPECT_EQ(command->items()[1].settings(), nullptr);
  EXPECT_TRUE(StoredSettings(GuidOf(without)).isEmpty());
  history.undo();
  ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 60, 40}, StoredSettings(GuidOf(with)), doc), 0);
  EXPECT_EQ(doc->orientation(), 1);
  EXPECT_TRUE(StoredSettings(GuidOf(without)).isEmpty());
}

TEST_F(RotateCmd, AFailingPhotoPutsTheRunBackAndUndoTurnsOnlyWhatWasTurned) {
  QList<QVExploreKey> keys;
  for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) keys.append(Photo(name, 60, 40));
  // The second photo's settings cannot be written.
  StoreSettings(GuidOf(keys[1]), MakeSettings({0.5f, 0, false}, 60, 40));
  const QByteArray secondSettings = StoredSettings(GuidOf(keys[1]));
  // The forced result is tied to p2's guid, so writing settings fails for that photo alone. The
  // same 1009 must come out of result().
  QVStandInResults::force(QStringLiteral("QVNDService::setSettingForPhoto:") + GuidOf(keys[1]), 1009);
  KTZUndoStack history;
  auto* command = new PCUndoCmdRotate();
  ASSERT_EQ(command->initialize(nullptr, keys, 2), 0);
  history.pushCommand(command);
  EXPECT_EQ(command->result(), 1009);
  for (const QVExploreKey& key : keys) EXPECT_EQ(FrameOf(key), (Frame{1, 60, 40}));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("Photo Error | Rotate Photo\np2.jpg"))) << boxes.first().toStdString();
  // With the failure lifted, undo and redo are free to write. An undo that gave an already
  // restored photo a counter-clockwise turn would leave it at 8 and 40x60.
  QVStandInResults::clear();
  history.undo();
  history.redo();
  history.undo();
  for (const QVExploreKey& key : keys) EXPECT_EQ(FrameOf(key), (Frame{1, 60, 40}));
  EXPECT_EQ(StoredSettings(GuidOf(keys[1])), secondSettings);
}

// A flat 8-bit RGB layered file of the image editor's format, w x h, one grey.
void WriteFlatPsd(const QString& path, int width, int height) {
  QByteArray bytes("8BPS", 4);
  // Numbers in this format are stored high byte first, and be32 sends the high half before the low
  // one: 16 becomes 00 00 00 10.
  auto be16 = [&](int v) { bytes.append(char(v >> 8)).append(char(v)); };
  auto be32 = [&](int v) { be16(v >> 16), be16(v & 0xffff); };
  be16(1);
  bytes.append(QByteArray(6, 0));
  be16(3);  // channels
  // The format puts height before width.
  be32(height);
  be32(width);
  be16(8);  // bits
  be16(3);  // RGB
  be32(0);  // colour mode data
  be32(0);  // image resources
  be32(0);  // layers and masks
  be16(0);  // raw image data
  // Three planes follow one another, one byte per pixel: 16 x 12 gives 576 bytes.
  bytes.append(QByteArray(3 * width * height, char(128)));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST_F(RotateCmd, OnlyImageEditorDocumentsMakeNoCommand) {
  const QString path = photos + "/layers.psd";
  WriteFlatPsd(path, 16, 12);
  QVExploreKey psd;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &psd), 0);
  const QVExploreKey jpeg = Photo("plain.jpg");
  PCUndoCmdRotate only;
  // With every photo left out there is nothing to turn, and initialize reports 1056. In the mixed
  // list below the document is dropped and the call succeeds with the JPEG alone.
  EXPECT_EQ(only.initialize(nullptr, {psd}, 2), 1056);
  PCUndoCmdRotate mixed;
  EXPECT_EQ(mixed.initialize(nullptr, {psd, jpeg}, 2), 0);
  EXPECT_EQ(mixed.photoGuids(), QStringList{GuidOf(jpeg)});
}

TEST(RotateEntry, ACachedPictureTurnsInPlaceWithANewSerial) {
  QVRef<QVPreviewSvcEntry> entry(new QVPreviewSvcEntry(QVExploreKey(), QVQtPath(QStringLiteral("/x.jpg"))));
  // True means the picture has to be made again, false that the held one was turned.
  EXPECT_TRUE(entry->rotate90(true, 5));  // nothing held: to be made again
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::black);
  // A single red pixel in a corner tells the two directions apart, which the size alone could not.
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  entry->setPreview(picture, QString(), QString(), 1, 2);
  const QString serial = entry->serial();
  EXPECT_FALSE(entry->rotate90(true, 7));
  const QImage turned = entry->previewCopy();
  EXPECT_EQ(turned.size(), QSize(20, 30));
  // Clockwise: the top-left pixel goes to the top-right corner.
  EXPECT_EQ(turned.pixel(19, 0), qRgb(255, 0, 0));
  EXPECT_NE(entry->serial(), serial);
  EXPECT_EQ(entry->requestSerial(), 7);
  // A request serial of -1 leaves the stored 7 in place, while the picture still turns back.
  EXPECT_FALSE(entry->rotate90(false, -1));
  EXPECT_EQ(entry->previewCopy().pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(entry->requestSerial(), 7);
}

}  // namespace
