// The layered and written roads of the document exporter: a layered edit becomes its layers with
// their names and opacities plus a "Text" layer on top and a thumbnail; PSD and TIFF too large
// for their format are written as PSB beside the destination; a failed write leaves the
// destination as it was and nothing else behind; the written file is catalogued; a catalogued
// photo's document carries the catalogue's record of it; a flattened one says whether its lens
// was corrected.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <cstring>
#include <vector>

#include "CatalogueSuite.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreDocExporter.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackSettingsForTextElement.h"
#include "QVDoc.h"
#include "QVEffects.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVMetaData.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

constexpr int kWide = 64, kHigh = 40;

// A two-layer PSD at path: "Under" red, "Over" blue at full opacity (index 0 is the top).
bool WriteTwoLayers(const QString& path) {
  QVDocRef doc = QVDocCreateWithParams(QVRectMake(0, 0, kWide, kHigh), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  if (!doc) return false;
  bool ok = true;
  for (const char* name : {"Under", "Over"}) {
    const bool red = QByteArray(name) == "Under";
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(QString::fromLatin1(name)));
    QVLayerRef layer = QVLayerCreateWithParams(text.get(), kQVColorSpaceRGB, 8, QVRectMake(0, 0, kWide, kHigh), 1, 0);
    if (!QVLayerGetImage(layer)) ok = ok && QVLayerCreateImage(layer) == 0;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kWide * kHigh; ++i)
      for (uint8_t v : {uint8_t(red ? 220 : 20), uint8_t(30), uint8_t(red ? 20 : 220), uint8_t(255)}) bytes.push_back(v);
    ok = ok && QVImageWrite(QVLayerGetImage(layer), QVRectMake(0, 0, kWide, kHigh), 0, -1, bytes.data(), 0) == 0;
    QVLayerSetOpacity(layer, 255);
    QVLayerSetBlend(layer, kQVEffectsBlendNormal);
    QVDocAddLayer(doc, layer, 0, 0);
    QVLayerRelease(layer);
  }
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
  ok = ok && QVImageFormatSaveDoc(url.get(), kQVImageFormatPSD, nullptr, doc, nullptr) == 0;
  QVDocRelease(doc);
  return ok;
}

QVRef<PCStackDocCtrlr> OpenEdit(const QString& path) {
  QVCoreStackDocBuilder builder;
  builder.loadAllLayers = true;
  builder.useMergedComposite = true;
  if (builder.loadDoc(path) != 0) return QVRef<PCStackDocCtrlr>();
  PCStackDocCtrlr* made = nullptr;
  if (builder.createDocCtrlr(made) != 0) return QVRef<PCStackDocCtrlr>();
  return QVRef<PCStackDocCtrlr>(made);
}

// The alpha of a pixel of a 16-bit or 8-bit four-channel image, 0 ... 255.
int AlphaAt(QVImageRef image, int x, int y) {
  const int depth = QVImageGetDepth(image);
  if (QVImageGetNumPlanes(image) != 4) return -1;
  const _QVRect bounds = QVImageGetBounds(image);
  std::vector<uint8_t> bytes(8);
  if (QVImageRead(image, QVRectMake(bounds.x + x, bounds.y + y, 1, 1), 0, -1, bytes.data(), 0) != 0) return -1;
  if (depth == 8) return bytes[3];
  uint16_t a = 0;
  std::memcpy(&a, bytes.data() + 6, 2);
  return int(std::lround(a * 255.0 / 65535.0));
}

QStringList FolderEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A document of the size with nothing in its pixels (the writers and the rule read its size).
QVDocRef BlankDoc(int width, int height) {
  QVDocRef doc = QVDocCreateWithParams(QVRectMake(0, 0, width, height), kQVColorSpaceRGB, 8, 3, 1, 72.0, 72.0);
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams(QVRectMake(0, 0, width, height), 8, 3, &image) == 0) {
    QVImageFill(image, 128);
    QVLayerRef layer = QVDocAddLayerParams(doc, CFSTR("Layer 0"), QVRectMake(0, 0, width, height), true, 0, 0, -1);
    QVLayerSetImage(layer, image);
    QVDocSetCompositeImage(doc, image);
    QVImageRelease(image);
  }
  return doc;
}

