// Fetching and returning the host document of a proxy run.
#include "HMProxyDoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "CProxyPluginAPI.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVImageFormatDesc.h"
#include "QVLog.h"
#include "QVProxyProtocol.h"
#include "QVQtCF.h"
#include "QVStream.h"

namespace {

void LogUnlessCancelled(int code) {
  if (code != 0 && code != 1007) QV_LOG_EVENT(code);
}

bool IsJpeg(const QString& path, CFDataRef data) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return true;
  return data && CFDataGetLength(data) >= 3 && CFDataGetBytePtr(data)[0] == 0xFF &&
         CFDataGetBytePtr(data)[1] == 0xD8 && CFDataGetBytePtr(data)[2] == 0xFF;
}

// The application's private scratch folder (0700); empty when there is none.
QString ScratchFolder() {
  CFURLRef url = nullptr;
  if (QVFileMgrGetFolderPathCopy(nullptr, kQVFolderTemporary, nullptr, &url) != 0 || !url) return {};
  QVQtCF::Ref<CFStringRef> path(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
  CFRelease(url);
  return QVQtCF::toQString(path.get());
}

}  // namespace

HMProxyDoc::HMProxyDoc(CProxyPluginAPI* proxyAPI, uint32_t hostID) : fProxyAPI(proxyAPI), fHostID(hostID) {
  if (fProxyAPI) fProxyAPI->AddRef();
}

HMProxyDoc::~HMProxyDoc() {
  if (fDoc) QVDocRelease(fDoc);
  if (fProxyAPI) fProxyAPI->Release();
}

int HMProxyDoc::getDocCopy(QVDocRef* outDoc) {
  *outDoc = nullptr;
  QEventLoop loop;
  QThread* worker = QThread::create([this] { fResult = runWithProgress(); });
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  if (!worker->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker->wait();
  delete worker;
  if (fResult == 0 && fDoc) {
    QVDocRetain(fDoc);
    *outDoc = fDoc;
  }
  return fResult != 0 ? fResult : (fDoc ? 0 : 1001);
}

int HMProxyDoc::runWithProgress() {
  if (!fProxyAPI) return 1001;
  if (fHostID == QVProxyProtocol::kHostApplePhotos) {
    CFStringRef path = nullptr;
    int rc = fProxyAPI->GetDocPathCopy(&path);
    if (rc != 0) {
      LogUnlessCancelled(rc);
      return rc;
    }
    const QString name = QVQtCF::toQString(path);
    CFRelease(path);
    CFDataRef data = nullptr;
    rc = fProxyAPI->GetDocContentsCopy(&data);
    if (rc != 0) {
      LogUnlessCancelled(rc);
      return rc;
    }
    rc = loadDocFromPath(name, data, &fDoc);
    CFRelease(data);
    return rc;
  }
  int rc = fProxyAPI->GetDocCopy(&fDoc);
  LogUnlessCancelled(rc);
  return rc;
}

int HMProxyDoc::loadDocFromPath(const QString& path, CFDataRef data, QVDocRef* outDoc) {
  *outDoc = nullptr;
  fFileName = QFileInfo(path).fileName();
  int rc = 0;
  if (IsJpeg(path, data)) {
    QVStreamRef stream = QVStreamCreateForData(data);
    rc = stream ? QVStreamOpen(stream) : 1002;
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    if (rc == 0) rc = QVImageFormatCreateDocFromStream(stream, kQVImageFormatJPEG, nullptr, options, outDoc);
    QVImageFormatOptionsRelease(options);
    if (stream) QVStreamRelease(stream);
  } else {
    // A private copy: a new file (never one that exists, never through a link) in the 0700
    // scratch folder, named after the photo so that its reader is chosen by its extension.
    const QString folder = ScratchFolder();
    QString suffix = QFileInfo(path).suffix();
    suffix.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/proxy-XXXXXX") +
                                           (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix));
    const int suffixLength = suffix.isEmpty() ? 0 : int(suffix.size()) + 1;
    const int fd = folder.isEmpty() ? -1 : mkstemps(pattern.data(), suffixLength);
    rc = fd < 0 ? 1002 : 0;
    if (fd >= 0) {
      fTempFile = QFile::decodeName(pattern);
      const UInt8* bytes = CFDataGetBytePtr(data);
      CFIndex left = CFDataGetLength(data);
      while (rc == 0 && left > 0) {
        const ssize_t wrote = ::write(fd, bytes, size_t(left));
        if (wrote <= 0) rc = 1003;
        else {
          bytes += wrote;
          left -= wrote;
        }
      }
      ::close(fd);
    }
    if (rc == 0) {
      QVQtCF::Ref<CFStringRef> file(QVQtCF::createString(fTempFile));
      QVQtCF::Ref<CFURLRef> url(CFURLCreateWithFileSystemPath(nullptr, file.get(), kCFURLPOSIXPathStyle, false));
      QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
      rc = QVImageFormatCreateDocFromFile(url.get(), nullptr, options, outDoc);
      QVImageFormatOptionsRelease(options);
    }
  }
  if (rc == 0 && !*outDoc) rc = 1002;
  LogUnlessCancelled(rc);
  const QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(fFileName));
  if (rc == 0)
    QVLog(CFSTR("********************** Opened file %@ with %@"), name.get(), CFSTR("Default"));
  else
    QVLog(CFSTR("********************** Opened file %@ with %@ error: %d"), name.get(), CFSTR("Default"), rc);
  return rc;
}

int HMProxyDoc::save(QVDocRef doc, int64_t* outBytes) {
  if (outBytes) *outBytes = 0;
  if (!fProxyAPI || !doc) return 1006;
  if (fHostID == QVProxyProtocol::kHostApplePhotos) {
    CFIndex bytes = 0;
    const int rc = fProxyAPI->SaveJpegData(doc, &bytes);
    if (outBytes) *outBytes = bytes;
    LogUnlessCancelled(rc);
    return rc;
  }
  // The tile route's write-back belongs to the image-editor hosts' proxy.
  return 1025;
}
