// The search window of the browse module: a source, a match operator and rule rows made into a
// search tree that the grid shows, with a live count, and kept as a smart album when asked.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>

#include "QVExploreKey.h"

class IBRController;
class BRFilterSearchCriteriaEditor;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QVExploreSearchContext;
class QVExploreSearchNode;
class QVExploreSearchParams;
class QWidget;

class BRSearchDlg : public QDialog {
  Q_OBJECT

 public:
  // A change of the definition is announced once it rested this long.
  static constexpr int kDebounceMs = 400;
  // The kinds of source.
  enum SearchType : int32_t { kCurrentPhotos = 0, kCatalogedFolders = 1, kOneFolder = 10000 };

  // Makes the one shared dialog (once).
  static void initialize(QWidget* parent, IBRController* controller);
  // The one dialog, made on first use.
  static BRSearchDlg* sharedInstance();
  // Tests: forgets the one dialog.
  static void shutdownForTesting();
  // The shared window when one exists; never makes one.
  static BRSearchDlg* existingInstance();
  // A controller going away: the window no longer reports to it.
  void forgetController(IBRController* controller);
  // A new dialog that edits a search (modal), owned by the caller.
  static BRSearchDlg* openEditor(QWidget* parent, IBRController* controller);
  // Loads node (when given), runs the editor and, when accepted, puts a new node of the edited
  // search into *node (the caller owns it and still owns the old one).
  bool edit(QVExploreSearchNode** node);
  ~BRSearchDlg() override;

  void showSearchWindow();
  void hideSearchWindow(bool resetIt);
  void toggleSearchWindow();
  // Clears the definition: default source, "all", no rows; notify: criteriaChanged.
  void reset(bool notify);
  // The lock keeps the current photos' filter when the browser goes elsewhere: ticked, enabled
  // and the source the current photos.
  bool locked() const;
  // Shows and enables, or hides and disables, the lock.
  void setLockVisible(bool visible);
  // Puts the rows' criteria chain into node as its left node.
  void getAdvancedCriteria(QVExploreSearchNode* node) const;
  // Fills node: the criteria chain and, when full and a rule counts, the source restriction.
  void buildParams(QVExploreSearchNode* node, bool full) const;
  // Replaces the definition by a node's (a stored search, a smart album's); a node that carries
  // the place it was defined in goes there first, and "Always Search" is ticked as contextTicked
  // says.
  void setParams(const QVExploreSearchNode* node, bool notify, bool contextTicked = false);
  // "Always Search": whether the place shown (a folder or an album, the source the current
  // photos) can be kept with the search; the place kept in node; going to a kept place (false
  // when it could not be gone to, "Always Search" then unticked).
  bool isSaveContextEnabled() const;
  void setContext(QVExploreSearchNode* node) const;
  bool applyContext(const QVExploreSearchContext* context, bool contextTicked);
  bool alwaysSearch() const;
  QCheckBox* alwaysSearchBox() const { return fSaveContext; }
  // Whether the dialog holds criteria in their user, root or file part.
  bool hasAdvancedCriteria() const;
  // New nodes, owned by the caller: the filter of the current photos, the search of another source.
  QVExploreSearchNode* createFilterParams() const;
  QVExploreSearchNode* createSearchParams() const;
  void setFilterParams(const QVExploreSearchParams&, bool) {}
  bool hasRatingCriteria() const;
  bool hasLabelCriteria() const;
  bool hasLikeCriteria() const;
  bool hasEverythingCriteria() const;
  // One keyword row per keyword over the catalogued folders; announced.
  void configureForKeywordSearch(const QStringList& keywords);
  void updateKeywordSearch(const QString& oldKeyword, const QString& newKeyword);

