// Files' XMP sidecars put into the files themselves: every sidecar read and checked before anything
// is written, then only the metadata segments rewritten (never the image data) and the sidecar removed.
#include "HMEmbedFromSidecar.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include "BREmbedMetadata.h"
#include "HMPlaceTrace.h"
#include "HMThreadedProgressCmd.h"
#include "HMUtils.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVMetaDataJpeg.h"
#include "QVMetaDataPacketFiles.h"
#include "QVMetaDataSidecar.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"

namespace {

// Moves the metadata of XMP sidecars into the image files beside them. preflight has check read
// all the sidecars into fEntries, where one refusal stops the whole job before a file is touched,
// and then asks the user. burn works through those entries under a progress window, with run going
// from file to file and embedOne writing each one. burn relies on the entries of a preflight that
// returned true. fEntries owns the metadata it holds until the next check or the destructor.
QString SidecarEmbedText(const char* text) { return QCoreApplication::translate("HMEmbedFromSidecar", text); }

// A file this user cannot write, or whose mode lets nobody write it, stays as it is: the rename
// that replaces it would not be stopped by its mode.
bool SidecarEmbedWritable(const QFileInfo& info) {
  const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  return info.isWritable() && (info.permissions() & writable);
}

// Makes the path absolute and encodes it the way the file system expects. The result can be null,
// which both callers test.
QVQtCF::Ref<CFURLRef> SidecarEmbedURL(const QString& path) {
  const QByteArray bytes = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  return QVQtCF::Ref<CFURLRef>(static_cast<CFURLRef>(QVFileMgrCreateFileSystemRepresentation(bytes.constData(), false)));
}

}  // namespace

HMEmbedFromSidecar::HMEmbedFromSidecar(const QStringList& paths) : fPaths(paths) {}

HMEmbedFromSidecar::~HMEmbedFromSidecar() {
  for (Entry& entry : fEntries)
    if (entry.meta) QVMetaDataRelease(entry.meta);
}

// The count fills %1 and the noun %2: 1 gives "1 photo", 2 gives "2 photos".
QString HMEmbedFromSidecar::questionText(int count) {
  return SidecarEmbedText(
             "You are going to embed metadata for %1 %2. This operation is not undoable. It will only be performed "
             "on PSD, JPG, and TIFF files. All others will continue to use a sidecar file. Please click OK if you "
             "wish to continue.")
      .arg(count)
      .arg(count < 2 ? SidecarEmbedText("photo") : SidecarEmbedText("photos"));
}

int HMEmbedFromSidecar::check(QString* failedPath) {
  // Lets check run again on the same object without leaking the metadata read before.
  for (Entry& entry : fEntries)
    if (entry.meta) QVMetaDataRelease(entry.meta);
  fEntries.clear();
  // Hands the code back and names the path to show, which is the photo or its sidecar, whichever
  // was at fault. Entries gathered before a refusal stay in fEntries, so the list is complete only
  // when check returns 0.
  auto refuse = [failedPath](int code, const QString& path) {
    if (failedPath) *failedPath = path;
    return code;
  };
  for (const QString& path : fPaths) {
    const QFileInfo info(path);
    // One missing file, or a folder in its place, refuses the whole list, while a format that
    // can't be written is merely passed over.
    if (!info.exists() || !info.isFile()) return refuse(1016, path);
    const auto kind = BREmbedMetadata::kindOf(path, false);
    if (kind != BREmbedMetadata::kJpegInPlace && kind != BREmbedMetadata::kTiffCopy &&
        kind != BREmbedMetadata::kPsdCopy && kind != BREmbedMetadata::kDngInPlace)
      continue;  // raws and the formats without a writer keep their sidecar
    // Only the last extension is exchanged: a.b.jpg looks for a.b.xmp.
    const QFileInfo sidecar(info.dir().filePath(info.completeBaseName() + QStringLiteral(".xmp")));
    if (!sidecar.exists()) continue;
    if (!sidecar.isFile()) return refuse(1025, sidecar.absoluteFilePath());
    // The new file is renamed into the folder and the sidecar removed from it.
    if (!HMUtils::isPathWriteable(info.absoluteFilePath()) || !SidecarEmbedWritable(info) ||
        !SidecarEmbedWritable(QFileInfo(info.absolutePath())))
      return refuse(1003, path);
    QVQtCF::Ref<CFURLRef> url = SidecarEmbedURL(path);
    if (!url.get()) return refuse(1005, path);
    QVMetaDataRef meta = QVMetaDataCreate();
    if (!meta) return refuse(1002, path);
    bool found = false;
    const int rc = QVMetaDataReadXMPSidecarForImage(meta, url.get(), 0, &found);
    if (rc != 0) {
      // Not yet in fEntries, so each way out from here to the append has to release it.
      QVMetaDataRelease(meta);
      return refuse(rc, sidecar.absoluteFilePath());
    }
    if (!found) {  // it belongs to another file of the same name
      QVMetaDataRelease(meta);
      continue;
    }
    // The DNG writer is given the raw packet and not the metadata object. Its absence is found
    // here, before any file has been written.
    if (kind == BREmbedMetadata::kDngInPlace && !QVMetaDataGetRawXMP(meta)) {
      QVMetaDataRelease(meta);
      return refuse(1005, sidecar.absoluteFilePath());
    }
    // From here on the list owns the metadata.
    fEntries.append(Entry{info.absoluteFilePath(), int(kind), meta});
  }
  return 0;
}

