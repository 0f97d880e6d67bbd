// The resize document's layer archives and snapshots: archives read whole into an empty
// document or refused, preset and host archives of a layer, snapshots of a layer's resize group
// restored after a change, merges of an archive with their before and after snapshots, resets,
// and the size of the picture an archive's settings stand on.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <QByteArray>
#include <QString>

#include <vector>

#include "GDBundleDocumentSize.h"
#include "GDModel.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleSharpening.h"
#include "GDStackCtrlr.h"
#include "GDStackDocCtrlr.h"
#include "GDStackLayer.h"
#include "GDStackSettings.h"
#include "PCStackDocSnapShot.h"
#include "PCStackCtrlr.h"
#include "PCStackSnapShot.h"
#include "QVCoreStackLayer.h"
#include "QVQtCF.h"

namespace {

QVImageRef SnapWorking(int w, int h) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  std::vector<uint16_t> p(size_t(w) * h * 3, 30000);
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, 2, p.data(), int64_t(w) * 6), 0);
  return image;
}

// A one-layer document over pixels of a size.
QVRef<GDStackDocCtrlr> SnapDoc(int w, int h) {
  QVImageRef pixels = SnapWorking(w, h);
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr(pixels, int64_t(64) << 30));
  QVImageRelease(pixels);
  return doc;
}

QByteArray SnapBytes(CFDataRef data) {
  return data ? QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), int(CFDataGetLength(data)))
              : QByteArray();
}

// The layer's settings archive as bytes.
QByteArray SnapArchiveOf(GDStackDocCtrlr& doc, int layer = 0) {
  GDStackSettings all;
  CFDataRef data = nullptr;
  EXPECT_EQ(doc.createPresetArchive(layer, all, data), 0);
  const QByteArray bytes = SnapBytes(data);
  if (data) CFRelease(data);
  return bytes;
}

// A document's layer given settings away from the defaults: Percentage 250, sharpening on.
void SnapChange(GDStackDocCtrlr& doc) {
  doc.documentSize().setResizeData({kGDResizePercentage, kDimPercent, 250, 250});
  GDStackCtrlr* stack = doc.localImageStackCtrlr(0);
  stack->sharpeningBundle()->setEnabled(true);
}

TEST(DocSnapShot, AnArchiveIsReadWholeIntoAnEmptyDocumentAsALayerNamedAfterItsFile) {
  QVRef<GDStackDocCtrlr> from = SnapDoc(60, 40);
  SnapChange(*from.get());
  const QByteArray archive = SnapArchiveOf(*from.get());
  ASSERT_FALSE(archive.isEmpty());
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(archive.constData()), archive.size());

  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr());
  EXPECT_EQ(doc->loadArchiveParts(nullptr, GDStackArchivePartAll), 1005);
  EXPECT_EQ(doc->loadArchiveWithUsage(nullptr, 1), 1005);
  // A style's archive loads nothing.
  EXPECT_EQ(doc->loadArchiveWithUsage(data, 3), 1025);
  EXPECT_EQ(doc->numLayers(), 0);
  doc->setPath(QStringLiteral("/photos/trip/IMG_0042.jpg"));
  ASSERT_EQ(doc->loadArchiveWithUsage(data, 1), 0);
  ASSERT_EQ(doc->numLayers(), 1);
  EXPECT_EQ(doc->layerAtIndex(0)->name(), QStringLiteral("IMG_0042.jpg"));
  EXPECT_EQ(doc->targetLayerIndex(), 0);
  EXPECT_DOUBLE_EQ(doc->documentSize().resizeData().width, 250);
  EXPECT_TRUE(doc->localImageStackCtrlr(0)->sharpeningBundle()->enabled());
  EXPECT_EQ(SnapArchiveOf(*doc.get()), archive);

  // A layer with a name keeps it.
  doc->layerAtIndex(0)->setName(QStringLiteral("Background"));
  ASSERT_EQ(doc->loadArchive(data), 0);
  EXPECT_EQ(doc->layerAtIndex(0)->name(), QStringLiteral("Background"));
  CFRelease(data);
}

