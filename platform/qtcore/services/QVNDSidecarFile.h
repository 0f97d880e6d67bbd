// A photo's settings sidecar (".zelk" beside it): its JSON document of the photo's settings records
// and marks, read only within bounds and written whole beside the old one, never through a link.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class QVNDSidecarFile {
 public:
  // The document's format; a sidecar of a newer one is not taken (its fields may mean more).
  static constexpr int kFormatVersion = 1;
  // The most a sidecar may hold; a larger file is neither read nor written.
  static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
  // Results besides 0: 1001 not a sidecar document (not JSON, fields of the wrong kind, a settings
  // record that does not decode), 1020 a newer format, 1003 the file system refused, 1005 an empty
  // path, 1006 not a plain file (a link, a pipe, a folder) or over kMaxBytes, 1016 no file.

  // One settings record of the photo, under its settings key.
  struct Record {
    QString key;
    QByteArray data;
    int usage = 0;
    QString uuid;
    QString name;
    QStringList pluginIDs;
  };
  struct Contents {
    int format = kFormatVersion;
    QString guid;       // the photo's identifier when it was written
    QString photoName;  // the photo's file name when it was written
    int rating = 0;
    int label = 0;
    int flags = 0;
    QStringList keywords;
    QJsonObject metadata;      // the catalogue's text fields of the photo (caption, IPTC …)
    QStringList versionNames;  // the names of the photo's versions
    QList<Record> settings;
  };

  static QByteArray encode(const Contents& contents);
  static int decode(const QByteArray& bytes, Contents& out);
  // Reads the sidecar at path: not followed when it is a link, refused unless a plain file of at
  // most kMaxBytes, then decoded.
  static int read(const QString& path, Contents& out);
  // Writes bytes as the file at path: into a hidden new file of the same folder (0600), flushed
  // to disk, then renamed over path, so a reader or a crash sees the old file or the new one and
  // never a part. A link or anything but a plain file at path is left alone (1006).
  static int write(const QString& path, const QByteArray& bytes);
  // Whether the sidecar at path holds the bytes this process last wrote there (false when it
  // wrote none there, or another program changed or replaced them since).
  static bool writtenHere(const QString& path);
  // Renames what lies at path (a link or any other kind as it is) to "<path>.unreadable",
  // replacing an older one of that name: 0, 1003 when the file system refuses.
  static int keepAside(const QString& path);
  // Removes the sidecar at path when it is a plain file (a link or anything else stays: 1006); 0
  // also when there is none.
  static int remove(const QString& path);
};
