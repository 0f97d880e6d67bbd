// The resize stack on the edit-stack model: the registration of its kinds and descriptions, the
// resize group of six bundles in order, archives through the model, resets of a part, snapshots,
// undo of a bundle change, renders of the layer, rotation and copies of the controller and layer.
#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include <limits>
#include <vector>

#include "GDModel.h"
#include "GDStackBundleChildAlgorithm.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleFilmGrain.h"
#include "GDStackBundleSharpening.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDStackGroupResize.h"
#include "GDStackLayer.h"
#include "GDStackSettings.h"
#include "PCStackSnapShot.h"
#include "QVCoreImage.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "QVUtilsDictionary.h"

namespace {

// A fresh controller of the registered model with its resize group (one reference).
GDStackCtrlr* Stack() {
  // Each call of this helper registers the model again within the one test process, so the tests
  // lean on a repeated registration also returning 0. The checks in the helpers are EXPECT, not
  // ASSERT, because ASSERT returns without a value and will not compile in a function that returns
  // one.
  EXPECT_EQ(GDStackCtrlr::registerModel(nullptr), 0);
  auto* stack = new GDStackCtrlr();
  // The cast comes before the shift because 64 << 30 is 2 to the 36th, too large for a 32-bit int.
  // The fixed 64 GiB gives these stacks the same figure whatever the machine has.
  stack->setPhysicalMemory(int64_t(64) << 30);
  EXPECT_EQ(stack->configureModel(), 0);
  return stack;
}

// Pixels of a pattern: 8 or 16 bits, RGB (3) or grey (1).
QVImageRef Pattern(int w, int h, int depth, int channels = 3, QVColorSpaceType space = kQVColorSpaceRGB) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, depth, channels, space, 0, kQVImageDataSourceMemory, &image), 0);
  const size_t count = size_t(w) * h * channels;
  if (depth == 16) {
    std::vector<uint16_t> p(count);
    // 65521 is prime and no factor of 7919, so no sample value repeats within 65521 samples and a
    // shifted or swapped pixel shows up in a comparison. Sample 1 is 7919; sample 9 is 71271 %
    // 65521 = 5750. The remainder is at most 65520, so it fits 16 bits.
    for (size_t i = 0; i < count; ++i) p[i] = uint16_t((i * 7919) % 65521);
    // The channel range includes its last index, hence channels - 1, and the last argument is the
    // row length in bytes: 40 RGB pixels of 16 bits take 40 * 3 * 2 = 240.
    EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, channels - 1, p.data(), int64_t(w) * channels * 2), 0);
  } else {
    std::vector<uint8_t> p(count);
    // The same idea for bytes: values stay within 0 to 250 and repeat only after 251 samples.
    // Sample 7 is 259 % 251 = 8.
    for (size_t i = 0; i < count; ++i) p[i] = uint8_t((i * 37) % 251);
    EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, channels - 1, p.data(), int64_t(w) * channels), 0);
  }
  return image;
}

// Reads the full bounds as three channels of 16 bits, 6 bytes a pixel, so it suits 16-bit RGB
// images only; an 8-bit or grey image needs a different buffer and row length.
std::vector<uint16_t> Samples(QVImageRef image) {
  const _QVRect b = QVImageGetBounds(image);
  std::vector<uint16_t> p(size_t(b.width) * b.height * 3);
  EXPECT_EQ(QVImageRead(image, b, 0, 2, p.data(), int64_t(b.width) * 6), 0);
  return p;
}

// Without a resize group the list stays empty, so a comparison with the expected ids fails as a
// plain mismatch instead of following a null pointer.
QStringList BundleIDs(const GDStackCtrlr& stack) {
  QStringList ids;
  if (GDStackGroupResize* group = stack.resizeGroup())
    for (int i = 0; i < group->numBundles(); ++i) ids << group->bundleAtIndex(i)->classID();
  return ids;
}

// The stack's archive as bytes, to compare two states.
QByteArray ArchiveBytes(const GDStackCtrlr& stack) {
  CFDataRef data = nullptr;
  EXPECT_EQ(stack.createArchive(data), 0);
  // This QByteArray constructor copies the bytes, which is why the archive can be released before
  // the result is returned.
  QByteArray bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), int(CFDataGetLength(data)));
  CFRelease(data);
  return bytes;
}