// The archive of a layer's settings with its "dimensions" replaced by a property list's value
// (empty: the key taken out).
QByteArray SnapWithDimensions(const QByteArray& archive, const QByteArray& value) {
  QByteArray text = archive;
  const int at = text.indexOf("<key>dimensions</key>");
  EXPECT_GE(at, 0);
  const int end = text.indexOf("</array>", at) + int(sizeof("</array>") - 1);
  text.replace(at, end - at, value.isEmpty() ? QByteArray() : "<key>dimensions</key>" + value);
  return text;
}

QVRef<GDStackDocCtrlr> SnapLoaded(const QByteArray& archive, int expected = 0) {
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr());
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(archive));
  EXPECT_EQ(doc->loadArchive(data.get()), expected);
  return doc;
}

TEST(DocSnapShot, AnArchiveLoadedAloneStandsOnThePictureItsSettingsWereMadeOn) {
  // A layer of 60 x 40 at 250 % with a crop: its archive names the picture's size.
  QVRef<GDStackDocCtrlr> from = SnapDoc(60, 40);
  SnapChange(*from.get());
  from->documentSize().setCropRect({10, 5, 30, 20});
  const QByteArray archive = SnapArchiveOf(*from.get());
  EXPECT_TRUE(archive.contains("<key>dimensions</key>")) << archive.constData();
  QVRef<GDStackDocCtrlr> doc = SnapLoaded(archive);
  ASSERT_EQ(doc->numLayers(), 1);
  GDStackCtrlr* stack = doc->localImageStackCtrlr(0);
  EXPECT_EQ(stack->baseImage(), nullptr);
  const _QVRectF canvas = doc->canvasRect100(), base = stack->baseImageRectAt100();
  EXPECT_EQ(canvas.x, 0);
  EXPECT_EQ(canvas.width, 60);
  EXPECT_EQ(canvas.height, 40);
  EXPECT_EQ(base.width, 60);
  EXPECT_EQ(base.height, 40);
  // The settings' rectangles without pixels: the crop at 100 % and the output it makes.
  const _QVRect out = doc->outputBounds();
  const _QVRect made = from->outputBounds();
  EXPECT_EQ(out.width, made.width);
  EXPECT_EQ(out.height, made.height);
  EXPECT_EQ(out.width, 75);
  EXPECT_EQ(SnapArchiveOf(*doc.get()), archive);

  // Settings made without a picture, an earlier archive without the key, and sizes that are no
  // picture's read as unknown: no canvas, as before.
  CFDataRef bare = GDStackSettings::createArchive(from->documentSize());
  const QByteArray without = SnapBytes(bare);
  CFRelease(bare);
  EXPECT_FALSE(without.contains("<key>dimensions</key>"));
  const struct {
    const char* what;
    QByteArray archive;
  } unknown[] = {
      {"made without a picture", without},
      {"an earlier archive", SnapWithDimensions(archive, QByteArray())},
      {"a zero side", SnapWithDimensions(archive, "<array><integer>0</integer><integer>40</integer></array>")},
      {"a negative side", SnapWithDimensions(archive, "<array><integer>-60</integer><integer>40</integer></array>")},
      {"one side", SnapWithDimensions(archive, "<array><integer>60</integer></array>")},
      {"a fraction", SnapWithDimensions(archive, "<array><real>60.5</real><integer>40</integer></array>")},
      {"beyond the longest side",
       SnapWithDimensions(archive, "<array><integer>60</integer><integer>2000000</integer></array>")},
      {"a text", SnapWithDimensions(archive, "<array><string>60</string><integer>40</integer></array>")},
  };
  for (const auto& u : unknown) {
    QVRef<GDStackDocCtrlr> read = SnapLoaded(u.archive);
    ASSERT_EQ(read->numLayers(), 1) << u.what;
    EXPECT_EQ(read->canvasRect100().width, 0) << u.what;
    EXPECT_EQ(read->localImageStackCtrlr(0)->baseImageRectAt100().width, 0) << u.what;
    EXPECT_DOUBLE_EQ(read->documentSize().resizeData().width, 250) << u.what;
    // Nothing stale is written back.
    EXPECT_FALSE(SnapArchiveOf(*read.get()).contains("<key>dimensions</key>")) << u.what;
  }
  // Into a layer with pixels an archive changes no rectangle.
  QVRef<GDStackDocCtrlr> other = SnapDoc(20, 50);
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(archive));
  ASSERT_EQ(other->loadArchive(data.get()), 0);
  EXPECT_EQ(other->localImageStackCtrlr(0)->baseImageRectAt100().width, 20);
  EXPECT_EQ(other->localImageStackCtrlr(0)->settingsDimension().height, 50);

  // A develop stack's archive holds no such key.
  QVRef<PCStackCtrlr> develop(new PCStackCtrlr());
  CFDataRef developArchive = nullptr;
  ASSERT_EQ(develop->createArchive(developArchive), 0);
  EXPECT_FALSE(SnapBytes(developArchive).contains("dimensions"));
  CFRelease(developArchive);
}

