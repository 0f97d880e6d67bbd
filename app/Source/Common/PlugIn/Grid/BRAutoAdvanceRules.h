// Whether a metadata change may move the selection on by itself: only inside a user's rating,
// label or flag action (a scoped marker on the stack) and with the auto-advance setting on.
#pragma once

class BRAutoAdvanceRules {
 public:
  // The setting "BrowseDoAutoAdvance" is on and a marked action runs.
  bool isAutoAdvanceActive() const;
  // A marked action begins and ends; markers nest (a count), so an inner one's end leaves an
  // outer action marked.
  void setInAutoAdvanceAction() { ++mInAutoAdvanceAction; }
  void clearInAutoAdvanceAction() {
    if (mInAutoAdvanceAction > 0) --mInAutoAdvanceAction;
  }
  bool inAutoAdvanceAction() const { return mInAutoAdvanceAction > 0; }

 private:
  int mInAutoAdvanceAction = 0;  // main thread
};

// Marks an action that may auto-advance for the marker's life.
class BRAutoAdvanceRulesEnabled {
 public:
  explicit BRAutoAdvanceRulesEnabled(BRAutoAdvanceRules& rules) : mRules(&rules) { mRules->setInAutoAdvanceAction(); }
  virtual ~BRAutoAdvanceRulesEnabled() { mRules->clearInAutoAdvanceAction(); }
  BRAutoAdvanceRulesEnabled(const BRAutoAdvanceRulesEnabled&) = delete;
  BRAutoAdvanceRulesEnabled& operator=(const BRAutoAdvanceRulesEnabled&) = delete;

 private:
  BRAutoAdvanceRules* mRules;
};
