// The parameters of a batch: so far the ordered steps it applies to every file, each held with
// one reference. Reference counted.
#pragma once

#include <QString>

#include <vector>

#include "CBaseCore.h"

class HMBatchStep;

class HMBatchParams : public CBaseCore {
 public:
  HMBatchParams() = default;

  // Appends the step and takes a reference to it; a null step is ignored.
  void addStep(HMBatchStep* step);
  // Releases every step and empties the list.
  void clearSteps();
  // The first step whose module id is pluginID (letter case counts), borrowed; null when none.
  HMBatchStep* getStep(const QString& pluginID) const;
  size_t stepCount() const { return fSteps.size(); }
  HMBatchStep* stepAt(size_t index) const { return index < fSteps.size() ? fSteps[index] : nullptr; }

 protected:
  ~HMBatchParams() override;

 private:
  std::vector<HMBatchStep*> fSteps;
};
