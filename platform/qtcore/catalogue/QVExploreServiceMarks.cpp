// The user's marks written into the photo's own file or its sidecar, through the document
// framework's in-place JPEG rewrite and its sidecar writer.
#include <CoreFoundation/CoreFoundation.h>

#include <QFileInfo>

#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVMetaData.h"
#include "QVMetaDataJpeg.h"
#include "QVMetaDataSidecar.h"
#include "QVQtCF.h"
#include "QVExploreServiceState.h"

namespace {

// Releases a Core Foundation object at scope end.
struct MarksCF {
  CFTypeRef ref = nullptr;
  explicit MarksCF(CFTypeRef r) : ref(r) {}
  ~MarksCF() {
    if (ref) CFRelease(ref);
  }
  MarksCF(const MarksCF&) = delete;
  MarksCF& operator=(const MarksCF&) = delete;
};

QString MarksLabelName(int32_t label) {
  static const char* const kNames[] = {"", "Red", "Yellow", "Green", "Blue", "Purple"};
  return label >= 0 && label <= 5 ? QString::fromLatin1(kNames[label]) : QString();
}

}  // namespace

int ExploreWriteMarks(const QString& path, int32_t rating, int32_t label, int32_t userFlags, bool sidecar) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) return 1016;
  const QByteArray bytes = QFile::encodeName(path);
  MarksCF image(QVFileMgrCreateFileSystemRepresentation(bytes.constData(), false));
  if (!image.ref) return 1005;
  const CFURLRef url = static_cast<CFURLRef>(image.ref);
  const bool raw = QVImageFormatIsRawFile(url);
  const QString suffix = info.suffix().toLower();
  const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpe");
  if (!sidecar && !raw && !jpeg) return 1025;  // no in-place rewrite of this kind in this build
  // The rewrite renames a new file over the old one, which a read-only file would not stop: a
  // file this user cannot write, or one whose mode lets nobody write it (also for root), stays.
  const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  if (!sidecar && !raw && (!info.isWritable() || !(info.permissions() & writable))) return 1003;
  QVMetaDataRef meta = QVMetaDataCreate();
  if (!meta) return 1003;
  int rc = QVMetaDataSetRating(meta, rating);
  MarksCF name(QVQtCF::createString(MarksLabelName(label)));
  if (rc == 0) rc = QVMetaDataSetLabel(meta, static_cast<CFStringRef>(name.ref));
  if (rc == 0) rc = QVMetaDataSetFlag(meta, QVMetaDataUserFlags(userFlags & 6));
  if (rc == 0) {
    if (sidecar || raw) {
      CFURLRef sidecarURL = nullptr;
      rc = QVFileMgrCreateSidecarPathForImage(url, &sidecarURL);
      MarksCF sidecarRef(sidecarURL);
      MarksCF extension(QVFileMgrGetNormalizedExtCopy(url));
      if (rc == 0 && sidecarURL) {
        CFIndex written = 0;
        rc = QVMetaDataWriteXMPSidecar2(meta, sidecarURL, static_cast<CFStringRef>(extension.ref),
                                        kQVMetaDataSidecarMergeExisting, &written);
      } else if (rc == 0) {
        rc = 1003;
      }
    } else {
      rc = QVMetaDataWriteJpeg(url, meta);
    }
  }
  QVMetaDataRelease(meta);
  return rc;  // the caller logs a failure
}
