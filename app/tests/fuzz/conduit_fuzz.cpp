// Fuzzes what a host catalogue application's plug-in sends the conduit: a whole "layers" request
// as the local server reads it off the wire and the manager serves it, the "send_meta" body for a
// photo, the migration cache's "mapping.xml" and the file options of a request. The first byte
// picks the reader, the rest is the input; the word ZELKDIR in it stands for this run's folder,
// where a photo, the cache and files that must never be touched lie.
#include <CoreFoundation/CoreFoundation.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "HMConduitFileOptions.h"
#include "HMConduitMgr.h"
#include "HMHostConfig.h"
#include "HMLrMigrationCacheMgr.h"
#include "HMPluginWizardFileDesc.h"
#include "HMSettings.h"
#include "LRDataPayload.h"
#include "QVHttpMessage.h"
#include "QVQtCF.h"
#include "QVQtServerMsg.h"
#include "QVStream.h"

namespace {

struct ConduitFuzzPlace {
  QString dir;      // this run's folder (ZELKDIR)
  QString photo;    // ZELKDIR/photos/a.jpg, a real photo
  QString outside;  // ZELKDIR/outside.zelkmeta: no cache operation may remove it
  QString atTop;    // ZELKDIR/appdata/MigrationCache/Files/top.zelkmeta: not in an entry folder
  QString appData;  // the migration cache's application-data folder
};

// Whether path lies in folder or below it (both absolute and clean).
bool ConduitFuzzWithin(const QString& path, const QString& folder) {
  return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

void ConduitFuzzWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

const ConduitFuzzPlace& ConduitFuzzSetUp() {
  static ConduitFuzzPlace place = [] {
    static int argc = 1;
    static char name[] = "fuzz_conduit";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    ConduitFuzzPlace made;
    const char* home = getenv("ZELK_HOME");
    made.dir = home && *home ? QString::fromLocal8Bit(home) + QStringLiteral("/conduit-fuzz")
                             : QDir::tempPath() + QStringLiteral("/zelk-fuzz-conduit-%1").arg(getpid());
    made.dir = QDir(made.dir).absolutePath();
    QDir().mkpath(made.dir + QStringLiteral("/home"));
    QDir().mkpath(made.dir + QStringLiteral("/photos"));
    QDir().mkpath(made.dir + QStringLiteral("/save"));
    setenv("ZELK_HOME", (made.dir + QStringLiteral("/home")).toUtf8().constData(), 1);
    HMHostConfig::sharedInstance()->initialize();
    HMSettings::sharedInstance();
    made.photo = made.dir + QStringLiteral("/photos/a.jpg");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.save(made.photo, "JPEG");
    made.appData = made.dir + QStringLiteral("/appdata");
    made.outside = made.dir + QStringLiteral("/outside.zelkmeta");
    made.atTop = made.appData + QStringLiteral("/MigrationCache/Files/top.zelkmeta");
    ConduitFuzzWrite(made.outside, "outside");

    HMConduitMgr::Hooks hooks;
    hooks.readyToRun = [] { return true; };
    hooks.busy = [] { return false; };
    hooks.pluginExists = [](const QString& id) { return !id.isEmpty(); };
    hooks.activePluginID = [] { return QString(); };
    hooks.switchToBrowse = [] {};
    hooks.raise = [] {};
    hooks.warn = [](const QString&, const QString&) {};
    hooks.cancelModule = [] {};
    hooks.documentCount = [] { return 0; };
    hooks.unsavedDocuments = [] { return false; };
    hooks.quitOrHide = [] {};
    hooks.startedByHost = [] { return true; };
    hooks.catalogFolders = [](const QString&, const QStringList& folders) {
      // Only existing folders that are no volume's root reach the question.
      for (const QString& folder : folders)
        if (!QFileInfo(folder).isDir() || folder == QLatin1String("/")) std::abort();
      return false;
    };
    hooks.startWizard = [](HMConduitMgr::Operation, HMPluginWizardFileDescs& files, const QString&, const QString&,
                           const QVQtPath& save, std::function<void(const QList<QVQtPath>&)> done) {
      // Every write path the job may write lies beside its photo or under the save path.
      const QString saveFolder = save.isEmpty() ? QString()
                                 : QFileInfo(save.path()).isDir()
                                     ? QFileInfo(save.path()).canonicalFilePath()
                                     : QFileInfo(QFileInfo(save.path()).absolutePath()).canonicalFilePath();
      for (int i = 0; i < files.size(); ++i) {
        const HMPluginWizardFileDesc* desc = files.at(i);
        const QString write = desc->writePathText();
        if (write.isEmpty()) continue;
        const QString folder = QFileInfo(QFileInfo(write).absolutePath()).canonicalFilePath();
        const QString source = QFileInfo(QFileInfo(desc->path.path()).absolutePath()).canonicalFilePath();
        if (folder != source && !ConduitFuzzWithin(folder, saveFolder)) std::abort();
        if (QFileInfo(write).isSymLink()) std::abort();
      }
      done({});
      return 0;
    };
    HMConduitMgr::setHooks(hooks);
    return made;
  }();
  return place;
}

QByteArray ConduitFuzzPlaced(const uint8_t* data, size_t size, const ConduitFuzzPlace& place) {
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  bytes.replace("ZELKDIR", place.dir.toUtf8());
  return bytes;
}

void ConduitFuzzServe(QVHttpMessageRef request) {
  QVHttpMessageRef response = QVHttpMessageCreateResponse();
  HMConduitMgr::handleServerRequest(QVQtServerMsg(request, response, nullptr));
  // The work a command starts after its answer (the job, the completion) runs too.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  QVHttpMessageRelease(response);
}

// A request as the server reads it from a connection.
void ConduitFuzzRequest(const QByteArray& bytes, const ConduitFuzzPlace& place) {
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(bytes));
  QVStreamRef in = QVStreamCreateForData(data.get());
  QVStreamOpen(in);
  QVStreamSetReadOnly(in, true);
  QVHttpMessageRef request = QVHttpMessageCreateRequest(CFSTR("layers"), nullptr);
  if (QVHttpMessageRead(request, in) == 0) ConduitFuzzServe(request);
  QVHttpMessageRelease(request);
  QVStreamRelease(in);
  HMConduitMgr::sharedInstance()->resetForTesting();
  HMLrMigrationCacheMgr::sharedInstance()->deleteLrMetaDataForPhoto(place.photo, true);
}

// "send_meta" for the run's photo with the body given.
void ConduitFuzzSendMeta(const QByteArray& body, const ConduitFuzzPlace& place) {
  QVHttpMessageRef request = QVHttpMessageCreateRequest(CFSTR("layers"), CFSTR("send_meta"));
  QVQtCF::Ref<CFStringRef> path(QVQtCF::createString(place.photo));
  QVHttpMessageAddParamString(request, CFSTR("path"), path.get());
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(body));
  QVHttpMessageSetContentBinary(request, data.get());
  ConduitFuzzServe(request);
  QVHttpMessageRelease(request);
  HMConduitMgr::sharedInstance()->resetForTesting();
  // What was stored reads back as a payload, and goes again with its files.
  HMLrMigrationCacheMgr* cache = HMLrMigrationCacheMgr::sharedInstance();
  delete cache->createLrDataPayload(place.photo);
  cache->deleteLrMetaDataForPhoto(place.photo, true);
  // A rendered copy named by the body is copied in, never moved.
  if (!QFileInfo(place.photo).isFile() || !QFileInfo::exists(place.outside)) std::abort();
}

