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
#include "HMSettings.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVImageFormatDesc.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVPreviewMask.h"
#include "QVProxyProtocol.h"
#include "QVQtCF.h"
#include "QVStream.h"

namespace {

// Brings the host's document over the proxy connection and sends the edited one back. Fetching
// runs on a worker thread, which leaves its code in fResult and the document in fDoc for the
// calling thread to collect after the worker has ended. For Apple Photos the photo arrives as a
// path and file contents to be decoded here; for other hosts the document's description comes
// first and its pixels follow. Saving splits the same way, into JPEG data or changed layers.
void LogUnlessCancelled(int code) {
  if (code != 0 && code != 1007) QV_LOG_EVENT(code);
}

// The extension is enough by itself. Without it the first three bytes decide, so a JPEG under
// another name is still recognised; null or shorter data is not one.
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

// Holds its own reference to the connection until destruction. A null connection is allowed:
// fetching then gives 1001 and saving 1006.
HMProxyDoc::HMProxyDoc(CProxyPluginAPI* proxyAPI, uint32_t hostID) : fProxyAPI(proxyAPI), fHostID(hostID) {
  if (fProxyAPI) fProxyAPI->AddRef();
}

HMProxyDoc::~HMProxyDoc() {
  if (fDoc) QVDocRelease(fDoc);
  if (fProxyAPI) fProxyAPI->Release();
}

// Blocks the caller until the fetch is done, but a local event loop keeps its thread serving
// events other than user input. On success the caller gets a reference of its own, to be released
// apart from the one this object keeps.
int HMProxyDoc::getDocCopy(QVDocRef* outDoc) {
  *outDoc = nullptr;
  QEventLoop loop;
  QThread* worker = QThread::create([this] { fResult = runWithProgress(); });
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  if (!worker->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  // Must come before fResult and fDoc are read and before the thread object is deleted: only then
  // has the worker surely finished with them.
  worker->wait();
  delete worker;
  if (fResult == 0 && fDoc) {
    QVDocRetain(fDoc);
    *outDoc = fDoc;
  }
  return fResult != 0 ? fResult : (fDoc ? 0 : 1001);
}

// Runs on the worker thread. If a later step fails, fDoc may already be set; getDocCopy does not
// hand it out then, and the destructor releases it.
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
  // The description, then its pixels in tiles.
  int rc = fProxyAPI->GetDocCopy(&fDoc);
  if (rc != 0 || !fDoc) {
    LogUnlessCancelled(rc);
    return rc != 0 ? rc : 1001;
  }
  // Options are settled between the description and the pixels, so LoadDoc already sees them.
  // 8-bit documents change only with eightBitOption, 16-bit ones keep option 3 if they have it,
  // and other depths stay as they came.
  const int32_t depth = QVDocGetOriginalDepth(fDoc);
  if (depth == 8 && eightBitOption)
    QVDocSetOptions(fDoc, 2);
  else if (depth == 16 && QVDocGetOptions(fDoc) != 3)
    QVDocSetOptions(fDoc, 1);
  rc = fProxyAPI->LoadDoc(fDoc, nullptr, fHostID != QVProxyProtocol::kHostCorelPaint, nullptr);
  // A host without a colour profile: its pixels are in and the document holds sRGB, as a file
  // without a profile does.
  if (rc == -1 && !QVDocGetColorProfile(fDoc)) rc = 0;
  LogUnlessCancelled(rc);
  return rc;
}

// JPEG data is decoded straight from memory; other formats go through a scratch file. Either way a
// result of 0 means that outDoc holds a document.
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
    // Only ASCII letters and digits stay, so the suffix has as many bytes as characters, which the
    // length given to mkstemps relies on. "cr2" counts 4 with its dot.
    QString suffix = QFileInfo(path).suffix();
    suffix.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/proxy-XXXXXX") +
                                           (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix));
    const int suffixLength = suffix.isEmpty() ? 0 : int(suffix.size()) + 1;
    const int fd = folder.isEmpty() ? -1 : mkstemps(pattern.data(), suffixLength);
    rc = fd < 0 ? 1002 : 0;
    if (fd >= 0) {
      // mkstemps has replaced the X's in the pattern itself, so the real name can be read only
      // after the call.
      fTempFile = QFile::decodeName(pattern);
      const UInt8* bytes = CFDataGetBytePtr(data);
      CFIndex left = CFDataGetLength(data);
      // write may take fewer bytes than asked, so the loop goes on from where it stopped. A result
      // of 0 or less ends it with 1003, and the incomplete file is then not opened.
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
  // A reader that reports success without a document is turned into an error here.
  if (rc == 0 && !*outDoc) rc = 1002;
  LogUnlessCancelled(rc);
  const QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(fFileName));
  if (rc == 0)
    QVLog(CFSTR("********************** Opened file %@ with %@"), name.get(), CFSTR("Default"));
  else
    QVLog(CFSTR("********************** Opened file %@ with %@ error: %d"), name.get(), CFSTR("Default"), rc);
  return rc;
}

// outBytes is set to 0 at the start and gets a real count only for Apple Photos; for other hosts
// it stays 0.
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
  // The application's target layer and the changed layers below it go back; a trimask (a mask
  // with an unknown band) leaves as a plain mask.
  QVLayerRef target = QVDocGetLayerWithID(doc, appTargetLayerID);
  if (!target) {
    QV_LOG_EVENT(1006);
    return 1006;
  }
  // Converts the mask image in place, as both source and destination. The trimask mark is cleared
  // only after success, so a failed conversion leaves the mask marked as it was. A layer without a
  // trimask counts as done.
  const auto plainMask = [](QVLayerRef layer) {
    QVMaskRef mask = QVLayerGetLayerMask(layer);
    if (!mask || !QVMaskGetTrimask(mask) || !QVMaskGetImage(mask)) return 0;
    const int rc = QVPreviewMaskConvertTrimaskMaskImageToNormal(QVMaskGetImage(mask), QVMaskGetImage(mask));
    if (rc == 0) QVMaskSetTrimask(mask, false);
    return rc;
  };
  int rc = QVLayerGetDirty(target) ? plainMask(target) : 0;
  // Walks down from just below the target: with the target at index 3 it visits 2, 1 and 0.
  // Unchanged layers and the one with layerBelowID are passed over, and the first error stops the
  // walk.
  for (int32_t i = QVDocGetIndexOfLayer(doc, target) - 1; rc == 0 && i >= 0; --i) {
    QVLayerRef layer = QVDocGetLayerAtIndex(doc, i);
    if (layer && QVLayerGetDirty(layer) && QVLayerGetID(layer) != layerBelowID) rc = plainMask(layer);
  }
  // Masks are converted before anything is sent, so a failure here ends the save without SaveDoc
  // being called.
  if (rc != 0) {
    LogUnlessCancelled(rc);
    return rc;
  }
  HMSettings* settings = HMSettings::sharedInstance();
  rc = fProxyAPI->SaveDoc(doc, hostTargetLayerID, appTargetLayerID, layerBelowID,
                          settings && settings->photoshopTargetLayerDuplicated());
  LogUnlessCancelled(rc);
  return rc;
}
