// A sources pane as the left pane container holds it: a header (its title, which opens and
// closes it, and for the catalogued folders a "+" button that is also a drop target) over the
// tree of its places, as tall as its shown rows; it selects and reveals places by GUID and keeps
// the tree's expanded rows in its state object.
#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include "ZarvoPaneControlsWidget.h"

class BRSourcesSharedModel;
class BRSourcesTreeView;
class BRSourcesTreeViewDelegate;
class BRSourcesTreeViewModel;
class HMVolumeEject;
class QScrollArea;
class QToolButton;

class BRSourcesPane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  // multiSelect: several rows may be selected; hasAddButton: the header has the "+" button.
  BRSourcesPane(const QString& title, BRSourcesTreeViewModel* model, bool multiSelect = false,
                bool hasAddButton = false, QWidget* parent = nullptr);
  BRSourcesTreeView* treeView() const { return fTree; }
  BRSourcesTreeViewDelegate* delegate() const { return fDelegate; }
  HMVolumeEject* ejector() const { return fEject; }
  QWidget* header() const { return fHeader; }
  QToolButton* addButton() const { return fAdd; }
  // {"expanded": [{"root": GUID, "guid": GUID}, ...]}: the rows expanded now, those the catalogue
  // no longer knows left out.
  QJsonObject saveState() const;
  // A state that does not parse or has wrong types is ignored (one log line).
  void restoreState(const QJsonObject& state);
  bool stateRestored() const { return fStateRestored; }
  // Expands the rows the model marks expanded (after rows came).
  void applyExpansion();
  // A click on a row's badge: the eject badge takes the volume out.
  void onBadgeItemClicked(const QModelIndex& index);

  // Selects the row of guid (all its rows, one per subtree holding it) without reporting it:
  // expand opens the pane and the folders above it (a row read later is selected when it comes);
  // scroll brings it into view. A GUID the pane does not show clears the selection.
  void selectLocation(const QString& guid, bool expand, bool scroll);
  // Opens the folders above guid and selects its row without reporting it (scroll: and brings it
  // into view); a row not read yet (a folder just made) is selected when it comes.
  void revealNode(const QString& guid, bool scroll);
  // Clears the selection; emitSignals false: the selection model's signals are blocked meanwhile.
  void clearSelection(bool emitSignals);
  // Puts back the row that was current before the last change (a folder chosen that did not open),
  // without reporting it; none: the selection is cleared. scroll: the side panel shows it.
  void revertSelection(bool scroll);
  // The first selected row (invalid when none).
  QModelIndex selectedIndex() const;
  // The shown rows (children of collapsed rows not counted), counted from the first row down.
  unsigned int getRowCount() const;
  // The row's place among the shown rows (-1 for an invalid index).
  int flatIndex(const QModelIndex& index) const;
  // Whether every folder above index is expanded (true for an invalid index).
  bool isIndexPathVisible(const QModelIndex& index) const;
  // Counts the rows and sets the tree's height to them (the header alone when there is none).
  void drawPane();
  unsigned int visibleRowCount() const { return fRowCount; }
  // The GUID a selection waits for (its row is not read yet).
  const QString& pendingSelection() const { return fPendingSelect; }

  // The tree never scrolls: the side panel's scroll area around the panes does.
  QScrollArea* parentScrollArea() const;
  // Whether index's row lies inside the side panel's shown part (false without a scroll area).
  bool isIndexVisible(const QModelIndex& index) const;
  // Scrolls the side panel so that guid's (first) row is its top row; true when it shows the row
  // now (then nothing moved) or after. Without a scroll area, or when the panel cannot scroll that
  // far yet (its panes still growing), false.
  bool scrollTo(const QString& guid);
  // The GUID of a scroll that failed, tried again each time the side panel's height changes;
  // forgotten at deactivate and by a selection without scroll.
  const QString& pendingScroll() const { return fPendingScroll; }
  void deactivate();
  // Scrolls to guid's row now, or keeps it for when the panel has grown (nothing for a GUID
  // without a row, or one below a closed folder).
  void scrollToOrWait(const QString& guid);

 signals:
  // The "+" button was clicked, or folders were dropped on it.
  void addClicked();
  void addDropped(const QStringList& paths);
  // A right click on a row, at a global position.
  void rowRightClicked(const QPoint& global, const QModelIndex& index);
  // The side panel shows index's row (scrolled there, or it showed already).
  void scrolledToRow(const QModelIndex& index);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void visibleRowCountChanged(unsigned int rows);
  // Expands towards guid; true when its row exists.
  bool expandTowards(const QString& guid);
  void selectRows(const QString& guid, bool scroll);
  // Tries the pending selection again once the model is done with its rows (one try queued).
  void retryPendingSelection();

  QWidget* fHeader;
  QToolButton* fTitle;
  QToolButton* fAdd = nullptr;
  BRSourcesTreeView* fTree;
  BRSourcesTreeViewModel* fModel;
  BRSourcesTreeViewDelegate* fDelegate;
  HMVolumeEject* fEject;
  QTimer fRecount;
  unsigned int fRowCount = 0;
  bool fStateRestored = false;
  QString fPendingSelect;
  bool fPendingExpand = false;
  bool fPendingSelectScroll = false;
  bool fRetryQueued = false;
  QString fPendingScroll;
  // The scroll area whose range changes retry a pending scroll (watched once).
  QPointer<QScrollArea> fWatchedArea;
};
