// The light-browser controller's HDR merge for a host-driven run: not built yet, so it answers
// 1025 (not supported) unless a test stands in for it.
#include "BLCtrlr.h"
#include "QVLog.h"

namespace {
std::function<int(const QList<QVQtPath>&, BLCtrlr::HDRConduitCompletion)>& BLCtrlrHDRConduitRunner() {
  static std::function<int(const QList<QVQtPath>&, BLCtrlr::HDRConduitCompletion)> sRunner;
  return sRunner;
}
}  // namespace

int BLCtrlr::runHDRConduit(const QList<QVQtPath>& paths, HDRConduitCompletion completion) {
  if (BLCtrlrHDRConduitRunner()) return BLCtrlrHDRConduitRunner()(paths, std::move(completion));
  QV_LOG_EVENT(1025);
  return 1025;
}

void BLCtrlr::setHDRConduitRunnerForTesting(std::function<int(const QList<QVQtPath>&, HDRConduitCompletion)> runner) {
  BLCtrlrHDRConduitRunner() = std::move(runner);
}