TEST(ResizeStack, TheModelMakesTheResizeGroupOfSixBundlesInOrder) {
  QVRef<GDStackCtrlr> stack(Stack());
  EXPECT_EQ(BundleIDs(*stack.get()), GDModel::bundleClassIDs());
  ASSERT_NE(stack->resizeGroup(), nullptr);
  EXPECT_EQ(stack->resizeGroup()->weight(), 1000);
  EXPECT_TRUE(stack->documentSizeBundle() && stack->documentSizeBundle()->enabled());
  ASSERT_NE(stack->algorithmBundle(), nullptr);
  EXPECT_TRUE(stack->algorithmBundle()->enabled());
  // The algorithm's bundle cannot be switched off, and so it is still enabled after a reset of all
  // parts, unlike sharpening.
  EXPECT_FALSE(stack->algorithmBundle()->canDisable());
  EXPECT_EQ(stack->algorithmBundle()->parentBundle(), stack->documentSizeBundle());
  // The accessors return pointers to different classes. The casts give the braced list one element
  // type, without which the loop could not deduce it.
  for (QVCoreStackBundle* off :
       {static_cast<QVCoreStackBundle*>(stack->sharpeningBundle()),
        static_cast<QVCoreStackBundle*>(stack->filmGrainBundle()),
        static_cast<QVCoreStackBundle*>(stack->tilingBundle()),
        static_cast<QVCoreStackBundle*>(stack->galleryWrapBundle())}) {
    // This has to be an ASSERT: the two checks after it dereference the pointer.
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->enabled()) << qPrintable(off->classID());
    EXPECT_TRUE(off->permanent()) << qPrintable(off->classID());
  }
  // The crop has no bundle of its own. The document size bundle holds it, so crop changes made
  // through the controller are read back from documentSize().
  EXPECT_EQ(stack->cropBundle(), stack->documentSizeBundle());

  // Again: nothing more. Another group id: refused, none made.
  EXPECT_EQ(stack->makeResizeGroup(), 0);
  EXPECT_EQ(BundleIDs(*stack.get()), GDModel::bundleClassIDs());
  QVCoreStackGroup* other = nullptr;
  // The result is 1016, the same one createNamedImage gives for a name it does not know. The
  // output pointer must stay null, so a caller has nothing to release.
  EXPECT_EQ(stack->makeGroup(QStringLiteral("develop"), other), 1016);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(stack->numGroups(), 1);
}

TEST(ResizeStack, TheRegisteredKindsHaveTheirClassesAndDescriptions) {
  // Registered directly, since this test makes nodes from their class ids without first building a
  // stack through the helper.
  ASSERT_EQ(GDStackCtrlr::registerModel(nullptr), 0);
  QVRef<QVCoreStackBundle> made(QVCoreStackBundle::createWithClassID(GDModel::kBundleDocumentSize));
  // The factory returns the base type, so only a dynamic_cast shows that the registered class was
  // really the one constructed.
  EXPECT_NE(dynamic_cast<GDStackBundleDocumentSize*>(made.get()), nullptr);
  QVRef<QVCoreStackGroup> group(QVCoreStackGroup::createWithClassID(GDModel::kGroupResize));
  EXPECT_NE(dynamic_cast<GDStackGroupResize*>(group.get()), nullptr);
  const struct {
    QString classID;
    const char* name;
  } described[] = {{GDModel::kBundleDocumentSize, "Photo Size"}, {GDModel::kBundleAlgorithm, "Settings"},
                   {GDModel::kBundleSharpening, "Sharpening"},   {GDModel::kBundleFilmGrain, "Film Grain"},
                   {GDModel::kBundleTiling, "Tiling"},           {GDModel::kBundleGalleryWrap, "Gallery Wrap"}};
  for (const auto& d : described) {
    // The lookup takes the group's id as well as the bundle's and needs no stack instance. An id
    // with no description under that group comes back with valid false, as the empty kind does
    // below.
    const QVCoreStackBundleInfo info = QVCoreStackCtrlr::bundleInfoWithClassIDStatic(GDModel::kGroupResize, d.classID);
    EXPECT_TRUE(info.valid) << qPrintable(d.classID);
    EXPECT_EQ(info.displayName, QString::fromLatin1(d.name)) << qPrintable(d.classID);
  }
  EXPECT_FALSE(QVCoreStackCtrlr::bundleInfoWithClassIDStatic(GDModel::kGroupResize, GDModel::kBundleEmpty).valid);
  // The edit model's own kinds keep their classes.
  QVRef<QVCoreStackBundle> develop(QVCoreStackBundle::createWithClassID(QStringLiteral("sharpening")));
  // Checked first because a dynamic_cast of a null pointer is null too: without it, a factory that
  // made nothing would pass the next line.
  ASSERT_TRUE(develop.get());
  EXPECT_EQ(dynamic_cast<GDStackBundleSharpening*>(develop.get()), nullptr);
}