TEST(DocSnapShot, SettingsFromAPhotoTurnedTheOtherWayAreTurnedBeforeTheyAreMerged) {
  // A 40 x 30 photo given "Dimensions 3000 x 2000" and then turned a quarter: its settings stand
  // on 30 x 40 with a target of 2000 x 3000.
  QVRef<GDStackDocCtrlr> turned = SnapDoc(40, 30);
  turned->documentSize().setResizeData({kGDResizeDimensions, kDimPixels, 3000, 2000});
  ASSERT_EQ(turned->rotate(6, false, false), 0);
  EXPECT_DOUBLE_EQ(turned->documentSize().resizeData().width, 2000);
  const QByteArray archive = SnapArchiveOf(*turned.get());
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(archive));
  // Merged into an upright 40 x 30 photo it is turned back first: the target fits the photo.
  QVRef<GDStackDocCtrlr> upright = SnapDoc(40, 30);
  ASSERT_EQ(upright->mergeArchive(0, data.get()), 0);
  EXPECT_DOUBLE_EQ(upright->documentSize().resizeData().width, 3000);
  EXPECT_DOUBLE_EQ(upright->documentSize().resizeData().height, 2000);
  // Without the picture's size nothing can be turned: merged as it stands.
  const QByteArray earlier = SnapWithDimensions(archive, QByteArray());
  QVQtCF::Ref<CFDataRef> earlierData(QVQtCF::createData(earlier));
  QVRef<GDStackDocCtrlr> again = SnapDoc(40, 30);
  ASSERT_EQ(again->mergeArchive(0, earlierData.get()), 0);
  EXPECT_DOUBLE_EQ(again->documentSize().resizeData().width, 2000);
}

TEST(DocSnapShot, APresetArchiveOfAnySelectionHoldsEveryNodeOfTheLayer) {
  QVRef<GDStackDocCtrlr> doc = SnapDoc(60, 40);
  SnapChange(*doc.get());
  CFDataRef whole = nullptr;
  ASSERT_EQ(doc->localImageStackCtrlr(0)->createArchive(whole), 0);
  const QByteArray expected = SnapBytes(whole);
  CFRelease(whole);
  for (int flags : {0, 0x01, 0x08, 0x7D}) {
    GDStackSettings selection;
    selection.setSettingsFlags(flags);
    CFDataRef data = nullptr;
    ASSERT_EQ(doc->createPresetArchive(0, selection, data), 0) << flags;
    EXPECT_EQ(SnapBytes(data), expected) << flags;
    CFRelease(data);
    QVQtCF::Ref<CFDictionaryRef> info(doc->localImageStackCtrlr(0)->createPresetInfo(selection));
    QVQtCF::Ref<CFDictionaryRef> plain(doc->localImageStackCtrlr(0)->createInfo());
    EXPECT_TRUE(CFEqual(info.get(), plain.get())) << flags;
  }
}

