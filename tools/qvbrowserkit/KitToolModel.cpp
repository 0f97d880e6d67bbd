// The kit tool's model.
#include "KitToolModel.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoBrowserRenderContext.h"

// Supplies thumbnails, labels and paths for keys 1 to fCount, where key k stands for index k - 1.
// imageForItem answers from the cache at once and, when the picture is missing or stale, has
// request start a worker; the worker runs makePicture and queues the result in the cache, where a
// later call finds it. fRequested and fFailed are shared with the workers under fLock, and
// fRunning counts the workers the destructor must wait for.
KitToolModel::KitToolModel(int count) : fCount(std::max(0, count)) {}

KitToolModel::KitToolModel(const QStringList& files) : fCount(static_cast<int>(files.size())), fFiles(files) {}

KitToolModel::~KitToolModel() {
  // Workers use this object through their captured pointer, so they must finish before any member
  // goes away.
  waitForWorkers();
  if (fCache) fCache->Release();
}

void KitToolModel::setCache(ZarvoBrowserCache* cache) {
  // The new reference is taken before the old one is dropped, so setting the same cache again
  // cannot destroy it.
  if (cache) cache->AddRef();
  if (fCache) fCache->Release();
  fCache = cache;
}

ZarvoBrowserControllerScene* KitToolModel::makeScene() const {
  auto* scene = new ZarvoBrowserControllerScene();
  for (int i = 0; i < fCount; ++i) {
    auto* item = new ZarvoBrowserModelItemFile();
    item->setKey(QVExploreKey(QVExploreKey::kOriginCatalogue, i + 1));
    scene->push_back(item);
    // Gives up the reference from new, leaving the item to the scene.
    item->Release();
  }
  return scene;
}

void KitToolModel::waitForWorkers() {
  while (fRunning.load() > 0) QThread::msleep(5);
}

bool KitToolModel::settled(const QVExploreKey& key, ZarvoBrowserRenderContext* context) {
  {
    std::lock_guard<std::mutex> locker(fLock);
    // A failed decode is never tried again, so waiting longer would not help.
    if (fFailed.contains(key.identifier())) return true;
  }
  // Any size: the cells ask for their picture area, smaller than the cell.
  return fCache && fCache->exists(key, QSize(), context);
}

QImage KitToolModel::imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                                  bool) {
  if (!fCache || !context || key.identifier() < 1 || key.identifier() > fCount) return {};
  // A 200 x 150 cell at ratio 2 asks for 400 x 300 pixels.
  const QSize pixels = size * std::max(1, context->devicePixelRatio);
  int serial = -1;
  bool stale = false;
  QImage picture = fCache->get(key, pixels, context, serial, stale, 10);
  // Asked again whenever it is missing (never made, or evicted since) and not on its way.
  if ((picture.isNull() || stale) && !fCache->waiting(key, pixels, 1, context)) request(key, context, pixels);
  // A stale picture is still returned while its replacement is made; the ratio makes it draw at
  // the cell's logical size.
  if (!picture.isNull()) picture.setDevicePixelRatio(context->devicePixelRatio);
  return picture;
}

void KitToolModel::request(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& pixels) {
  {
    std::lock_guard<std::mutex> locker(fLock);
    const QPair<qint64, quintptr> id(key.identifier(), reinterpret_cast<quintptr>(context));
    // Size is not part of the id, so one key and context has at most one decode under way.
    if (fRequested.contains(id) || fFailed.contains(key.identifier())) return;
    fRequested.insert(id);
  }
  ZarvoBrowserCache* cache = fCache;
  // The worker holds its own reference, since setCache may replace fCache meanwhile.
  cache->AddRef();
  // Counted before the start, so waitForWorkers also sees a worker still queued.
  fRunning.fetch_add(1);
  const int index = static_cast<int>(key.identifier() - 1);
  QThreadPool::globalInstance()->start([this, cache, key, context, pixels, index] {
    const QImage picture = makePicture(index, pixels);
    if (!picture.isNull()) cache->queuePreviewForResize(key, picture, pixels, 1, QString(), context);
    {
      std::lock_guard<std::mutex> locker(fLock);
      if (picture.isNull()) fFailed.insert(key.identifier());
      // Removed only after the picture is queued, and needed so that an evicted picture can be
      // asked for again.
      fRequested.remove(QPair<qint64, quintptr>(key.identifier(), reinterpret_cast<quintptr>(context)));
    }
    cache->Release();
    // Must stay last: at zero the destructor may go on, and this object may vanish.
    fRunning.fetch_sub(1);
  });
}

QImage KitToolModel::makePicture(int index, const QSize& pixels) const {
  if (!fFiles.isEmpty()) {
    // Decoded scaled on read (no larger than twice the cell) with the file's orientation applied.
    QImageReader reader(fFiles.at(index));
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty()) {
      QSize target = full;
      const QSize limit = pixels * 2;
      if (full.width() > limit.width() || full.height() > limit.height()) {
        // For a limit of 400 x 400, a 4000 x 2000 picture is read at 400 x 200.
        target = full.scaled(limit, Qt::KeepAspectRatio);
      }
      // A 10000 x 10 strip would scale to 400 x 0; this keeps it at 400 x 1.
      reader.setScaledSize(target.expandedTo(QSize(1, 1)));
    }
    return reader.read();
  }
  QImage picture(QSize(640, 480), QImage::Format_RGB32);
  // Steps of 47 degrees set neighbours apart: index 1 has hue 47, index 8 has 376 - 360 = 16.
  picture.fill(QColor::fromHsv((index * 47) % 360, 150, 190));
  QPainter painter(&picture);
  QFont font;
  font.setPixelSize(160);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(index));
  return picture;
}

QString KitToolModel::labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType) {
  const qint64 index = key.identifier() - 1;
  if (index < 0 || index >= fCount) return {};
  if (!fFiles.isEmpty()) return QFileInfo(fFiles.at(static_cast<int>(index))).fileName();
  return QString::number(index);
}

QVQtPath KitToolModel::getObjectPathByID(const QVExploreKey& key) {
  const qint64 index = key.identifier() - 1;
  // Generated pictures have no file, so their path is empty.
  if (fFiles.isEmpty() || index < 0 || index >= fCount) return {};
  return QVQtPath(fFiles.at(static_cast<int>(index)));
}
