// Detection, the per-camera workers, listings, previews and file reads over libgphoto2.
#include "QVGPhotoCameraAccess.h"

#include <QDir>
#include <QFileInfo>

#include <deque>
#include <future>

#include <dlfcn.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gphoto2/gphoto2.h>

namespace {

constexpr qint64 kReadSlack = 1024 * 1024;
constexpr qint64 kPreviewLimit = 16 * 1024 * 1024;
constexpr int kFolderDepthLimit = 16;

const char kDirectoryModel[] = "Directory Browse";

ICameraAccess::Status GPhotoStatus(int rc) {
  switch (rc) {
    case GP_OK:
      return ICameraAccess::kOk;
    case GP_ERROR_CAMERA_BUSY:
      return ICameraAccess::kBusy;
    case GP_ERROR_IO_USB_CLAIM:
      return ICameraAccess::kClaimed;
    case GP_ERROR_IO_USB_FIND:
    case GP_ERROR_MODEL_NOT_FOUND:
      return ICameraAccess::kGone;
    case GP_ERROR_CANCEL:
      return ICameraAccess::kCancelled;
    default:
      return ICameraAccess::kFailed;
  }
}

bool IsIoError(int rc) { return rc <= GP_ERROR_IO && rc >= GP_ERROR_IO_USB_FIND; }

bool MediaKind(const QString& name, const char* mime, bool& outVideo) {
  const QString type = QString::fromLatin1(mime ? mime : "");
  static const QStringList kPhotos = {"jpg", "jpeg", "heic", "heif", "png", "tif", "tiff", "dng", "cr2", "cr3",
                                      "nef", "nrw",  "arw",  "srf",  "sr2", "orf", "rw2",  "raf", "pef", "srw",
                                      "x3f", "3fr",  "iiq",  "mos",  "erf", "kdc", "mrw",  "rwl", "gpr"};
  static const QStringList kVideos = {"mov", "mp4", "m4v", "avi", "mts", "m2ts", "3gp", "mpg", "mpeg", "wmv"};
  const QString suffix = QFileInfo(name).suffix().toLower();
  outVideo = type.startsWith(QLatin1String("video/")) || kVideos.contains(suffix);
  return outVideo || type.startsWith(QLatin1String("image/")) || kPhotos.contains(suffix);
}

GPContextFeedback CancelAsked(GPContext*, void* data) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(data);
  return cancel && cancel->load() ? GP_CONTEXT_FEEDBACK_CANCEL : GP_CONTEXT_FEEDBACK_OK;
}

QString SerialFromSummary(const char* text) {
  for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1String("Serial Number:"), Qt::CaseInsensitive)) return trimmed.mid(14).trimmed();
  }
  return {};
}

// libgphoto2 opens every camlib and port library to list them and closes each again; some keep
// allocations in their own static data, which unmapping a module turns into a leak at every
// listing. Opened once here and never unmapped, each keeps its state for the process.
void KeepModulesMapped() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const char* folder : {ZELK_GPHOTO_CAMLIBS, ZELK_GPHOTO_IOLIBS}) {
      const QDir dir(QString::fromUtf8(folder));
      for (const QString& name : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
        if (void* module = dlopen(QFile::encodeName(dir.filePath(name)).constData(), RTLD_LAZY | RTLD_NODELETE))
          dlclose(module);
      }
    }
  });
}

}  // namespace