// True means that there is something to embed and that the user agreed or wasn't to be asked. An
// empty list gives false without a message.
bool HMEmbedFromSidecar::preflight(bool ask, QWidget* parent) {
  QString failed;
  const int rc = check(&failed);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("metadata: sidecar embed refused %1").arg(rc));
    // The permission text has one placeholder and the other has two, so the error number is filled
    // in only for the second.
    const QString text =
        rc == 1003 ? SidecarEmbedText("You do not have permission to write \"%1\" or its folder. Nothing was changed.")
                   : SidecarEmbedText("\"%1\" could not be read (error %2). Nothing was changed.");
    ZarvoMessageBox::warning(parent, SidecarEmbedText("Embed Metadata"),
                             (rc == 1003 ? text.arg(failed) : text.arg(failed).arg(rc)));
    return false;
  }
  if (fEntries.isEmpty() || !ask) return !fEntries.isEmpty();
  // Counts the entries, not the paths given: of ten photos of which three have a usable sidecar,
  // the question speaks of three.
  ZarvoMessageBox box(SidecarEmbedText("Embed Metadata"), questionText(int(fEntries.size())), parent);
  box.setIcon(QMessageBox::Warning);
  QPushButton* ok = box.addButton(SidecarEmbedText("OK"), QMessageBox::AcceptRole);
  box.addButton(SidecarEmbedText("Cancel"), QMessageBox::RejectRole);
  // exec blocks, so the trace is queued first and runs once the box's event loop turns. With the
  // box as its context it is dropped if the box is gone.
  if (HMUtils::startupTraceEnabled())
    QTimer::singleShot(0, &box, [ok] { HMPlaceTrace::now(ok, QStringLiteral("metadata: sidecar embed question")); });
  box.exec();
  return box.clickedButton() == ok;  // Escape and the window's close answer Cancel
}

int HMEmbedFromSidecar::burn(QWidget* parent) {
  HMThreadedProgressCmd command;
  command.execute(
      SidecarEmbedText("Embed Metadata"), false,
      [this](__QVProgress* progress) {
        if (progress) {
          QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString(QString()));
          QVProgressDoProgressBeginStage(progress, 1, stage.get(), int32_t(fEntries.size()));
        }
        run([progress](int i) {
          // Reports the number of files finished, so three entries give 1, 2 and 3 against a stage
          // length of 3.
          if (progress) QVProgressDoProgressUpdateStage(progress, int32_t(i + 1));
        });
        if (progress) QVProgressDoProgressEndStage(progress);
        return fFailure;
      },
      parent);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("metadata: sidecar embed done %1 written %2 skipped code %3")
                                             .arg(fWritten)
                                             .arg(fSkipped)
                                             .arg(fFailure));
  // Also shown when later files were written after one was skipped: with four entries and code
  // 1025 for the second, it names that file and reports 3 of 4.
  if (fFailure != 0) {
    ZarvoMessageBox::warning(
        parent, SidecarEmbedText("Embed Metadata"),
        SidecarEmbedText("The metadata of \"%1\" could not be embedded (error %2); the file and its sidecar were left "
                         "as they were. Metadata was embedded into %3 of %4 photos.")
            .arg(fFailedPath)
            .arg(fFailure)
            .arg(fWritten)
            .arg(fEntries.size()));
  }
  return fFailure;
}

void HMEmbedFromSidecar::run(const std::function<void(int)>& step) {
  // Each file is flushed before it takes its name; the folders once, when the run ends.
  QVFileMgrBeginFolderSyncBatch();
  for (int i = 0; i < fEntries.size(); ++i) {
    // Results 0, 1025, 0, 1003 for the first four of five files give two written and two skipped,
    // keep 1003 as the failure and leave the fifth untouched.
    const int rc = embedOne(fEntries.at(i));
    if (rc == 0) {
      ++fWritten;
    } else {
      QVLogUTF8("A sidecar's metadata could not be embedded into its file (%d)\n", rc);
      fail(rc, fEntries.at(i).path);
      // Code 1025 concerns this file alone and the run goes on. The break, unlike a return, still
      // reaches the end of the folder batch below.
      if (rc != 1025) break;  // the files after it stay as they are
    }
    if (step) step(i);
  }
  QVFileMgrEndFolderSyncBatch();
}

int HMEmbedFromSidecar::embedOne(const Entry& entry) {
  QVQtCF::Ref<CFURLRef> url = SidecarEmbedURL(entry.path);
  if (!url.get()) return 1005;
  int rc = 0;
  switch (entry.kind) {
    case BREmbedMetadata::kJpegInPlace:
      rc = QVMetaDataWriteJpeg(url.get(), entry.meta);
      break;
    case BREmbedMetadata::kTiffCopy:
      rc = QVMetaDataWriteTiff(url.get(), entry.meta);
      break;
    case BREmbedMetadata::kPsdCopy:
      rc = QVMetaDataWritePsd(url.get(), entry.meta);
      break;
    case BREmbedMetadata::kDngInPlace: {
      // Borrowed from the entry's metadata, so it isn't released here.
      CFDataRef packet = QVMetaDataGetRawXMP(entry.meta);
      rc = packet ? QVMetaDataMergeDng(url.get(), packet) : 1005;
      break;
    }
    default:
      // check admits only the four kinds above. Any other would leave here, before the sidecar is
      // removed.
      return 0;
  }
  // Only once the file holds the fields is its sidecar let go.
  if (rc == 0) QVMetaDataRemoveXMPSidecarForImage(entry.meta, url.get(), 0);
  return rc;
}

// Counts every failure but keeps only the latest code and path, which burn then reports.
void HMEmbedFromSidecar::fail(int code, const QString& path) {
  ++fSkipped;
  fFailure = code;
  fFailedPath = path;
}
