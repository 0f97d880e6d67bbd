// The plug-in framework's base of a module: a QObject answering every module operation with
// success, keeping the host that start-up hands over, and slots for the host's help operations.
#pragma once

#include <QObject>
#include <QString>

#include "KTZPluginInterface.h"

class KTZPluginBase : public QObject, public KTZPluginInterface {
  Q_OBJECT

 public:
  explicit KTZPluginBase(QObject* parent = nullptr);
  ~KTZPluginBase() override;

  int info(KTZPluginInfo& info) override;
  // Keeps the host (not owned); 0.
  int startup(KTZHost* host, KTZSettings* settings) override;
  // Forgets the host; 0.
  int shutdown() override;
  int activate(KTZRunInfo& runInfo) override;
  int deactivate(KTZRunInfo& runInfo, KTZExitMode mode) override;
  bool shouldDeactivate(KTZRunInfo& runInfo, KTZExitMode mode) override;
  int canSwitchPersonality(bool& allowed) override;
  int switchPersonality(KTZRunInfo& runInfo) override;
  int save() override;
  int filesToOpenOnSwitch(QList<QVExploreKey>& keys, KTZDocContextMap*& contexts) override;
  int handleFiles(const QList<QVQtPath>& paths) override;
  void docDidSave(const KTZDocSaveMsg& msg) override;
  int importPresets(const QList<QVQtPath>& paths) override;

  // Whether the module's first-run greeting is due; none by default.
  virtual bool needToShowFirstRunDialog();

  // The host from start-up; null before it and after shut-down.
  KTZHost* host() const { return fHost; }
  // The running edition's product name as the host reports it; empty without a host.
  QString productName() const;

 public slots:
  // Each calls the host's operation of the same purpose; nothing without a host.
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
};
