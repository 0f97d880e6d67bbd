// The crop record: rectangles clipped to the picture at 100 %, empty or not-finite ones refused
// with the record unchanged, the filtered rectangle following an applied crop, and a quarter turn
// carrying the record with the picture.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <limits>

#include "StackModelTestSupport.h"

using namespace stackmodeltest;

namespace {

// The rows run in order on one stack and build on each other: after the third row stores {0, 10,
// 200, 100}, the four refused rows must each still read that rectangle.
TEST(StackCrop, RecordsAreClippedToThePictureOrRefused) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc(600, 400);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A clipped rectangle keeps the part inside 600 x 400. From x 500 a width of 400 would reach
  // 900, so 100 is left; from y 300 a height of 300 would reach 600, so 100 is left. With x at
  // -100 and a width of 300 the right edge is 200, which gives x 0 and width 200.
  struct Case {
    const char* name;
    _QVRectF rect;
    float angle;
    int code;
    _QVRectF stored;  // the record after the call
  } cases[] = {
      {"inside", {50, 40, 400, 300}, 2.5f, 0, {50, 40, 400, 300}},
      {"over the right and bottom edges", {500, 300, 400, 300}, 0, 0, {500, 300, 100, 100}},
      {"left of the picture", {-100, 10, 300, 100}, 0, 0, {0, 10, 200, 100}},
      {"wholly outside", {700, 10, 50, 50}, 0, 1005, {0, 10, 200, 100}},
      {"empty", {10, 10, 0, 50}, 0, 1005, {0, 10, 200, 100}},
      {"not a number", {nan, 10, 50, 50}, 0, 1005, {0, 10, 200, 100}},
      {"an angle not finite", {10, 10, 50, 50}, std::numeric_limits<float>::infinity(), 1005, {0, 10, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVCoreStackCropInfo info;
    info.applied = true;
    info.angle = c.angle;
    info.rect = c.rect;
    EXPECT_EQ(stack->setCropInfo(info), c.code);
    // Read back after refused calls too, since a refusal must leave the earlier rectangle in place
    // and not just return its code.
    QVCoreStackCropInfo read;
    stack->cropInfo(read);
    EXPECT_FLOAT_EQ(read.rect.x, c.stored.x);
    EXPECT_FLOAT_EQ(read.rect.y, c.stored.y);
    EXPECT_FLOAT_EQ(read.rect.width, c.stored.width);
    EXPECT_FLOAT_EQ(read.rect.height, c.stored.height);
  }
  // The last record stored is 200 wide, and the filtered rectangle follows it; the original
  // rectangle keeps the whole picture's 600.
  EXPECT_FLOAT_EQ(stack->filteredImageRectAt100().width, 200.0f);
  EXPECT_FLOAT_EQ(stack->origImageRectAt100().width, 600.0f);

  // A quarter turn clockwise: the picture stands 400 x 600 and the record turned with it.
  ASSERT_EQ(stack->rotate(6, false, true, nullptr), 0);
  EXPECT_FLOAT_EQ(stack->origImageRectAt100().width, 400.0f);
  QVCoreStackCropInfo turned;
  stack->cropInfo(turned);
  // The record before the turn was {0, 10, 200, 100} in a picture 400 high. The old bottom edge,
  // 10 + 100 = 110, is measured from the new right edge, so x is 290. The old x of 0 becomes y,
  // and width and height change places.
  EXPECT_FLOAT_EQ(turned.rect.x, 400.0f - (10.0f + 100.0f));
  EXPECT_FLOAT_EQ(turned.rect.y, 0.0f);
  EXPECT_FLOAT_EQ(turned.rect.width, 100.0f);
  EXPECT_FLOAT_EQ(turned.rect.height, 200.0f);
  // 9 is refused, and the orientation archived below is still the 6 set before it.
  EXPECT_EQ(stack->rotate(9, false, true, nullptr), 1005);
  // Archived with its orientation, read back the same.
  const QByteArray archive = ArchiveOf(stack);
  // This document starts unturned at 600 x 400, so the 6 read from it can only have come from the
  // archive.
  QVRef<PCStackDocCtrlr> other = MakeDoc(600, 400);
  ASSERT_EQ(LoadArchive(other->targetStackCtrlr(), archive), 0);
  EXPECT_EQ(other->targetStackCtrlr()->orientation(), 6);
  EXPECT_EQ(ArchiveOf(other->targetStackCtrlr()), archive);
}

// Each row stores a crop with a preset, archives it, loads the archive into a second document and
// compares both records there. The last part checks how the two records behave when only one is
// written or the call is refused.
TEST(StackCrop, ThePresetACropWasMadeWithIsStoredBesideItAndOlderRecordsStillRead) {
  QVCoreStackCropInfo crop;
  crop.applied = true;
  crop.angle = 10.0f;
  crop.rect = _QVRectF{100, 50, 300, 300};
  QVCoreStackCropPresetInfo square;
  square.category = QStringLiteral("Ratio");
  square.name = QStringLiteral("1 x 1");
  square.index = 0;
  square.horizontalValue = 1.0f;
  square.verticalValue = 1.0f;
  square.dimensionUnits = 500;
  square.cropMode = 1;
  // Starts as a copy of square and then changes each field set above, and swapped as well. A field
  // lost or mixed up in the archive therefore makes the comparison fail.
  QVCoreStackCropPresetInfo print = square;
  print.category = QStringLiteral("Size");
  print.name = QStringLiteral("4 x 6 in");
  print.index = 1;
  print.swapped = true;
  print.horizontalValue = 4.0f;
  print.verticalValue = 6.0f;
  print.dimensionUnits = 200;
  print.cropMode = 2;
  QVCoreStackCropPresetInfo freeform;
  // Only the category is set. The check of isEmpty below expects false for this preset, so a
  // category alone has to count as a preset.
  freeform.category = QStringLiteral("Freeform");

  // An archive written before the preset was kept: the same crop without its preset's keys.
  auto withoutPreset = [](QByteArray archive) {
    // Matches a key together with the value after it, since a key left without its value would
    // break the dictionary. The value is either a self-closing element or an element with text,
    // whose closing tag must repeat the name caught in the second group. Being static, the
    // expression is built once.
    static const QRegularExpression keys(
        QStringLiteral("\\s*<key>CropPreset\\w+</key>\\s*(<\\w+/>|<(\\w+)>[^<]*</\\2>)"));
    return QString::fromUtf8(archive).remove(keys).toUtf8();
  };
  // A null preset marks the row whose archive gets its preset keys removed; that row is stored
  // with square first, so there are keys to remove.
  const struct {
    const char* name;
    const QVCoreStackCropPresetInfo* preset;  // stored with the crop; null: an older record
  } cases[] = {
      {"a ratio", &square}, {"a size exchanged", &print}, {"freeform", &freeform}, {"an older record", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVRef<PCStackDocCtrlr> doc = MakeDoc(600, 400);
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    ASSERT_EQ(stack->setCropAndPresetInfo(crop, c.preset ? *c.preset : square), 0);
    QByteArray archive = ArchiveOf(stack);
    if (!c.preset) {
      archive = withoutPreset(archive);
      // These two checks show that the removal took out what it should and no more: the preset's
      // keys are gone and the crop's own are still there. Without them the row could pass on an
      // archive that was never changed.
      ASSERT_FALSE(archive.contains("CropPreset"));
      ASSERT_TRUE(archive.contains("CropWidth"));
    }
    QVRef<PCStackDocCtrlr> other = MakeDoc(600, 400);
    ASSERT_EQ(LoadArchive(other->targetStackCtrlr(), archive), 0);
    QVCoreStackCropInfo readCrop;
    QVCoreStackCropPresetInfo readPreset;
    other->targetStackCtrlr()->cropInfo(readCrop);
    other->targetStackCtrlr()->cropPresetInfo(readPreset);
    // The crop ends at x 400 and y 350, inside 600 x 400, so nothing is clipped and the record
    // must come back equal to the one given.
    EXPECT_TRUE(readCrop == crop) << readCrop.rect.x << " " << readCrop.rect.width << " " << readCrop.angle;
    // With its keys missing the preset must read as a default one, while the crop beside it is
    // still read in full.
    const QVCoreStackCropPresetInfo expected = c.preset ? *c.preset : QVCoreStackCropPresetInfo();
    EXPECT_TRUE(readPreset == expected) << readPreset.category.toStdString() << " " << readPreset.index << " "
                                        << readPreset.horizontalValue << " " << readPreset.cropMode;
    EXPECT_EQ(readPreset.isEmpty(), !c.preset);
  }

  // A crop written alone keeps the preset stored; a refused one changes neither.
  QVRef<PCStackDocCtrlr> doc = MakeDoc(600, 400);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackCropPresetInfo none;
  stack->cropPresetInfo(none);
  EXPECT_TRUE(none.isEmpty()) << "no crop bundle data yet";
  ASSERT_EQ(stack->setCropAndPresetInfo(crop, print), 0);
  QVCoreStackCropInfo moved = crop;
  // 120 + 300 = 420 still fits in the width of 600, so this write is accepted as it stands.
  moved.rect.x = 120;
  ASSERT_EQ(stack->setCropInfo(moved), 0);
  QVCoreStackCropInfo outside = crop;
  // Lies wholly beyond 600 x 400, so the call is refused. It carries square, which would replace
  // print if the preset were written before the crop is checked.
  outside.rect = _QVRectF{900, 900, 10, 10};
  EXPECT_EQ(stack->setCropAndPresetInfo(outside, square), 1005);
  QVCoreStackCropPresetInfo kept;
  stack->cropPresetInfo(kept);
  // print has survived both the crop written without a preset and the refused pair.
  EXPECT_TRUE(kept == print);
}

// Merging and syncing differ when the archive has no crop: a merge leaves the photo's crop alone,
// a sync clears it. An archive with a crop of its own replaces the photo's when merged.
TEST(StackCrop, AMergeTakesACropOnlyFromAnArchiveThatHoldsOne) {
  // The archive of a photo never cropped carries the permanent crop bundle at its defaults.
  QVRef<PCStackDocCtrlr> plainSource = MakeDoc(600, 400);
  // A change that has nothing to do with the crop, so the merge row can show that the rest of the
  // archive still arrives when its crop is passed over.
  RawFilter(plainSource->targetStackCtrlr())->setParamFloat(Key("ToneEnhancerContrast"), 0.5f);
  const QByteArray plain = ArchiveOf(plainSource->targetStackCtrlr());
  QVCoreStackCropInfo own;
  own.applied = true;
  own.angle = 4.0f;
  own.rect = _QVRectF{100, 50, 300, 200};
  QVRef<PCStackDocCtrlr> croppedSource = MakeDoc(600, 400);
  ASSERT_EQ(croppedSource->targetStackCtrlr()->setCropInfo(own), 0);
  const QByteArray cropped = ArchiveOf(croppedSource->targetStackCtrlr());
  QVCoreStackCropInfo photo;
  photo.applied = true;
  photo.angle = -7.5f;
  photo.rect = _QVRectF{20, 30, 400, 250};
  // The rows point at the two archives above, and the code below compares these pointers to tell
  // which archive a row uses.
  const struct {
    const char* name;
    const QByteArray* archive;
    bool sync;
    bool photoKept;  // else the archive's crop (own) or, for a sync of no crop, none
  } cases[] = {
      {"merge, no crop of its own", &plain, false, true},
      {"merge, a crop of its own", &cropped, false, false},
      {"sync, no crop of its own", &plain, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document for each row, given the photo's crop before the archive is applied, so that
    // no row sees the outcome of an earlier one.
    QVRef<PCStackDocCtrlr> doc = MakeDoc(600, 400);
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    ASSERT_EQ(stack->setCropInfo(photo), 0);
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(*c.archive));
    ASSERT_EQ(c.sync ? doc->syncArchive(0, data.get()) : doc->mergeArchive(0, data.get()), 0);
    QVCoreStackCropInfo after;
    stack->cropInfo(after);
    // Merging plain expects photo's angle of -7.5, merging cropped expects own's 4.0, and syncing
    // plain expects a default record, which is no crop.
    const QVCoreStackCropInfo expected = c.photoKept ? photo : (c.archive == &cropped ? own : QVCoreStackCropInfo());
    EXPECT_TRUE(after == expected) << after.angle << " " << after.rect.x << " " << after.rect.width;
    if (c.archive == &plain && !c.sync)
      EXPECT_FLOAT_EQ(RawFilter(stack)->paramFloat(Key("ToneEnhancerContrast")), 0.5f) << "the rest is merged";
  }
}

// The same two archives are loaded under different usages: the unique one is taken with 1, the
// plain one with 3 and refused with 2, by code 1025.
TEST(StackCrop, UsagesAndUniqueArchives) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  CFDataRef plain = nullptr, unique = nullptr;
  ASSERT_EQ(doc->createArchive(plain), 0);
  ASSERT_EQ(doc->createUniqueArchive(unique), 0);
  // Both archives are references the test has to release, and they are used down to the last line.
  QVQtCF::Ref<CFDataRef> keepPlain(plain), keepUnique(unique);
  EXPECT_NE(Bytes(plain), Bytes(unique));
  EXPECT_TRUE(Bytes(unique).contains("archiveID"));
  EXPECT_EQ(doc->loadArchiveWithUsage(unique, 1), 0);
  EXPECT_EQ(doc->loadArchiveWithUsage(plain, 3), 0);
  EXPECT_EQ(doc->loadArchiveWithUsage(plain, 2), 1025);
  // The index 0 used in the merge test is accepted; 5 is out of range for this document and is
  // refused.
  EXPECT_EQ(doc->mergeArchive(5, plain), 1005);
}

}  // namespace
