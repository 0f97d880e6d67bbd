// Launch facts of the application object.
#include "HMApplication.h"

#include <atomic>

namespace {
std::atomic<int> sHost{0};
}

int HMApplication::launchedFromHost() { return sHost.load(); }
void HMApplication::setLaunchedFromHost(int host) { sHost.store(host); }