  // The definition's parts.
  void setMatchType(int32_t operation);
  int32_t getMatchOperator() const;
  // Selects the source entry of that kind (for one folder: of that key); false when there is none.
  bool setSource(int32_t type, const QVExploreKey& key = QVExploreKey());
  int32_t sourceType() const;
  BRFilterSearchCriteriaEditor* addCriteriaEditor(int32_t field, int32_t op);
  QList<BRFilterSearchCriteriaEditor*> criteriaEditors() const { return fRows; }
  int enabledCriteriaCount() const;
  // The count of the current definition over the whole catalogue, run now on the caller's thread
  // (-1 when it fails).
  int countNow() const;
  // Announces the definition now (criteriaChanged) and starts its count on a thread.
  void emitCriteriaUpdate();
  // The browse controller's word that the grid shows a new listing of count items.
  void resultShown(int count);
  // The last settled count (-1 before the first).
  int lastCount() const { return fLastCount; }
  // Saved searches: the id of the current one (empty for none), applying one (0; 1005 for stored
  // data that does not parse, the definition kept; 1016 for none), saving the definition as a
  // new one (its id, empty when it failed), and the box's entries refilled.
  QString presetGuid() const { return fPresetGuid; }
  int applyStyle(const QString& id);
  QString createNewUserStyle(const QString& name);
  void populateStyleMenu();
  QComboBox* presetBox() const { return fPresetBox; }
  // The last search of this catalogue, written when the window is hidden or closed and applied
  // when it is shown.
  void saveStickySettings();
  void restoreStickySettings();
  // Whether a smart album of that name exists.
  static bool smartAlbumNameExists(const QString& name);
  // Stores the current search as a smart album named name: 0, 1005 for a taken or empty name,
  // or the catalogue's code.
  int createSmartAlbum(const QString& name);

  // The busy indicator's requests (any thread), counted.
  void startSpinner();
  void stopSpinner();
  int spinnerStarts() const { return fSpins.load(); }
  int spinnerStops() const { return fStops.load(); }
  // Tests: a node that stands in for the rows (retained; null clears).
  void setCriteria(QVExploreSearchNode* node);
  int resetCount() const { return fResets; }
  void setLockedForTesting(bool locked);
  bool lockVisible() const { return fLockVisible; }

 signals:
  void criteriaChanged();
  // A settled count (the main thread).
  void countSettled(int count);

 public slots:
  // The browser opened another place: the "Always Search" row follows it while the window shows.
  void onLocationChanged(const QVExploreKey& key);
  void onCreateSmartAlbum();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  BRSearchDlg(QWidget* parent, IBRController* controller, bool editor);

  void setController(IBRController* controller);
  // The "Always Search" row shown while the place can be kept, its text naming the place.
  void updateContextRow();
  void updateContextLabels();
  void setAlwaysSearchTicked(bool ticked);
  void setPresetGuid(const QString& id);
  void selectCurrentPreset();
  void onStyleMenu(int index);
  void doSaveStyle();
  void doUpdateStyle();
  bool renameStyle();
  void doDeleteStyle();
  QString databaseGuid();
  void populateSources();
  void removeCriteriaEditor(BRFilterSearchCriteriaEditor* row);
  void clearRows();
  void onDefinitionChanged();
  void startCount();
  void showCount(int count, qint64 ms);
  void traceRows();
  void traceButtons();
  // The shared window's frame and state kept in the settings across starts.
  void restoreWindowSettings();
  // The lock shown for the current photos only, ticked as locked says.
  void updateLockButton();
  void setLockTicked(bool ticked);
  void saveWindowSettings();

  IBRController* fController = nullptr;
  bool fEditor = false;
  QComboBox* fPresetBox = nullptr;
  QString fPresetGuid;
  QString fDatabaseGuid;
  QComboBox* fSource = nullptr;
  QComboBox* fMatch = nullptr;
  QWidget* fRowsFrame = nullptr;
  QVBoxLayout* fRowsLayout = nullptr;
  QPushButton* fAddField = nullptr;
  QLabel* fCountLabel = nullptr;
  QPushButton* fReset = nullptr;
  QPushButton* fSave = nullptr;
  QPushButton* fCancel = nullptr;
  QPushButton* fCreateSmartAlbum = nullptr;
  QToolButton* fLock = nullptr;
  QWidget* fContextRow = nullptr;
  QCheckBox* fSaveContext = nullptr;
  QList<BRFilterSearchCriteriaEditor*> fRows;
  QTimer fDebounce;
  // The newest count's number, shared with the counts still running (which stop when it moves on).
  std::shared_ptr<std::atomic<quint64>> fCountGeneration = std::make_shared<std::atomic<quint64>>(0);
  int fLastCount = -1;
  bool fOpenPending = false;
  bool fCountFromGrid = false;
  QVExploreSearchNode* fCriteria = nullptr;
  std::atomic<int> fSpins{0};
  std::atomic<int> fStops{0};
  int fResets = 0;
  bool fLockVisible = true;
  bool fWindowSettingsRestored = false;
  bool fShownOnce = false;
};
