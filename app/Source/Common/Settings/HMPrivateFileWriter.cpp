// The settings' file writer thread: the queue of latest contents per file and the durable write.
#include "HMPrivateFileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFURL.h>

#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtCF.h"

// Keeps the newest contents per file in one list, which a single thread empties from the front,
// calling WriteNow with fLock released. fLock guards the list, fStop and the marker naming the
// file being written; fWake rouses the thread, fDone tells waiters that a write ended.
// writeNowInOrder skips the list and writes on its caller's thread, holding fLock.
int HMPrivateFileWriter::WriteNow(const QString& folder, const QString& name, const QByteArray& bytes) {
  if (!QFileInfo(folder).isDir()) {
    QVQtCF::Ref<CFURLRef> folderURL(
        QVFileMgrCreateFileSystemRepresentation(QFile::encodeName(folder).constData(), true));
    int result = QVFileMgrCreateDirectory(folderURL.get());
    if (result != 0) return result;
    // Reached only for a folder made here; one that was there keeps its permissions.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QVQtCF::Ref<CFDataRef> data(
      CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), CFIndex(bytes.size())));
  if (!data) return 1073;
  const QString path = folder + "/" + name;
  return QVFileMgrWritePrivateFileContentsPathUTF8(data.get(), QFile::encodeName(path).constData());
}

HMPrivateFileWriter::HMPrivateFileWriter() = default;

HMPrivateFileWriter::~HMPrivateFileWriter() {
  {
    // Without the lock the thread could test fStop, miss the wake-up and sleep on while the join
    // waits.
    std::lock_guard<std::mutex> lock(fLock);
    fStop = true;
  }
  fWake.notify_all();
  // Not joinable when nothing was ever queued.
  if (fThread.joinable()) fThread.join();
}

void HMPrivateFileWriter::queue(const QString& folder, const QString& name, const QByteArray& bytes) {
  {
    std::lock_guard<std::mutex> lock(fLock);
    bool replaced = false;
    for (File& file : fQueued)
      if (file.folder == folder && file.name == name) {
        // The entry keeps its place: A1, B1, A2 queued in turn are written as A2, B1.
        file.bytes = bytes;
        replaced = true;
        break;
      }
    if (!replaced) fQueued.push_back({folder, name, bytes});
    // Started under the lock, so two first callers cannot both start it.
    if (!fThread.joinable()) fThread = std::thread([this] { run(); });
  }
  fWake.notify_one();
}

int HMPrivateFileWriter::writeNowInOrder(const QString& folder, const QString& name, const QByteArray& bytes) {
  std::unique_lock<std::mutex> lock(fLock);
  const auto same = [&](const File& file) { return file.folder == folder && file.name == name; };
  fQueued.erase(std::remove_if(fQueued.begin(), fQueued.end(), same), fQueued.end());
  fDone.wait(lock, [&] { return !fWriting || fWritingFolder != folder || fWritingName != name; });
  // Under the lock: the thread takes no new version of the file before this one is down.
  const int result = WriteNow(folder, name, bytes);
  // The erase above may have emptied the list with no write by the thread to follow, so
  // waitForPending is woken here.
  if (fQueued.empty() && !fWriting) fDone.notify_all();
  return result;
}

void HMPrivateFileWriter::waitForPending() {
  std::unique_lock<std::mutex> lock(fLock);
  fDone.wait(lock, [this] { return fQueued.empty() && !fWriting; });
}

void HMPrivateFileWriter::run() {
  std::unique_lock<std::mutex> lock(fLock);
  for (;;) {
    fWake.wait(lock, [this] { return !fQueued.empty() || fStop; });
    // What is queued is written even when the writer ends.
    if (fQueued.empty()) return;
    // Taken out of the list before the write, so bytes queued meanwhile become a new entry and are
    // written afterwards.
    File file = std::move(fQueued.front());
    fQueued.erase(fQueued.begin());
    fWriting = true;
    fWritingFolder = file.folder;
    fWritingName = file.name;
    lock.unlock();
    const int result = WriteNow(file.folder, file.name, file.bytes);
    if (result != 0) QV_LOG_EVENT(result);
    lock.lock();
    fWriting = false;
    // Every write ends a wait: for the queue to empty, or for this file's older version.
    fDone.notify_all();
  }
}
