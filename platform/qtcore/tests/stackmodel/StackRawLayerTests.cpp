// A raw layer of a layered file stays raw: written with its sensor data and settings beside a
// pixel layer, reopened it is a raw layer with the same settings, renders as before and again
// from its raw when a setting changes; a file of baked layers opens as before, and a file whose
// raw layer is damaged is refused or opens as pixels, never as a wrong raw.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "QVCoreImage.h"
#include "QVCoreImageUtils.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackLayer.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatDesc.h"
#include "QVLayer.h"
#include "QVMetaData.h"
#include "QVQtPathUtils.h"
#include "QVStackRawLayer.h"
#include "SpawnProgram.h"
#include "StackModelTestSupport.h"
#include "model/QVStackCtrlrPixels.h"
#include "render/QVStackSource.h"

using namespace stackmodeltest;

namespace {

// The chart raw of the fixture script, 600 x 400 on the sensor, turned by the orientation; made
// once per binary.
QString ChartRaw(int orientation = 1) {
  static QTemporaryDir dir;  // removed when the binary ends
  const QString path = dir.path() + QStringLiteral("/chart%1.dng").arg(orientation);
  if (QFile::exists(path)) return path;
  EXPECT_TRUE(zelktest::SpawnProgram(
      "/usr/bin/python3", {STACK_DNG_FIXTURE_SCRIPT, "cfa", path.toStdString(), "--size", "600x400", "--fill", "chart",
                           "--neutral", "0.5,1,0.8", "--orientation", std::to_string(orientation)}));
  return path;
}

// The raw engine's camera files, as the program hands them over at start.
void SetUpEngine() {
  static bool done = false;
  if (done) return;
  done = true;
  const QString data = QStringLiteral(LUMORA_DATA_DIR);
  QVQtCF::Ref<CFURLRef> list(QVQtPathUtils::createURL(QVQtPath(data + QStringLiteral("/cameras.txt"))));
  QVQtCF::Ref<CFURLRef> sizes(QVQtPathUtils::createURL(QVQtPath(data + QStringLiteral("/camerasizes.txt"))));
  QVQtCF::Ref<CFURLRef> iso(QVQtPathUtils::createURL(QVQtPath(data + QStringLiteral("/isoranges.txt"))));
  QVImageFormatSetRawConfigFiles(list.get(), sizes.get(), iso.get());
}

QVRef<PCStackDocCtrlr> Open(const QString& path, bool allLayers) {
  QVCoreStackDocBuilder builder;
  builder.loadAllLayers = allLayers;
  if (builder.loadDoc(path) != 0) return QVRef<PCStackDocCtrlr>();
  PCStackDocCtrlr* made = nullptr;
  if (builder.createDocCtrlr(made) != 0) return QVRef<PCStackDocCtrlr>();
  return QVRef<PCStackDocCtrlr>(made);
}

// The edit written as the saver writes a layered file: the layers rendered, the composite made of
// them, then (unless baked, as files were written before) each raw layer stored raw.
int WriteLayered(PCStackDocCtrlr& edit, const QString& path, bool baked) {
  QVDocRef doc = nullptr;
  if (int err = edit.createNativeDoc(doc)) return err;
  // The layers are rendered upright: the file says so.
  if (QVMetaDataRef metaData = QVDocGetMetaData(doc)) {
    QVMetaDataRef upright = nullptr;
    if (QVMetaDataCreateCopy(metaData, &upright) == 0 && upright) {
      QVMetaDataSetOrientation(upright, QVMetaDataOrientation(1));
      QVDocSetMetaData(doc, upright);
      QVMetaDataRelease(upright);
    }
  }
  QVImageRef composite = nullptr;
  int err = QVCoreImageUtils::createCompositePixels(doc, 2, nullptr, &composite);
  if (!err && composite) QVDocSetCompositeImage(doc, composite);
  if (composite) QVImageRelease(composite);
  const int layers = edit.numLayers();
  for (int i = 0; i < layers && !err && !baked; ++i)
    err = QVStackRawLayer::store(*edit.layerAtIndex(i), QVDocGetLayerAtIndex(doc, layers - 1 - i), nullptr);
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
  if (!err) err = QVImageFormatSaveDoc(url.get(), kQVImageFormatQVPhoto, nullptr, doc, nullptr);
  QVDocRelease(doc);
  return err;
}

// A render as 8-bit samples: one layer's stack, or the whole document with index -1.
std::vector<int> Render(PCStackDocCtrlr& doc, int layer) {
  QVCoreStackCreateImageParams params(QStringLiteral("raw layer test"), 1.0f);
  params.outputDepth = 8;
  params.threads = 2;
  QVCoreImage* image = nullptr;
  const int err = layer < 0 ? doc.createImage(params, image) : doc.localImageStackCtrlr(layer)->createImage(params, image);
  EXPECT_EQ(err, 0);
  if (!image) return {};
  QVImageRef pixels = image->image();
  const _QVRect r = QVImageGetBounds(pixels);
  std::vector<uint8_t> bytes(size_t(r.width) * size_t(r.height) * size_t(QVImageGetNumPlanes(pixels)));
  EXPECT_EQ(QVImageRead(pixels, r, 0, -1, bytes.data(), 0), 0);
  image->Release();
  return std::vector<int>(bytes.begin(), bytes.end());
}

// The mean and the 99th percentile of the samples' differences (256 for renders of other sizes).
struct Drift {
  double mean = 256;
  int p99 = 256;
};
Drift DriftOf(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() != b.size() || a.empty()) return {};
  std::vector<int> d(a.size());
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += d[i] = std::abs(a[i] - b[i]);
  // Only the 99th percentile is read: the element a full sort would put there.
  const auto p99 = d.begin() + std::ptrdiff_t(d.size() * 99 / 100);
  std::nth_element(d.begin(), p99, d.end());
  return {sum / double(d.size()), *p99};
}