TEST(DocExporterRule, PSDAndTIFFBeyondTheirFormatAreWrittenAsPSB) {
  const struct {
    int format;
    int64_t width, height, estimate, pixels;
    bool psb;
  } cases[] = {
      {4, 30000, 30000, 2147483648LL, 0, false},  // the longest side and the estimate at their limits
      {4, 30000, 30000, 2147483649LL, 0, true},   // one byte more
      {4, 20000, 31000, 1, 0, true},              // a side beyond 30000
      {4, 30001, 2, 1, 0, true},
      {3, 50000, 50000, 0, 4000000000LL, false},  // the TIFF's pixels at the limit, whatever its sides
      {3, 1, 1, 0, 4000000001LL, true},
      {7, 90000, 90000, 1LL << 40, 1LL << 40, false},  // PSB, JPEG, PNG, DNG never switch
      {2, 90000, 90000, 1LL << 40, 1LL << 40, false},
      {8, 90000, 90000, 1LL << 40, 1LL << 40, false},
      {9, 90000, 90000, 1LL << 40, 1LL << 40, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QVCoreDocExporter::shouldBePSB(c.format, c.width, c.height, c.estimate, c.pixels), c.psb)
        << c.format << " " << c.width << "x" << c.height << " " << c.estimate << " " << c.pixels;
  // From a document: its size, estimate and composite's planes and bytes.
  QVDocRef wide = BlankDoc(30001, 2);
  EXPECT_TRUE(QVCoreDocExporter::shouldBePSB(4, wide));
  EXPECT_FALSE(QVCoreDocExporter::shouldBePSB(3, wide));
  EXPECT_FALSE(QVCoreDocExporter::shouldBePSB(2, wide));
  QVDocRelease(wide);
}

TEST(DocExporterWrite, APSDTooWideForItsFormatIsWrittenAsPSBAndTheParamsSaySo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QVDocRef doc = BlankDoc(30001, 2);
  QVCoreDocExportParams params;
  params.formatType = 4;
  params.destPath = QVQtPath(dir.filePath("wide.psd"));
  ASSERT_EQ(QVCoreDocExporter::writeDocToDisk(params, doc, nullptr), 0);
  EXPECT_EQ(params.formatType, 7);
  EXPECT_EQ(params.destPath.path(), dir.filePath("wide.psb"));
  EXPECT_EQ(FolderEntries(dir.path()), QStringList{"wide.psb"});
  // The file is a large document that reads back at its size.
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(params.destPath));
  EXPECT_EQ(int(QVImageFormatGetTypeFromPath(url.get())), 7);
  QVDocRef back = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromFile(url.get(), nullptr, nullptr, &back), 0);
  EXPECT_EQ(QVDocGetBounds(back).width, 30001);
  QVDocRelease(back);
  // A small one stays a PSD under its own name.
  QVDocRef small = BlankDoc(30, 20);
  QVCoreDocExportParams narrow;
  narrow.formatType = 4;
  narrow.destPath = QVQtPath(dir.filePath("small.psd"));
  ASSERT_EQ(QVCoreDocExporter::writeDocToDisk(narrow, small, nullptr), 0);
  EXPECT_EQ(narrow.formatType, 4);
  EXPECT_TRUE(QFile::exists(dir.filePath("small.psd")));
  QVDocRelease(small);
  QVDocRelease(doc);
}

TEST(DocExporterWrite, AFailedWriteLeavesTheOldFileAndNothingElse) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString target = dir.filePath("kept.tif");
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the older file");
  }
  QVCoreDocExportParams params;
  params.formatType = 3;
  params.destPath = QVQtPath(target);
  // A document without pixels to write: the writer refuses it.
  QVDocRef empty = QVDocCreateWithParams(QVRectMake(0, 0, 40, 30), kQVColorSpaceRGB, 8, 3, 1, 72.0, 72.0);
  EXPECT_NE(QVCoreDocExporter::writeDocToDisk(params, empty, nullptr), 0);
  QVDocRelease(empty);
  // A destination in a folder that is not there: nothing is made anywhere.
  QVDocRef doc = BlankDoc(40, 30);
  QVCoreDocExportParams lost = params;
  lost.destPath = QVQtPath(dir.filePath("gone/kept.tif"));
  EXPECT_NE(QVCoreDocExporter::writeDocToDisk(lost, doc, nullptr), 0);
  QVDocRelease(doc);
  QFile kept(target);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("the older file"));
  EXPECT_EQ(FolderEntries(dir.path()), QStringList{"kept.tif"});
  // Without a document or a destination nothing is written.
  EXPECT_EQ(QVCoreDocExporter::writeDocToDisk(params, nullptr, nullptr), 1005);
}

