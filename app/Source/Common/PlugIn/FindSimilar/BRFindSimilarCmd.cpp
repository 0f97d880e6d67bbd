// The find-similar search command: the method's search, then the keeper of each group.
#include "BRFindSimilarCmd.h"

#include <QCoreApplication>

#include <memory>
#include <thread>

#include "BRFindSimilarApproximateAlgorithm.h"
#include "BRFindSimilarAutoMarkRulesEngine.h"
#include "BRFindSimilarDuplicatesAlgorithm.h"
#include "QVLog.h"
#include "ZarvoProgressMgr.h"

// Picks the search algorithm for the chosen method, runs it, and then lets the auto-mark rules
// choose keepers in the groups found. run does this on the calling thread; execute wraps it in a
// worker thread while the progress window holds the user-interface thread, and applyAutomark does
// the same for the marking alone. In both, the progress is begun before its reference is copied,
// and the worker ends it and is joined before that reference is released.
BRFindSimilarCmd::BRFindSimilarCmd(const BRFindSimilarParams& params, const std::vector<HMAutoMarkRule>& rules)
    : fParams(params), fRules(rules) {}

int BRFindSimilarCmd::run(QVProgressRef progress) {
  std::unique_ptr<BRFindSimilarAlgorithm> algorithm;
  switch (fParams.algorithm) {
    case BRFindSimilarParams::kDuplicates:
      algorithm = std::make_unique<BRFindSimilarDuplicatesAlgorithm>();
      break;
    case BRFindSimilarParams::kSimilar:
    case BRFindSimilarParams::kSameTime:
    case BRFindSimilarParams::kSamePlace:
      algorithm = std::make_unique<BRFindSimilarApproximateAlgorithm>();
      break;
    default:
      QV_LOG_EVENT(1025);
      return 1025;
  }
  // Checked after the method, so an unknown method reports 1025 even when the folder is missing
  // too.
  if (fParams.source_type == BRFindSimilarParams::kSourceFolder && !fParams.parent_key.isValid()) return 1016;
  int rc = algorithm->compute(fParams, progress, &fResults);
  if (rc != 0) {
    QVLogUTF8("Vized Uzodeziv: search ended with %d.\n", rc);
    return rc;
  }
  if (fParams.automark && !fRules.empty() && fResults) {
    BRFindSimilarAlgorithm::beginStage(progress, QCoreApplication::translate("BRFindSimilar", "Selecting the best photos"),
                                       fResults->groupCount());
    // The marking's code replaces the search's: a cancel here returns 1007 although fResults is
    // already filled.
    rc = BRFindSimilarAutoMarkRulesEngine::computeAutomarkRules(fParams, fRules, fResults.get(), progress);
  }
  return rc;
}

int BRFindSimilarCmd::execute(QWidget* parent) {
  ZarvoProgressMgr* manager = ZarvoProgressMgr::sharedInstance();
  manager->setTitle(QCoreApplication::translate("BRFindSimilar", "Vized Uzodeziv"));
  const int handle = manager->beginProgress(parent);
  QVProgressRef progress = manager->copyCurrentProgress();
  int rc = 0;
  std::thread worker([&] {
    rc = run(progress);
    manager->endProgress(handle);
  });
  manager->runProgress(handle);
  // The worker writes rc and uses progress by reference to this frame, so it must have finished
  // before either is touched below.
  worker.join();
  if (progress) QVProgressRelease(progress);
  return rc;
}

// The worker uses the results through a plain pointer; the caller must keep them alive until this
// returns.
int BRFindSimilarCmd::applyAutomark(QWidget* parent, const BRFindSimilarParams& params, const std::vector<HMAutoMarkRule>& rules,
                                    BRFindSimilarResults* results) {
  if (!results || rules.empty()) return 0;
  ZarvoProgressMgr* manager = ZarvoProgressMgr::sharedInstance();
  manager->setTitle(QCoreApplication::translate("BRFindSimilar", "Applying Auto Mark Rules"));
  const int handle = manager->beginProgress(parent);
  QVProgressRef progress = manager->copyCurrentProgress();
  int rc = 0;
  std::thread worker([&] {
    BRFindSimilarAlgorithm::beginStage(progress, QCoreApplication::translate("BRFindSimilar", "Selecting the best photos"),
                                       results->groupCount());
    rc = BRFindSimilarAutoMarkRulesEngine::computeAutomarkRules(params, rules, results, progress);
    manager->endProgress(handle);
  });
  manager->runProgress(handle);
  worker.join();
  if (progress) QVProgressRelease(progress);
  return rc;
}