double Mean(const std::vector<int>& v) {
  double sum = 0;
  for (int x : v) sum += x;
  return v.empty() ? 0 : sum / double(v.size());
}

// A raw (bottom) under a half-transparent orange pixel layer, the raw at +1 EV, cooler and moved
// a little along its highlights.
QVRef<PCStackDocCtrlr> EditOfTwoLayers(int orientation = 1) {
  QVRef<PCStackDocCtrlr> edit = Open(ChartRaw(orientation), true);
  if (!edit) return edit;
  PCStackCtrlr* raw = edit->localImageStackCtrlr(0);
  RawFilter(raw)->setParamFloat(Key("ToneEnhancerExposure"), 1.0f);
  RawFilter(raw)->setParamFloat(Key("ToneEnhancerHighlights"), -0.4f);
  raw->stackChanged(true);
  QVCoreStackLayer* fill = nullptr;
  EXPECT_EQ(QVCoreStackDocBuilder::createColorFillLayer(edit.get(), QStringLiteral("Orange"), QColor(230, 120, 20), fill),
            0);
  if (!fill) return QVRef<PCStackDocCtrlr>();
  fill->setOpacity(0.5f);
  edit->addLayer(fill, -1);
  fill->Release();
  return edit;
}

TEST(StackRawLayer, ARawLayerReopensRawWithItsSettingsAndRendersFromItsRaw) {
  SetUpEngine();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QVRef<PCStackDocCtrlr> edit = EditOfTwoLayers();
  ASSERT_TRUE(edit);
  ASSERT_EQ(edit->numLayers(), 2);
  const QString path = dir.filePath(QStringLiteral("two.qvphoto"));
  ASSERT_EQ(WriteLayered(*edit.get(), path, false), 0);

  // Opened both ways the edit module opens a layered file: every layer at once, and placeholder
  // layers (from the file's smart items) that take their pixels after.
  for (bool allLayers : {true, false}) {
    SCOPED_TRACE(allLayers ? "all layers" : "placeholders");
    QVRef<PCStackDocCtrlr> back;
    if (allLayers) {
      back = Open(path, true);
    } else {
      back = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
      QVCoreStackDocBuilder builder;
      ASSERT_EQ(builder.loadDoc(path), 0);
      QVDocRef file = builder.doc();
      for (int i = QVDocGetLayerCount(file) - 1; i >= 0; --i) {
        back->initializeWithEmptyLayer();
        QVLayerRef fileLayer = QVDocGetLayerAtIndex(file, i);
        CFArrayRef items = QVLayerGetSmart(fileLayer) ? QVLayerGetSmartItems(fileLayer) : nullptr;
        QVCoreStackLayer* placeholder = back->layerAtIndex(back->numLayers() - 1);
        placeholder->setOpacity(float(QVLayerGetOpacity(fileLayer)) / 255.0f);
        if (items && CFArrayGetCount(items) > 0)
          placeholder->stackCtrlr()->loadArchive(
              QVLayerSmartItemGetData((QVLayerSmartItemRef)CFArrayGetValueAtIndex(items, 0)));
      }
      ASSERT_EQ(builder.fillInDocCtrlr(back.get()), 0);
    }
    ASSERT_TRUE(back);
    ASSERT_EQ(back->numLayers(), 2);
    PCStackCtrlr* raw = back->localImageStackCtrlr(0);
    ASSERT_TRUE(raw->imageLoaded());
    EXPECT_TRUE(raw->isRaw()) << "the raw layer is raw again";
    EXPECT_TRUE(raw->pixels()->source->isStored());
    EXPECT_FALSE(back->localImageStackCtrlr(1)->isRaw()) << "the pixel layer stays pixels";
    EXPECT_EQ(ArchiveOf(raw), ArchiveOf(edit->localImageStackCtrlr(0))) << "the raw layer's settings";
    EXPECT_FLOAT_EQ(RawFilter(raw)->paramFloat(Key("ToneEnhancerExposure")), 1.0f);
    EXPECT_NEAR(back->layerAtIndex(1)->opacity(), 0.5f, 1.0f / 255.0f);
    // "AI Match" matches the raw's embedded preview, kept with the layer.
    ASSERT_TRUE(edit->localImageStackCtrlr(0)->hasEmbeddedPreview());
    EXPECT_TRUE(raw->hasEmbeddedPreview());
    std::array<float, 7> matched{}, original{};
    ASSERT_EQ(raw->computeAutoMatch(matched), 0);
    ASSERT_EQ(edit->localImageStackCtrlr(0)->computeAutoMatch(original), 0);
    for (size_t i = 0; i < matched.size(); ++i) EXPECT_NEAR(matched[i], original[i], 0.02f) << "value " << i;

    // The same picture, layer by layer and as a whole: the mosaic demosaiced again differs from the
    // raw's own decode at a few samples of the patches' edges only.
    const Drift layer = DriftOf(Render(*back.get(), 0), Render(*edit.get(), 0));
    EXPECT_LE(layer.mean, 0.3);
    EXPECT_LE(layer.p99, 4);
    const Drift whole = DriftOf(Render(*back.get(), -1), Render(*edit.get(), -1));
    EXPECT_LE(whole.mean, 0.2);
    EXPECT_LE(whole.p99, 3);

    // A setting changed after the reopen renders from the raw, as the same change of the edit does.
    const std::vector<int> at1 = Render(*back.get(), 0);
    for (PCStackDocCtrlr* doc : {back.get(), edit.get()}) {
      RawFilter(doc->localImageStackCtrlr(0))->setParamFloat(Key("ToneEnhancerExposure"), -1.0f);
      doc->localImageStackCtrlr(0)->stackChanged(true);
    }
    const std::vector<int> darker = Render(*back.get(), 0);
    EXPECT_LT(Mean(darker), Mean(at1) - 20);
    const Drift changed = DriftOf(darker, Render(*edit.get(), 0));
    EXPECT_LE(changed.mean, 0.3);
    EXPECT_LE(changed.p99, 4);
    for (PCStackDocCtrlr* doc : {back.get(), edit.get()}) {
      RawFilter(doc->localImageStackCtrlr(0))->setParamFloat(Key("ToneEnhancerExposure"), 1.0f);
      doc->localImageStackCtrlr(0)->stackChanged(true);
    }
  }

  // Written again from the reopened edit, the raw keeps its sensor data: the second file's raw
  // layer renders as the first's.
  QVRef<PCStackDocCtrlr> back = Open(path, true);
  ASSERT_TRUE(back);
  const QString again = dir.filePath(QStringLiteral("again.qvphoto"));
  ASSERT_EQ(WriteLayered(*back.get(), again, false), 0);
  QVRef<PCStackDocCtrlr> twice = Open(again, true);
  ASSERT_TRUE(twice);
  EXPECT_TRUE(twice->localImageStackCtrlr(0)->isRaw());
  EXPECT_EQ(Render(*twice.get(), 0), Render(*back.get(), 0));
}

