// The settings store's file written whole from a snapshot of its keys: beside the store, made
// durable, then renamed over it, so that a crash leaves the old file or the new one, never a part.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <mutex>

// Every store of the process writes its file under Lock(), held from the moment its snapshot is
// taken to the end of the write, so that an older snapshot never replaces a newer one. The
// process remembers each store file as it last read or wrote it (device, inode, size, time): a
// file found otherwise was written by another process since, and a snapshot would lose that
// process's keys; Write then leaves it alone and the caller merges through the library.
class KTZSettingsWriter {
 public:
  using Snapshot = QList<QPair<QString, QVariant>>;
  enum Result { kWritten, kChanged, kFailed };

  static std::mutex& Lock();
  // The file at path as it is now is the one this process knows (after reading or merging it).
  static void NoteFile(const QString& path);
  // Whether the file at path is still the one this process last noted.
  static bool Unchanged(const QString& path);
  // Writes snapshot (keys as QSettings names them, in any order) as the file at path, in the
  // library's own format, mode 0600: "<path>.new" written, synced to disk, renamed over path, and
  // the folder synced. pause, when set, runs once the new file is complete and durable, before
  // the rename (tests hold a write there). Takes the library's lock file "<path>.lock" for the
  // write, as the library does, so another process's write never interleaves.
  static Result Write(const QString& path, const Snapshot& snapshot, const std::function<void()>& pause);
  // Syncs the file at path and its folder to disk; whether both syncs succeeded.
  static bool MakeDurable(const QString& path);
};
