// The user's marks written into the photo's own file or its sidecar, through the document
// framework's in-place JPEG rewrite and its sidecar writer, and the record of the writes still to
// be done (pending_write), kept in the catalogue until each is done.
#include <CoreFoundation/CoreFoundation.h>

#include <QDateTime>
#include <QFileInfo>

#include "QVCatalogDocumentLibrary.h"
#include "QVCatalogRow.h"
#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"
#include "QVExploreServiceState.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVMetaDataJpeg.h"
#include "QVMetaDataSidecar.h"
#include "QVQtCF.h"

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
  const QVCatalogDocumentCalls* lib = QVCatalogDocumentLibrary::calls();
  if (!lib) return 1003;
  const bool raw = lib->QVImageFormatIsRawFile(url);
  const QString suffix = info.suffix().toLower();
  const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpe");
  if (!sidecar && !raw && !jpeg) return 1025;  // no in-place rewrite of this kind in this build
  // The rewrite renames a new file over the old one, which a read-only file would not stop: a
  // file this user cannot write, or one whose mode lets nobody write it (also for root), stays.
  const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  if (!sidecar && !raw && (!info.isWritable() || !(info.permissions() & writable))) return 1003;
  QVMetaDataRef meta = lib->QVMetaDataCreate();
  if (!meta) return 1003;
  int rc = lib->QVMetaDataSetRating(meta, rating);
  MarksCF name(QVQtCF::createString(MarksLabelName(label)));
  if (rc == 0) rc = lib->QVMetaDataSetLabel(meta, static_cast<CFStringRef>(name.ref));
  if (rc == 0) rc = lib->QVMetaDataSetFlag(meta, QVMetaDataUserFlags(userFlags & 6));
  if (rc == 0) {
    if (sidecar || raw) {
      CFURLRef sidecarURL = nullptr;
      rc = QVFileMgrCreateSidecarPathForImage(url, &sidecarURL);
      MarksCF sidecarRef(sidecarURL);
      MarksCF extension(QVFileMgrGetNormalizedExtCopy(url));
      if (rc == 0 && sidecarURL) {
        CFIndex written = 0;
        rc = lib->QVMetaDataWriteXMPSidecar2(meta, sidecarURL, static_cast<CFStringRef>(extension.ref),
                                             kQVMetaDataSidecarMergeExisting, &written);
      } else if (rc == 0) {
        rc = 1003;
      }
    } else {
      rc = lib->QVMetaDataWriteJpeg(url, meta);
    }
  }
  lib->QVMetaDataRelease(meta);
  return rc;  // the caller logs a failure
}

int ExploreQueueWrite(sqlite3* db, int64_t id, int what) {
  QVCatalogStatement s(db,
                       "INSERT INTO pending_write (item_id, what, queued_at) VALUES (?1, ?2, ?3) ON CONFLICT (item_id) "
                       "DO UPDATE SET what = what | excluded.what, queued_at = excluded.queued_at");
  s.bind(1, id).bind(2, what).bind(3, QDateTime::currentMSecsSinceEpoch());
  return s.run();
}

int ExploreFinishWrite(const std::shared_ptr<QVCatalogStore>& store, int64_t id) {
  QVCatalogRow stored;
  int what = 0;
  qint64 queued = 0;
  const int read = store->read([&](sqlite3* db) {
    QVCatalogStatement s(db, "SELECT what, queued_at FROM pending_write WHERE item_id = ?1");
    s.bind(1, id);
    const int found = s.step();
    if (found == SQLITE_DONE) return SQLITE_OK;
    if (found != SQLITE_ROW) return found;
    what = s.integer(0);
    queued = s.int64(1);
    return QVCatalogTables::readRow(db, id, false, &stored);
  });
  if (read != SQLITE_OK) return ExploreCode(read);
  if (!what) return 0;
  int written = 0;
  if (what & QVCatalogSchema::kPendingFile)
    written = ExploreWriteMarks(stored.path, stored.rating, stored.label, stored.userFlags, false);
  if (written == 0 && (what & QVCatalogSchema::kPendingSidecar))
    written = ExploreWriteMarks(stored.path, stored.rating, stored.label, stored.userFlags, true);
  // Done, or never to be done by trying again; the row stays for a failure a later try may mend
  // (a file not writable now, a disk full). A newer queueing of the same photo stays too.
  if (written == 0 || written == 1016 || written == 1025) {
    const int cleared = store->writer().run([id, queued](sqlite3* db, QVCatalogWriter::Changes&) {
      QVCatalogStatement s(db, "DELETE FROM pending_write WHERE item_id = ?1 AND queued_at = ?2");
      s.bind(1, id).bind(2, queued);
      return s.run();
    });
    if (cleared != SQLITE_OK)
      QVLogUTF8("A photo's written marks could not be cleared from the pending writes (%d)\n", cleared);
  }
  return written;
}

int ExploreFinishPendingWrites(const std::shared_ptr<QVCatalogStore>& store) {
  QList<int64_t> ids;
  const int read = store->read([&ids](sqlite3* db) {
    QVCatalogStatement s(db, "SELECT item_id FROM pending_write ORDER BY queued_at");
    if (s.prepared() != SQLITE_OK) return SQLITE_OK;  // a catalogue not yet upgraded to it
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) ids.append(s.int64(0));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  });
  if (read != SQLITE_OK) return 1;
  int failed = 0;
  for (int64_t id : ids) {
    const int written = ExploreFinishWrite(store, id);
    if (written != 0) {
      ++failed;
      QVLogUTF8("A pending write of a photo's marks into its file failed (%d)\n", written);
    }
  }
  return failed;
}
