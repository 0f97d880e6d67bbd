// Stand-ins of the later objects the main window makes and touches.
#include "PendingWindowStubs.h"

#include <atomic>

namespace {

std::atomic<int> gPendingControlCentres{0};
QVPresetManager::SortCallback gPendingPresetSort;

}  // namespace

HMDevivIzuvaraControlCenter::HMDevivIzuvaraControlCenter() { ++gPendingControlCentres; }

HMDevivIzuvaraControlCenter::~HMDevivIzuvaraControlCenter() {
  QVDevivIzuvara::sharedInstance()->unsetControlCenter(this);
  --gPendingControlCentres;
}

int HMDevivIzuvaraControlCenter::liveCount() { return gPendingControlCentres.load(); }

void QVPresetManager::setPresetSortCallback(SortCallback callback) { gPendingPresetSort = std::move(callback); }

QVPresetManager::SortCallback QVPresetManager::presetSortCallback() { return gPendingPresetSort; }