TEST(DocExporterLayers, ALayeredEditBecomesItsLayersATextLayerOnTopAndAThumbnail) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("two.psd");
  ASSERT_TRUE(WriteTwoLayers(path));
  QVRef<PCStackDocCtrlr> edit = OpenEdit(path);
  ASSERT_TRUE(edit);
  ASSERT_EQ(edit->numLayers(), 2);
  // The top layer at half opacity; a text area with a filled box over the left half.
  edit->layerAtIndex(1)->setOpacity(0.5f);
  QVCoreStackSettingsForTextElement area;
  area.setHtml(QStringLiteral("<p>Hi</p>"));
  area.setoRelativeRectAt100(_QVRectF{0.0f, 0.0f, 0.5f, 1.0f});
  area.setBackgroundFill(true);
  area.setBackgroundOpacity(100);
  area.setShown(true);
  edit->setTextSettings({area});

  QVCoreDocExportParams params;
  params.destPath = QVQtPath(dir.filePath("out.psd"));
  params.threads = 2;
  QVDocRef doc = nullptr;
  ASSERT_EQ(QVCoreDocExporter::createQVDoc(edit.get(), params, true, nullptr, doc), 0);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(QVDocGetBounds(doc).width, kWide);
  EXPECT_EQ(QVDocGetBounds(doc).height, kHigh);
  // Top first: the text, then the edit's layers with their names and opacities.
  ASSERT_EQ(QVDocGetLayerCount(doc), 3);
  QVLayerRef text = QVDocGetLayerAtIndex(doc, 0);
  EXPECT_EQ(QVQtCF::toQString(QVLayerGetName(text)), "Text");
  EXPECT_EQ(QVQtCF::toQString(QVLayerGetName(QVDocGetLayerAtIndex(doc, 1))), "Over");
  EXPECT_EQ(QVLayerGetOpacity(QVDocGetLayerAtIndex(doc, 1)), 127);
  EXPECT_EQ(QVQtCF::toQString(QVLayerGetName(QVDocGetLayerAtIndex(doc, 2))), "Under");
  EXPECT_EQ(QVLayerGetOpacity(QVDocGetLayerAtIndex(doc, 2)), 255);
  // The text layer covers its box and nothing else.
  EXPECT_GT(AlphaAt(QVLayerGetImage(text), 8, kHigh / 2), 200);
  EXPECT_EQ(AlphaAt(QVLayerGetImage(text), kWide - 4, kHigh / 2), 0);
  // The composite, its thumbnail, the metadata upright, the destination profile (sRGB).
  ASSERT_NE(QVDocGetCompositeImage(doc), nullptr);
  QVImageRef thumbnail = QVDocGetThumbnail(doc);
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_LE(QVImageGetWidth(thumbnail), 160);
  EXPECT_LE(QVImageGetHeight(thumbnail), 120);
  EXPECT_EQ(QVColorProfileGetStandard(QVDocGetColorProfile(doc)), kQVColorProfileStandardSRGB);
  QVDocRelease(doc);

  // The flattened road: the composite as one layer named after the destination.
  ASSERT_EQ(QVCoreDocExporter::createQVDoc(edit.get(), params, false, nullptr, doc), 0);
  ASSERT_EQ(QVDocGetLayerCount(doc), 1);
  EXPECT_EQ(QVQtCF::toQString(QVLayerGetName(QVDocGetLayerAtIndex(doc, 0))), "out");
  QVDocRelease(doc);
  // A one-layer edit asked for the composite as its layer: one layer, the composite.
  edit->removeLayer(1);
  params.compositeAsLayerZero = true;
  params.destPath = QVQtPath();
  ASSERT_EQ(QVCoreDocExporter::createQVDoc(edit.get(), params, true, nullptr, doc), 0);
  ASSERT_EQ(QVDocGetLayerCount(doc), 2);  // with the text layer on top
  EXPECT_EQ(QVQtCF::toQString(QVLayerGetName(QVDocGetLayerAtIndex(doc, 1))), "Layer 0");
  EXPECT_EQ(QVLayerGetImage(QVDocGetLayerAtIndex(doc, 1)), QVDocGetCompositeImage(doc));
  QVDocRelease(doc);
}

