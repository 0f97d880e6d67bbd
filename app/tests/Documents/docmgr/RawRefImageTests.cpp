// The photo builder's raw reference image: the camera's embedded rendering of a raw file (or the
// browse cache's picture) set into the format options, over the raw files rawgen.py writes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "BrowseGridSupport.h"
#include "HMPhotoBuilder.h"
#include "QVImage.h"
#include "QVImageFormatOptions.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

class RawRefImage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    browsetest::SetGridRawEngineFiles();
    sDir = new QTemporaryDir();
    const std::string command =
        "/usr/bin/python3 " ZELK_SOURCE_DIR "/tests/fixtures/rawgen.py " + sDir->path().toStdString() + " >/dev/null";
    sWritten = std::system(command.c_str()) == 0;
    QFile jpeg(sDir->path() + "/photo.jpg");  // a photo that is no raw file: any bytes will do
    sWritten = sWritten && jpeg.open(QIODevice::WriteOnly) && jpeg.write("\xFF\xD8\xFF\xD9", 4) == 4;
    jpeg.close();
    QFile garbage(sDir->path() + "/garbage.cr2");  // a raw file's name over bytes that are none
    sWritten = sWritten && garbage.open(QIODevice::WriteOnly) && garbage.write(QByteArray(4096, 'x')) == 4096;
  }
  static void TearDownTestSuite() {
    delete sDir;
    sDir = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(sWritten) << "rawgen.py could not write the raw files";
    options = QVImageFormatOptionsCreate();
  }
  void TearDown() override { QVImageFormatOptionsRelease(options); }
  static QVQtCF::Ref<CFURLRef> Url(const char* name) {
    return QVQtCF::Ref<CFURLRef>(QVQtPathUtils::createURL(QVQtPath(sDir->path() + "/" + name)));
  }
  static _QVSize Size(QVImageRef image) {
    return image ? _QVSize{QVImageGetWidth(image), QVImageGetHeight(image)} : _QVSize{0, 0};
  }
  QVImageFormatOptionsRef options = nullptr;
  static inline QTemporaryDir* sDir = nullptr;
  static inline bool sWritten = false;
};

// The product's builder: no main window here, so the file's own preview serves.
TEST_F(RawRefImage, TheEmbeddedPreviewOfARawFileBecomesTheReference) {
  struct Row {
    const char* what;
    const char* file;
    QVMetaDataOrientation orientation;
    int rc;
    _QVSize size;  // of the reference image; 0 x 0 for none
  };
  const Row rows[] = {
      {"a CR2's full-size preview, fitted into the box (the thumbnail truncates)", "canon.cr2", 0, 0, {1024, 682}},
      {"turned on its side by the orientation", "canon.cr2", 6, 0, {682, 1024}},
      {"a NEF's intermediate preview, as stored", "nikon.nef", 1, 0, {1024, 680}},
      {"a photo that is no raw file: nothing to match", "photo.jpg", 0, 0, {0, 0}},
      {"a missing file", "absent.cr2", 0, 1059, {0, 0}},
      {"an orientation that is none", "canon.cr2", 9, 1005, {0, 0}},
      {"a raw file's name over bytes that are none: the read's failure", "garbage.cr2", 0, -1, {0, 0}},
      {"a raw file without an embedded preview", "cfa.dng", 0, 1026, {0, 0}},
  };
  for (const Row& row : rows) {
    QVImageFormatOptionsSetRefImage(options, nullptr);
    EXPECT_EQ(
        HMPhotoBuilder::loadRawRefImage(Url(row.file).get(), QVExploreKey(1, 7), options, row.orientation, nullptr),
        row.rc)
        << row.what;
    const _QVSize size = Size(QVImageFormatOptionsGetRefImage(options));
    EXPECT_EQ(size.width, row.size.width) << row.what;
    EXPECT_EQ(size.height, row.size.height) << row.what;
    EXPECT_FALSE(QVImageFormatOptionsGetComputeMatchRef(options)) << "the caller asks for the match: " << row.what;
  }
  // A reference the options hold already is replaced by a raw file's and kept for any other.
  QVImageRef earlier = nullptr;
  ASSERT_EQ(
      QVImageCreateWithParams2(QVRectMake(0, 0, 4, 4), 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceTiled, &earlier),
      0);
  QVImageFormatOptionsSetRefImage(options, earlier);
  QVImageRelease(earlier);
  EXPECT_EQ(HMPhotoBuilder::loadRawRefImage(Url("photo.jpg").get(), QVExploreKey(), options, 0, nullptr), 0);
  EXPECT_EQ(QVImageFormatOptionsGetRefImage(options), earlier);
  EXPECT_EQ(HMPhotoBuilder::loadRawRefImage(Url("canon.cr2").get(), QVExploreKey(), options, 0, nullptr), 0);
  EXPECT_EQ(Size(QVImageFormatOptionsGetRefImage(options)).width, 1024);
  EXPECT_EQ(HMPhotoBuilder::loadRawRefImage(Url("canon.cr2").get(), QVExploreKey(), nullptr, 0, nullptr), 1005);
  EXPECT_EQ(HMPhotoBuilder::loadRawRefImage(nullptr, QVExploreKey(), options, 0, nullptr), 1005);
}

