// Where the self-tests write their reports: a file of a name no other file has in the chosen
// folder ("NAME.EXT", else "NAME 2.EXT", "NAME 3.EXT" …), never replacing one, never through a link.
#pragma once

#include <QByteArray>
#include <QString>

namespace HMSelfTestReportFile {

// Writes the whole of `bytes` into a new file beside the others of `folder`: a temporary file of
// the same folder, flushed, then moved to the first free name without replacing what lies
// there. The path written in `outPath`. 0, or the system's error number (ENOENT for a folder
// that does not exist, EACCES for one that cannot be written).
int writeNew(const QString& folder, const QString& stem, const QString& extension, const QByteArray& bytes,
             QString* outPath);

// A report written as the run goes (a row a photo): opened at the first free name, created
// there (never an existing file, never a link), kept open until close().
class Appender {
 public:
  Appender() = default;
  ~Appender();
  Appender(const Appender&) = delete;
  Appender& operator=(const Appender&) = delete;

  // 0 or the system's error number.
  int open(const QString& folder, const QString& stem, const QString& extension);
  // The bytes appended at the end; 0 or the system's error number.
  int append(const QByteArray& bytes);
  void close();
  bool isOpen() const { return fFd >= 0; }
  QString path() const { return fPath; }

 private:
  int fFd = -1;
  QString fPath;
};

// The name of the n-th try (1: "STEM.EXT", 2: "STEM 2.EXT" …).
QString candidateName(const QString& stem, const QString& extension, int n);

}  // namespace HMSelfTestReportFile
