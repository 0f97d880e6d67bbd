// Saving a layered document: a PSD with its layers' file masks (the bug mask times the layer
// mask) while the live layers stay as they were, flattened copies that leave the document alone,
// what a successful save changes, the destination's mode kept and what may not be replaced
// refused, and failures that change nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <vector>

#include "HMDoc.h"
#include "HMHostConfig.h"
#include "HMLayer.h"
#include "HMMask.h"
#include "HMSaveInfo.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "SaveTargets.h"

namespace {

constexpr int32_t kW = 32, kH = 24;

QVImageRef Grey(uint8_t (*value)(int32_t x, int32_t y)) {
  QVImageRef image = nullptr;
  QVImageCreateWithParams2(QVRectMake(0, 0, kW, kH), 8, 1, kQVColorSpaceGray, 0, kQVImageDataSourceTiled, &image);
  std::vector<uint8_t> bytes(size_t(kW) * kH);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) bytes[size_t(y) * kW + x] = value(x, y);
  QVImageWrite(image, QVRectMake(0, 0, kW, kH), 0, -1, bytes.data(), 0);
  return image;
}

uint8_t Ramp(int32_t x, int32_t) { return uint8_t(std::lround(x * 255.0 / (kW - 1))); }
uint8_t Disc(int32_t x, int32_t y) { return std::hypot(x - kW / 2.0, y - kH / 2.0) < 8 ? 255 : 100; }

std::vector<uint8_t> Bytes(QVImageRef image) {
  const _QVRect bounds = QVImageGetBounds(image);
  std::vector<uint8_t> bytes(size_t(bounds.width) * bounds.height * QVImageGetNumPlanes(image) *
                             (QVImageGetDepth(image) / 8));
  QVImageRead(image, bounds, 0, -1, bytes.data(), 0);
  return bytes;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DocSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ASSERT_TRUE(folder.isValid());
    // Three opaque layers: plain, with a ramp layer mask and a disc bug mask, with a disabled
    // layer mask only.
    QVDocRef core = QVDocCreateWithParams(QVRectMake(0, 0, kW, kH), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
    for (int i = 0; i < 3; ++i) {
      QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QStringLiteral("L%1").arg(i)));
      QVLayerRef layer = QVLayerCreateWithParams(name.get(), kQVColorSpaceRGB, 8, QVRectMake(0, 0, kW, kH), 1, 0);
      ASSERT_EQ(QVLayerCreateImage(layer), 0);
      std::vector<float> colour = {0.2f * float(i + 1), 0.5f, 1.0f - 0.3f * float(i), 1.0f};
      QVImageFillColor(QVLayerGetImage(layer), colour.data(), QVImageGetLoPlane(QVLayerGetImage(layer)), -1);
      if (i > 0) {
        QVImageRef ramp = Grey(Ramp);
        QVLayerCreateLayerMask2(layer, ramp);
        QVImageRelease(ramp);
      }
      if (i == 2) QVMaskSetEnabled(QVLayerGetLayerMask(layer), false);
      QVDocAddLayer(core, layer, i, 0);
      QVLayerRelease(layer);
    }
    ASSERT_EQ(doc->loadNativeDoc(core, kHMDocLoadNew, -1, kKTZPreviewerNone, false), 0);
    QVDocRelease(core);
    QVImageRef disc = Grey(Disc);
    int maskID = 0;
    // The first call makes the (full) bug mask, the second gives it the disc.
    ASSERT_EQ(doc->makeMask(doc->layerIDAtIndex(1), kHMMaskTypeBug, disc, maskID, 0), 0);
    ASSERT_EQ(doc->makeMask(doc->layerIDAtIndex(1), kHMMaskTypeBug, disc, maskID, 0), 0);
    QVImageRelease(disc);
  }
  QVDocRef Read(const QString& path) {
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVDocRef read = nullptr;
    EXPECT_EQ(QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &read), 0);
    QVImageFormatOptionsRelease(options);
    return read;
  }
  QStringList Entries() const { return QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }

  QTemporaryDir folder;
  QVRef<HMDoc> doc{new HMDoc()};
};

TEST_F(DocSaveTest, PsdCarriesTheFileMasksAndTheLiveLayersStayAsTheyWere) {
  QVLayerRef live1 = doc->GetLayer(1)->GetLayerRef();
  QVImageRef liveMask1 = QVMaskGetImage(QVLayerGetLayerMask(live1));
  const std::vector<uint8_t> before1 = Bytes(liveMask1);
  const bool hadMask0 = QVLayerGetLayerMask(doc->GetLayer(0)->GetLayerRef()) != nullptr;

  QVQtPath path(folder.filePath(QStringLiteral("a.psd")));
  HMSaveInfo info;
  info.composite = true;
  info.format = 4;
  ASSERT_EQ(doc->save(path, info, nullptr), 0);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("a.psd")});  // no temporary file remains

  // The live document: the same mask image with the same pixels, no mask made for layer 0.
  EXPECT_EQ(QVMaskGetImage(QVLayerGetLayerMask(live1)), liveMask1);
  EXPECT_EQ(Bytes(liveMask1), before1);
  EXPECT_EQ(QVLayerGetLayerMask(doc->GetLayer(0)->GetLayerRef()) != nullptr, hadMask0);

  QVDocRef read = Read(path.path());
  ASSERT_NE(read, nullptr);
  struct Holder {
    QVDocRef doc;
    ~Holder() { QVDocRelease(doc); }
  } holder{read};
  ASSERT_EQ(QVDocGetLayerCount(read), 3);
  QVMaskRef written = QVLayerGetLayerMask(QVDocGetLayerAtIndex(read, 1));
  ASSERT_NE(written, nullptr);
  const std::vector<uint8_t> mask = Bytes(QVMaskGetImage(written));
  ASSERT_EQ(mask.size(), size_t(kW) * kH);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      const int want = int(std::lround(Disc(x, y) * Ramp(x, y) / 255.0));
      ASSERT_NEAR(mask[size_t(y) * kW + x], want, 1) << x << "," << y;
    }
  // A disabled layer mask without a bug mask is written as it is.
  QVMaskRef disabled = QVLayerGetLayerMask(QVDocGetLayerAtIndex(read, 2));
  ASSERT_NE(disabled, nullptr);
  EXPECT_EQ(Bytes(QVMaskGetImage(disabled))[size_t(kW - 1)], 255);
}

