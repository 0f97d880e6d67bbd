// The cloud-sync service's job database: the requests it is to carry out when it next runs (a
// restored client taken over under a new identity, catalogue objects stored again or deleted),
// kept in a file of the product data folder so that they outlive the program that queued them.
#pragma once

#include <QString>
#include <QStringList>

#include "QVExploreKey.h"

class QVDevivIzuvaraJobs {
 public:
  // The file's name in its folder, and the most of it that is read.
  static constexpr const char* kFileName = "DevivIzuvaraJobs.txt";
  static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

  // The job database in folder (an existing folder; the file is made on the first job): 0, or
  // 1005 for an empty folder or one that does not exist, or the result a test forced for
  // "QVDevivIzuvara::createJobDatabase".
  static int open(const QString& folder, QVDevivIzuvaraJobs& out);

  // One job each, appended whole and flushed (0600, never through a link): 0, 1005 for an empty
  // value, or 1003 when it cannot be written. Jobs are lines: "restore OLD NEW NAME", "store
  // GUID", "delete KEY"; a line break in a value is written as a space.
  int queueRestoreFromBackup(const QString& oldGuid, const QString& newGuid, const QString& newName);
  int queueStoreObject(const QString& guid);
  int queueDeleteObject(const QVExploreKey& key);

  // The jobs queued, oldest first (empty when there are none or the file does not read as a
  // plain file of at most kMaxBytes).
  QStringList jobs() const;
  QString path() const { return fPath; }

 private:
  int append(const QString& line);
  QString fPath;
};
