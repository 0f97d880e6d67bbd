// The find-similar window: the groups of the last search in a grid (a header per group, a check
// box per photo, the unmarked one the proposed keeper), a compare view of one group side by side
// over its filmstrip, and a new search with "Auto Mark"; nothing on disk changes.
#pragma once

#include <QDialog>
#include <QHash>
#include <QPixmap>

#include <vector>

#include "BRFindSimilarParams.h"
#include "BRFindSimilarResults.h"

class BRFindSimilarOptionsPane;
class IBRController;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

class BRFindSimilarDlg : public QDialog {
  Q_OBJECT

 public:
  // Opens the window over the browse: with showWizard the start dialog asks for source and
  // method and a search runs first (its cancel closes nothing but the search); without it the
  // window opens with no groups. Background cataloguing and sync are paused while it is open.
  static int execute(IBRController* controller, bool showWizard);

  BRFindSimilarDlg(IBRController* controller, const BRFindSimilarParams& params, QWidget* parent = nullptr);
  ~BRFindSimilarDlg() override;
  // Runs a search with the window's parameters under the progress window; the code.
  int search();
  void setResults(BRFindSimilarResults* results);
  BRFindSimilarResults* results() const { return mResults.get(); }
  BRFindSimilarParams params() const { return mParams; }
  QString summary() const;
  // The view shown: 0 the grid, 3 the compare view of group compareGroup().
  int viewMode() const { return mViewMode; }
  void setViewMode(int mode);
  int compareGroup() const { return mCompareGroup; }
  void showGroup(int index);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Cell {
    int group = 0;
    QVExploreKey key;
    QString path;
    QFrame* frame = nullptr;
    QCheckBox* check = nullptr;
  };
  void buildGrid();
  void buildCompare();
  void selectCell(int index);
  void toggleSelected();
  QVExploreKey selectedKey() const;
  QPixmap picture(const QString& path, int side);
  void traceLayout() const;

  IBRController* mController = nullptr;
  BRFindSimilarParams mParams;
  QVRef<BRFindSimilarResults> mResults;
  QLabel* mSummary = nullptr;
  QCheckBox* mAutoMark = nullptr;
  QPushButton* mSearch = nullptr;
  QPushButton* mGridButton = nullptr;
  QPushButton* mCompareButton = nullptr;
  QPushButton* mDoneButton = nullptr;
  BRFindSimilarOptionsPane* mOptions = nullptr;
  QStackedWidget* mPages = nullptr;
  QScrollArea* mGridArea = nullptr;
  QWidget* mGrid = nullptr;
  QWidget* mCompareRow = nullptr;
  QLabel* mCompareCaption = nullptr;
  QListWidget* mFilmstrip = nullptr;
  QPushButton* mPrevious = nullptr;
  QPushButton* mNext = nullptr;
  std::vector<Cell> mCells;
  std::vector<QLabel*> mHeaders;
  int mSelected = -1;
  int mViewMode = 0;
  int mCompareGroup = 0;
  QHash<QString, QPixmap> mPictures;
  bool mCataloguerPaused = false;
  bool mSyncPaused = false;
};
