// One find-similar search run on a worker thread of its own while the progress window, with
// Cancel, runs on the user-interface thread; then the auto-mark rules when asked for.
#pragma once

#include <vector>

#include "BRFindSimilarParams.h"
#include "BRFindSimilarResults.h"
#include "HMAutoMarkRule.h"
#include "QVProgress.h"

class QWidget;

class BRFindSimilarCmd {
 public:
  BRFindSimilarCmd(const BRFindSimilarParams& params, const std::vector<HMAutoMarkRule>& rules);
  // Runs the search under the progress window over parent and waits for it: 0 with results(),
  // 1007 when cancelled, 1025 for a method there is no search for, 1016 for a folder source
  // without a folder, or the search's code.
  int execute(QWidget* parent);
  // The search itself on the calling thread, reporting to progress (may be null).
  int run(QVProgressRef progress);
  BRFindSimilarResults* results() const { return fResults.get(); }
  // The rules applied to results already on screen, on a worker thread under the progress window
  // "Applying Auto Mark Rules": 0, 1007 when cancelled (the groups done keep their marks).
  static int applyAutomark(QWidget* parent, const BRFindSimilarParams& params, const std::vector<HMAutoMarkRule>& rules,
                           BRFindSimilarResults* results);

 private:
  BRFindSimilarParams fParams;
  std::vector<HMAutoMarkRule> fRules;
  QVRef<BRFindSimilarResults> fResults;
};