TEST(ResizeStack, AnArchiveThroughTheModelBringsBackEveryBundle) {
  QVRef<GDStackCtrlr> stack(Stack());
  GDBundleDocumentSize& size = stack->documentSizeBundle()->documentSize();
  // The fields are the type, the unit, the width and the height, so this asks for 250 percent both
  // ways.
  size.setResizeData({kGDResizePercentage, kDimPercent, 250, 250});
  size.setAlgorithm(kGDAlgorithmBicubic);
  size.setCropRect({10, 20, 300, 200});
  stack->sharpeningBundle()->setEnabled(true);
  stack->sharpeningBundle()->setUnsharpMaskFilterEnabled(true);
  stack->filmGrainBundle()->stackItemAtIndex(0)->setParamFloat(CFSTR("FilmGrainAmount"), 0.8f);
  // Taken after the last edit, so the comparison with the stack read back also covers settings
  // that have no check of their own below.
  const QByteArray before = ArchiveBytes(*stack.get());

  CFDataRef data = nullptr;
  ASSERT_EQ(stack->createArchive(data), 0);
  QVRef<GDStackCtrlr> read(Stack());
  ASSERT_EQ(read->configureInfo(data), 0);
  CFRelease(data);
  // Comparing bytes relies on equal stacks writing equal archives, key order included.
  EXPECT_EQ(ArchiveBytes(*read.get()), before);
  EXPECT_EQ(BundleIDs(*read.get()), GDModel::bundleClassIDs());
  // Equal bytes alone would not reveal a setting that was left out of both archives, so the edited
  // values are also checked one by one.
  const GDBundleDocumentSize& got = read->documentSizeBundle()->documentSize();
  EXPECT_EQ(got.resizeData().type, kGDResizePercentage);
  EXPECT_EQ(got.resizeData().width, 250);
  EXPECT_EQ(got.algorithm(), kGDAlgorithmBicubic);
  EXPECT_EQ(got.cropFilter().cropRect100().x, 10);
  EXPECT_TRUE(read->sharpeningBundle()->enabled());
  EXPECT_TRUE(read->sharpeningBundle()->isUnsharpMaskFilterEnabled());
  EXPECT_FLOAT_EQ(float(read->filmGrainBundle()->grainAmount()), 0.8f);
  // The parent link must lead to the bundle of the stack that was read, as two stacks are alive
  // here.
  EXPECT_EQ(read->algorithmBundle()->parentBundle(), read->documentSizeBundle());

  // A document-size bundle whose own keys are missing reads them as 0 (the enlarger, no size).
  QVRef<GDStackBundleDocumentSize> bare(
      dynamic_cast<GDStackBundleDocumentSize*>(QVCoreStackBundle::createWithClassID(GDModel::kBundleDocumentSize)));
  CFMutableDictionaryRef info =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  QVQtCF::Ref<CFStringRef> id(QVQtCF::createString(GDModel::kBundleDocumentSize));
  CFDictionarySetValue(info, CFSTR("classID"), id.get());
  // Set to something other than the enlarger beforehand. If the reload skipped missing keys
  // instead of reading them as 0, bicubic would survive and the check below would fail.
  bare->documentSize().setAlgorithm(kGDAlgorithmBicubic);
  ASSERT_EQ(bare->reloadInfo(info), 0);
  CFRelease(info);
  EXPECT_EQ(bare->documentSize().algorithm(), kGDAlgorithmFractal);
  EXPECT_EQ(bare->documentSize().resizeData().width, 0);
}

TEST(ResizeStack, AResetRevertsItsPartAndAFullResetSwitchesOffWhatCanBe) {
  const struct {
    // A row names the part to reset, the result code, and then which state to expect afterwards:
    // size at its default, algorithm at its default, sharpening still on. For GDStackPartSize the
    // width goes from 200 back to 0 while bicubic and the enabled sharpening stay.
    GDStackPart part;
    int result;
    bool sizeDefault, algorithmDefault, sharpeningOn;
  } cases[] = {
      {GDStackPartNone, 1005, false, false, true},
      {GDStackPartSize, 0, true, false, true},
      {GDStackPartAlgorithm, 0, false, true, true},
      {GDStackPartAll, 0, true, true, false},
  };
  for (const auto& c : cases) {
    QVRef<GDStackCtrlr> stack(Stack());
    // This reference is read again after the reset, so the test depends on the reset reverting the
    // bundle in place. Replacing the bundle would leave the reference dangling.
    GDBundleDocumentSize& size = stack->documentSizeBundle()->documentSize();
    size.setResizeData({kGDResizePercentage, kDimPercent, 200, 200});
    // Bicubic must differ from the default algorithm, or the rows that expect the algorithm
    // untouched could not tell a reset from none.
    size.setAlgorithm(kGDAlgorithmBicubic);
    stack->sharpeningBundle()->setEnabled(true);
    stack->sharpeningBundle()->stackItemAtIndex(0)->setParamFloat(CFSTR("SharpenHighPassAmount"), 0.9f);
    EXPECT_EQ(stack->reset(c.part, false), c.result) << c.part;
    // A width of 0 marks the default, meaning no size has been set, so it is compared with the
    // table's flag rather than with a number.
    EXPECT_EQ(size.resizeData().width == 0, c.sizeDefault) << c.part;
    EXPECT_EQ(size.algorithm() == GDBundleDocumentSize::defaultAlgorithmSettings().algorithm, c.algorithmDefault)
        << c.part;
    EXPECT_EQ(stack->sharpeningBundle()->enabled(), c.sharpeningOn) << c.part;
    if (c.part == GDStackPartAll) {
      // The full reset does more than switch the bundle off: the amount set to 0.9 returns to its
      // default of 0.5. The bundles themselves stay in the group, in order.
      EXPECT_FLOAT_EQ(stack->sharpeningBundle()->stackItemAtIndex(0)->paramFloat(CFSTR("SharpenHighPassAmount")), 0.5f);
      EXPECT_TRUE(stack->algorithmBundle()->enabled());
      EXPECT_EQ(BundleIDs(*stack.get()), GDModel::bundleClassIDs());
    }
  }
}

