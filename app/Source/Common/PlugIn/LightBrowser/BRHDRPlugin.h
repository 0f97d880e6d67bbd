// The HDR module of the editions that offer HDR as a module of its own: its description, and on
// activation the paths of its photos handed to the light browser, which merges them; after a
// host-driven batch for the catalogue application host, the light browser's hand-over file goes.
#pragma once

#include <QList>
#include <QString>

#include "KTZPluginBase.h"

class BRHDRPlugin : public KTZPluginBase {
  Q_OBJECT

 public:
  BRHDRPlugin();
  ~BRHDRPlugin() override;
  // The one module object of the run (the module table never owns it).
  static BRHDRPlugin* sharedInstance();
  // Registers the HDR module as the built-in module of its kind.
  static void registerBuiltInModule();

  // Base start-up; the light browser's controller gets the host. The base's code.
  int startup(KTZHost* host, KTZSettings* settings) override;
  // The paths of the run's photos (those without a location skipped), the base activation, then
  // activateHdrPluginSignal with them: the light browser opens them once the activation has
  // returned (queued). 0.
  int activate(KTZRunInfo& runInfo) override;
  int deactivate(KTZRunInfo& runInfo, KTZExitMode mode) override;
  int info(KTZPluginInfo& info) override;
  int shutdown() override { return 0; }

 signals:
  void activateHdrPluginSignal(QList<QString> paths);

 public slots:
  void activateHdrPluginSlot(QList<QString> paths);
  // A module-wizard batch ended (the program's start connects the wizard's signal here): for the
  // Lightroom host the light browser deletes its temporary
  // hand-over file; for any other host nothing happens.
  void pluginWizardCompleteSlot();
};
