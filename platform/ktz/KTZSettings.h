// The plug-in framework's per-user key-value store: a QSettings whose every read, write and
// flush is serialised, kept below the config home, private to the user, and 64-bit safe.
#pragma once

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include "KTZSettingsFile.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The native format on this platform is an INI file "<config home>/<organisation>/<application>.conf".
// The folder is made 0700 before the store is built and the file is set to 0600 after every
// write to disk. Nothing is read from the system-wide fallbacks.
//
// value, setValue, remove, contains and allKeys run under one mutex, so the store may be used
// from any thread. A write to disk holds that mutex only while it copies the keys: the file is
// written from the copy (KTZSettingsWriter), so no read or write of a key ever waits for the
// disk. The flush a write asks for runs on a thread of the store's own, never on the thread
// the store lives on (the window's): syncing the file there blocked it for up to a second on a
// busy disk. Groups are not part of that promise: callers that share the store name grouped
// keys as "Group/Key" instead of opening the group (while a group is open, or when another
// process wrote the file since, a write merges through QSettings under the mutex, as it always
// did). The locked operations hide QSettings' own; use the store through this class.
//
// The store's file is checked before every read and write (KTZSettingsFile): a link, a FIFO,
// a device or a file too large is never opened, and a store that could not be read is kept
// aside before it is first written over.
//
// An unsigned 64-bit value is stored as the signed value with the same bits: QSettings writes
// the unsigned text, which a later process cannot read back as a number. UInt64 reads either.
class KTZSettings : public QSettings {
 public:
  KTZSettings(Format format, Scope scope, const QString& organization, const QString& application,
              QObject* parent = nullptr);
  ~KTZSettings() override;

  QVariant value(const char* key, const QVariant& defaultValue = QVariant()) const;
  QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
  void setValue(const char* key, const QVariant& value);
  void setValue(const QString& key, const QVariant& value);
  void remove(const QString& key);
  bool contains(const QString& key) const;
  QStringList allKeys() const;
  // Writes pending changes; the file is complete and durable on disk (and 0600) afterwards.
  void sync();
  // Asks the store's own thread to write the file; returns at once.
  void requestFlush();
  // Returns when no store's own thread has a write asked for or under way (a test waits so
  // before it changes the environment those writes read).
  static void WaitForFlushes();

  // The bits of a stored 64-bit value: toLongLong, else toULongLong; ok = false when neither reads.
  static quint64 UInt64(const QVariant& value, bool* ok = nullptr);

  // The folder the stores of the user scope lie in (the config home); made when missing.
  static QString StoreFolder();

  // Called with each key that setValue writes, in order (for tests of write orders).
  void setWriteObserver(std::function<void(const QString&)> observer);
  // Run by every write of the file once the new file is complete beside the store, before it
  // replaces the store (for tests that hold a write there), on the writing thread.
  void setWritePause(std::function<void()> pause);

 protected:
  bool event(QEvent* event) override;

 private:
  void SecureFile() const;
  // Before QSettings reads or writes the file (under the lock).
  void BeforeSync();
  // Writes the file from a copy of the keys, or merges through QSettings when that cannot be
  // done; under KTZSettingsWriter::Lock().
  void WriteFile();
  void MergeFile();
  // After a write: asks for the deferred flush through the event loop, once until it runs.
  void NoteWrite();
  // The deferred flush's thread: waits for a request, writes, until the store ends.
  void FlushLoop();
  // Ends the flush thread once its write is done; later requests start none.
  void StopFlusher();
  // At the process's exit: every store still alive stops its flush thread.
  static void StopFlushersAtExit();

  mutable std::mutex fLock;
  KTZSettingsFile fFile;
  bool fWritten = false;       // setValue or remove since the last sync
  bool fUpdatePosted = false;  // a flush request is on its way through the event loop
  std::function<void(const QString&)> fObserver;
  std::function<void()> fPause;

  // The deferred flush (started with the first request).
  std::mutex fFlushLock;
  std::condition_variable fFlushWake;
  bool fFlushWanted = false;
  bool fFlushStop = false;
  bool fFlushing = false;  // the thread is writing
  std::condition_variable fFlushIdle;
  std::thread fFlusher;
};