TEST(ResizeStack, ASnapshotRestoresTheGroupAfterAChangeAndAReset) {
  QVRef<GDStackCtrlr> stack(Stack());
  GDBundleDocumentSize& size = stack->documentSizeBundle()->documentSize();
  size.setResizeData({kGDResizeLongEdge, kDimPixels, 900, 900});
  stack->filmGrainBundle()->setEnabled(true);
  const QByteArray before = ArchiveBytes(*stack.get());
  PCStackSnapShot* snapShot = nullptr;
  ASSERT_EQ(stack->createSnapShotForPart(GDStackPartAll, snapShot), 0);
  // Changed after the snapshot and then reset, so restoring has to bring back 900 pixels, neither
  // the 300 percent nor the default.
  size.setResizeData({kGDResizePercentage, kDimPercent, 300, 300});
  ASSERT_EQ(stack->reset(GDStackPartAll, false), 0);
  // Guards the comparison further down: if the reset had changed nothing, finding the old bytes
  // again would prove nothing about the snapshot.
  EXPECT_NE(ArchiveBytes(*stack.get()), before);
  ASSERT_EQ(stack->applySnapShot(*snapShot), 0);
  // Released before the checks, so the restored stack has to stand without the snapshot.
  snapShot->Release();
  EXPECT_EQ(ArchiveBytes(*stack.get()), before);
  // The bundle is fetched anew instead of read through the earlier reference, so the check also
  // holds if applying a snapshot replaces the bundle.
  EXPECT_EQ(stack->documentSizeBundle()->documentSize().resizeData().width, 900);
  EXPECT_TRUE(stack->filmGrainBundle()->enabled());

  GDStackSettings available;
  // What counts as available follows the restored state: a size was set and grain is on, while
  // sharpening is off and no crop was made.
  ASSERT_EQ(stack->availableSettings(available), 0);
  EXPECT_TRUE(available.documentSize());
  EXPECT_TRUE(available.filmGrain());
  EXPECT_FALSE(available.sharpening());
  EXPECT_FALSE(available.crop());
}

TEST(ResizeStack, ABundleChangeUndoesAndRedoes) {
  QVRef<GDStackCtrlr> stack(Stack());
  GDStackBundleDocumentSize* bundle = stack->documentSizeBundle();
  QVCoreStackCmdBundleChange change(stack.get(), stack->resizeGroup(), bundle);
  // The order matters: the original state is recorded before the edit and the new state after it.
  // Loaded the other way round, undo and redo would both lead to 250.
  ASSERT_EQ(change.loadOrigInfoFromBundle(bundle), 0);
  bundle->documentSize().setResizeData({kGDResizePercentage, kDimPercent, 250, 250});
  ASSERT_EQ(change.loadInfoFromBundle(bundle), 0);
  // Qt's undo stack calls redo() as soon as a command is pushed. With this flag the first redo()
  // leaves the edit as it stands, and later ones apply it: the width runs 250, 250, 0 after the
  // undo, then 250 again.
  change.setAlreadyApplied(true);
  change.redo();  // the change is made already
  EXPECT_EQ(bundle->documentSize().resizeData().width, 250);
  change.undo();
  EXPECT_EQ(bundle->documentSize().resizeData().width, 0);
  EXPECT_EQ(bundle->documentSize().resizeData().type, GDBundleDocumentSize::defaultResizeData().type);
  change.redo();
  EXPECT_EQ(bundle->documentSize().resizeData().width, 250);
  EXPECT_EQ(bundle->documentSize().resizeData().type, kGDResizePercentage);
}

TEST(ResizeStack, TheLayerRendersAtTheGroupsSizeFromItsWorkingPixels) {
  QVRef<GDStackCtrlr> stack(Stack());
  QVImageRef grey = Pattern(8, 6, 8, 1, kQVColorSpaceGray);
  // A one-channel grey image is refused with 1052, whereas a missing image gives 1005. The caller
  // still releases its own reference after a refusal.
  EXPECT_EQ(stack->configureNonRaw(grey, nullptr, nullptr), 1052);
  QVImageRelease(grey);
  EXPECT_EQ(stack->configureNonRaw(nullptr, nullptr, nullptr), 1005);
  EXPECT_FALSE(stack->imageLoaded());

  QVImageRef rgb8 = Pattern(40, 30, 8);
  ASSERT_EQ(stack->configureNonRaw(rgb8, nullptr, nullptr), 0);
  QVImageRelease(rgb8);
  // The source was 8 bits deep, so the stack holds a converted 16-bit image and not the caller's,
  // which has already been released.
  EXPECT_EQ(QVImageGetDepth(stack->baseImage()), 16);
  EXPECT_EQ(stack->baseImageRectAt100().width, 40);

  // Pixels already in the working space come out unchanged at scale 1.
  QVImageRef working = Pattern(40, 30, 16);
  // Replaces the pixels loaded before with ones taken as already in the working space. The test
  // keeps its own reference to the end, because the render is compared with them sample by sample.
  ASSERT_EQ(stack->loadWorkingImage(working), 0);
  QVCoreStackCreateImageParams params(QStringLiteral("export"));
  QVCoreImage* out = nullptr;
  ASSERT_EQ(stack->createImage(params, out), 0);
  EXPECT_EQ(Samples(out->image()), Samples(working));
  out->Release();

  stack->documentSizeBundle()->documentSize().setResizeData({kGDResizePercentage, kDimPercent, 200, 200});
  stack->documentSizeBundle()->documentSize().setAlgorithm(kGDAlgorithmBicubic);
  ASSERT_EQ(stack->createImage(params, out), 0);
  // 200 percent of 40 x 30 is 80 x 60. The original and filtered rectangles checked next follow
  // this output size, not the size of the loaded pixels.
  EXPECT_EQ(out->width(), 80);
  EXPECT_EQ(out->height(), 60);
  out->Release();
  EXPECT_EQ(stack->origImageRectAt100().width, 80);
  EXPECT_EQ(stack->filteredImageRectAt100().height, 60);

  QVCoreImage* named = nullptr;
  EXPECT_EQ(stack->createNamedImage(QStringLiteral("no_such_image"), params, named), 1016);
  EXPECT_EQ(named, nullptr);
  params.setImageType(QStringLiteral("original_image"));
  // Despite the 200 percent still set, this image type gives the photo at its loaded width of 40.
  ASSERT_EQ(stack->createImage(params, named), 0);
  EXPECT_EQ(named->width(), 40);
  named->Release();
  QVImageRelease(working);
}

