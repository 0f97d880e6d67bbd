// The proposed keeper of each find-similar group: every photo scores one point per enabled
// auto-mark rule that prefers it, and every photo below its group's best score is marked.
#pragma once

#include <vector>

#include "BRFindSimilarParams.h"
#include "BRFindSimilarResults.h"
#include "HMAutoMarkRule.h"
#include "QVProgress.h"

class QVExploreBaseItem;

class BRFindSimilarAutoMarkRulesEngine {
 public:
  // Every group in order; 1007 when cancelled (groups done so far keep their marks), else 0.
  static int computeAutomarkRules(const BRFindSimilarParams& params, const std::vector<HMAutoMarkRule>& rules,
                                  BRFindSimilarResults* results, QVProgressRef progress);
  // Scores one group's photos and marks those below the best; a photo that cannot be read
  // scores 0. Ties at the best stay unmarked; a group where no rule gave a point keeps every
  // photo unmarked; a mark made before is never cleared. The code of the last catalogue read.
  static int computeAutomarkRulesForGroup(const BRFindSimilarParams& params, const std::vector<HMAutoMarkRule>& rules,
                                          BRFindSimilarResultsGroup* group);
  // Whether the rule gives the photo (one of the group's items) a point.
  static bool evaluate(const std::vector<QVExploreBaseItem*>& group, const QVExploreBaseItem* item, const HMAutoMarkRule& rule);
};
