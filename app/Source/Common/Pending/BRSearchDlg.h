// Stand-in of the browse search dialog until the search window exists: one instance, criteria
// empty unless a test gives some, never locked; the spinner requests are counted.
#pragma once

#include <atomic>

#include "QVExploreSearchNode.h"

class BRSearchDlg {
 public:
  static BRSearchDlg* sharedInstance() {
    static BRSearchDlg dialog;
    return &dialog;
  }
  // A new node of the dialog's criteria (an empty node without any); the caller owns it.
  QVExploreSearchNode* createSearchParams() const {
    return fCriteria ? fCriteria->deepCopy() : new QVExploreSearchNode();
  }
  // Whether the dialog holds criteria in their user, root or file part.
  bool hasAdvancedCriteria() const { return fCriteria && !fCriteria->isEmpty(); }
  bool locked() const { return false; }
  void setLockVisible(bool) {}
  void reset(bool) { setCriteria(nullptr); }
  void hideSearchWindow(bool resetIt) {
    if (resetIt) reset(true);
  }
  // Any thread.
  void startSpinner() { fSpins.fetch_add(1); }
  void stopSpinner() { fStops.fetch_add(1); }
  int spinnerStarts() const { return fSpins.load(); }
  int spinnerStops() const { return fStops.load(); }
  // The criteria a test gives the dialog (retained; null clears).
  void setCriteria(QVExploreSearchNode* node) {
    if (node) node->AddRef();
    if (fCriteria) fCriteria->Release();
    fCriteria = node;
  }

 private:
  BRSearchDlg() = default;
  ~BRSearchDlg() { setCriteria(nullptr); }
  QVExploreSearchNode* fCriteria = nullptr;
  std::atomic<int> fSpins{0};
  std::atomic<int> fStops{0};
};
