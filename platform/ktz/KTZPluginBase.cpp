// The module base: default answers, the kept host and the help slots.
#include "KTZPluginBase.h"

#include "KTZHost.h"

KTZPluginBase::KTZPluginBase(QObject* parent) : QObject(parent) {}

KTZPluginBase::~KTZPluginBase() = default;

int KTZPluginBase::info(KTZPluginInfo& info) {
  (void)info;
  return 0;
}

int KTZPluginBase::startup(KTZHost* host, KTZSettings* settings) {
  (void)settings;
  fHost = host;
  return 0;
}

int KTZPluginBase::shutdown() {
  fHost = nullptr;
  return 0;
}

int KTZPluginBase::activate(KTZRunInfo& runInfo) {
  (void)runInfo;
  return 0;
}

int KTZPluginBase::deactivate(KTZRunInfo& runInfo, KTZExitMode mode) {
  (void)runInfo;
  (void)mode;
  return 0;
}

bool KTZPluginBase::shouldDeactivate(KTZRunInfo& runInfo, KTZExitMode mode) {
  (void)runInfo;
  (void)mode;
  return true;
}

int KTZPluginBase::canSwitchPersonality(bool& allowed) {
  allowed = false;
  return 0;
}

int KTZPluginBase::switchPersonality(KTZRunInfo& runInfo) {
  (void)runInfo;
  return 0;
}

int KTZPluginBase::save() { return 0; }

int KTZPluginBase::filesToOpenOnSwitch(QList<QVExploreKey>& keys, KTZDocContextMap*& contexts) {
  keys.clear();
  contexts = nullptr;
  return 0;
}

int KTZPluginBase::handleFiles(const QList<QVQtPath>& paths) {
  (void)paths;
  return 0;
}

void KTZPluginBase::docDidSave(const KTZDocSaveMsg& msg) { (void)msg; }

int KTZPluginBase::importPresets(const QList<QVQtPath>& paths) {
  (void)paths;
  return 0;
}

bool KTZPluginBase::needToShowFirstRunDialog() { return false; }

QString KTZPluginBase::productName() const { return fHost ? fHost->productName() : QString(); }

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
