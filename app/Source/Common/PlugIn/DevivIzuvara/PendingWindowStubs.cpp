// Stand-in of the cloud connection's control centre.
#include "PendingWindowStubs.h"

#include <atomic>

namespace {

// Counts centres up in the constructor and down in the destructor, after the centre has left the
// connection, on one atomic that liveCount() reads.
std::atomic<int> gPendingControlCentres{0};

}  // namespace

HMDevivIzuvaraControlCenter::HMDevivIzuvaraControlCenter() { ++gPendingControlCentres; }

HMDevivIzuvaraControlCenter::~HMDevivIzuvaraControlCenter() {
  QVDevivIzuvara::sharedInstance()->unsetControlCenter(this);
  --gPendingControlCentres;
}

int HMDevivIzuvaraControlCenter::liveCount() { return gPendingControlCentres.load(); }
