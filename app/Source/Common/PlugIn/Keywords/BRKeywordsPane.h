// The browse module's keywords pane: every keyword of the catalogue as a tree with the number of
// photos of the view that carry it and a check saying whether all, some or none of the selected
// photos do; a tick tags the selection, an untick untags it; filter, add, edit, move, delete,
// export and import (the user's actions in BRKeywordsPaneActions.cpp).
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "BRKeywordsStatsTask.h"
#include "QVExploreKey.h"
#include "ZarvoPaneControlsWidget.h"

class IBRController;
class BRKeywordsTableWidget;
class QDropEvent;
class QModelIndex;
class QTreeWidgetItem;
class QVBoxLayout;
class ZarvoPane;
class ZarvoScrollArea;
class ZarvoSearchEdit;
class ZarvoToolButton;

// Whether keyword path a lies at or below b, level by level ("A|Birdsong" is not below "A|Birds").
bool keywordStartsWith(const QString& a, const QString& b);

class BRKeywordsPane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  BRKeywordsPane(IBRController* controller, ZarvoScrollArea* scrollArea);
  ~BRKeywordsPane() override;

  // The first build of the tree (no filter, no height change); 0.
  int initialize();
  void activatePane() {}
  // The statistics refresh stops and a running count is cancelled and waited for.
  void deactivatePane();
  // Fits the pane's height to the rows it shows.
  void updateHeight();
  // The browser's selection changed: every mark and count cleared, then counted again.
  void selectionChanged();
  // The view's and the selection's photos, kept and counted (the newest request wins).
  void updateStats(const QList<QVExploreKey>& viewKeys, const QList<QVExploreKey>& selectedKeys);
  // The frame the pane is shown in (its header holds the settings button), made on first use.
  ZarvoPane* frame();
  // The expanded rows (their keyword paths) kept between runs.
  void saveState(QJsonObject& state) const;
  void restoreState(const QJsonObject& state);

  // ---- the tree ----
  void initializeKeywordsTableModel(bool updateHeight, const QString& filter);
  // A full rebuild with the filter's current text, then keyword (when given) selected.
  void reloadKeywords(const QString& keyword);
  void addHierarchicalKeywordImpl(const QString& keyword);
  QTreeWidgetItem* findItemForKeyword(const QString& keyword) const;
  // The longest paths first when a keyword goes with its descendants.
  void removeKeywordFromTable(const QStringList& keywords);
  void selectKeyword(const QString& keyword);
  void setSelection(const QStringList& keywords);
  // The stored paths of the selected rows.
  QStringList getSelectedKeywords() const;
  static QString normalizeKeyword(const QString& keyword) { return keyword.trimmed(); }

  // ---- the user's actions (BRKeywordsPaneActions.cpp) ----
  void editKeyword(const QString& path);
  void deleteKeywords(const QStringList& keywords);
  // Not undoable through the list alone: each is one step on the browse history.
  void removeKeywordFromAllPhotos(const QStringList& keywords);
  void addKeywordImpl(const QStringList& keywords, const QList<QVExploreKey>& photos);
  void removeKeywords(const QStringList& keywords, const QList<QVExploreKey>& photos);

  BRKeywordsTableWidget* tree() const { return fTree; }
  ZarvoSearchEdit* filterField() const { return fFilter; }
  ZarvoToolButton* settingsButton() const { return fSettings; }
  IBRController* controller() const { return fController; }
  const BRKeywordsStats& lastStats() const { return fLastStats; }
  int largestCount() const { return fLargestCount; }

  static const int kKeywordColumn = 0;

 signals:
  void searchForKeywords(const QStringList& keywords);
  void updateKeywordSearch(const QString& oldKeyword, const QString& newKeyword);
  // Test tooling: the rows settled after a statistics result.
  void statsShown();

 public slots:
  void updatePhotoStats();
  void updateKeywordModel();
  void addKeyword(const QString& keyword);
  void onStatsRefresh();
  void onTableRightClick(QTreeWidgetItem* item, const QPoint& position);
  void onModelRefresh();
  void onSearch();
  void onSearchTimer();
  void onItemDoubleClick(QTreeWidgetItem* item, int column);
  void onKeywordStatsReady(const BRKeywordsStats& stats);
  void onSettingsClicked();
  void onExportKeywords();
  void onImportKeywords();
  void onExpandSlot(const QModelIndex& index);
  void onCollapseSlot(const QModelIndex& index);
  void onItemChanged(QTreeWidgetItem* item, int column);
  void onDropKeyword(QDropEvent* event, int kind);
  void onAddKeywords();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // With the start-up trace: the rows traced again once the tree is painted at another place or
  // scrolled (the pane laid out again after a change), so the trace gives the places shown.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeWidgetItem* makeTreeItem(const QString& name, const QString& path) const;
  int makeInsertIndex(QTreeWidgetItem* parent, const QString& name) const;
  int makeTopLevelInsertIndex(const QString& path) const;
  // Under parent, the child named name (made at its sorted place when missing).
  QTreeWidgetItem* childFor(QTreeWidgetItem* parent, const QString& name, const QString& path);
  void cancelStatsTask();
  QList<QVExploreKey> viewKeys() const;
  void updateColumnSizes();
  int getHeight() const;
  // Every row, top-level rows first, then each subtree breadth first.
  QList<QTreeWidgetItem*> allRows() const;
  void restoreExpanded();
  // With the start-up trace: one line per shown row.
  void traceRows() const;
  // Where the tree's rows are on the screen: its viewport's place, height and scroll.
  QString rowsPlace() const;

  IBRController* fController;
  QVBoxLayout* fLayout;
  ZarvoSearchEdit* fFilter;
  BRKeywordsTableWidget* fTree;
  ZarvoToolButton* fSettings = nullptr;
  QPointer<ZarvoPane> fFrame;
  QTimer fSearchTimer;
  bool fFilterApplied = false;
  BRKeywordsStatsTask* fStatsTask = nullptr;
  // Counts each request; an answer already on its way when a newer request came is dropped.
  quint64 fStatsGeneration = 0;
  QTimer fModelRefreshTimer;
  QTimer fStatsRefreshTimer;
  QTimer fRowTraceTimer;
  mutable QString fTracedPlace;  // rowsPlace() at the last trace of the rows
  QList<QVExploreKey> fViewKeys;
  QList<QVExploreKey> fSelectedKeys;
  QMap<QString, QTreeWidgetItem*> fTopLevel;
  int fLargestCount = 0;
  BRKeywordsStats fLastStats;
  QStringList fExpanded;  // paths of the expanded rows, restored after each rebuild
};
