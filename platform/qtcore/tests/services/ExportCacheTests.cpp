// The edit cache: a photo's picture is given out only while the photo keeps the settings and
// the file it was made from; one picture per photo; the oldest go first beyond the bound; calls
// from many threads at once.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVExportCacheMgr.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVMetaData.h"
#include "QVQtCF.h"

namespace {

// A 16-bit three-plane image of the size, every sample value.
QVImageRef Picture(int width, int height, uint16_t value) {
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2(_QVRect{0, 0, width, height}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory,
                               &image) != 0)
    return nullptr;
  std::vector<uint16_t> samples(size_t(width) * size_t(height) * 3, value);
  QVImageWrite(image, _QVRect{0, 0, width, height}, 0, -1, samples.data(), int64_t(width) * 6);
  return image;
}

uint16_t FirstSample(QVImageRef image) {
  uint16_t samples[3] = {};
  QVImageRead(image, _QVRect{0, 0, 1, 1}, 0, -1, samples, 6);
  return samples[0];
}

class ExportCache : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    source = dir.filePath("photo.jpg");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a photo");
    file.close();
    ASSERT_EQ(QVExportCacheMgr::initialize(QString(), 1), 0);  // one megabyte
    pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  }
  void TearDown() override {
    QVExportCacheMgr::initialize(QString(), 0);
    if (pp22) QVColorProfileRelease(pp22);
  }
  int Save(const QString& guid, QVImageRef image, const char* settings, QVMetaDataRef metadata = nullptr) {
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(QByteArray(settings)));
    const int err = cache()->saveCachedImage(guid, image, pp22, metadata, data.get(), source);
    return err;
  }
  _QVSize Size(const QString& guid, const char* settings) {
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(QByteArray(settings)));
    _QVSize size{-1, -1};
    EXPECT_EQ(cache()->getCachedSize(guid, data.get(), size), 0);
    return size;
  }
  static QVExportCacheMgr* cache() { return QVExportCacheMgr::sharedInstance(); }
  QTemporaryDir dir;
  QString source;
  QVColorProfileRef pp22 = nullptr;
};

TEST_F(ExportCache, APictureIsGivenOnlyForTheSettingsAndFileItWasMadeFrom) {
  QVImageRef picture = Picture(40, 30, 30000);
  QVMetaDataRef metadata = QVMetaDataCreate();
  QVMetaDataSetOrientation(metadata, QVMetaDataOrientation(6));
  ASSERT_EQ(Save("p1", picture, "exposure +1", metadata), 0);
  QVMetaDataRelease(metadata);
  EXPECT_EQ(Size("p1", "exposure +1").width, 40);
  EXPECT_EQ(Size("p1", "exposure +1").height, 30);
  EXPECT_EQ(Size("p2", "exposure +1").width, 0) << "another photo";

  // The document: a copy of the picture, its profile, the metadata upright.
  QVDocRef doc = nullptr;
  ASSERT_EQ(cache()->copyCachedDoc("p1", nullptr, doc), 0);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(QVDocGetLayerCount(doc), 1);
  QVImageRef copy = QVLayerGetImage(QVDocGetLayerAtIndex(doc, 0));
  EXPECT_NE(copy, picture);
  EXPECT_EQ(FirstSample(copy), 30000);
  EXPECT_EQ(QVDocGetCompositeImage(doc), copy);
  EXPECT_EQ(QVColorProfileGetStandard(QVDocGetColorProfile(doc)), kQVColorProfileStandardProPhoto22);
  QVMetaDataOrientation orientation = 0;
  ASSERT_NE(QVDocGetMetaData(doc), nullptr);
  EXPECT_TRUE(QVMetaDataGetOrientation(QVDocGetMetaData(doc), &orientation));
  EXPECT_EQ(orientation, 1);
  QVDocRelease(doc);

  // Other settings: the stale picture is let go, and stays gone.
  EXPECT_EQ(Size("p1", "exposure +2").width, 0);
  EXPECT_EQ(Size("p1", "exposure +1").width, 0);
  ASSERT_EQ(cache()->copyCachedDoc("p1", nullptr, doc), 0);
  EXPECT_EQ(doc, nullptr);

  // The source file rewritten since (another size), or gone: none either.
  ASSERT_EQ(Save("p1", picture, "exposure +1"), 0);
  {
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(" edited elsewhere");
  }
  EXPECT_EQ(Size("p1", "exposure +1").width, 0);
  ASSERT_EQ(Save("p1", picture, "exposure +1"), 0);
  ASSERT_TRUE(QFile::remove(source));
  EXPECT_EQ(Size("p1", "exposure +1").width, 0);
  QVImageRelease(picture);
  EXPECT_EQ(cache()->cachedBytes(), 0);
}

