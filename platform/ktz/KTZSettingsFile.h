// The settings store's file as the store may use it: what lies at its path is checked before
// the settings library opens it, and a store that cannot be used is kept aside, never lost.
#pragma once

#include <QString>
#include <QStringList>

// The settings library opens the store's path itself, to read it whole and to replace it, and
// it follows a link there. So before every time it may (the store's construction, each sync
// and each deferred flush) the store checks its files here:
// - what is not a regular file of at most kMaxStoreBytes (a link, a FIFO, a device, a folder,
//   a file larger than any real store) is refused: it is renamed "<name>.damaged-<stamp>" in
//   its own folder, with one log line, so that the library finds no file, reads nothing,
//   never writes through a link and writes a new store at the store's own path;
// - a store that was there but could not be read (the library reported an error, or the file
//   is not empty and gave no key) is kept aside under such a name, with one log line, just
//   before the first write replaces it; a store only read is left as it is.
class KTZSettingsFile {
 public:
  // Larger than any store the application writes (they hold tens of kilobytes).
  static constexpr qint64 kMaxStoreBytes = qint64{16} << 20;

  // Refuses what lies at path, as above; nothing when it is missing or a usable file.
  static void Refuse(const QString& path);

  // The store's file and the other files the library opens beside it (its organisation's
  // shared store, the lock file it takes to write); all are refused as above, only the store
  // is ever written.
  void SetPaths(const QString& store, const QStringList& alsoRead);
  void RefuseAll() const;
  // After the library read the store: whether it was read (status the library's error, 0 for
  // none; anyKey whether it gave a key). What one store finds holds for every later store of
  // the same path in the process (the library reads a file only once per process).
  void NoteRead(int status, bool anyKey);
  // Before a write: keeps a store that could not be read aside (once).
  void KeepUnreadAside();

 private:
  QString fStore;
  QStringList fAlsoRead;
};
