// The module base: the host it keeps and the commands it forwards to it.
#include "KTZPluginBase.h"

#include "KTZHost.h"
#include "KTZPluginInfo.h"

// Keeps the host and settings received at startup and turns the help and window slots into calls
// on that host. Until startup has stored a non-null host, those slots do nothing.
KTZPluginBase::KTZPluginBase(QObject* parent) : QObject(parent) {}

KTZPluginBase::~KTZPluginBase() = default;

// Asks the derived module's info() afresh on each call; a non-zero result discards whatever was
// filled in.
QString KTZPluginBase::productName() {
  KTZPluginInfo description;
  return info(description) == 0 ? description.productKey : QString();
}

// Both pointers are borrowed, never deleted here. An override must call this one, or host() stays
// null and the slots stay silent.
int KTZPluginBase::startup(KTZHost* host, KTZSettings* settings) {
  fHost = host;
  fSettings = settings;
  return 0;
}

int KTZPluginBase::filesToOpenOnSwitch(QList<QVExploreKey>& keys, KTZDocContextMap*& contexts) {
  // Emptied so that no keys from an earlier call survive; null contexts leave the caller no
  // reference to release.
  keys.clear();
  contexts = nullptr;
  return 0;
}

void KTZPluginBase::showStartupGreeting(EKTZStartupGreeting kind, const KTZStartupGreetingContext& context,
                                        bool force) {
  if (fHost) fHost->doShowStartupGreeting(kind, context, force);
}

void KTZPluginBase::onPreferences() {
  if (fHost) fHost->doPreferences(kKTZPrefsTabDefault);
}
void KTZPluginBase::onShowLog() {
  if (fHost) fHost->doShowLog();
}
void KTZPluginBase::onBrowseOnlineHelp() {
  if (fHost) fHost->doHelp();
}
void KTZPluginBase::onVideoTutorials() {
  if (fHost) fHost->doVideoTutorials();
}
void KTZPluginBase::onCheckForUpdates() {
  if (fHost) fHost->doCheckUpdate(false);
}
void KTZPluginBase::onProvideFeedback() {
  if (fHost) fHost->doProvideFeedback();
}
void KTZPluginBase::onHelpImproveZarvoProducts() {
  if (fHost) fHost->doHelpImproveZarvoProducts();
}
void KTZPluginBase::onAbout() {
  if (fHost) fHost->doAbout();
}