TEST(ResizeStack, ATurnMovesThePixelsTheSizeAndTheCrop) {
  QVRef<GDStackCtrlr> stack(Stack());
  QVImageRef working = Pattern(40, 30, 16);
  ASSERT_EQ(stack->loadWorkingImage(working), 0);
  QVImageRelease(working);
  // A strip 10 wide along the left edge, over the full height of 30. Being lopsided, it shows
  // which way the turn went.
  stack->documentSizeBundle()->documentSize().setCropRect({0, 0, 10, 30});
  stack->documentSizeBundle()->documentSize().setResizeData({kGDResizeDimensions, kDimPixels, 3000, 2000});
  EXPECT_EQ(stack->rotate(1, false, false, nullptr), 0);  // as it stands: nothing
  EXPECT_EQ(stack->baseImageRectAt100().width, 40);
  // Turns are given as EXIF orientation values, which run from 1 to 8, so 0 is rejected while 1
  // succeeds and does nothing.
  EXPECT_EQ(stack->rotate(0, false, false, nullptr), 1005);
  ASSERT_EQ(stack->rotate(6, false, false, nullptr), 0);  // a quarter turn clockwise
  EXPECT_EQ(stack->orientation(), 6);
  EXPECT_EQ(stack->baseImageRectAt100().width, 30);
  EXPECT_EQ(stack->baseImageRectAt100().height, 40);
  // The image itself has been turned, not only the rectangle reported for it.
  EXPECT_EQ(QVImageGetBounds(stack->baseImage()).width, 30);
  // Turned clockwise, the left edge becomes the top. The strip's new x is 30 - (0 + 30) = 0 and
  // its y is the old x, 0, with width and height swapped to 30 x 10. The 3000 x 2000 target swaps
  // likewise.
  const _QVRectF crop = stack->documentSizeBundle()->documentSize().cropRect();
  EXPECT_EQ(crop.x, 0);
  EXPECT_EQ(crop.y, 0);
  EXPECT_EQ(crop.width, 30);
  EXPECT_EQ(crop.height, 10);
  EXPECT_EQ(stack->documentSizeBundle()->documentSize().resizeData().width, 2000);
  EXPECT_EQ(stack->documentSizeBundle()->documentSize().resizeData().height, 3000);
}

