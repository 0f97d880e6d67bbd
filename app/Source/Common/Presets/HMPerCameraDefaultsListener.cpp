// The catalogue listener that gives arriving photos their camera's default preset.
#include "HMPerCameraDefaultsListener.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <algorithm>

#include "HMPerCameraDefaultSettings.h"
#include "HMSetPerCameraDefaultsCmd.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVLog.h"
#include "CBaseCore.h"

namespace {
// How long the catalogue gathers changes before the listener hears them.
constexpr int kCameraDefaultsInterval = 250;

// Guards the pointer that Listening() hands out. start(), stop() and isListening() take it before
// they touch that pointer, and so must any new user.
QMutex& ListenerLock() {
  static QMutex lock;
  return lock;
}
// Returns a reference to the one pointer, so callers assign through it as well as read it. Null
// means that nothing is listening.
HMPerCameraDefaultsListener*& Listening() {
  static HMPerCameraDefaultsListener* listener = nullptr;
  return listener;
}
}  // namespace

void HMPerCameraDefaultsListener::start() {
  QMutexLocker locker(&ListenerLock());
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // A second start() changes nothing. Without a catalogue no listener is made, so a later start()
  // can still succeed.
  if (Listening() || !catalogue) return;
  // The constructor notes the highest identifier before the listener is registered, so a photo
  // added between the two steps lies above the mark.
  Listening() = new HMPerCameraDefaultsListener();
  catalogue->addListener(Listening(), kCameraDefaultsInterval);
}

void HMPerCameraDefaultsListener::stop() {
  // The lock covers only the swap to null; removal and release run without it. Of two concurrent
  // calls just one gets the pointer, so Release() is called once.
  HMPerCameraDefaultsListener* listener = nullptr;
  {
    QMutexLocker locker(&ListenerLock());
    listener = Listening();
    Listening() = nullptr;
  }
  if (!listener) return;
  if (QVExploreService* catalogue = QVExploreService::sharedInstance()) catalogue->removeListener(listener);
  listener->Release();
}

bool HMPerCameraDefaultsListener::isListening() {
  QMutexLocker locker(&ListenerLock());
  return Listening() != nullptr;
}

HMPerCameraDefaultsListener::HMPerCameraDefaultsListener() {
  bool ok = false;
  for (const int64_t id : photoIdentifiers(ok)) fHighestPhoto = std::max(fHighestPhoto, id);
}

// ok separates an empty catalogue from a failed search, as both return an empty list. message()
// relies on this: taking a failure for an empty catalogue would drop its mark to 0.
std::vector<int64_t> HMPerCameraDefaultsListener::photoIdentifiers(bool& ok) {
  ok = false;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return {};
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->leftParams().setTypes(QSet<int32_t>{kExploreItemPhoto});
  QVExploreResultView* view = nullptr;
  const int found = catalogue->searchAdvancedSync(node.get(), nullptr, &view);
  QVRef<QVExploreResultView> held(view);
  if (found != 0 || !view) {
    if (found != 0) QVLogEvent(found, __FILE__, __LINE__);
    return {};
  }
  ok = true;
  return view->ids();
}

// Returns 1 or 0 so that message() can add the results up. The count follows applied, not the
// result code; 1007 and 1016 are passed over without a log entry.
int HMPerCameraDefaultsListener::apply(const QVExploreKey& key) {
  // A photo with settings of its own (a sidecar's, a copy's) is left alone by the command.
  HMSetPerCameraDefaultsCmd command;
  bool applied = false;
  const int result = command.setPerCameraDefaults(key, applied, nullptr);
  if (result != 0 && result != 1007 && result != 1016) QVLogEvent(result, __FILE__, __LINE__);
  return applied ? 1 : 0;
}

void HMPerCameraDefaultsListener::message(const QList<_QVExploreServiceChange>& changes) {
  fLastApplied = 0;
  bool outside = false;
  const bool enabled = HMPerCameraDefaultSettings::sharedInstance()->isFeatureEnabled();
  for (const _QVExploreServiceChange& change : changes) {
    if (change.kind == _QVExploreServiceChange::kOutsideCommit) outside = true;
    if (change.kind != _QVExploreServiceChange::kAdded || !QVExploreService::isPhotoAnalog(change.itemType)) continue;
    for (const QVExploreKey& key : change.keys) {
      // The mark rises even while the feature is off, so photos that arrived then are not treated
      // as new once it is on. It also keeps a photo named here from being handled again by the
      // scan below.
      if (key.origin() == QVExploreKey::kOriginCatalogue) fHighestPhoto = std::max<int64_t>(fHighestPhoto, key.identifier());
      if (enabled) fLastApplied += apply(key);
    }
  }
  if (!outside) return;
  // Another process's photos: those above the highest identifier seen. The mark follows the
  // catalogue down as well, so that a photo taking a removed photo's identifier is seen.
  bool ok = false;
  const std::vector<int64_t> ids = photoIdentifiers(ok);
  if (!ok) return;
  int64_t highest = 0;
  // The list may be in any order, since each identifier is compared with the old mark while the
  // new one builds up in highest. With a mark of 40 and identifiers 42, 38 and 41, photos 42 and
  // 41 are handled and the mark becomes 42.
  for (const int64_t id : ids) {
    highest = std::max(highest, id);
    if (enabled && id > fHighestPhoto) fLastApplied += apply(QVExploreKey(QVExploreKey::kOriginCatalogue, id));
  }
  fHighestPhoto = highest;
}