TEST(StackRawLayer, ATurnedRawLayerReopensTurnedTheSameWay) {
  SetUpEngine();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (int orientation : {3, 6, 8}) {
    SCOPED_TRACE("orientation " + std::to_string(orientation));
    QVRef<PCStackDocCtrlr> edit = EditOfTwoLayers(orientation);
    ASSERT_TRUE(edit);
    const QString path = dir.filePath(QStringLiteral("turned%1.qvphoto").arg(orientation));
    ASSERT_EQ(WriteLayered(*edit.get(), path, false), 0);
    QVRef<PCStackDocCtrlr> back = Open(path, true);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->numLayers(), 2);
    EXPECT_TRUE(back->localImageStackCtrlr(0)->isRaw());
    EXPECT_EQ(back->localImageStackCtrlr(0)->orientation(), edit->localImageStackCtrlr(0)->orientation());
    EXPECT_EQ(back->canvasRect100().width, edit->canvasRect100().width);
    EXPECT_EQ(back->canvasRect100().height, edit->canvasRect100().height);
    const Drift whole = DriftOf(Render(*back.get(), -1), Render(*edit.get(), -1));
    EXPECT_LE(whole.mean, 0.2);
    EXPECT_LE(whole.p99, 3);
  }
}

TEST(StackRawLayer, AFileOfBakedLayersOpensAsBefore) {
  SetUpEngine();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QVRef<PCStackDocCtrlr> edit = EditOfTwoLayers();
  ASSERT_TRUE(edit);
  const QString path = dir.filePath(QStringLiteral("baked.qvphoto"));
  ASSERT_EQ(WriteLayered(*edit.get(), path, true), 0);
  QVRef<PCStackDocCtrlr> back = Open(path, true);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->numLayers(), 2);
  // The layer's pixels are the edit's render, its settings the defaults over them.
  EXPECT_FALSE(back->localImageStackCtrlr(0)->isRaw());
  EXPECT_FLOAT_EQ(RawFilter(back->localImageStackCtrlr(0))->paramFloat(Key("ToneEnhancerExposure")), 0.0f);
  const Drift whole = DriftOf(Render(*back.get(), -1), Render(*edit.get(), -1));
  EXPECT_LE(whole.p99, 0);
  EXPECT_LE(whole.mean, 0.1);
}