// One camera's thread: it opens the camera on first use and alone calls libgphoto2 on it.
class QVGPhotoCameraAccess::Worker {
 public:
  Worker(QString model, QString port) : fModel(std::move(model)), fPort(std::move(port)) {
    fThread = std::thread([this] { loop(); });
  }
  ~Worker() {
    {
      std::lock_guard<std::mutex> hold(fLock);
      fStopping = true;
    }
    fChanged.notify_all();
    fThread.join();
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs job on the camera's thread with its opened camera (null when it cannot be opened, the
  // open's code beside it) and waits for its answer.
  template <typename T>
  T run(std::function<T(Camera*, GPContext*, int)> job) {
    auto task = std::make_shared<std::packaged_task<T()>>([this, job] { return job(open(), fContext, fOpenRc); });
    std::future<T> answer = task->get_future();
    {
      std::lock_guard<std::mutex> hold(fLock);
      fJobs.emplace_back([task] { (*task)(); });
    }
    fChanged.notify_one();
    return answer.get();
  }

  std::atomic<bool> gone{false};
  QString testFolder;  // a folder served as a camera: present while its ".present" file is

 private:
  Camera* open() {
    if (fCamera || fOpenRc != GP_OK) return fCamera;
    CameraAbilitiesList* abilities = nullptr;
    GPPortInfoList* ports = nullptr;
    int rc = gp_abilities_list_new(&abilities);
    if (rc == GP_OK) rc = gp_abilities_list_load(abilities, fContext);
    if (rc >= GP_OK) rc = gp_port_info_list_new(&ports);
    if (rc == GP_OK) rc = gp_port_info_list_load(ports);
    if (rc >= GP_OK) rc = gp_camera_new(&fCamera);
    if (rc == GP_OK) {
      const int model = gp_abilities_list_lookup_model(abilities, fModel.toUtf8().constData());
      CameraAbilities a;
      rc = model < 0 ? model : gp_abilities_list_get_abilities(abilities, model, &a);
      if (rc == GP_OK) rc = gp_camera_set_abilities(fCamera, a);
    }
    if (rc == GP_OK) {
      const int at = gp_port_info_list_lookup_path(ports, fPort.toUtf8().constData());
      GPPortInfo info;
      rc = at < 0 ? at : gp_port_info_list_get_info(ports, at, &info);
      if (rc == GP_OK) rc = gp_camera_set_port_info(fCamera, info);
    }
    if (rc == GP_OK) rc = gp_camera_init(fCamera, fContext);
    if (ports) gp_port_info_list_free(ports);
    if (abilities) gp_abilities_list_free(abilities);
    if (rc != GP_OK) {
      if (fCamera) gp_camera_free(fCamera);
      fCamera = nullptr;
      // Busy or claimed now may be free later: only those are tried again.
      fOpenRc = (rc == GP_ERROR_CAMERA_BUSY || rc == GP_ERROR_IO_USB_CLAIM) ? GP_OK : rc;
      fLastOpenRc = rc;
      return nullptr;
    }
    return fCamera;
  }

  void loop() {
    fContext = gp_context_new();
    std::unique_lock<std::mutex> hold(fLock);
    for (;;) {
      fChanged.wait(hold, [this] { return fStopping || !fJobs.empty(); });
      if (fJobs.empty()) break;
      std::function<void()> job = std::move(fJobs.front());
      fJobs.pop_front();
      hold.unlock();
      job();
      hold.lock();
    }
    hold.unlock();
    if (fCamera) {
      gp_camera_exit(fCamera, fContext);
      gp_camera_free(fCamera);
    }
    gp_context_unref(fContext);
  }

 public:
  int lastOpenRc() const { return fLastOpenRc; }

 private:
  const QString fModel;
  const QString fPort;
  Camera* fCamera = nullptr;      // the worker thread's only
  GPContext* fContext = nullptr;  // the worker thread's only
  int fOpenRc = GP_OK;
  int fLastOpenRc = GP_OK;
  std::mutex fLock;
  std::condition_variable fChanged;
  std::deque<std::function<void()>> fJobs;  // guarded by fLock
  bool fStopping = false;                   // guarded by fLock
  std::thread fThread;
};

QStringList QVGPhotoCameraAccess::defaultTestFolders() {
  if (qEnvironmentVariableIsEmpty("ZELK_STARTUP_TRACE")) return {};
  QStringList folders;
  for (const QString& folder : qEnvironmentVariable("ZELK_TEST_CAMERAS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
    folders << QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  return folders;
}

QVGPhotoCameraAccess::QVGPhotoCameraAccess(int pollMs, QStringList testFolders)
    : fPollMs(pollMs), fTestFolders(std::move(testFolders)) {
  KeepModulesMapped();
  fDetector = std::thread([this] { detectLoop(); });
}

QVGPhotoCameraAccess::~QVGPhotoCameraAccess() {
  {
    std::lock_guard<std::mutex> hold(fLock);
    fStopping = true;
  }
  fWake.notify_all();
  fDetector.join();
  std::lock_guard<std::mutex> hold(fLock);
  fWorkers.clear();
}

void QVGPhotoCameraAccess::setListener(Listener listener) {
  std::lock_guard<std::mutex> hold(fLock);
  fListener = std::move(listener);
}

bool QVGPhotoCameraAccess::firstListingDone() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fFirstDone;
}

QList<CameraDevice> QVGPhotoCameraAccess::cameras() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fCameras;
}

QList<QVGPhotoCameraAccess::Found> QVGPhotoCameraAccess::detect() {
  QList<Found> found;
  for (const QString& folder : fTestFolders) {
    if (!QFileInfo::exists(folder + QStringLiteral("/.present"))) continue;
    const QString port = QStringLiteral("disk:") + folder;
    found << Found{CameraDevice{port, QFileInfo(folder).fileName(), port}, QString::fromLatin1(kDirectoryModel)};
  }
  if (!fTestFolders.isEmpty()) return found;
  // The bus is asked again only when its devices changed (each asking opens every camlib and
  // port library); a machine without USB is never asked.
  const QStringList bus =
      QDir(QStringLiteral("/sys/bus/usb/devices")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  if (bus == fLastBus) return fLastFound;
  fLastBus = bus;
  fLastFound.clear();
  if (bus.isEmpty()) return found;
  // What the camlibs recognise on the USB ports (mass storage is a volume, never here).
  GPContext* context = gp_context_new();
  CameraAbilitiesList* abilities = nullptr;
  GPPortInfoList* ports = nullptr;
  CameraList* list = nullptr;
  if (gp_abilities_list_new(&abilities) == GP_OK && gp_abilities_list_load(abilities, context) >= GP_OK &&
      gp_port_info_list_new(&ports) == GP_OK && gp_port_info_list_load(ports) >= GP_OK && gp_list_new(&list) == GP_OK &&
      gp_abilities_list_detect(abilities, ports, list, context) >= GP_OK) {
    const int count = gp_list_count(list);
    for (int i = 0; i < count; ++i) {
      const char* model = nullptr;
      const char* port = nullptr;
      if (gp_list_get_name(list, i, &model) != GP_OK || gp_list_get_value(list, i, &port) != GP_OK) continue;
      if (!model || !port || qstrcmp(model, kDirectoryModel) == 0) continue;
      found << Found{CameraDevice{QString(), QString::fromUtf8(model), QString::fromUtf8(port)},
                     QString::fromUtf8(model)};
    }
  }
  if (list) gp_list_free(list);
  if (ports) gp_port_info_list_free(ports);
  if (abilities) gp_abilities_list_free(abilities);
  gp_context_unref(context);
  fLastFound = found;
  return found;
}

void QVGPhotoCameraAccess::detectLoop() {
  QMap<QString, QString> idByPort;  // ids read from the cameras' summaries, by port
  std::unique_lock<std::mutex> hold(fLock);
  while (!fStopping) {
    hold.unlock();
    const QList<Found> found = detect();
    QList<CameraDevice> now;
    QMap<QString, std::shared_ptr<Worker>> made;
    QMap<QString, QString> ports;
    for (const Found& f : found) ports.insert(f.device.port, f.model);
    for (auto it = idByPort.begin(); it != idByPort.end();)
      it = ports.contains(it.key()) ? std::next(it) : idByPort.erase(it);
    for (Found f : found) {
      std::shared_ptr<Worker> worker;
      {
        std::lock_guard<std::mutex> relock(fLock);
        for (const auto& w : fWorkers)
          if (idByPort.value(f.device.port) == fWorkers.key(w)) worker = w;
      }
      if (!worker) {
        worker = std::make_shared<Worker>(f.model, f.device.port);
        if (f.model == QLatin1String(kDirectoryModel)) worker->testFolder = f.device.port.mid(5);
      }
      if (f.device.id.isEmpty()) {
        // The serial number, where the camera tells one, follows the camera to another port.
        if (!idByPort.contains(f.device.port)) {
          const QString serial = worker->run<QString>([](Camera* camera, GPContext* context, int) {
            CameraText summary;
            if (!camera || gp_camera_get_summary(camera, &summary, context) != GP_OK) return QString();
            return SerialFromSummary(summary.text);
          });
          idByPort.insert(f.device.port, serial.isEmpty() ? f.device.port : f.device.name + QLatin1Char('#') + serial);
        }
        f.device.id = idByPort.value(f.device.port);
      }
      now << f.device;
      made.insert(f.device.id, worker);
    }
    QList<std::pair<bool, CameraDevice>> changes;
    Listener listener;
    QList<std::shared_ptr<Worker>> dropped;
    hold.lock();
    if (fStopping) break;
    for (const CameraDevice& device : fCameras) {
      bool still = false;
      for (const CameraDevice& d : now) still = still || d.id == device.id;
      if (!still) {
        changes.append({false, device});
        if (auto w = fWorkers.value(device.id)) {
          w->gone = true;
          dropped << w;
        }
        fWorkers.remove(device.id);
      }
    }
    for (const CameraDevice& device : now) {
      bool before = false;
      for (const CameraDevice& d : fCameras) before = before || d.id == device.id;
      if (!before) changes.append({true, device});
      fWorkers.insert(device.id, made.value(device.id));
    }
    fCameras = now;
    const bool announce = fFirstDone;
    fFirstDone = true;
    listener = fListener;
    hold.unlock();
    dropped.clear();  // each worker ends once its last caller lets go
    if (announce && listener)
      for (const auto& change : changes) listener(change.first, change.second);
    hold.lock();
    fWake.wait_for(hold, std::chrono::milliseconds(fPollMs), [this] { return fStopping; });
  }
}

std::shared_ptr<QVGPhotoCameraAccess::Worker> QVGPhotoCameraAccess::worker(const QString& id) const {
  std::lock_guard<std::mutex> hold(fLock);
  return fWorkers.value(id);
}

bool QVGPhotoCameraAccess::present(const std::shared_ptr<Worker>& worker) const {
  if (worker->gone) return false;
  return worker->testFolder.isEmpty() || QFileInfo::exists(worker->testFolder + QStringLiteral("/.present"));
}

ICameraAccess::Status QVGPhotoCameraAccess::listFiles(const QString& id, int limit, QList<CameraItem>& out,
                                                      bool& outTruncated) {
  out.clear();
  outTruncated = false;
  const std::shared_ptr<Worker> w = worker(id);
  if (!w) return kUnknown;
  if (!present(w)) return kGone;
  const auto listed =
      w->run<std::pair<int, QList<CameraItem>>>([limit, &outTruncated](Camera* camera, GPContext* context, int) {
        QList<CameraItem> files;
        if (!camera) return std::pair<int, QList<CameraItem>>(GP_ERROR, files);
        int rc = GP_OK;
        // Breadth first from the root; folder names are the device's, kept as text.
        QList<std::pair<QString, int>> folders{{QStringLiteral("/"), 0}};
        while (!folders.isEmpty() && rc >= GP_OK) {
          const auto [folder, depth] = folders.takeFirst();
          const QByteArray path = folder.toUtf8();
          CameraList* list = nullptr;
          gp_list_new(&list);
          rc = gp_camera_folder_list_files(camera, path.constData(), list, context);
          const int count = rc >= GP_OK ? gp_list_count(list) : 0;
          for (int i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (gp_list_get_name(list, i, &name) != GP_OK || !name) continue;
            CameraFileInfo info;
            const int infoRc = gp_camera_file_get_info(camera, path.constData(), name, &info, context);
            bool video = false;
            const char* mime = infoRc == GP_OK && (info.file.fields & GP_FILE_INFO_TYPE) ? info.file.type : nullptr;
            if (!MediaKind(QString::fromUtf8(name), mime, video)) continue;
            if (files.size() >= limit) {
              outTruncated = true;
              break;
            }
            CameraItem file;
            file.folder = folder;
            file.name = QString::fromUtf8(name);
            file.isVideo = video;
            if (infoRc == GP_OK && (info.file.fields & GP_FILE_INFO_SIZE)) file.size = qint64(info.file.size);
            if (infoRc == GP_OK && (info.file.fields & GP_FILE_INFO_MTIME) && info.file.mtime > 0)
              file.created = QDateTime::fromSecsSinceEpoch(qint64(info.file.mtime), Qt::UTC);
            files << file;
          }
          if (rc >= GP_OK && depth < kFolderDepthLimit && !outTruncated) {
            gp_list_reset(list);
            if (gp_camera_folder_list_folders(camera, path.constData(), list, context) >= GP_OK) {
              const int subCount = gp_list_count(list);
              for (int i = 0; i < subCount; ++i) {
                const char* name = nullptr;
                if (gp_list_get_name(list, i, &name) != GP_OK || !name || name[0] == '.') continue;
                folders << std::pair<QString, int>(
                    (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + QString::fromUtf8(name),
                    depth + 1);
              }
            }
          }
          gp_list_free(list);
        }
        return std::pair<int, QList<CameraItem>>(rc, files);
      });
  if (listed.first < GP_OK) {
    if (!present(w) || (IsIoError(listed.first) && w->gone)) return kGone;
    return GPhotoStatus(listed.first == GP_ERROR && w->lastOpenRc() != GP_OK ? w->lastOpenRc() : listed.first);
  }
  out = listed.second;
  return kOk;
}

ICameraAccess::Status QVGPhotoCameraAccess::thumbnail(const QString& id, const CameraItem& file, QByteArray& out) {
  out.clear();
  const std::shared_ptr<Worker> w = worker(id);
  if (!w) return kUnknown;
  if (!present(w)) return kGone;
  const auto got = w->run<std::pair<int, QByteArray>>([&file](Camera* camera, GPContext* context, int) {
    if (!camera) return std::pair<int, QByteArray>(GP_ERROR, {});
    CameraFile* data = nullptr;
    gp_file_new(&data);
    int rc = gp_camera_file_get(camera, file.folder.toUtf8().constData(), file.name.toUtf8().constData(),
                                GP_FILE_TYPE_PREVIEW, data, context);
    QByteArray bytes;
    const char* at = nullptr;
    unsigned long size = 0;
    if (rc >= GP_OK && gp_file_get_data_and_size(data, &at, &size) == GP_OK && at) {
      if (size > quint64(kPreviewLimit))
        rc = GP_ERROR_CORRUPTED_DATA;
      else
        bytes = QByteArray(at, qsizetype(size));
    }
    gp_file_unref(data);
    return std::pair<int, QByteArray>(rc, bytes);
  });
  if (got.first < GP_OK) return present(w) ? GPhotoStatus(got.first) : kGone;
  out = got.second;
  return kOk;
}

ICameraAccess::Status QVGPhotoCameraAccess::readFile(const QString& id, const CameraItem& file, const QString& target,
                                                     const std::atomic<bool>* cancel) {
  const std::shared_ptr<Worker> w = worker(id);
  if (!w) return kUnknown;
  if (!present(w)) return kGone;
  const QByteArray targetPath = QFile::encodeName(target);
  const int fd = ::open(targetPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return kFailed;
  const int rc = w->run<int>([&file, fd, cancel](Camera* camera, GPContext* context, int) {
    if (!camera) return int(GP_ERROR);
    gp_context_set_cancel_func(context, CancelAsked, const_cast<std::atomic<bool>*>(cancel));
    CameraFile* data = nullptr;
    // The file takes the descriptor over and closes it when it goes.
    int got = gp_file_new_from_fd(&data, dup(fd));
    if (got == GP_OK)
      got = gp_camera_file_get(camera, file.folder.toUtf8().constData(), file.name.toUtf8().constData(),
                               GP_FILE_TYPE_NORMAL, data, context);
    if (data) gp_file_unref(data);
    gp_context_set_cancel_func(context, nullptr, nullptr);
    return got;
  });
  Status status = rc >= GP_OK ? kOk : GPhotoStatus(rc);
  struct stat written {};
  // Not flushed here: whoever keeps the file flushes it before it takes its place.
  if (status == kOk && ::fstat(fd, &written) != 0) status = kFailed;
  if (status == kOk && file.size >= 0 && qint64(written.st_size) > file.size + kReadSlack) status = kTooLong;
  ::close(fd);
  if (status != kOk && (!present(w) || (IsIoError(rc) && w->gone))) status = kGone;
  if (status == kOk && cancel && cancel->load()) status = kCancelled;
  if (status != kOk) ::unlink(targetPath.constData());
  return status;
}
