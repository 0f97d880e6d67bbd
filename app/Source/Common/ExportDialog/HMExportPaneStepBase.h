// The base of an export option that a module carries out as one step of the older export
// parameters: it keeps the module's id, product and preset trees, and saves the option as a step.
#pragma once

#include <QString>

#include "QVPresetManager.h"

class HMBatchStep;
class HMExportParams;
class KTZApplyInterface;
class KTZPreset;

class HMExportPaneStepBase {
 public:
  HMExportPaneStepBase() = default;
  HMExportPaneStepBase(const HMExportPaneStepBase&) = delete;
  HMExportPaneStepBase& operator=(const HMExportPaneStepBase&) = delete;
  virtual ~HMExportPaneStepBase();

  // Takes the step's module id and preset (borrowed) and the module's product with its preset
  // trees: user, shared and favourites always, factory presets for the product whose id is 3.
  // A module id without a product leaves the product and its trees unset (logged). Answers 0.
  virtual int initialize(HMBatchStep* step, KTZApplyInterface* apply);
  // The module preset the step is to carry (a new reference for the caller), or null when the
  // option has nothing to save.
  virtual KTZPreset* createStepPreset(bool flag) = 0;
  // Appends a step of the option's preset to the parameters; false, and nothing appended, when
  // the option gives no preset.
  virtual bool saveStep(HMExportParams* params, bool flag);
  // The new step's edit flag: 0 unless an option says otherwise.
  virtual int editStep() { return 0; }

  // Holds one reference to apply (when not null) and drops the one held so far.
  void setApplyInterface(KTZApplyInterface* apply);
  KTZApplyInterface* applyInterface() const { return fApply; }
  const QString& pluginID() const { return fPluginID; }
  struct __QVProduct* product() const { return fProduct; }
  KTZPreset* preset() const { return fPreset; }
  const QString& displayName() const { return fDisplayName; }
  const QVPresetManager& userPresets() const { return fUserPresets; }
  const QVPresetManager& sharedPresets() const { return fSharedPresets; }
  const QVPresetManager& favorites() const { return fFavorites; }
  const QVPresetManager& factoryPresets() const { return fFactoryPresets; }

 private:
  KTZApplyInterface* fApply = nullptr;
  QString fPluginID;
  QVPresetManager fUserPresets;
  QVPresetManager fSharedPresets;
  QVPresetManager fFavorites;
  QVPresetManager fFactoryPresets;
  struct __QVProduct* fProduct = nullptr;
  KTZPreset* fPreset = nullptr;
  QString fDisplayName;
};