// Where a key's block starts in the file (its "8BIM" signature), or npos.
size_t BlockAt(const QByteArray& file, const char* key) {
  const qsizetype at = file.indexOf(QByteArray("8BIM") + key);
  return at < 0 ? std::string::npos : size_t(at);
}

void PutU32(QByteArray& file, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) file[qsizetype(at + size_t(i))] = char((v >> (24 - 8 * i)) & 0xff);
}

TEST(StackRawLayer, ADamagedRawLayerIsRefusedOrOpensAsPixels) {
  SetUpEngine();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QVRef<PCStackDocCtrlr> edit = EditOfTwoLayers();
  ASSERT_TRUE(edit);
  const QString good = dir.filePath(QStringLiteral("good.qvphoto"));
  ASSERT_EQ(WriteLayered(*edit.get(), good, false), 0);
  QFile in(good);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  ASSERT_NE(BlockAt(bytes, "oCii"), std::string::npos);
  ASSERT_NE(BlockAt(bytes, "ooSo"), std::string::npos);
  ASSERT_GE(bytes.indexOf("\"version\":1"), 0);

  enum Outcome { kRefused, kPixels };
  const struct {
    const char* name;
    std::function<void(QByteArray&)> damage;
    Outcome outcome;
  } cases[] = {
      {"sensor block shorter than its four numbers", [](QByteArray& f) { PutU32(f, BlockAt(f, "oCii") + 8, 8); },
       kRefused},
      {"sensor block of another version", [](QByteArray& f) { PutU32(f, BlockAt(f, "oCii") + 12, 3); }, kRefused},
      {"mosaic pattern unknown", [](QByteArray& f) { PutU32(f, BlockAt(f, "oCii") + 16, 9); }, kRefused},
      {"settings block longer than the file", [](QByteArray& f) { PutU32(f, BlockAt(f, "ooSo") + 8, 0x7fffffff); },
       kRefused},
      {"file cut in the layers' pixels", [](QByteArray& f) { f.truncate(qsizetype(BlockAt(f, "oCii")) + 4096); },
       kRefused},
      {"description of an unknown version",
       [](QByteArray& f) { f.replace(f.indexOf("\"version\":1"), 11, "\"version\":7"); }, kPixels},
      {"description of another frame",
       [](QByteArray& f) { f.replace(f.indexOf("\"width\":600"), 11, "\"width\":601"); }, kPixels},
      {"description that is no record", [](QByteArray& f) { f[f.indexOf("{\"balanceWhite\"")] = 'x'; }, kPixels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray damaged = bytes;
    c.damage(damaged);
    ASSERT_NE(damaged, bytes);
    const QString path = dir.filePath(QStringLiteral("damaged.qvphoto"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(damaged);
    out.close();
    QVRef<PCStackDocCtrlr> back = Open(path, true);
    if (c.outcome == kRefused) {
      EXPECT_FALSE(back) << "the file is refused";
      continue;
    }
    ASSERT_TRUE(back);
    ASSERT_EQ(back->numLayers(), 2);
    EXPECT_FALSE(back->localImageStackCtrlr(0)->isRaw()) << "the layer opens as pixels, not as a raw";
  }
}

}  // namespace
