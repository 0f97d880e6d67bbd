// Stand-ins of the later objects the main window makes and touches.
#include "PendingWindowStubs.h"

#include <atomic>

namespace {

std::atomic<int> gPendingBookmarkCheckouts{0};
std::atomic<int> gPendingControlCentres{0};
std::atomic<bool> gPendingWizardBatch{false};
QVPresetManager::SortCallback gPendingPresetSort;

}  // namespace

HMSourcesModel* HMSourcesModel::instance() {
  static HMSourcesModel model;
  return &model;
}

int HMSourcesModel::checkoutPersistedBookmarks() { return ++gPendingBookmarkCheckouts; }

HMDevivIzuvaraControlCenter::HMDevivIzuvaraControlCenter() { ++gPendingControlCentres; }

HMDevivIzuvaraControlCenter::~HMDevivIzuvaraControlCenter() { --gPendingControlCentres; }

int HMDevivIzuvaraControlCenter::liveCount() { return gPendingControlCentres.load(); }

bool HMPluginWizard::isRunningBatch() { return gPendingWizardBatch.load(); }

void HMPluginWizard::setRunningBatchForTesting(bool running) { gPendingWizardBatch.store(running); }

void QVPresetManager::setPresetSortCallback(SortCallback callback) { gPendingPresetSort = std::move(callback); }

QVPresetManager::SortCallback QVPresetManager::presetSortCallback() { return gPendingPresetSort; }
