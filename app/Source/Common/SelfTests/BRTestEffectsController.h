// The effects regression tester of the Help menu: each control photo and the test photo of its
// base name developed with their settings and compared, a row a pair in "QVEffectsTest.<date>.csv".
#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "QVProgress.h"

class BRTestEffectsDialog;

class BRTestEffectsController : public QObject {
 public:
  struct Parameters {
    QString controlFolder;
    QString testFolder;
    QString resultsFolder;
    QString resultsFileName;  // "QVEffectsTest.<date>.csv"
  };
  static const char* const kHeader;

  // Asks for the folders, then runs under the progress window ("Testing Effects Photos", Cancel
  // between pairs). 1007 when the dialog was cancelled or the run was; else the run's status, a
  // status other than 0 said in a box ("Could not test all photos").
  int runTests();
  // "QVEffectsTest.ddMMyy.hh.mm.ss.csv" for now.
  static QString createCvsFileName();

  // The run itself (what runTests runs on its worker): 0 when every pair was attempted, 1007 when
  // cancelled, 1034 for a folder that is not one, 1073 when the results file cannot be made.
  // A control photo without a test photo of its base name, a test photo whose base name another
  // took first, and a pair of other sizes or depths get a row with 1005; the run goes on.
  int run(const Parameters& parameters, QVProgressRef progress);
  QString resultsFilePath() const { return fResultsFilePath; }
  int photosFound() const { return fPhotosFound; }
  int photosTested() const { return fPhotosTested; }

  using DialogAnswer = std::function<bool(BRTestEffectsDialog& dialog)>;
  static void setDialogAnswerForTesting(DialogAnswer answer);

 private:
  QString fResultsFilePath;
  int fPhotosFound = 0;
  int fPhotosTested = 0;
};
