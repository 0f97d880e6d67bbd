// Writes the settings' small files for other processes (the language file) on a thread of its
// own, so that their durable write (a temporary file, fsync, rename) never holds the caller.
#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// A file queued again before it was written is written once, with the last bytes queued; files
// are written in the order they were first queued. The thread starts with the first file and
// ends with the writer, which writes what is still queued first (a quit keeps the last values).
// Any thread may queue and wait.
class HMPrivateFileWriter {
 public:
  HMPrivateFileWriter();
  ~HMPrivateFileWriter();
  HMPrivateFileWriter(const HMPrivateFileWriter&) = delete;
  HMPrivateFileWriter& operator=(const HMPrivateFileWriter&) = delete;

  // Writes bytes to folder/name now: the folder made (0700) when missing, the file replaced
  // whole (written aside, synced, renamed) and set to 0600. 0 or the error.
  static int WriteNow(const QString& folder, const QString& name, const QByteArray& bytes);

  // Queues bytes for folder/name, written as WriteNow does; a failed write is logged.
  void queue(const QString& folder, const QString& name, const QByteArray& bytes);
  // Writes bytes to folder/name now, as WriteNow does, after what this writer has of the file:
  // a queued older version is dropped, one being written lands first. 0 or the error.
  int writeNowInOrder(const QString& folder, const QString& name, const QByteArray& bytes);
  // Returns when every file queued before the call has been written (or has failed).
  void waitForPending();

 private:
  struct File {
    QString folder;
    QString name;
    QByteArray bytes;
  };
  void run();

  std::mutex fLock;
  std::condition_variable fWake;
  std::condition_variable fDone;
  std::vector<File> fQueued;
  bool fWriting = false;
  QString fWritingFolder, fWritingName;  // the file being written while fWriting
  bool fStop = false;
  std::thread fThread;
};
