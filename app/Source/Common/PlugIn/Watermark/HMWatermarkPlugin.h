// The older watermark module: no window of its own; batch processing hands it a document and a
// watermark preset, and it stamps the preset's logo on a new layer of that document.
#pragma once

#include "KTZPluginBase.h"

class HMWatermarkPlugin : public KTZPluginBase {
  Q_OBJECT

 public:
  HMWatermarkPlugin();
  ~HMWatermarkPlugin() override;
  // The one module object of the run (the module table never owns it).
  static HMWatermarkPlugin* sharedInstance();
  // Registers the module as the built-in module of its kind.
  static void registerBuiltInModule();

  // The watermark product's name and module id; run with that product's settings, in batches. 0.
  int info(KTZPluginInfo& info) override;
  // With an immediate run: stamps the run's preset on the host's target document and leaves with
  // "done" (the stamping's code is logged); otherwise nothing. 0.
  int activate(KTZRunInfo& runInfo) override;
  // Stamps the batch step's preset on the batch document under the batch's progress: the
  // stamping's code.
  int apply(KTZBatchInfo& batchInfo) override;
  // The module has no personalities: 1025, the flag false.
  int canSwitchPersonality(bool& allowed) override;
  int switchPersonality(KTZRunInfo& runInfo) override;
};