TEST(ResizeStack, CopiesOfTheControllerAndTheLayerAreResizeOnes) {
  QVRef<GDStackCtrlr> stack(Stack());
  QVImageRef working = Pattern(20, 10, 16);
  ASSERT_EQ(stack->loadWorkingImage(working), 0);
  QVImageRelease(working);
  stack->documentSizeBundle()->documentSize().setResizeData({kGDResizePercentage, kDimPercent, 150, 150});

  QVRef<GDStackLayer> layer(GDStackLayer::create(stack.get()));
  layer->setName(QStringLiteral("Photo"));
  layer->setOpacity(128.0f / 255.0f);
  EXPECT_EQ(layer->resizeCtrlr(), stack.get());
  QVCoreStackLayer* copy = nullptr;
  ASSERT_EQ(layer->createDuplicate(copy), 0);
  // The copy is handed back as a base layer, so the cast checks that duplicating kept the resize
  // layer's class.
  auto* resized = dynamic_cast<GDStackLayer*>(copy);
  ASSERT_NE(resized, nullptr);
  EXPECT_EQ(resized->name(), QStringLiteral("Photo copy"));
  EXPECT_FLOAT_EQ(resized->opacity(), 128.0f / 255.0f);
  GDStackCtrlr* copied = resized->resizeCtrlr();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, stack.get());
  EXPECT_EQ(copied->baseImage(), stack->baseImage());  // the pixels are shared
  EXPECT_NE(copied->documentSizeBundle(), stack->documentSizeBundle());
  // The link is rebuilt inside the copy. One still pointing at the source's bundle would mix the
  // two stacks and outlive its target if the source went first.
  EXPECT_EQ(copied->algorithmBundle()->parentBundle(), copied->documentSizeBundle());
  EXPECT_EQ(copied->documentSizeBundle()->documentSize().resizeData().width, 150);
  // Sharing pixels must not mean sharing settings: the copy goes to 300 percent and the source has
  // to stay at 150.
  copied->documentSizeBundle()->documentSize().setResizeData({kGDResizePercentage, kDimPercent, 300, 300});
  EXPECT_EQ(stack->documentSizeBundle()->documentSize().resizeData().width, 150);
  // The copy's controller was only borrowed from the layer, so neither pointer may be used after
  // this.
  copy->Release();

  // The host's dictionary: with no sharpening method on, radius 2 and amount 25 and no method.
  GDStackBundleSharpening* sharpening = stack->sharpeningBundle();
  sharpening->setHighPassFilterEnabled(false);
  sharpening->setProgressiveFilterEnabled(false);
  sharpening->setUnsharpMaskFilterEnabled(false);
  stack->filmGrainBundle()->stackItemAtIndex(0)->setParamFloat(CFSTR("FilmGrainAmount"), 0.5f);
  CFMutableDictionaryRef host = nullptr;
  ASSERT_EQ(stack->createPhotoshopInfo(host), 0);
  EXPECT_DOUBLE_EQ(QVUtilsCFDictionaryGetValueDouble(host, CFSTR("WidthMagPref")), 1.5);
  // The missing key is what says that no method is on. Method 0 is a real value, the one unsharp
  // mask gets below, so reading the number could not tell the two apart.
  EXPECT_FALSE(CFDictionaryContainsKey(host, CFSTR("SharpeningPrefMethod")));
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(host, CFSTR("SharpeningPrefRadius")), 2);
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(host, CFSTR("SharpeningPrefAmount")), 25);
  // Fractions become whole percentages for the host, 0.5 giving 50, while the 150 percent size is
  // passed as the factor 1.5.
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(host, CFSTR("GrainStrengthPref")), 50);
  CFRelease(host);
  sharpening->setUnsharpMaskFilterEnabled(true);
  ASSERT_EQ(stack->createPhotoshopInfo(host), 0);
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(host, CFSTR("SharpeningPrefMethod")), 0);
  // With a method on, the amount comes to 50 in place of the fallback of 25.
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(host, CFSTR("SharpeningPrefAmount")), 50);
  CFRelease(host);
}

// Every identity of a stack: its own and its nodes', in order.
QStringList Identities(const GDStackCtrlr& stack) {
  // The order is fixed: the stack at index 0, then a group followed by its bundles. With the one
  // resize group, index 1 is the group and index 2 its first bundle, which the test below relies
  // on.
  QStringList ids{stack.uniqueID()};
  for (int g = 0; g < stack.numGroups(); ++g) {
    QVCoreStackGroup* group = stack.groupAtIndex(g);
    ids << group->uniqueID();
    for (int b = 0; b < group->numBundles(); ++b) ids << group->bundleAtIndex(b)->uniqueID();
  }
  return ids;
}

