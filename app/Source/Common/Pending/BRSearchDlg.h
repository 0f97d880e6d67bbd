// The search dialog as the browse controller calls it: a stand-in until the search dialog is
// built; it holds no criteria, never filters the current photos and is never locked.
#pragma once

#include <QObject>
#include <QStringList>

class BRController;
class QVExploreKey;
class QVExploreSearchNode;
class QVExploreSearchParams;
class QWidget;

class BRSearchDlg : public QObject {
  Q_OBJECT

 public:
  // Makes the one dialog (once); sharedInstance is null before.
  static void initialize(QWidget* parent, BRController* controller);
  static BRSearchDlg* sharedInstance();
  // Tests: forgets the one dialog.
  static void shutdownForTesting();

  void showSearchWindow() {}
  void hideSearchWindow(bool) {}
  void toggleSearchWindow() {}
  void reset(bool notify);
  bool locked() const { return false; }
  void setLockVisible(bool) {}
  // Puts the dialog's criteria into node: it has none.
  void getAdvancedCriteria(QVExploreSearchNode*) const {}
  // A new empty filter node (the dialog filters nothing); the caller owns it.
  QVExploreSearchNode* createFilterParams() const;
  // A new empty search node; the caller owns it.
  QVExploreSearchNode* createSearchParams() const;
  void setFilterParams(const QVExploreSearchParams&, bool) {}
  bool hasRatingCriteria() const { return false; }
  bool hasLabelCriteria() const { return false; }
  bool hasLikeCriteria() const { return false; }
  bool hasEverythingCriteria() const { return false; }
  void configureForKeywordSearch(const QStringList&) {}
  void updateKeywordSearch(const QString&, const QString&) {}

 signals:
  void criteriaChanged();

 public slots:
  void onLocationChanged(const QVExploreKey&) {}

 private:
  explicit BRSearchDlg(QObject* parent) : QObject(parent) {}
};
