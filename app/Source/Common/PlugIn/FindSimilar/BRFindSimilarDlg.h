// The find-similar window: the groups of the last search in a grid (a header per group, a check
// box per photo, the unmarked one the proposed keeper), a compare view of one group side by side
// over its filmstrip, a new search with "Auto Mark", and the groups resolved by undoable commands.
#pragma once

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSet>

#include <vector>

#include "BRFindSimilarParams.h"
#include "BRFindSimilarResults.h"
#include "HMAutoMarkRule.h"

class BRFindSimilarOptionsPane;
class BRFindSimilarPictureLoader;
class BRFindSimiliarMetadataPane;
class IBRController;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QUndoCommand;
class QUndoStack;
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
  // The compare view on the next (step 1) or previous (-1) group still shown.
  void walkGroups(int step);

  // What the resolving commands ask of the window and tell it (they live on the browse's undo
  // stack and outlive it). The photos of a group still shown, all or only the marked ones; the
  // marked ones of every shown group.
  QList<QVExploreKey> shownPhotos(const BRFindSimilarResultsGroup* group, bool markedOnly) const;
  QList<QVExploreKey> markedPhotos() const;
  // Takes resolved photos out of the grid and the compare view, or shows them again; a group with
  // no photo left is hidden, and the compare view moves on from it.
  void setPhotosResolved(const QList<QVExploreKey>& keys, bool resolved);
  // A group set aside, or shown again (and scrolled to).
  void setGroupSkipped(BRFindSimilarResultsGroup* group, bool skipped);
  void setMarks(const QList<QVExploreKey>& keys, bool marked);
  // A photo that came back under a new catalogue key (put back from the Trash) takes its old
  // key's place, mark and score.
  void replaceKeys(const QHash<QVExploreKey, QVExploreKey>& renamed);
  bool isResolved(const QVExploreKey& key) const { return mResolved.contains(key); }
  bool isSkipped(const BRFindSimilarResultsGroup* group) const { return mSkipped.contains(group); }
  // The undo stack the commands go on: the browse module's, or the window's own without one.
  QUndoStack* undoStack();
  IBRController* controller() const { return mController; }
  // The reject mode of the resolving controls (BRFindSimilarParams::RejectMode).
  int rejectMode() const { return mParams.reject_mode; }
  void setRejectMode(int mode);
  // The resolving controls' commands: a group's marked photos or all of them (null group: the
  // marked photos of every shown group), by the reject mode; a group's marked photos into a new
  // subfolder; a group set aside. Each pushes one undo step when it goes ahead.
  void resolvePhotos(BRFindSimilarResultsGroup* group, bool markedOnly);
  void moveToSubfolder(BRFindSimilarResultsGroup* group);
  void skipGroup(BRFindSimilarResultsGroup* group);
  // The "findsimilar: " trace line (test tooling, only with the start-up trace).
  static void trace(const QString& text);

  // The last search remembered (BRFindSimilarDlgPresets.cpp): its parameters kept as a hidden
  // preset "current" of the preset service, its uuid under the setting "FindSimilarParams".
  // Reads them into params (defaults where there is none, it is gone, or not readable);
  // the window's into the preset (made the first time, replaced after).
  static void restoreLastParams(BRFindSimilarParams& params);
  void saveCurrentParams();
  // Creates the preset in the find-similar category (made once) and gives its uuid; or replaces
  // the data of the preset of that uuid (a new one when it is gone, *uuid its new uuid): 0 or the
  // preset service's code.
  static int savePreset(const QString& name, const BRFindSimilarParams& params, bool visibleToUser, QString* uuid);
  static int updatePreset(QString* uuid, const BRFindSimilarParams& params);
  // "Auto Mark" ticked or not by the user: ticked, the question (unless switched off) and the
  // rules applied at once to the groups shown; unticked, every mark cleared.
  void onAutoMark(bool checked);
  // The settings button: the preferences' Auto Mark page, the rules applied again when they
  // changed and "Auto Mark" is ticked.
  void onSettings();
  // "Apply Auto Mark?": false when the user cancels ("Auto Mark" is then unticked, the marks
  // kept); "Rules..." opens the rules first.
  bool showAutoMarkHelperDialog();
  // Opens the preferences on the rules; whether they changed.
  bool showAutoMarkSettings();
  void clearAllCheckmarks();
  // The introduction after a window's first search, until its box says not to.
  void showFirstRunDialog();
  // The preset's category and plug-in identity.
  static const char* const kSmartImportaPresetName;
  static const char* const kSmartImportPresetType;
  static const char* const kSmartImportPluginID;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Cell {
    int group = 0;
    QVExploreKey key;
    QString path;
    QFrame* frame = nullptr;
    QCheckBox* check = nullptr;
    // Not resolved, nor in a group set aside.
    bool shown = true;
  };
  void buildGrid();
  // Shows and places the cells and headers of what is still shown, the selection handed on.
  void refreshGrid();
  // The next cell shown after from (step 1) or before it (-1); -1 when there is none.
  int nextShownCell(int from, int step) const;
  void layOut();
  // The rules as stored, or the defaults.
  static std::vector<HMAutoMarkRule> storedRules();
  void applyAutomarkNow();
  void updateResolveControls();
  void push(QUndoCommand* command);
  // The shown groups, in order.
  std::vector<BRFindSimilarResultsGroup*> shownGroups() const;
  // Whether the group's marked photos lie in one folder (a move goes into one folder only).
  bool markedInOneFolder(const BRFindSimilarResultsGroup* group) const;
  QWidget* makeResolveButtons(BRFindSimilarResultsGroup* group, QWidget* parent, const QString& prefix, int number);
  void buildCompare();
  void selectCell(int index);
  void toggleSelected();
  QVExploreKey selectedKey() const;
  // The cached picture, or a null one with the decoding asked for.
  QPixmap picture(const QString& path, int side);
  // The label shows the picture now, or once it is decoded.
  void setPicture(QLabel* label, const QString& path, int side);
  void onPictureDecoded(const QString& path, int side, const QImage& image);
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
  BRFindSimiliarMetadataPane* mInfo = nullptr;
  QStackedWidget* mPages = nullptr;
  QScrollArea* mGridArea = nullptr;
  QWidget* mGrid = nullptr;
  QWidget* mCompareRow = nullptr;
  QLabel* mCompareCaption = nullptr;
  QListWidget* mFilmstrip = nullptr;
  QPushButton* mPrevious = nullptr;
  QPushButton* mNext = nullptr;
  QComboBox* mRejectMode = nullptr;
  QPushButton* mDeleteAllButton = nullptr;
  QWidget* mCompareButtons = nullptr;
  QLabel* mEmptyGrid = nullptr;
  std::vector<Cell> mCells;
  struct Header {
    int number = 0;
    BRFindSimilarResultsGroup* group = nullptr;
    QWidget* row = nullptr;
    QGridLayout* cells = nullptr;
    std::vector<int> members;  // the group's cells, in order
  };
  std::vector<Header> mHeaders;
  QSet<QVExploreKey> mResolved;
  QSet<const BRFindSimilarResultsGroup*> mSkipped;
  QUndoStack* mOwnStack = nullptr;
  QPushButton* mSettings = nullptr;
  QString mPresetId;
  bool mFirstRunShown = false;
  bool mSearched = false;
  int mSelected = -1;
  int mViewMode = 0;
  int mCompareGroup = 0;
  QHash<QString, QPixmap> mPictures;
  BRFindSimilarPictureLoader* mLoader = nullptr;
  QHash<QString, QList<QPointer<QLabel>>> mWaiting;
  bool mCataloguerPaused = false;
  bool mSyncPaused = false;
};