// A "mapping.xml" read by a cache, then every entry it may name deleted with its files.
void ConduitFuzzMapping(const QByteArray& bytes, const ConduitFuzzPlace& place) {
  const QString files = place.appData + QStringLiteral("/MigrationCache/Files");
  QDir().mkpath(files + QStringLiteral("/entry"));
  ConduitFuzzWrite(place.outside, "outside");
  ConduitFuzzWrite(place.atTop, "top");
  ConduitFuzzWrite(files + QStringLiteral("/mapping.xml"), bytes);
  HMLrMigrationCacheMgr cache;
  cache.initialize(QVQtPath(place.appData, true));
  for (const QString& key : {place.photo, QStringLiteral("1"), QStringLiteral("guid-1"), QString()}) {
    cache.LrDataExists(key);
    cache.getRenderedLrFile(key);
    delete cache.createLrDataPayload(key);
    cache.deleteLrMetaDataForPhoto(key, true);
  }
  cache.cacheSize();
  cache.clearCache();
  // The cache takes nothing outside its entry folders with it.
  if (!QFileInfo::exists(place.outside) || !QFileInfo::exists(place.atTop) || !QFileInfo(place.photo).isFile())
    std::abort();
  QDir(files).removeRecursively();
}

// The file options a request names, one value a line: format, colour space, unit, resolution.
void ConduitFuzzFileOptions(const QByteArray& bytes) {
  const QList<QByteArray> lines = bytes.split('\n');
  HMConduitFileOptions options;
  options.setFormatConduit(QString::fromUtf8(lines.value(0)));
  options.setColorProfileConduit(QString::fromUtf8(lines.value(1)));
  options.setDensityUnitsConduit(QString::fromUtf8(lines.value(2)));
  options.setDensityConduit(QString::fromUtf8(lines.value(3)));
  if (!std::isfinite(options.resolution) || options.resolution < 0) std::abort();
  if (options.resolutionUnit != 1 && options.resolutionUnit != 2) std::abort();
  if (!options.colorProfile()) std::abort();
  const HMConduitFileOptions copy(options);
  if (copy.format != options.format || copy.colorProfile() != options.colorProfile()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const ConduitFuzzPlace& place = ConduitFuzzSetUp();
  const QByteArray bytes = ConduitFuzzPlaced(data + 1, size - 1, place);
  switch (data[0] % 4) {
    case 0:
      ConduitFuzzRequest(bytes, place);
      break;
    case 1:
      ConduitFuzzSendMeta(bytes, place);
      break;
    case 2:
      ConduitFuzzMapping(bytes, place);
      break;
    case 3:
      ConduitFuzzFileOptions(bytes);
      break;
  }
  return 0;
}
