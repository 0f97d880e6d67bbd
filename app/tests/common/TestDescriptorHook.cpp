// Linked into the application's test binaries only: before main, it lets the edition descriptor
// come from ZELK_TEST_HOSTCONFIG. The program and the application library never allow that.
#include "HMHostConfig.h"

namespace {

const bool gTestDescriptorHookInstalled = [] {
  HMHostConfig::allowTestDescriptor();
  return true;
}();

}  // namespace