TEST(ResizeStack, NewIdentitiesUniqueArchivesAndClones) {
  QVRef<GDStackCtrlr> stack(Stack());
  QVImageRef working = Pattern(20, 10, 16);
  ASSERT_EQ(stack->loadWorkingImage(working), 0);
  QVImageRelease(working);
  stack->documentSizeBundle()->documentSize().setResizeData({kGDResizePercentage, kDimPercent, 150, 150});
  // None before: the archive holds no identity (the form of every stack that never asks).
  EXPECT_FALSE(ArchiveBytes(*stack.get()).contains("uniqueID"));
  for (const QString& id : Identities(*stack.get())) EXPECT_TRUE(id.isEmpty());

  ASSERT_EQ(stack->makeUnique(), 0);
  const QStringList first = Identities(*stack.get());
  // An ASSERT, since the list is indexed further down. Counting the distinct ids against the
  // list's length then shows that none occurs twice.
  ASSERT_EQ(first.size(), 2 + 6);  // the stack, the resize group and its six bundles
  for (const QString& id : first) EXPECT_TRUE(id.startsWith(QStringLiteral("resize:"))) << qPrintable(id);
  EXPECT_EQ(QSet<QString>(first.begin(), first.end()).size(), first.size());  // all different
  EXPECT_TRUE(first[2].endsWith(GDModel::kBundleDocumentSize));

  // An archive keeps them: read into a fresh stack they come back, with the settings.
  CFDataRef archive = nullptr;
  ASSERT_EQ(stack->createArchive(archive), 0);
  QVRef<GDStackCtrlr> read(Stack());
  ASSERT_EQ(read->loadArchive(archive), 0);
  EXPECT_EQ(Identities(*read.get()), first);
  EXPECT_EQ(ArchiveBytes(*read.get()), ArchiveBytes(*stack.get()));

  // A unique archive: the same settings under new identities.
  CFDataRef renamed = nullptr;
  // Works on the archive alone, without a stack, and returns a second archive that the caller must
  // release as well as the first.
  ASSERT_EQ(GDStackCtrlr::createUniqueArchive(archive, renamed), 0);
  QVRef<GDStackCtrlr> other(Stack());
  ASSERT_EQ(other->loadArchive(renamed), 0);
  const QStringList second = Identities(*other.get());
  // Compared position by position, so a node that kept its old identity is reported by its index.
  for (int i = 0; i < first.size(); ++i) EXPECT_NE(second[i], first[i]) << i;
  EXPECT_EQ(other->documentSizeBundle()->documentSize().resizeData().width, 150);
  CFRelease(renamed);
  CFRelease(archive);

  // Clones: without the unique flag the same identities over the same pixels; with it new ones
  // over a copy of the pixels that the source's later changes do not reach.
  GDStackCtrlr* same = nullptr;
  ASSERT_EQ(stack->createClonedStackCtrlr(same, false), 0);
  EXPECT_EQ(same->baseImage(), stack->baseImage());
  EXPECT_EQ(Identities(*same), first);
  same->Release();
  GDStackCtrlr* own = nullptr;
  ASSERT_EQ(stack->createClonedStackCtrlr(own, true), 0);
  ASSERT_NE(own->baseImage(), nullptr);
  // Different images with equal samples: the unique clone has its own copy, while the plain clone
  // above shares the source's image.
  EXPECT_NE(own->baseImage(), stack->baseImage());
  EXPECT_EQ(Samples(own->baseImage()), Samples(stack->baseImage()));
  EXPECT_EQ(own->baseImageRectAt100().width, 20);
  EXPECT_EQ(own->documentSizeBundle()->documentSize().resizeData().width, 150);
  const QStringList cloned = Identities(*own);
  for (int i = 0; i < first.size(); ++i) EXPECT_NE(cloned[i], first[i]) << i;
  QVImageRef out = nullptr;
  ASSERT_EQ(own->renderImage(&out, nullptr), 0);
  // Rendering the clone shows that its pixels and settings work together: 20 wide at 150 percent
  // gives 30.
  EXPECT_EQ(QVImageGetWidth(out), 30);
  QVImageRelease(out);
  own->Release();
}

TEST(ResizeStack, RunAsAnImageEditorsFilterTheStackTakesTheHostsValues) {
  QVRef<GDStackCtrlr> stack(new GDStackCtrlr());
  ASSERT_EQ(stack->configureModel(), 0);
  ASSERT_EQ(stack->configureForPhotoshop(), 0);
  GDStackBundleSharpening* sharpening = stack->sharpeningBundle();
  auto param = [&](QVCoreStackBundle* bundle, const char* item, CFStringRef key) {
    // The sharpening bundle holds several methods as items, so the item is looked up by its class
    // id and not by its place. The id must exist, as the result is used unchecked.
    return bundle->stackItemWithClassID(QString::fromLatin1(item))->paramFloat(key);
  };
  EXPECT_FLOAT_EQ(param(sharpening, "QVCoreFilterSharpenHighPass", CFSTR("SharpenHighPassRadius")), 2.0f);
  EXPECT_FLOAT_EQ(param(sharpening, "QVCoreFilterSharpenProgressive", CFSTR("SharpenProgressiveDetail")), 1.0f);
  EXPECT_FLOAT_EQ(param(sharpening, "QVCoreFilterSharpenProgressive", CFSTR("SharpenProgressiveSmoothing")), 0.0f);
  EXPECT_FLOAT_EQ(param(sharpening, "QVCoreFilterUnsharpMask", CFSTR("UnsharpMaskThreshold")), 4.0f);
  EXPECT_FLOAT_EQ(param(sharpening, "QVCoreFilterUnsharpMask", CFSTR("UnsharpMaskRadius")), 1.0f);
  EXPECT_DOUBLE_EQ(stack->filmGrainBundle()->grainSize(), 1.0);
  // The two escaped bytes are the UTF-8 form of the registered sign, so the name is decoded with
  // fromUtf8; read as Latin-1 they would become two characters. The space after them also ends the
  // hex escape.
  EXPECT_EQ(stack->filmGrainBundle()->grainName(), QString::fromUtf8("Kodak\xC2\xAE T-Max 400.tif"));

  // The host's dictionary names the accelerator the AI features run on.
  CFMutableDictionaryRef host = nullptr;
  ASSERT_EQ(stack->createPhotoshopInfo(host), 0);
  for (CFStringRef key : {CFSTR("AcceleratorVendorID"), CFSTR("AcceleratorDeviceID"), CFSTR("AcceleratorNumber"),
                          CFSTR("AcceleratorRegistryID")})
    EXPECT_TRUE(CFDictionaryContainsKey(host, key));
  CFRelease(host);

  // A stack without its resize group has nothing to set.
  QVRef<GDStackCtrlr> bare(new GDStackCtrlr());
  // configureModel() was not called on this one, so it has no resize group and 1026 is returned.
  EXPECT_EQ(bare->configureForPhotoshop(), 1026);
}

