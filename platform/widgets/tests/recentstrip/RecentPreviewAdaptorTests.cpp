// The recent strip's thumbnail source: previews drawn on its worker and handed to the main
// thread, fitted to a cell, a neutral cell for an unreadable photo, no second drawing of what is
// drawn, and answers for photos forgotten (or a source destroyed) while they were being drawn.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "QVExploreKey.h"
#include "QVRecentPreviewAdaptor.h"

namespace {

QVExploreKey RecentKey(int n) { return QVExploreKey(QVExploreKey::kOriginCatalogue, n); }

QString Ramp(const QTemporaryDir& dir, const QString& name, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, 64, y * 255 / height));
  const QString path = dir.filePath(name);
  EXPECT_TRUE(image.save(path, "JPEG"));
  return path;
}

TEST(RecentPreviewAdaptor, DrawsOnItsWorkerAndFitsTheCell) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString good = Ramp(dir, "ramp.jpg", 800, 400);
  const QString damaged = dir.filePath("damaged.jpg");
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8 nothing more");
  }
  QVRecentPreviewAdaptor adaptor;
  QSignalSpy ready(&adaptor, &QVRecentPreviewAdaptor::previewReady);
  const struct {
    QVExploreKey key;
    QString path;
    bool fails;
  } cases[] = {{RecentKey(1), good, false}, {RecentKey(2), damaged, true}, {RecentKey(3), dir.filePath("gone.jpg"), true}};
  for (const auto& c : cases) {
    adaptor.setPath(c.key, c.path);
    ASSERT_TRUE(adaptor.queuePreview(c.key, QSize(400, 300), QString()));
  }
  EXPECT_FALSE(adaptor.queuePreview(RecentKey(9), QSize(400, 300), QString())) << "a photo without a path";
  EXPECT_EQ(adaptor.pendingCount(), 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() == 3; }, 10000));
  EXPECT_EQ(adaptor.pendingCount(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    bool available = true;
    const QImage cell = adaptor.image(c.key, QSize(100, 100), available);
    EXPECT_EQ(adaptor.failed(c.key), c.fails);
    EXPECT_EQ(available, !c.fails);
    EXPECT_EQ(adaptor.serial(c.key), 1);
    if (c.fails) {
      EXPECT_EQ(cell, QVRecentPreviewAdaptor::neutralCell(QSize(100, 100), QFileInfo(c.path).fileName()));
    } else {
      EXPECT_EQ(cell.size(), QSize(100, 50)) << "fitted, its shape kept";
      EXPECT_GT(qRed(cell.pixel(95, 25)), qRed(cell.pixel(4, 25)) + 150);
    }
  }
  // What is drawn for that size and profile is not drawn again; another size is.
  EXPECT_TRUE(adaptor.queuePreview(RecentKey(1), QSize(400, 300), QString()));
  EXPECT_EQ(adaptor.pendingCount(), 0);
  EXPECT_TRUE(adaptor.queuePreview(RecentKey(1), QSize(200, 150), QString()));
  EXPECT_EQ(adaptor.pendingCount(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return adaptor.serial(RecentKey(1)) == 2; }, 10000));
}

// Photos forgotten or moved while drawn get no answer; a source destroyed with work queued waits
// for the photo being drawn and drops the rest.
TEST(RecentPreviewAdaptor, ForgottenWhileDrawing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList paths;
  for (int i = 0; i < 6; ++i) paths << Ramp(dir, QString("big-%1.jpg").arg(i), 2400, 1600);
  {
    QVRecentPreviewAdaptor adaptor;
    QSignalSpy ready(&adaptor, &QVRecentPreviewAdaptor::previewReady);
    for (int i = 0; i < 6; ++i) {
      adaptor.setPath(RecentKey(i + 1), paths[i]);
      adaptor.queuePreview(RecentKey(i + 1), QSize(800, 600), QString());
    }
    adaptor.forget(RecentKey(1));
    adaptor.setPath(RecentKey(2), paths[5]);  // moved: the queued answer is for the old file
    EXPECT_EQ(adaptor.pendingCount(), 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return adaptor.pendingCount() == 0; }, 20000));
    QTest::qWait(50);
    EXPECT_EQ(ready.count(), 4);
    EXPECT_FALSE(adaptor.knows(RecentKey(1)));
    EXPECT_EQ(adaptor.serial(RecentKey(2)), 0) << "nothing drawn for the moved photo";
  }
  QVRecentPreviewAdaptor adaptor;
  for (int i = 0; i < 6; ++i) {
    adaptor.setPath(RecentKey(i + 1), paths[i]);
    adaptor.queuePreview(RecentKey(i + 1), QSize(800, 600), QString());
  }
}

}  // namespace
