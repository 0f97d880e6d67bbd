// Linked into the application's test binaries only: before main, it lets the edition descriptor
// come from ZELK_TEST_HOSTCONFIG, and it makes the tile store's volume count as roomy, so that a
// launch under test does not warn because the build machine's disk is nearly full (the rule
// itself is tested with hooks of its own). The program and the application library do neither.
// Like the program's start, it installs the edit module's parts that its controller makes.
// Before a test's home changes, the settings' writing threads finish what they were asked to
// write: they read the environment the change rewrites.
#include "HMCacheVolumes.h"
#include "HMEditModuleParts.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZSettings.h"
#include "ZelkTestSupport.h"

namespace {

const bool gTestDescriptorHookInstalled = [] {
  HMHostConfig::allowTestDescriptor();
  HMEditModuleParts::install();
  HMPreviewCaches::setDefaultFreeBytesForTesting([](const QString&, uint64_t* outBytes) {
    *outBytes = uint64_t{1} << 40;
    return 0;
  });
  zelktest::EnvironmentChangeHooks().push_back([] {
    HMSettings::WaitForSharedFileWrites();
    KTZSettings::WaitForFlushes();
  });
  return true;
}();

}  // namespace