// The cached-image loader of the base: asked first, for the box, only for a valid key and the
// orientation the file shows; its failure leaves the file to serve, a cancel ends the load.
TEST_F(RawRefImage, TheCachedPictureServesFirstWhenItCan) {
  QVImageRef cached = nullptr;
  ASSERT_EQ(
      QVImageCreateWithParams2(QVRectMake(0, 0, 64, 48), 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceTiled, &cached),
      0);
  struct Row {
    const char* what;
    const char* file;
    QVExploreKey key;
    QVMetaDataOrientation orientation;
    int loaderRc;
    bool loaderGives;
    int rc;
    int asked;
    _QVSize size;
  };
  const Row rows[] = {
      {"the cached picture", "canon.cr2", QVExploreKey(1, 7), 0, 0, true, 0, 1, {64, 48}},
      {"no cached picture: the file", "canon.cr2", QVExploreKey(1, 7), 0, 0, false, 0, 1, {1024, 682}},
      {"a failing cache: the file", "canon.cr2", QVExploreKey(1, 7), 0, 1003, true, 0, 1, {1024, 682}},
      {"a cancel", "canon.cr2", QVExploreKey(1, 7), 0, 1007, true, 1007, 1, {0, 0}},
      {"another orientation: the file", "canon.cr2", QVExploreKey(1, 7), 1, 0, true, 0, 0, {1024, 682}},
      {"no key: the file", "canon.cr2", QVExploreKey(), 0, 0, true, 0, 0, {1024, 682}},
      {"no raw file: nobody asked", "photo.jpg", QVExploreKey(1, 7), 0, 0, true, 0, 0, {0, 0}},
  };
  for (const Row& row : rows) {
    QVImageFormatOptionsSetRefImage(options, nullptr);
    int asked = 0;
    const QVQtPhotoBuilder::CachedImageLoader loader = [&](const QVExploreKey& key, int width, int height,
                                                           QVImageRef& image) {
      ++asked;
      EXPECT_EQ(key, row.key) << row.what;
      EXPECT_EQ(width, QVQtPhotoBuilder::kRawRefImageSize);
      EXPECT_EQ(height, QVQtPhotoBuilder::kRawRefImageSize);
      image = row.loaderGives ? QVImageRetain(cached) : nullptr;
      return row.loaderRc;
    };
    EXPECT_EQ(
        QVQtPhotoBuilder::loadRawRefImage(Url(row.file).get(), row.key, options, row.orientation, nullptr, loader),
        row.rc)
        << row.what;
    EXPECT_EQ(asked, row.asked) << row.what;
    const _QVSize size = Size(QVImageFormatOptionsGetRefImage(options));
    EXPECT_EQ(size.width, row.size.width) << row.what;
    EXPECT_EQ(size.height, row.size.height) << row.what;
  }
  QVImageRelease(cached);
}

// The product's loader asks the main window's browse services, and answers nothing without them.
TEST_F(RawRefImage, TheProductsLoaderWithoutAMainWindow) {
  HMPhotoBuilder builder;
  ASSERT_TRUE(builder.cachedImageLoader());
  QVImageRef image = reinterpret_cast<QVImageRef>(1);
  EXPECT_EQ(builder.cachedImageLoader()(QVExploreKey(1, 7), 1024, 1024, image), 0);
  EXPECT_EQ(image, nullptr);
}

}  // namespace