// A flattened document says whether the edit corrected its lens (a lens profile or a manual
// correction on a shown layer's tone bundle); a layered one never says so.
TEST(DocExporterLens, AFlattenedDocumentSaysWhetherItsLensWasCorrected) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("two.psd");
  ASSERT_TRUE(WriteTwoLayers(path));
  QVCoreDocExportParams params;
  params.threads = 2;
  const auto burned = [&](PCStackDocCtrlr* edit, bool layers) {
    QVDocRef doc = nullptr;
    EXPECT_EQ(QVCoreDocExporter::createQVDoc(edit, params, layers, nullptr, doc), 0);
    const bool mark = doc && QVDocGetLensCorrectionBurned(doc);
    if (doc) QVDocRelease(doc);
    return mark;
  };
  const struct {
    const char* what;
    std::function<void(PCStackDocCtrlr&)> change;
    bool corrected;
  } cases[] = {
      {"no correction", [](PCStackDocCtrlr&) {}, false},
      {"a lens profile on the top layer",
       [](PCStackDocCtrlr& e) { e.localImageStackCtrlr(1)->colorToneBundle()->setLensData("Maker", "Lens 50mm"); },
       true},
      {"a manual distortion",
       [](PCStackDocCtrlr& e) {
         e.localImageStackCtrlr(0)
             ->colorToneBundle()
             ->stackItemWithClassID(QVCoreFilterRAWDecodeStage2::kFilterID)
             ->setParamFloat(CFSTR("RAWDecodeDistortionKey"), 0.3f);
       },
       true},
      {"a lens profile on a bundle that is off",
       [](PCStackDocCtrlr& e) {
         QVCoreStackBundleColorTone* tone = e.localImageStackCtrlr(1)->colorToneBundle();
         tone->setLensData("Maker", "Lens 50mm");
         tone->setEnabled(false);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVRef<PCStackDocCtrlr> edit = OpenEdit(path);
    ASSERT_TRUE(edit);
    ASSERT_NE(edit->localImageStackCtrlr(1)->colorToneBundle(), nullptr);
    c.change(*edit.get());
    EXPECT_EQ(QVCoreDocExporter::isLensCorrectionEnabled(edit.get()), c.corrected);
    EXPECT_EQ(burned(edit.get(), false), c.corrected);
    EXPECT_FALSE(burned(edit.get(), true));
  }
  EXPECT_FALSE(QVCoreDocExporter::isLensCorrectionEnabled(nullptr));
}

class DocExporterSave : public apptest::CatalogueSuite {};

TEST_F(DocExporterSave, SaveBuildsWritesAndCataloguesTheFile) {
  ASSERT_TRUE(sStarted);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("two.psd");
  ASSERT_TRUE(WriteTwoLayers(path));
  QVRef<PCStackDocCtrlr> edit = OpenEdit(path);
  ASSERT_TRUE(edit);
  QVRef<QVCoreDocExportParams> params(new QVCoreDocExportParams());
  params->formatType = 4;
  params->destPath = QVQtPath(dir.filePath("saved.psd"));
  QVCoreDocExporter exporter;
  ASSERT_EQ(exporter.save(edit.get(), params.get(), nullptr), 0);
  ASSERT_NE(exporter.builtDoc(), nullptr);
  EXPECT_EQ(QVDocGetLayerCount(exporter.builtDoc()), 2);
  ASSERT_TRUE(QFile::exists(dir.filePath("saved.psd")));
  // Catalogued by the save: finding it adds nothing.
  QVExploreBaseItem* item = nullptr;
  bool added = true;
  EXPECT_EQ(QVExploreService::sharedInstance()->discoverPhoto(QVQtPath(dir.filePath("saved.psd")), &item, &added), 0);
  QVRef<QVExploreBaseItem> held(item);
  EXPECT_TRUE(held);
  EXPECT_FALSE(added);
  // Nothing to save from, nothing to save with.
  EXPECT_EQ(exporter.save(nullptr, params.get(), nullptr), 1005);
  EXPECT_EQ(exporter.save(edit.get(), nullptr, nullptr), 1005);
}

TEST_F(DocExporterSave, ACataloguedPhotosDocumentCarriesWhatTheCatalogueKnowsOfIt) {
  ASSERT_TRUE(sStarted);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("two.psd");
  ASSERT_TRUE(WriteTwoLayers(path));
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
  // Keywords and a title given in the catalogue, not in the file.
  {
    QVExploreBaseItem* read = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &read), 0);
    QVRef<QVExploreBaseItem> item(read);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item.get());
    ASSERT_NE(media, nullptr);
    QVRef<QVExploreMetadataProperties> record(media->metadataCopy());
    if (!record) record = QVRef<QVExploreMetadataProperties>(new QVExploreMetadataProperties());
    record->setKeywords({QStringLiteral("Beach"), QStringLiteral("Dune")});
    record->setTitle(QStringLiteral("Low tide"));
    media->setMetadata(record->toJson(true));
    ASSERT_EQ(QVExploreService::sharedInstance()->update(item.get(), 0, QString()), 0);
    // The keywords the catalogue links the photo with (the ones a file gets).
    for (const char* keyword : {"Beach", "Dune"})
      ASSERT_EQ(QVExploreService::sharedInstance()->addKeyword({key}, QString::fromUtf8(keyword), QString()), 0);
  }
  const auto keywords = [](QVMetaDataRef metadata) {
    QVQtCF::Ref<CFArrayRef> list(metadata ? QVMetaDataGetKeywordsCopy(metadata) : nullptr);
    QStringList out;
    for (CFIndex i = 0; list && i < CFArrayGetCount(list.get()); ++i)
      out << QVQtCF::toQString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(list.get(), i)));
    return out;
  };
  QVMetaDataRef catalogued = nullptr;
  ASSERT_EQ(QVCoreDocExporter::loadMetadataFromDatabase(key, catalogued), 0);
  ASSERT_NE(catalogued, nullptr);
  EXPECT_EQ(keywords(catalogued), (QStringList{"Beach", "Dune"}));
  QVMetaDataRelease(catalogued);
  EXPECT_EQ(QVCoreDocExporter::loadMetadataFromDatabase(QVExploreKey(), catalogued), 1005);
  EXPECT_EQ(catalogued, nullptr);

  // The edit of the catalogued photo: its document carries the catalogue's keywords; given
  // metadata wins; an uncatalogued edit keeps its file's.
  QVRef<PCStackDocCtrlr> edit = OpenEdit(path);
  ASSERT_TRUE(edit);
  edit->setKey(key);
  QVCoreDocExportParams params;
  params.threads = 2;
  QVDocRef doc = nullptr;
  ASSERT_EQ(QVCoreDocExporter::createQVDoc(edit.get(), params, false, nullptr, doc), 0);
  EXPECT_EQ(keywords(QVDocGetMetaData(doc)), (QStringList{"Beach", "Dune"}));
  QVDocRelease(doc);
  QVMetaDataRef given = QVMetaDataCreate();
  params.setMetadata(given);
  QVMetaDataRelease(given);
  ASSERT_EQ(QVCoreDocExporter::createQVDoc(edit.get(), params, false, nullptr, doc), 0);
  EXPECT_TRUE(keywords(QVDocGetMetaData(doc)).isEmpty());
  QVDocRelease(doc);
  params.setMetadata(nullptr);
  edit->setKey(QVExploreKey());
  ASSERT_EQ(QVCoreDocExporter::createQVDoc(edit.get(), params, false, nullptr, doc), 0);
  EXPECT_TRUE(keywords(QVDocGetMetaData(doc)).isEmpty());
  QVDocRelease(doc);
}

}  // namespace
