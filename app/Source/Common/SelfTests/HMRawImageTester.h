// The command-line raw decoding self-test (`Vintrel --rawtest=FOLDER`): every file below the folder
// read three ways by the document readers, the results written as one JSON report into the folder.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "QVDoc.h"

class HMRawImageTester {
 public:
  // What a run ends the program with.
  enum ExitCode { kExitDone = 0, kExitReportNotWritten = 1, kExitNoFolder = 2 };
  // Files past this count are not tested; a file larger than kLargestFile is skipped.
  static constexpr int kMostFiles = 100000;
  static constexpr qint64 kLargestFile = qint64(1) << 30;
  // Histograms are taken from pictures at most this long a side (every n-th pixel of a larger one).
  static constexpr int kHistogramSide = 2048;

  HMRawImageTester(const QString& folder, bool isFolder);

  // Tests every file below the folder (links not followed, hidden entries left out, in name order
  // ignoring case) and writes "RAW_TEST_<MM-dd-yyyy_hhmmss>.json" into the folder — " 2", " 3" …
  // when that name is taken. The exit code the program ends with: 0, 1 when the report could not
  // be written, 2 when the folder does not exist (nothing is written). One line on standard error
  // says what was done, or why not.
  int parseRawFilesAndReport();

  // One file's entry of the report.
  static QJsonObject testFile(const QString& path);
  // "Make" and "Model" from the document's metadata, when it holds them.
  static void addMetadataToReport(QVDocRef doc, QJsonObject& entry);
  // "Preview_valid", and when both documents hold a picture the correlation of their 256-bin
  // histograms channel by channel ("Histogram_value_Red", "…_Green", "…_Blue").
  static void compareHistograms(QVDocRef reference, QVDocRef full, QJsonObject& entry);

  QString folder() const { return fFolder; }
  QString reportStem() const { return fReportStem; }
  // The report's path once written.
  QString reportPath() const { return fReportPath; }
  const QJsonArray& report() const { return fReport; }

 private:
  QString fFolder;
  QString fReportStem;
  QString fReportPath;
  QJsonArray fReport;
};