TEST_F(ExportCache, OnePicturePerPhotoAndTheOldestGoBeyondTheBound) {
  // 200 x 200 at 6 bytes a pixel: 240,000 bytes; four fit in a megabyte, a fifth pushes the oldest out.
  std::vector<QVImageRef> pictures;
  for (uint16_t i = 0; i < 5; ++i) pictures.push_back(Picture(200, 200, uint16_t(1000 * (i + 1))));
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Save(QString("p%1").arg(i), pictures[size_t(i)], "s"), 0);
  EXPECT_EQ(cache()->cachedBytes(), 4 * 240000);
  // A use makes p0 the newest: p1 is the oldest when p4 comes.
  EXPECT_EQ(Size("p0", "s").width, 200);
  ASSERT_EQ(Save("p4", pictures[4], "s"), 0);
  EXPECT_LE(cache()->cachedBytes(), cache()->limitBytes());
  EXPECT_EQ(Size("p1", "s").width, 0);
  for (const char* kept : {"p0", "p2", "p3", "p4"}) EXPECT_EQ(Size(kept, "s").width, 200) << kept;
  // A photo's new picture takes its old one's place.
  ASSERT_EQ(Save("p0", pictures[1], "t"), 0);
  EXPECT_EQ(Size("p0", "s").width, 0);
  ASSERT_EQ(Save("p0", pictures[1], "t"), 0);
  QVDocRef doc = nullptr;
  ASSERT_EQ(cache()->copyCachedDoc("p0", nullptr, doc), 0);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(FirstSample(QVLayerGetImage(QVDocGetLayerAtIndex(doc, 0))), 2000);
  QVDocRelease(doc);
  // Let go by hand; a picture larger than the whole cache is not kept; nothing without a size.
  cache()->invalidatePhoto("p0");
  EXPECT_EQ(Size("p0", "t").width, 0);
  QVImageRef huge = Picture(600, 400, 5);  // 1,440,000 bytes
  ASSERT_EQ(Save("big", huge, "s"), 0);
  EXPECT_EQ(Size("big", "s").width, 0);
  QVImageRelease(huge);
  ASSERT_EQ(QVExportCacheMgr::initialize(QString(), 0), 0);
  ASSERT_EQ(Save("p2", pictures[2], "s"), 0);
  EXPECT_EQ(Size("p2", "s").width, 0);
  for (QVImageRef picture : pictures) QVImageRelease(picture);
  // Refused: no photo, no picture.
  EXPECT_EQ(Save(QString(), nullptr, "s"), 1005);
  _QVSize size{};
  EXPECT_EQ(cache()->getCachedSize(QString(), nullptr, size), 1005);
}

// The edit module saves pictures while exports read them on their own threads: every call at once
// from several threads keeps one picture per photo within the bound, and every document handed out
// is a whole copy of one picture that was saved (never a picture let go under it).
TEST_F(ExportCache, PicturesSavedAndReadFromManyThreadsAtOnceStayWhole) {
  constexpr int kPhotos = 4, kRounds = 200;
  std::vector<QVImageRef> pictures;
  for (int v = 1; v <= 3; ++v) pictures.push_back(Picture(40, 30, uint16_t(v * 1000)));
  std::atomic<int> served{0}, wrong{0}, saved{0}, saversLeft{2};
  std::vector<std::thread> threads;
  // Two savers: each round a photo gets another picture and settings record. They save until the
  // readers have been handed some pictures too: on a busy machine the readers may start only after
  // the savers' rounds, and the reader that lets photos go could empty the cache before the others read.
  constexpr int kServedAtLeast = 30;
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds || served.load() < kServedAtLeast; ++r) {
        const int v = (r + t) % 3;
        const QByteArray settings = "s" + QByteArray::number(v);
        Save(QStringLiteral("p%1").arg((r + t) % kPhotos), pictures[size_t(v)], settings.constData());
        ++saved;
      }
      --saversLeft;
    });
  // Three readers: the size, then a copy, checked sample by sample; one also lets photos go. They
  // start once a picture is saved and read for as long as the savers save (a reader that ran its
  // rounds before the first save would find nothing to check).
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&, t] {
      while (saved.load() == 0) std::this_thread::yield();
      for (int r = 0; r < kRounds || saversLeft.load() > 0; ++r) {
        const QString guid = QStringLiteral("p%1").arg((r + t) % kPhotos);
        const QByteArray settings = "s" + QByteArray::number(r % 3);
        QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(settings));
        _QVSize size{0, 0};
        if (cache()->getCachedSize(guid, data.get(), size) != 0) ++wrong;
        QVDocRef doc = nullptr;
        if (cache()->copyCachedDoc(guid, nullptr, doc) != 0) ++wrong;
        if (doc) {
          QVImageRef image = QVDocGetCompositeImage(doc);
          const uint16_t first = image ? FirstSample(image) : 0;
          uint16_t last[3] = {};
          if (image) QVImageRead(image, _QVRect{39, 29, 1, 1}, 0, -1, last, 6);
          if (first == 0 || first % 1000 != 0 || last[0] != first || QVImageGetWidth(image) != 40) ++wrong;
          ++served;
          QVDocRelease(doc);
        }
        if (t == 2 && r % 7 == 0) cache()->invalidatePhoto(guid);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GE(served.load(), kServedAtLeast);
  EXPECT_LE(cache()->cachedBytes(), cache()->limitBytes());
  EXPECT_EQ(cache()->cachedBytes() % (40 * 30 * 6), 0);
  EXPECT_LE(cache()->cachedBytes(), int64_t(kPhotos) * 40 * 30 * 6);
  for (QVImageRef picture : pictures) QVImageRelease(picture);
}

}  // namespace
