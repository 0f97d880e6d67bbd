// The raw regression tester of the Help menu: every raw photo below a chosen folder catalogued,
// developed with its settings and measured, a line a photo in "rawtest_<date>.csv".
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "QVProgress.h"

class BRTestRawDialog;

class BRTestRawController : public QObject {
 public:
  // What one run asks for (the dialog's answers).
  struct Parameters {
    QString sourceFolder;
    QString resultsFolder;
    QString resultsFileName;  // "rawtest_<date>.csv"
    bool discoverWorkFirst = false;
    bool compareImages = true;
  };
  // The header of the results file.
  static const char* const kHeader;

  BRTestRawController();

  // Asks for the run's folders and options, then runs it under the progress window ("Testing Raw
  // Photos", Cancel between photos): 1007 when the dialog was cancelled, else 0 (how the run went
  // is in the results file and the log; a results file that cannot be written is said in a box).
  int runTests();
  // "rawtest_MMddyy_hhmmss.csv" for now.
  static QString createCvsFileName();

  // The run itself (what runTests runs on its worker): 0, 1007 when cancelled, 1005 for a source
  // that is no folder, 1073 when the results file cannot be made, else the first fatal code.
  int run(const Parameters& parameters, QVProgressRef progress);
  // The results file written by the last run (" 2" … when its name was taken).
  QString resultsFilePath() const { return fResultsFilePath; }
  int foldersTested() const { return fFoldersTested; }
  int filesSeen() const { return fFilesSeen; }
  int photosTested() const { return fPhotosTested; }
  int discoveredRawPhotos() const { return fDiscoveredRawPhotos; }

  // Tests answer the dialog instead of a person: the function fills it and says whether it was
  // accepted (nullptr: the dialog runs again).
  using DialogAnswer = std::function<bool(BRTestRawDialog& dialog)>;
  static void setDialogAnswerForTesting(DialogAnswer answer);

 private:
  struct Walk;
  int testSourceTree(Walk& walk);
  int testOneFolder(Walk& walk, const QString& folder, QStringList& subfolders);
  int testOnePhoto(Walk& walk, const QString& path);
  void updateProgressMessage(QVProgressRef progress, const QString& text) const;

  QString fResultsFilePath;
  int fFoldersTested = 0, fFilesSeen = 0, fPhotosTested = 0;
  int fDiscoveredFolders = -1, fDiscoveredRawPhotos = -1;
};
