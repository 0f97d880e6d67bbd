// The recent photos strip's thumbnails.
#include "QVRecentPreviewAdaptor.h"

#include <QFileInfo>
#include <QPainter>
#include <QThread>

#include "QVLog.h"
#include "QVPreviewDisplayTransform.h"
#include "QVPreviewRender.h"

QVRecentPreviewAdaptor::QVRecentPreviewAdaptor(QObject* parent) : QObject(parent) {
  // One photo at a time, below the user interface's priority: the strip is never urgent.
  fPool.setMaxThreadCount(1);
  fPool.setThreadPriority(QThread::LowPriority);
}

QVRecentPreviewAdaptor::~QVRecentPreviewAdaptor() {
  fPool.clear();
  fPool.waitForDone();
}

void QVRecentPreviewAdaptor::setPath(const QVExploreKey& key, const QString& path) {
  Entry& entry = fEntries[key];
  if (entry.path == path) return;
  const bool pending = entry.pending;
  entry = Entry();
  entry.path = path;
  if (pending) --fPending;
}

void QVRecentPreviewAdaptor::forget(const QVExploreKey& key) {
  auto it = fEntries.find(key);
  if (it == fEntries.end()) return;
  if (it->pending) --fPending;
  fEntries.erase(it);
}

QString QVRecentPreviewAdaptor::path(const QVExploreKey& key) const {
  auto it = fEntries.constFind(key);
  return it == fEntries.constEnd() ? QString() : it->path;
}

bool QVRecentPreviewAdaptor::queuePreview(const QVExploreKey& key, const QSize& size, const QString& profile) {
  auto it = fEntries.find(key);
  if (it == fEntries.end() || it->path.isEmpty() || size.isEmpty()) return false;
  Entry& entry = *it;
  if (entry.size == size && entry.profile == profile && (entry.pending || !entry.picture.isNull() || entry.failed))
    return true;
  if (!entry.pending) ++fPending;
  entry.pending = true;
  entry.size = size;
  entry.profile = profile;
  entry.ticket = ++fNextTicket;
  const int ticket = entry.ticket;
  const QString path = entry.path;
  fPool.start([this, key, ticket, path, size, profile] {
    QVPreviewRenderResult result = QVPreviewRender::render(path, size, nullptr);
    if (result.error == 0 && result.picture.isNull()) result.error = 1005;
    // A profile the system does not know leaves the picture as the file has it.
    if (result.error == 0 && !profile.isEmpty()) QVPreviewDisplayTransform::apply(profile, &result.picture);
    QMetaObject::invokeMethod(
        this, [this, key, ticket, picture = result.picture, error = result.error] { finished(key, ticket, picture, error); },
        Qt::QueuedConnection);
  });
  return true;
}

void QVRecentPreviewAdaptor::finished(const QVExploreKey& key, int ticket, const QImage& picture, int error) {
  auto it = fEntries.find(key);
  // Forgotten, moved or asked again meanwhile: a later answer is awaited, or none.
  if (it == fEntries.end() || it->ticket != ticket || !it->pending) return;
  Entry& entry = *it;
  entry.pending = false;
  --fPending;
  if (error != 0) QV_LOG_EVENT(error);
  entry.failed = error != 0;
  entry.picture = entry.failed ? QImage() : picture;
  entry.fitted = QImage();
  entry.fittedSize = QSize();
  ++entry.serial;
  emit previewReady(key);
}

QImage QVRecentPreviewAdaptor::image(const QVExploreKey& key, const QSize& size, bool& available) {
  auto it = fEntries.find(key);
  if (it == fEntries.end() || size.isEmpty()) return {};
  Entry& entry = *it;
  available = !entry.failed;
  if (entry.picture.isNull() && !entry.failed) return {};
  if (entry.fittedSize != size || entry.fitted.isNull()) {
    entry.fitted = entry.failed ? neutralCell(size, QFileInfo(entry.path).fileName())
                                : entry.picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    entry.fittedSize = size;
  }
  return entry.fitted;
}

int QVRecentPreviewAdaptor::serial(const QVExploreKey& key) const {
  auto it = fEntries.constFind(key);
  return it == fEntries.constEnd() ? 0 : it->serial;
}

bool QVRecentPreviewAdaptor::failed(const QVExploreKey& key) const {
  auto it = fEntries.constFind(key);
  return it != fEntries.constEnd() && it->failed;
}

QImage QVRecentPreviewAdaptor::neutralCell(const QSize& size, const QString& name) {
  QImage cell(size, QImage::Format_RGB32);
  cell.fill(QColor(0x4a, 0x4a, 0x4a));
  QPainter painter(&cell);
  painter.setPen(QColor(0xc8, 0xc8, 0xc8));
  QFont font = painter.font();
  font.setPixelSize(qMax(8, size.height() / 9));
  painter.setFont(font);
  const QRect box = cell.rect().adjusted(4, 4, -4, -4);
  painter.drawText(box, Qt::AlignCenter, painter.fontMetrics().elidedText(name, Qt::ElideMiddle, box.width()));
  return cell;
}