TEST_F(DocSaveTest, SuccessTakesTheDestinationAFlattenedCopyChangesNothing) {
  doc->SetDirty(1);
  ASSERT_TRUE(doc->untitled());
  QVQtPath jpeg(folder.filePath(QStringLiteral("flat.jpg")));
  HMSaveInfo flat;
  flat.composite = true;
  flat.format = 2;
  flat.flatten = true;
  ASSERT_EQ(doc->save(jpeg, flat, nullptr), 0);
  EXPECT_TRUE(doc->untitled());
  EXPECT_TRUE(doc->dirty());
  EXPECT_EQ(doc->saveCount, 0);
  EXPECT_TRUE(QFile::exists(jpeg.path()));

  QVQtPath psd(folder.filePath(QStringLiteral("saved.psd")));
  HMSaveInfo layered;
  layered.composite = true;
  layered.format = 4;
  ASSERT_EQ(doc->save(psd, layered, nullptr), 0);
  EXPECT_FALSE(doc->untitled());
  EXPECT_FALSE(doc->dirty());
  EXPECT_EQ(doc->saveCount, 1);
  EXPECT_EQ(doc->docPath().path(), psd.path());
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("flat.jpg"), QStringLiteral("saved.psd")}));
}

// What stands at the destination decides: a file keeps its permission bits through the save, a
// read-only file, a FIFO and a folder are refused before a byte is written (the document keeps
// its path and changes), a link is itself replaced by the new file, and nothing temporary is
// left beside them.
TEST_F(DocSaveTest, TheDestinationKeepsItsModeAndOnlyAWritableFileIsReplaced) {
  const std::vector<zelktest::SaveTarget> targets = zelktest::SaveTargets("shared.jpg");
  for (const zelktest::SaveTarget& target : targets) {
    SCOPED_TRACE(target.name);
    doc->SetDirty(1);
    const QString path = folder.filePath(QString::fromStdString(target.name));
    target.make(path.toStdString());
    QVQtPath destination(path);
    HMSaveInfo info;
    info.composite = true;
    EXPECT_EQ(doc->save(destination, info, nullptr), target.result);
    zelktest::ExpectSaveTargetAfter(target, path.toStdString());
    if (target.result != 0) {
      EXPECT_TRUE(doc->dirty());
      EXPECT_NE(doc->docPath().path(), path);
    }
  }
  const QStringList left =
      QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden);
  EXPECT_EQ(left.size(), int(targets.size())) << left.join(' ').toStdString();
}

TEST_F(DocSaveTest, FailuresLeaveTheDestinationAndTheDocumentAlone) {
  doc->SetDirty(1);
  // A format the framework writes nothing of (no HEIC writer is made here: 1003; a writer that
  // refuses answers 1025).
  const QString heic = folder.filePath(QStringLiteral("a.heic"));
  ASSERT_TRUE(QFile(heic).open(QIODevice::WriteOnly));
  QVQtPath heicPath(heic);
  HMSaveInfo info;
  info.composite = true;
  info.format = 11;
  const int heicResult = doc->save(heicPath, info, nullptr);
  EXPECT_TRUE(heicResult == 1003 || heicResult == 1025) << heicResult;
  EXPECT_EQ(QFileInfo(heic).size(), 0);

  // A replacement that fails: the destination is a folder holding a file, which survives.
  const QString blocked = folder.filePath(QStringLiteral("b.psd"));
  ASSERT_TRUE(QDir().mkpath(blocked));
  QFile inside(blocked + QStringLiteral("/keep.txt"));
  ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
  inside.write("kept");
  inside.close();
  QVQtPath blockedPath(blocked);
  info.format = 4;
  EXPECT_NE(doc->save(blockedPath, info, nullptr), 0);
  EXPECT_EQ(FileBytes(blocked + QStringLiteral("/keep.txt")), QByteArray("kept"));
  EXPECT_TRUE(doc->dirty());
  EXPECT_TRUE(doc->untitled());
  EXPECT_EQ(doc->saveCount, 0);
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("a.heic"), QStringLiteral("b.psd")}));

  QVQtPath empty;
  EXPECT_EQ(doc->save(empty, info, nullptr), 1005);
}

}  // namespace
