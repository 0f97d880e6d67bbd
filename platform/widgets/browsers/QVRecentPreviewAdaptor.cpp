// The recent photos strip's thumbnails.
#include "QVRecentPreviewAdaptor.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFileInfo>
#include <QPainter>

#include "QVLog.h"
#include "QVPreviewDisplayTransform.h"
#include "QVPreviewRender.h"

// Draws thumbnails on one worker thread and hands them back to the object's own thread.
// queuePreview marks the entry with a new ticket and pushes a request; work renders it, stores a
// result and queues drain; drain gives each result to finished, which fills the entry and emits
// previewReady, after which image can fit the picture to a cell. The worker does not touch
// fEntries, so only the two queues and the two flags need fLock.
QVRecentPreviewAdaptor::QVRecentPreviewAdaptor(QObject* parent) : QObject(parent) {
  // One photo at a time on a worker of its own: the strip is never urgent.
  fWorker = std::thread([this] { work(); });
}

QVRecentPreviewAdaptor::~QVRecentPreviewAdaptor() {
  {
    std::lock_guard<std::mutex> locker(fLock);
    // Set under the lock, so the worker cannot miss it between testing its wait condition and
    // falling asleep. A preview being drawn is finished first, then dropped by the second fStop
    // test in work.
    fStop = true;
    fRequests.clear();
  }
  fWake.notify_all();
  fWorker.join();
}

void QVRecentPreviewAdaptor::work() {
  // On Linux a thread id given here changes the niceness of that thread alone.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kNice);
  for (;;) {
    Request request;
    {
      std::unique_lock<std::mutex> locker(fLock);
      fWake.wait(locker, [this] { return fStop || !fRequests.empty(); });
      if (fStop) return;
      request = std::move(fRequests.front());
      fRequests.pop_front();
    }
    // Rendered without the lock, so that queuePreview and dropQueued do not wait for a decode.
    QVPreviewRenderResult rendered = QVPreviewRender::render(request.path, request.size, nullptr);
    // Success without a picture becomes a failure, so the cell shows the file name instead of
    // staying blank.
    if (rendered.error == 0 && rendered.picture.isNull()) rendered.error = 1005;
    // A profile the system does not know leaves the picture as the file has it.
    if (rendered.error == 0 && !request.profile.isEmpty())
      QVPreviewDisplayTransform::apply(request.profile, &rendered.picture);
    std::lock_guard<std::mutex> locker(fLock);
    if (fStop) return;
    fResults.push_back({request.key, request.ticket, std::move(rendered.picture), rendered.error});
    // One queued drain takes all results waiting: three previews finished before the event loop
    // turns need one call.
    if (!fDrainQueued) {
      fDrainQueued = true;
      QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
    }
  }
}

void QVRecentPreviewAdaptor::drain() {
  std::deque<Result> results;
  {
    std::lock_guard<std::mutex> locker(fLock);
    // Swapped out so that finished runs unlocked: a slot of previewReady may call queuePreview,
    // which takes this non-recursive mutex again. Clearing the flag under the same lock lets the
    // next result queue a new drain.
    results.swap(fResults);
    fDrainQueued = false;
  }
  for (const Result& result : results) finished(result);
}

void QVRecentPreviewAdaptor::setPath(const QVExploreKey& key, const QString& path) {
  Entry& entry = fEntries[key];
  if (entry.path == path) return;
  const bool pending = entry.pending;
  // The ticket and serial go back to 0. Requests are numbered from 1, so a late answer for the old
  // file finds no match in finished.
  entry = Entry();
  entry.path = path;
  if (pending) --fPending;
  dropQueued(key);
}

void QVRecentPreviewAdaptor::dropQueued(const QVExploreKey& key) {
  std::lock_guard<std::mutex> locker(fLock);
  for (auto it = fRequests.begin(); it != fRequests.end();)
    it = it->key == key ? fRequests.erase(it) : it + 1;
}

void QVRecentPreviewAdaptor::forget(const QVExploreKey& key) {
  auto it = fEntries.find(key);
  if (it == fEntries.end()) return;
  if (it->pending) --fPending;
  fEntries.erase(it);
  dropQueued(key);
}

QString QVRecentPreviewAdaptor::path(const QVExploreKey& key) const {
  auto it = fEntries.constFind(key);
  return it == fEntries.constEnd() ? QString() : it->path;
}

bool QVRecentPreviewAdaptor::queuePreview(const QVExploreKey& key, const QSize& size, const QString& profile) {
  auto it = fEntries.find(key);
  if (it == fEntries.end() || it->path.isEmpty() || size.isEmpty()) return false;
  Entry& entry = *it;
  // A failure counts as an answer too: asking again for the same size and profile returns true and
  // queues nothing, until the path changes or the photo is forgotten.
  if (entry.size == size && entry.profile == profile && (entry.pending || !entry.picture.isNull() || entry.failed))
    return true;
  // An entry counts once however often it is asked again. If ticket 5 is followed by 6 for another
  // size, the answer to 5 is ignored and 6 ends the wait; the earlier picture stays until then.
  if (!entry.pending) ++fPending;
  entry.pending = true;
  entry.size = size;
  entry.profile = profile;
  entry.ticket = ++fNextTicket;
  {
    std::lock_guard<std::mutex> locker(fLock);
    fRequests.push_back({key, entry.ticket, entry.path, size, profile});
  }
  fWake.notify_one();
  return true;
}

void QVRecentPreviewAdaptor::finished(const Result& result) {
  auto it = fEntries.find(result.key);
  // Forgotten, moved or asked again meanwhile: a later answer is awaited, or none.
  if (it == fEntries.end() || it->ticket != result.ticket || !it->pending) return;
  Entry& entry = *it;
  entry.pending = false;
  --fPending;
  if (result.error != 0) QV_LOG_EVENT(result.error);
  entry.failed = result.error != 0;
  entry.picture = entry.failed ? QImage() : result.picture;
  entry.fitted = QImage();
  entry.fittedSize = QSize();
  // Raised once the picture is in place and before the signal, so a listener reads the new serial
  // with the new picture.
  ++entry.serial;
  emit previewReady(result.key);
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
    // The size asked for, not the picture's: 300x200 fitted to 120x120 gives 120x80, and comparing
    // with that would scale again at each call.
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
  // A ninth of the height but at least 8 pixels: 180 gives 20, 60 gives 8.
  font.setPixelSize(qMax(8, size.height() / 9));
  painter.setFont(font);
  const QRect box = cell.rect().adjusted(4, 4, -4, -4);
  painter.drawText(box, Qt::AlignCenter, painter.fontMetrics().elidedText(name, Qt::ElideMiddle, box.width()));
  return cell;
}