TEST(DocSnapShot, PresetAndHostArchivesOfALayer) {
  QVRef<GDStackDocCtrlr> doc = SnapDoc(60, 40);
  GDStackSettings settings;
  for (int index : {-1, 1}) {
    CFDataRef data = reinterpret_cast<CFDataRef>(1);
    EXPECT_EQ(doc->createPresetArchive(index, settings, data), 1005) << index;
    EXPECT_EQ(data, nullptr) << index;
  }
  SnapChange(*doc.get());
  CFDataRef complete = nullptr;
  ASSERT_EQ(doc->createCompletePresetArchive(complete), 0);
  EXPECT_EQ(SnapBytes(complete), SnapArchiveOf(*doc.get()));
  CFRelease(complete);

  ASSERT_EQ(doc->availableSettings(5, settings), 0);  // the index is not consulted
  EXPECT_TRUE(settings.documentSize());
  EXPECT_TRUE(settings.sharpening());
  EXPECT_FALSE(settings.filmGrain());
  EXPECT_EQ(settings.filteredRect().width, 150);
  EXPECT_EQ(GDStackSettings::pluginIDs(), QStringList{QStringLiteral("com.tesquali.ktz.resize")});

  // The host's dictionary as XML data: what createPhotoshopInfo gives.
  CFDataRef host = nullptr;
  ASSERT_EQ(doc->createPhotoshopArchive(host), 0);
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(SnapBytes(host).startsWith("<?xml"));
  CFPropertyListRef read = CFPropertyListCreateWithData(nullptr, host, kCFPropertyListImmutable, nullptr, nullptr);
  ASSERT_NE(read, nullptr);
  CFMutableDictionaryRef info = nullptr;
  ASSERT_EQ(doc->createPhotoshopInfo(info), 0);
  EXPECT_TRUE(CFEqual(read, info));
  CFRelease(info);
  CFRelease(read);
  CFRelease(host);

  QVRef<GDStackDocCtrlr> empty(new GDStackDocCtrlr());
  CFDataRef none = nullptr;
  EXPECT_EQ(empty->createPhotoshopArchive(none), 1016);
  EXPECT_EQ(none, nullptr);
  GDStackSettings untouched;
  EXPECT_EQ(empty->availableSettings(0, untouched), 0);
  EXPECT_TRUE(untouched.hasDefaultSettings());
}

