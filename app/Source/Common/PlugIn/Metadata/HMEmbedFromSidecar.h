// Files' XMP sidecars put into the files themselves: every sidecar read and checked before anything
// is written, then only the metadata segments rewritten (never the image data) and the sidecar removed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "QVMetaData.h"

class QWidget;

class HMEmbedFromSidecar {
 public:
  explicit HMEmbedFromSidecar(const QStringList& paths);
  ~HMEmbedFromSidecar();
  HMEmbedFromSidecar(const HMEmbedFromSidecar&) = delete;
  HMEmbedFromSidecar& operator=(const HMEmbedFromSidecar&) = delete;

  // Before anything is written: every file (and its folder) writable and every sidecar there is
  // read and its fields checked; a file without a sidecar of its own, or of a kind that keeps its
  // sidecar (raws, PNG ...), is left out. 0, or the first refusal's code with its path in
  // *failedPath: 1016 a file is gone, 1003 it, its folder or its sidecar may not be written,
  // else the sidecar reader's code (a damaged or oversized sidecar). Nothing is written either way.
  int check(QString* failedPath = nullptr);
  // check(), its refusal shown over parent; then, when ask, the question. true: go ahead.
  bool preflight(bool ask, QWidget* parent);
  // The checked files written on a thread of their own under the progress window; a failure is
  // shown over parent. The run's code.
  int burn(QWidget* parent);
  // Writes each checked file and removes its sidecar once the file is replaced (a sidecar still
  // shared with another file of the same name stays); step (may be empty) is told each index. A
  // file is replaced only by a complete, flushed copy: a failure leaves it and its sidecar as they
  // were. 1025 (a file the writer does not take) skips that file; any other failure ends the run.
  void run(const std::function<void(int)>& step = {});

  // Files that have a sidecar to embed, after check().
  int fileCount() const { return int(fEntries.size()); }
  int written() const { return fWritten; }
  int skipped() const { return fSkipped; }
  // 0, or the code that skipped a file or ended the run, and that file.
  int failureCode() const { return fFailure; }
  QString failedPath() const { return fFailedPath; }
  // "You are going to embed metadata for N photo(s). ..."
  static QString questionText(int count);

 private:
  struct Entry {
    QString path;
    int kind = 0;               // BREmbedMetadata::Kind
    QVMetaDataRef meta = nullptr;  // the sidecar's fields
  };
  static int embedOne(const Entry& entry);
  void fail(int code, const QString& path);

  QStringList fPaths;
  QList<Entry> fEntries;
  int fWritten = 0;
  int fSkipped = 0;
  int fFailure = 0;
  QString fFailedPath;
};
