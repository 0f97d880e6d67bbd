// A module for the record and bundle tests: it describes itself with the description it is given and
// does nothing else.
#pragma once

#include "KTZPluginInfo.h"
#include "KTZPluginInterface.h"

class PluginTestModule final : public KTZPluginInterface {
 public:
  explicit PluginTestModule(const KTZPluginInfo& description) : fDescription(description) {}

  int info(KTZPluginInfo& info) override {
    info = fDescription;
    return 0;
  }
  int startup(KTZHost*, KTZSettings*) override { return 0; }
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
  int filesToOpenOnSwitch(QList<QVExploreKey>&, KTZDocContextMap*&) override { return 0; }
  int handleFiles(const QList<QVQtPath>&) override { return 0; }
  void docDidSave(const KTZDocSaveMsg&) override {}
  int importPresets(const QList<QVQtPath>&) override { return 0; }

 private:
  KTZPluginInfo fDescription;
};
