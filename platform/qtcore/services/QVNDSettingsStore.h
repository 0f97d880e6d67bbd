// The settings-and-presets service's store: the settings records (a photo's record under each
// settings key), the user's preset categories and which category holds each preset, in the SQLite
// settings database; read on the caller's thread and written on the store's own thread, each write
// waited for so a later read on any thread sees it.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "CBaseCore.h"
#include "QVNDPresetCategory.h"

struct sqlite3;

class QVNDSettingsStore {
 public:
  // The file name of the settings database in the service's datastore folder.
  static constexpr const char* kDatabaseName = "Settings.db";
  // The schema this version writes (the database's user_version): 0 was the settings records
  // alone; 1 adds the preset categories and memberships. A newer one is never opened for writing.
  static constexpr int kSchemaVersion = 1;
  // The record usage of presets and styles, whose settings key is the uuid of their category.
  static constexpr int kUsageStyle = 3;
  // The user's presets (of preset categories).
  static constexpr int kUsagePreset = 2;

  struct Row {
    QByteArray data;
    int usage = 0;
    QString uuid;
    QString name;
    QStringList pluginIDs;
    QDateTime modified;  // UTC, milliseconds
    QString key;         // the settings key it is stored under (filled by findByUuid and findAll)
  };

  QVNDSettingsStore() = default;
  // Stops the writer and closes the database.
  ~QVNDSettingsStore();
  QVNDSettingsStore(const QVNDSettingsStore&) = delete;
  QVNDSettingsStore& operator=(const QVNDSettingsStore&) = delete;

  // What the opening did with a store it found damaged (a file SQLite does not read, one cut
  // short, one whose check fails, an empty one) or that was no file at all (a folder, a FIFO, a
  // device, a link to none of them): where it was set aside, why, and how many records and
  // photos' edits the new store took from it (none when it was no file: it is never opened).
  // inMemory: the store could be neither written nor set aside; what could be read of it is held
  // in memory for this session, whose edits are not kept.
  struct Recovery {
    bool recovered = false;
    bool notAFile = false;
    bool inMemory = false;
    // The file was written by a newer version: it is left as it is, unread, and this session
    // keeps an empty store in memory (inMemory is set too).
    bool newerSchema = false;
    QString keptAt;
    QString why;
    int64_t records = 0;
    int64_t photos = 0;
  };

  // Opens (and makes, 0600 in a 0700 folder) the database in folder, or one in memory for an
  // empty folder, and starts the writer. A link to a file is followed (a store kept on another
  // disk); a damaged store is set aside beside itself ("Settings.db.damaged-<date>") and what can
  // be read of it copied into a new one (recovery() says so). A store that can be neither opened
  // for writing nor set aside (nor made) is held in memory with what can be read of it, and
  // recovery() says so: 0, or 1003 when not even that opens. Every database failure below
  // answers 1003, after a log line with SQLite's own.
  int open(const QString& folder);
  bool isOpen() const;
  const Recovery& recovery() const { return fRecovery; }
  // The path of the database file (empty in memory).
  const QString& path() const { return fPath; }

  // The record of a photo under a key: 0 with found set or cleared.
  int read(const QString& guid, const QString& key, Row* out, bool* found) const;
  // The keys a photo has records under, in key order.
  int keys(const QString& guid, QStringList* out) const;
  // The first record of a usage with that uuid (and its photo's identifier).
  int findByUuid(const QString& uuid, int usage, Row* out, QString* guid, bool* found) const;
  // Every record of a usage with its photo's identifier, in name order.
  int findAll(int usage, QList<Row>* out, QStringList* guids) const;
  // Stores a photo's record under a key (replacing the one there; modified set now when null).
  // Runs on the writer and returns once it is written.
  int write(const QString& guid, const QString& key, const Row& row);
  // Removes it; removed tells whether there was one.
  int remove(const QString& guid, const QString& key, bool* removed);
  // Removes every record of a usage with that uuid; removed tells how many went.
  int removeByUuid(const QString& uuid, int usage, int* removed);
  // Removes every record.
  int clear();
  // A consistent copy of the whole store as a new database file at path (0600, not there before),
  // made on the writer between two writes: 0, 1026 when something lies at path, 1003 otherwise.
  int snapshot(const QString& path);
  // Whether the database file at path (opened read-only, never through a link) is a settings
  // store this version reads: SQLite's integrity check passes, the photo settings table is there,
  // its schema is not newer. 0 with the answer in sane; 1016 for no file.
  static int verifyFile(const QString& path, bool& sane);

  // Stores a preset (usage kUsageStyle) under its category's uuid as key, in one transaction
  // with its membership of that category (last in it), in place of any earlier one of its uuid.
  int writePreset(const QString& guid, const QString& category, const Row& row);
  // Keeps the category (replacing the one of its uuid).
  int writeCategory(const QVNDPresetCategory& category);
  // Every kept category, in position order (one reference each, held by the list).
  int readCategories(QList<QVRef<QVNDPresetCategory>>* out) const;
  // The uuids of the presets the category holds, in their order.
  int members(const QString& category, QStringList* out) const;
  // Removes the categories with their presets and memberships in one transaction; presets tells
  // how many presets went.
  int removeCategories(const QStringList& uuids, int* presets);

 private:
  // Opens a store in memory holding what can be read of the store at path (when read: never
  // through a folder that is not the store's own), which cannot be opened for writing
  // (recovery() says why).
  int openInMemory(const QString& path, const QString& why, bool read = true);
  // Runs task on the writer thread and answers its result.
  int onWriter(const std::function<int()>& task);
  void writerLoop();

  QString fPath;
  Recovery fRecovery;
  sqlite3* fDb = nullptr;  // one connection, serialised by SQLite (full mutex)
  std::thread fWriter;
  std::mutex fLock;
  std::condition_variable fWake;
  std::deque<std::function<void()>> fTasks;  // guarded by fLock
  bool fStopping = false;                    // guarded by fLock
};
