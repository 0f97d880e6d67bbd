// The bad-file tracker: the list files, start-up processing, the alert and the crash handler's
// lock-free write of the last-run list.
#include "HMBadFileTracker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <atomic>
#include <cerrno>
#include <vector>

#include "HMUtils.h"
#include "QVDoc.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVSystem.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {

// The application-data folder as an open descriptor, for the crash handler (-1 until the
// tracker exists).
std::atomic<int> gBadFileFolderFD{-1};
// With a lock inside the atomic, the crashing thread might already hold it and the handler would
// wait forever.
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");

HMBadFileTracker* gBadFileTracker = nullptr;

QString BadFileText(const char* text) { return QCoreApplication::translate("HMBadFileTracker", text); }

// write may take fewer bytes than asked, so the loop advances by what was taken. An interrupted
// call is repeated; a result of 0 counts as failure, which keeps the loop from spinning.
bool BadFileWriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

// Trailing slashes go because storePath adds its own: "/data//" becomes "/data", while a lone "/"
// stays. The folder is created before it is opened, since the open does not create it. If the open
// fails, -1 is stored and writeBadFilesToLog returns without writing.
HMBadFileTracker::HMBadFileTracker() : mAppDataPath(QVQtPathUtils::getUserAppDataPath().path()) {
  while (mAppDataPath.size() > 1 && mAppDataPath.endsWith(QLatin1Char('/'))) mAppDataPath.chop(1);
  QVQtPathUtils::createFolder(QVQtPath(mAppDataPath, true));
  const int fd = open(QFile::encodeName(mAppDataPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    QVLogUTF8("The bad-file tracker cannot open its folder %s: errno %d", mAppDataPath.toUtf8().constData(), errno);
  }
  // Stays open so that the crash handler can name its file relative to the descriptor and need not
  // build a path string, which would allocate.
  gBadFileFolderFD.store(fd);
}

HMBadFileTracker* HMBadFileTracker::sharedInstance() {
  if (!gBadFileTracker) gBadFileTracker = new HMBadFileTracker;
  return gBadFileTracker;
}

bool HMBadFileTracker::exists() { return gBadFileTracker != nullptr; }

void HMBadFileTracker::readFlatFile(const QString& fileName, QList<QVQtPath>& list) {
  // A symbolic link as the last part of the path makes the open fail, so it reads like a missing
  // file.
  const int fd = open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  QByteArray bytes;
  // Checks the open descriptor rather than the name, so the type and size belong to the very file
  // read below.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxStoreBytes) {
    bytes.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    // A read may return less than asked, so it repeats until the measured size is reached. If the
    // file ends earlier, the truncation after the loop drops the unfilled tail.
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, size_t(bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += n;
    }
    bytes.truncate(got);
  }
  close(fd);
  // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty piece; the CR is cut from the first two and
  // the last is skipped, leaving a and b.
  for (QByteArray line : bytes.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty()) list.append(QVQtPath(QString::fromUtf8(line)));
  }
}

int HMBadFileTracker::writeFlatFile(const QString& fileName, const QList<QVQtPath>& list) {
  QByteArray text;
  for (const QVQtPath& path : list) text += path.path().toUtf8() + "\r\n";
  // Made beside the target, because rename replaces a file in one step only within one file
  // system. mkostemp overwrites the six X characters in this buffer, so temp then holds the real
  // name.
  QByteArray temp = QFile::encodeName(fileName) + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);  // 0600
  // The data is flushed before the rename, so the list's name does not come to point at contents
  // that never reached the disk.
  bool ok = fd >= 0 && BadFileWriteAll(fd, text.constData(), size_t(text.size())) && fsync(fd) == 0;
  // close stands first in the expression so that the descriptor is closed even when an earlier
  // step failed.
  if (fd >= 0) ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.constData(), QFile::encodeName(fileName).constData()) == 0;
  if (!ok) {
    if (fd >= 0) unlink(temp.constData());
    QV_LOG_EVENT(1001);
    return 1001;
  }
  return 0;
}

int HMBadFileTracker::readLastRunsBadFilesFromLog(QList<QVQtPath>& list) const {
  readFlatFile(storePath(kLastRunBadFileStore), list);
  return 0;
}

int HMBadFileTracker::readBadFilesStore(QList<QVQtPath>& list) const {
  readFlatFile(storePath(kGlobalBadFileStore), list);
  return 0;
}

int HMBadFileTracker::writeBadFilesStore(const QList<QVQtPath>& list) const {
  return writeFlatFile(storePath(kGlobalBadFileStore), list);
}

int HMBadFileTracker::removeLastRunBadFilesStore() const {
  unlink(QFile::encodeName(storePath(kLastRunBadFileStore)).constData());
  return 0;
}

void HMBadFileTracker::logBadFiles(const QList<QVQtPath>& list) {
  QString message = QStringLiteral("These files crashed the app last run: \n");
  for (const QVQtPath& path : list) message += path.path() + QLatin1Char('\n');
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(message));
  QVLogNoArgs(text.get());  // paths are text, never format directives
}

