// The developer's fixture of time-lapse work: the entries of a folder of frames gathered in the
// order the file system lists them, each path written to the debug output.
#pragma once

#include <QString>
#include <QStringList>

class TLFileTest {
 public:
  // The folders "TLTestSource" and "TLTestDest" of the user's Pictures folder, or the given ones.
  TLFileTest();
  TLFileTest(const QString& source, const QString& destination);
  virtual ~TLFileTest();

  // Appends the source folder's files and subfolders (not hidden, not "." or "..", unsorted) to
  // the list, each also written to the debug output; a missing folder adds nothing. 0.
  int initialize();
  int run() { return initialize(); }
  const QStringList& fileList() const { return fFileList; }

 private:
  QString fSource;
  QString fDestination;
  QStringList fFileList;
};
