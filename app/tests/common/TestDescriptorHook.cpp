// Linked into the application's test binaries only: before main, it lets the edition descriptor
// come from ZELK_TEST_HOSTCONFIG, and it makes the tile store's volume count as roomy, so that a
// launch under test does not warn because the build machine's disk is nearly full (the rule
// itself is tested with hooks of its own). The program and the application library do neither.
// Like the program's start, it installs the edit module's parts that its controller makes.
#include "HMCacheVolumes.h"
#include "HMEditModuleParts.h"
#include "HMHostConfig.h"

namespace {

const bool gTestDescriptorHookInstalled = [] {
  HMHostConfig::allowTestDescriptor();
  HMEditModuleParts::install();
  HMPreviewCaches::setDefaultFreeBytesForTesting([](const QString&, uint64_t* outBytes) {
    *outBytes = uint64_t{1} << 40;
    return 0;
  });
  return true;
}();

}  // namespace