TEST(ResizeStack, TheCropToolsRecordIsInOutputPixelsAndKeepsTheOutputsScale) {
  QVRef<GDStackCtrlr> stack(Stack());
  QVImageRef pixels = Pattern(60, 40, 16);
  ASSERT_EQ(stack->loadWorkingImage(pixels), 0);
  QVImageRelease(pixels);
  GDBundleDocumentSize& size = stack->documentSizeBundle()->documentSize();
  // The layer is 60 x 40, so a long edge of 120 gives a scale of 2 and an output of 120 x 80. The
  // height of 0 plays no part for this type.
  size.setResizeData({kGDResizeLongEdge, kDimPixels, 120, 0});
  QVCoreStackCropInfo info;
  ASSERT_EQ(stack->cropInfo(info), 0);
  // Reported as applied although no crop was set: the record then covers the whole output.
  EXPECT_TRUE(info.applied);
  EXPECT_FLOAT_EQ(info.rect.width, 120.0f);
  EXPECT_FLOAT_EQ(info.rect.height, 80.0f);

  // A crop of half the output each way (reaching past the layer: held within it) keeps the scale:
  // the long edge becomes the crop's 60 output pixels.
  info.rect = {60.0f, 40.0f, 90.0f, 60.0f};
  ASSERT_EQ(stack->setCropInfo(info), 0);
  // The rectangle would end at 150 x 100 and is cut to the 120 x 80 output, leaving 60 x 40 at
  // (60, 40). Divided by the scale of 2, that is x 30 and width 30 in layer pixels. The long edge
  // drops from 120 to 60 so that 30 layer pixels still give 60.
  EXPECT_FLOAT_EQ(size.cropRect().x, 30.0f);
  EXPECT_FLOAT_EQ(size.cropRect().width, 30.0f);
  EXPECT_DOUBLE_EQ(size.resizeData().width, 60.0);
  EXPECT_EQ(stack->outputBounds().width, 60);
  EXPECT_EQ(stack->outputBounds().height, 40);
  info.rect.x = std::numeric_limits<float>::quiet_NaN();
  // One coordinate that is not a number is enough to have the record refused.
  EXPECT_EQ(stack->setCropInfo(info), 1005);

  // A fixed-size preset of 300 x 200 pixels: Dimensions of the preset, turned to the crop's shape.
  GDBundleDocumentSize::CropPresetInfo preset;
  preset.cropMode = 2;
  preset.width = 200;
  preset.height = 300;
  preset.units = 100;
  QVCoreStackCropInfo whole;
  whole.applied = true;
  whole.rect = {0.0f, 0.0f, 60.0f, 40.0f};
  stack->documentSizeBundle()->setCropAndPresetInfo(whole, preset);
  // The preset is stored upright, 200 x 300, but the crop of 60 x 40 is wider than tall, so its
  // sides are swapped to 300 x 200. The long edge setting is replaced by Dimensions.
  EXPECT_EQ(size.resizeData().type, kGDResizeDimensions);
  EXPECT_DOUBLE_EQ(size.resizeData().width, 300.0);
  EXPECT_DOUBLE_EQ(size.resizeData().height, 200.0);
  EXPECT_EQ(size.cropPresetInfo().cropMode, 2);

  // The layer turned upright: the Dimensions target and the crop turn with it, centred.
  ASSERT_EQ(stack->documentSizeBundle()->containerRectChanged({0, 0, 60, 40}, {0, 0, 40, 60}), 0);
  EXPECT_DOUBLE_EQ(size.resizeData().width, 200.0);
  EXPECT_DOUBLE_EQ(size.resizeData().height, 300.0);
  // The crop fills the turned layer of 40 x 60, whose shape matches the swapped target of 200 x
  // 300.
  EXPECT_FLOAT_EQ(size.cropFilter().cropRect100().width, 40.0f);
  EXPECT_FLOAT_EQ(size.cropFilter().cropRect100().height, 60.0f);

  // A free crop of a percentage is mapped into a larger rectangle, its preset dropped.
  size.setCropPresetInfo(GDBundleDocumentSize::CropPresetInfo());
  size.setResizeData({kGDResizePercentage, kDimPercent, 100, 100});
  size.setCropRect({10, 5, 30, 20});
  ASSERT_EQ(stack->documentSizeBundle()->containerRectChanged({0, 0, 60, 40}, {0, 0, 120, 80}), 0);
  // The container doubles both ways, so the crop's x goes from 10 to 20 and its width from 30 to
  // 60. The preset was cleared first, so no fixed size takes part, and its mode reads -1.
  EXPECT_FLOAT_EQ(size.cropFilter().cropRect100().x, 20.0f);
  EXPECT_FLOAT_EQ(size.cropFilter().cropRect100().width, 60.0f);
  EXPECT_EQ(size.cropPresetInfo().cropMode, -1);

  // Switched off: the whole layer again, reported off.
  whole.applied = false;
  ASSERT_EQ(stack->setCropInfo(whole), 0);
  ASSERT_EQ(stack->cropInfo(info), 0);
  // An uncropped stack reported itself as applied earlier, so this shows that the switched-off
  // state is remembered and not worked out from the rectangle.
  EXPECT_FALSE(info.applied);
}

}  // namespace