void HMBadFileTracker::alertUser(const QList<QVQtPath>& list) {
  if (list.isEmpty()) return;
  QString names;
  for (const QVQtPath& path : list) names += path.path();
  const QString text = BadFileText("The photo %1 is damaged and caused %2 to crash. This file will be ignored.")
                           .arg(names, QVQtCF::toQString(kQVProductDovraPhotoPellora));
  ZarvoMessageBox box(BadFileText("Damaged Photo"), text, ZarvoMainWindow::activeWindow());
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  QPushButton* reveal = box.addButton(BadFileText("Show in File Manager"), QMessageBox::ActionRole);
  box.exec();
  // The file manager shows the first file.
  if (box.clickedButton() == reveal) HMUtils::showInFileBrowser(list);
}

int HMBadFileTracker::initialize(const QString& productName) {
  (void)productName;  // the alert names the product by the core's display name
  QList<QVQtPath> lastRun;
  {
    // The lock covers this block only; the alert and the later badFiles() call need it released.
    std::lock_guard<std::mutex> lock(mMutex);
    mLastRunBadFiles.clear();
    readLastRunsBadFilesFromLog(mLastRunBadFiles);
    mBadFiles.clear();  // the file holds every earlier change
    readBadFilesStore(mBadFiles);
    for (const QVQtPath& path : std::as_const(mLastRunBadFiles)) {
      // Keeps one entry per path: an all-time list of A, B and a last run of B, C give A, B, C.
      if (!mBadFiles.contains(path)) mBadFiles.append(path);
    }
    // Runs on every start, even with nothing to merge. On failure the last-run list is still on
    // disk, so the next start can merge it again.
    const int err = writeBadFilesStore(mBadFiles);
    if (err) return err;  // logged by the writer
    lastRun = mLastRunBadFiles;
    // Deleted only once the merged list has been written, since until then this file is the only
    // lasting record of the last crash.
    if (!lastRun.isEmpty()) removeLastRunBadFilesStore();
  }
  if (!lastRun.isEmpty()) {
    logBadFiles(lastRun);
    // Modal, and without the lock: the preview service may ask for the list meanwhile.
    alertUser(lastRun);
    const int err = updateBadFilesInExploreService(lastRun);
    if (err) return err;  // logged by the update
  }
  // badFiles() takes mMutex itself, and a std::mutex must not be locked twice by one thread, so
  // this has to stay outside the block above.
  if (QVPreviewSvc* previews = QVPreviewSvc::sharedInstance()) previews->setExclusionList(badFiles());
  return 0;
}

int HMBadFileTracker::updateBadFilesInExploreService(const QList<QVQtPath>& list) {
  QVExploreService* explore = QVExploreService::sharedInstance();
  int err = 0;
  for (const QVQtPath& path : list) {
    QVExploreKey key;
    if ((err = explore->keyFromPath(path, &key)) != 0) {
      QV_LOG_EVENT(err);
      break;
    }
    CBaseCore* item = nullptr;
    if ((err = explore->readPhotoCopy(key, &item)) != 0) {
      QV_LOG_EVENT(err);
      break;
    }
    // Holds the item for the rest of this pass, so the continue and break below need no release of
    // their own.
    const QVRef<CBaseCore> held(item);
    // A null item also casts to null, so it is passed over like an item of another type, and err
    // stays 0.
    auto* photo = dynamic_cast<QVExplorePhoto*>(item);
    if (!photo) continue;  // not catalogued
    photo->setBadFile(true);
    if ((err = explore->update(photo, 0, QString())) != 0) {
      QV_LOG_EVENT(err);
      break;
    }
  }
  if (err) QVLogUTF8("HMBadFileTracker::updateBadFilesInExploreService() error: %d", err);
  return err;
}

// The lock is held through the write, so two threads adding files cannot store their lists in the
// wrong order.
void HMBadFileTracker::addBadFile(const QVQtPath& path) {
  std::lock_guard<std::mutex> lock(mMutex);
  mBadFiles.append(path);
  writeBadFilesStore(mBadFiles);
}

// Returns a copy made under the lock, which later additions and removals do not change.
QList<QVQtPath> HMBadFileTracker::badFiles() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mBadFiles;
}

int HMBadFileTracker::removeBadFile(const QVQtPath& path) {
  // Tests the pointer instead of calling sharedInstance, so a removal never creates the tracker.
  if (!gBadFileTracker) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  std::lock_guard<std::mutex> lock(gBadFileTracker->mMutex);
  gBadFileTracker->mBadFiles.removeAll(path);
  // If the write fails, the path is gone from memory but still in the file, and initialize reads
  // it back at the next start.
  return gBadFileTracker->writeBadFilesStore(gBadFileTracker->mBadFiles);
}

int HMBadFileTracker::writeBadFilesToLog(uint64_t threadID) {
  // Inside a signal handler: no lock, no allocation, no log, only system calls on descriptors.
  const int folder = gBadFileFolderFD.load();
  // Tested before the unlink, so a crash while no file was being read keeps a last-run list that
  // initialize has not merged yet.
  if (folder < 0 || QVDocGetInProgressSlotCount(0) < 1) return 0;
  const char* name = kLastRunBadFileStore;
  // The O_EXCL create below fails on an existing name, so the old list has to go first; ENOENT
  // only means there was none.
  if (unlinkat(folder, name, 0) != 0 && errno != ENOENT) return errno;  // a planted link goes too
  const int fd = openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  // readFlatFile parses these bytes at the next start, so the slot writer's output has to keep to
  // one path per line.
  const int32_t written = QVDocWriteInProgressSlots(fd, threadID);
  const int err = written < 0 ? EIO : 0;
  close(fd);
  return err;
}
