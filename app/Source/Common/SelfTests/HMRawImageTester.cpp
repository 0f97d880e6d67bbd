// Placeholder raw self-test: records its calls for the launch chain's tests.
#include "HMRawImageTester.h"

#include "QVCoreTypes.h"

namespace {
QString gRawTesterFolder;
bool gRawTesterFlag = false;
int gRawTesterReports = 0;
}  // namespace

HMRawImageTester::HMRawImageTester(const QString& folder, bool flag) : fFolder(folder) {
  gRawTesterFolder = folder;
  gRawTesterFlag = flag;
}

int HMRawImageTester::parseRawFilesAndReport() {
  ++gRawTesterReports;
  return kQVResultUnsupported;
}

QString HMRawImageTester::lastFolder() { return gRawTesterFolder; }
bool HMRawImageTester::lastFlag() { return gRawTesterFlag; }
int HMRawImageTester::reportCount() { return gRawTesterReports; }
void HMRawImageTester::resetRecord() {
  gRawTesterFolder.clear();
  gRawTesterFlag = false;
  gRawTesterReports = 0;
}
