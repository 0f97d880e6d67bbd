// The search dialog as the browse controller calls it: a stand-in until the search dialog is
// built; it holds criteria only when a test gives some, never filters and is locked only by a test.
#pragma once

#include <QObject>
#include <QStringList>

#include <atomic>

class BRController;
class QVExploreKey;
class QVExploreSearchNode;
class QVExploreSearchParams;
class QWidget;

class BRSearchDlg : public QObject {
  Q_OBJECT

 public:
  // Makes the one dialog (once).
  static void initialize(QWidget* parent, BRController* controller);
  // The one dialog, made on first use.
  static BRSearchDlg* sharedInstance();
  // Tests: forgets the one dialog.
  static void shutdownForTesting();

  void showSearchWindow() {}
  void hideSearchWindow(bool resetIt) {
    if (resetIt) reset(true);
  }
  void toggleSearchWindow() {}
  // Clears the criteria; notify: criteriaChanged.
  void reset(bool notify);
  bool locked() const { return fLocked; }
  void setLockVisible(bool visible) { fLockVisible = visible; }
  // Puts the dialog's criteria into node: it has none.
  void getAdvancedCriteria(QVExploreSearchNode*) const {}
  // Whether the dialog holds criteria in their user, root or file part.
  bool hasAdvancedCriteria() const;
  // A new empty filter node (the dialog filters nothing); the caller owns it.
  QVExploreSearchNode* createFilterParams() const;
  // A new node of the dialog's criteria (an empty node without any); the caller owns it.
  QVExploreSearchNode* createSearchParams() const;
  void setFilterParams(const QVExploreSearchParams&, bool) {}
  bool hasRatingCriteria() const { return false; }
  bool hasLabelCriteria() const { return false; }
  bool hasLikeCriteria() const { return false; }
  bool hasEverythingCriteria() const { return false; }
  void configureForKeywordSearch(const QStringList&) {}
  void updateKeywordSearch(const QString&, const QString&) {}

  // The busy indicator's requests, counted (any thread).
  void startSpinner() { fSpins.fetch_add(1); }
  void stopSpinner() { fStops.fetch_add(1); }
  int spinnerStarts() const { return fSpins.load(); }
  int spinnerStops() const { return fStops.load(); }
  // The criteria a test gives the dialog (retained; null clears).
  void setCriteria(QVExploreSearchNode* node);
  // Journal for tests: the resets so far, the lock a test sets, whether the lock is offered.
  int resetCount() const { return fResets; }
  void setLockedForTesting(bool locked) { fLocked = locked; }
  bool lockVisible() const { return fLockVisible; }

 signals:
  void criteriaChanged();

 public slots:
  void onLocationChanged(const QVExploreKey&) {}

 private:
  explicit BRSearchDlg(QObject* parent) : QObject(parent) {}
  ~BRSearchDlg() override;

  QVExploreSearchNode* fCriteria = nullptr;
  std::atomic<int> fSpins{0};
  std::atomic<int> fStops{0};
  int fResets = 0;
  bool fLocked = false;
  bool fLockVisible = true;
};
