// Placeholder for the raw decoding self-test until the developer self-tests land: it records
// the folder it was given and answers "not supported" (1025).
#pragma once

#include <QString>

class HMRawImageTester {
 public:
  HMRawImageTester(const QString& folder, bool flag);
  int parseRawFilesAndReport();

  // The folder and flag of the last tester built, and how often a report was asked for (tests).
  static QString lastFolder();
  static bool lastFlag();
  static int reportCount();
  static void resetRecord();

 private:
  QString fFolder;
};
