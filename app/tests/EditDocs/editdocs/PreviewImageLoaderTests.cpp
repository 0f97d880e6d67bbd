// The preview image loader over the real preview service: a worker gets a photo's picture as a
// document; a missing file, a file that does not decode and the main thread end without one.
#include <QFile>

#include <future>
#include <random>
#include <thread>

#include "EditDocsSupport.h"
#include "PCPreviewImageLoader.h"
#include "QVDoc.h"
#include "QVPreviewSvcInfo.h"
#include "QVQtPath.h"

namespace editdocstest {
namespace {

using PreviewLoader = ServicesTest;

// loadDoc on a worker (the main thread keeps running its loop): the code, the document's size.
std::pair<int, QSize> LoadOnWorker(const QString& path, const _QVSize* size) {
  auto result = std::async(std::launch::async, [&] {
    PCPreviewImageLoader loader;
    const int err = loader.loadDoc(QVQtPath(path), nullptr, size);
    QVDocRef doc = loader.doc();
    const _QVRect bounds = doc ? QVDocGetBounds(doc) : _QVRect{0, 0, 0, 0};
    return std::make_pair(err, QSize(bounds.width, bounds.height));
  });
  while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) QCoreApplication::processEvents();
  return result.get();
}

TEST_F(PreviewLoader, AWorkerGetsThePhotosPictureOrAnEarlyEmptyAnswer) {
  Photo("big.jpg", 1600, 1200);
  QFile broken(photos + "/broken.jpg");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("\xff\xd8 not a jpeg");
  broken.close();
  const _QVSize small{200, 200};
  const struct {
    const char* what;
    QString file;
    const _QVSize* size;
    int code;
    bool picture;
    QSize fits;
  } cases[] = {{"a JPEG at 800 x 800", "big.jpg", nullptr, 0, true, QSize(800, 800)},
               {"a JPEG at a size asked for", "big.jpg", &small, 0, true, QSize(200, 200)},
               {"a file that does not decode", "broken.jpg", nullptr, 0, false, QSize()},
               {"a missing file", "none.jpg", nullptr, -1, false, QSize()}};
  for (const auto& c : cases) {
    const auto [err, size] = LoadOnWorker(photos + "/" + c.file, c.size);
    EXPECT_EQ(err, c.code) << c.what;
    EXPECT_EQ(!size.isEmpty(), c.picture) << c.what;
    if (c.picture) {
      EXPECT_LE(size.width(), c.fits.width()) << c.what;
      EXPECT_LE(size.height(), c.fits.height()) << c.what;
      EXPECT_GE(size.width(), c.fits.width() / 2) << c.what;
    }
  }
}

TEST_F(PreviewLoader, TheMainThreadIsRefused) {
  Photo("main.jpg");
  PCPreviewImageLoader loader;
  EXPECT_EQ(loader.loadDoc(QVQtPath(photos + "/main.jpg"), nullptr, nullptr), 1005);
  EXPECT_EQ(loader.doc(), nullptr);
}

// Replies racing the waits: each wait ends with the reply it was given, whenever it came.
TEST(PreviewLoaderReplies, RepliesBeforeOrDuringTheWaitAreSeen) {
  std::mt19937 random(7);
  for (int i = 0; i < 200; ++i) {
    PCPreviewImageLoader loader;
    const int delayUs = int(random() % 500);
    const bool error = i % 2 == 1;
    std::thread reply([&] {
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
      QVPreviewSvcInfo info;
      if (error) {
        info.result = 5;
        loader.previewError(info);
      } else {
        info.picture = QImage(8, 6, QImage::Format_RGB32);
        info.picture.fill(Qt::red);
        loader.previewReady(info);
      }
    });
    reply.join();
    EXPECT_EQ(loader.status(), error ? 5 : 0);
    EXPECT_EQ(loader.doc() != nullptr, !error);
  }
}

}  // namespace
}  // namespace editdocstest
