// The scripted cameras: listings, previews and reads from memory, with the faults asked for.
#include "QVFakeCameraAccess.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

QVFakeCameraAccess::~QVFakeCameraAccess() = default;

void QVFakeCameraAccess::setFirstListingDone(bool done) {
  std::lock_guard<std::mutex> hold(fLock);
  fFirstDone = done;
}

void QVFakeCameraAccess::announce(bool found, const CameraDevice& device) {
  Listener listener;
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (!fFirstDone) return;
    listener = fListener;
  }
  if (listener) listener(found, device);
}

void QVFakeCameraAccess::plug(const CameraDevice& device, const QList<FakeFile>& files) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    Fake fake;
    fake.device = device;
    fake.files = files;
    fFakes.insert(device.id, fake);
    if (!fOrder.contains(device.id)) fOrder << device.id;
  }
  announce(true, device);
}

void QVFakeCameraAccess::unplug(const QString& id) {
  CameraDevice device;
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (!fFakes.contains(id)) return;
    device = fFakes.take(id).device;
    fOrder.removeAll(id);
  }
  fChanged.notify_all();
  announce(false, device);
}

void QVFakeCameraAccess::unplugAfterReads(const QString& id, int reads) {
  std::lock_guard<std::mutex> hold(fLock);
  if (fFakes.contains(id)) fFakes[id].unplugAfter = reads;
}

void QVFakeCameraAccess::setListStatus(const QString& id, Status status) {
  std::lock_guard<std::mutex> hold(fLock);
  if (fFakes.contains(id)) fFakes[id].listStatus = status;
}

void QVFakeCameraAccess::setStallReads(bool stall) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    fStall = stall;
  }
  fChanged.notify_all();
}

int QVFakeCameraAccess::readsStarted() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fReadsStarted;
}

void QVFakeCameraAccess::setListener(Listener listener) {
  std::lock_guard<std::mutex> hold(fLock);
  fListener = std::move(listener);
}

bool QVFakeCameraAccess::firstListingDone() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fFirstDone;
}

QList<CameraDevice> QVFakeCameraAccess::cameras() const {
  std::lock_guard<std::mutex> hold(fLock);
  QList<CameraDevice> devices;
  for (const QString& id : fOrder) devices << fFakes.value(id).device;
  return devices;
}

const QVFakeCameraAccess::FakeFile* QVFakeCameraAccess::findFile(const Fake& fake, const CameraItem& file) const {
  for (const FakeFile& f : fake.files)
    if (f.file.folder == file.folder && f.file.name == file.name) return &f;
  return nullptr;
}

ICameraAccess::Status QVFakeCameraAccess::listFiles(const QString& id, int limit, QList<CameraItem>& out,
                                                    bool& outTruncated) {
  out.clear();
  outTruncated = false;
  std::lock_guard<std::mutex> hold(fLock);
  if (!fFakes.contains(id)) return kUnknown;
  const Fake& fake = fFakes[id];
  if (fake.listStatus != kOk) return fake.listStatus;
  for (const FakeFile& f : fake.files) {
    if (out.size() >= limit) {
      outTruncated = true;
      break;
    }
    out << f.file;
  }
  return kOk;
}

ICameraAccess::Status QVFakeCameraAccess::thumbnail(const QString& id, const CameraItem& file, QByteArray& out) {
  out.clear();
  std::lock_guard<std::mutex> hold(fLock);
  if (!fFakes.contains(id)) return kGone;
  const FakeFile* f = findFile(fFakes[id], file);
  if (!f || f->preview.isEmpty()) return kFailed;
  out = f->preview;
  return kOk;
}

ICameraAccess::Status QVFakeCameraAccess::readFile(const QString& id, const CameraItem& file, const QString& target,
                                                   const std::atomic<bool>* cancel) {
  std::unique_lock<std::mutex> hold(fLock);
  ++fReadsStarted;
  if (!fFakes.contains(id)) return kGone;
  const QByteArray path = QFile::encodeName(target);
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return kFailed;
  Fake& fake = fFakes[id];
  const FakeFile* f = findFile(fake, file);
  Status status = f ? f->readStatus : kFailed;
  QByteArray bytes = f ? f->bytes : QByteArray();
  const bool vanish = fake.unplugAfter >= 0 && fake.reads >= fake.unplugAfter;
  ++fake.reads;
  if (vanish) bytes.truncate(bytes.size() / 2);  // what arrived before the cable came out
  if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) status = kFailed;
  ::close(fd);
  if (vanish) {
    const CameraDevice device = fake.device;
    fFakes.remove(id);
    fOrder.removeAll(id);
    status = kGone;
    hold.unlock();
    ::unlink(path.constData());
    announce(false, device);
    return status;
  }
  fChanged.wait(hold, [&] { return !fStall || !fFakes.contains(id) || (cancel && cancel->load()); });
  if (!fFakes.contains(id))
    status = kGone;
  else if (cancel && cancel->load())
    status = kCancelled;
  else if (status == kOk && f && file.size >= 0 && bytes.size() > file.size + 1024 * 1024)
    status = kTooLong;
  hold.unlock();
  if (status != kOk) ::unlink(path.constData());
  return status;
}