TEST(DocSnapShot, ASnapshotOfAPartBringsTheLayerBackAfterAResetOrAChange) {
  QVRef<GDStackDocCtrlr> doc = SnapDoc(60, 40);
  SnapChange(*doc.get());
  const QByteArray changed = SnapArchiveOf(*doc.get());

  PCStackDocSnapShot* raw = nullptr;
  ASSERT_EQ(doc->createSnapShotForPart(GDStackPartAll, raw), 0);
  QVRef<PCStackDocSnapShot> snap(raw);
  ASSERT_NE(snap->imageStackSnapShot(), nullptr);
  ASSERT_NE(snap->docStackSnapShot(), nullptr);
  EXPECT_EQ(snap->imageStackSnapShot()->numGroups(), 1);
  EXPECT_EQ(snap->docStackSnapShot()->numGroups(), 0);
  EXPECT_EQ(snap->docStackSnapShot()->imageRect().width, 60);
  EXPECT_EQ(snap->docStackSnapShot()->orientation(), 1);

  // A full reset: sharpening off and at its defaults, the size back to the default.
  EXPECT_EQ(doc->reset(3, GDStackPartAll, false), 1026);
  ASSERT_EQ(doc->reset(0, GDStackPartAll, false), 0);
  EXPECT_FALSE(doc->localImageStackCtrlr(0)->sharpeningBundle()->enabled());
  EXPECT_NE(SnapArchiveOf(*doc.get()), changed);
  ASSERT_EQ(doc->applySnapShot(0, snap.get()), 0);
  EXPECT_EQ(SnapArchiveOf(*doc.get()), changed);

  // By group ids of the layer, after a change of the size alone.
  QVCoreStackDocGroupIDs ids;
  doc->getGroupIDs(0, ids);
  EXPECT_EQ(ids, QStringList{GDModel::kGroupResize});
  raw = nullptr;
  ASSERT_EQ(doc->createSnapShot(0, ids, raw), 0);
  QVRef<PCStackDocSnapShot> byIDs(raw);
  doc->documentSize().setResizeData({kGDResizePercentage, kDimPercent, 50, 50});
  ASSERT_EQ(doc->applySnapShot(0, byIDs.get()), 0);
  EXPECT_EQ(SnapArchiveOf(*doc.get()), changed);
  EXPECT_EQ(doc->applySnapShot(0, nullptr), 1005);

  // A layer the document has not: a document snapshot all the same, without a stack snapshot.
  raw = nullptr;
  EXPECT_EQ(doc->createSnapShot(4, ids, raw), 1005);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->imageStackSnapShot(), nullptr);
  raw->Release();
}

TEST(DocSnapShot, AMergedArchiveGivesTheLayerItsGroupAndTheBeforeSnapshotUndoesIt) {
  QVRef<GDStackDocCtrlr> from = SnapDoc(30, 20);
  SnapChange(*from.get());
  const QByteArray archive = SnapArchiveOf(*from.get());
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(archive.constData()), archive.size());

  QVRef<GDStackDocCtrlr> doc = SnapDoc(60, 40);
  doc->documentSize().setResizeData({kGDResizeLongEdge, kDimPixels, 90, 90});
  const QByteArray original = SnapArchiveOf(*doc.get());
  PCStackDocSnapShot* before = nullptr;
  PCStackDocSnapShot* after = nullptr;
  EXPECT_EQ(doc->mergeArchive(0, nullptr, &before, &after), 1005);
  EXPECT_EQ(doc->mergeArchive(2, data, &before, &after), 1005);
  EXPECT_EQ(before, nullptr);
  EXPECT_EQ(SnapArchiveOf(*doc.get()), original);

  ASSERT_EQ(doc->mergeArchive(0, data, &before, &after), 0);
  QVRef<PCStackDocSnapShot> undo(before), redo(after);
  ASSERT_NE(undo.get(), nullptr);
  ASSERT_NE(redo.get(), nullptr);
  EXPECT_TRUE(redo->merge());
  EXPECT_DOUBLE_EQ(doc->documentSize().resizeData().width, 250);
  EXPECT_TRUE(doc->localImageStackCtrlr(0)->sharpeningBundle()->enabled());
  // The layer keeps its own pixels: 250 % of 60 × 40.
  EXPECT_EQ(doc->filteredImageRectAt100().width, 150);

  ASSERT_EQ(doc->applySnapShot(0, undo.get()), 0);
  EXPECT_EQ(SnapArchiveOf(*doc.get()), original);
  ASSERT_EQ(doc->applySnapShot(0, redo.get()), 0);
  EXPECT_DOUBLE_EQ(doc->documentSize().resizeData().width, 250);

  // Without snapshots asked.
  QVRef<GDStackDocCtrlr> plain = SnapDoc(60, 40);
  ASSERT_EQ(plain->mergeArchive(0, data), 0);
  EXPECT_EQ(plain->filteredImageRectAt100().width, 150);
  CFRelease(data);
}

}  // namespace
