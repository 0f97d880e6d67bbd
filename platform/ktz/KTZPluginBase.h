// The base of the application's own modules: a QObject that is a KTZPluginInterface, keeps the
// host and product settings handed to startup, and answers the help and window commands through the host.
#pragma once

#include <QObject>
#include <QString>

#include "KTZHostTypes.h"
#include "KTZPluginInterface.h"

class KTZPluginBase : public QObject, public KTZPluginInterface {
  Q_OBJECT

 public:
  explicit KTZPluginBase(QObject* parent = nullptr);
  ~KTZPluginBase() override;

  KTZHost* host() const { return fHost; }
  KTZSettings* settings() const { return fSettings; }
  // The module's product key from info() (empty when info fails).
  QString productName();

  // Keeps host and settings; 0.
  int startup(KTZHost* host, KTZSettings* settings) override;
  int shutdown() override { return 0; }
  int activate(KTZRunInfo&) override { return 0; }
  int deactivate(KTZRunInfo&, KTZExitMode) override { return 0; }
  bool shouldDeactivate(KTZRunInfo&, KTZExitMode) override { return true; }
  int canSwitchPersonality(bool& allowed) override {
    allowed = true;
    return 0;
  }
  int switchPersonality(KTZRunInfo&) override { return 0; }
  int save() override { return 0; }
  int filesToOpenOnSwitch(QList<QVExploreKey>& keys, KTZDocContextMap*& contexts) override;
  int handleFiles(const QList<QVQtPath>&) override { return 0; }
  void docDidSave(const KTZDocSaveMsg&) override {}
  int importPresets(const QList<QVQtPath>&) override { return 0; }

  // Asks the host for the start-up greeting of the kind (nothing without a host).
  void showStartupGreeting(EKTZStartupGreeting kind, const KTZStartupGreetingContext& context, bool force);

 public slots:
  void onPreferences();
  void onShowLog();
  void onBrowseOnlineHelp();
  void onVideoTutorials();
  void onCheckForUpdates();
  void onProvideFeedback();
  void onHelpImproveZarvoProducts();
  void onAbout();

 private:
  KTZHost* fHost = nullptr;
  KTZSettings* fSettings = nullptr;
};
