// Drives one thumbnail grid (or, in one-row mode, a strip) on a ZarvoGraphicsView over a
// ZarvoBrowserModel: the scene's keys in one vector, positions computed from indices, cells
// (BrowserItems) only for the lines on screen and one screen before and after, taken from a
// pool and re-bound while scrolling; the selection, keyboard, mouse, drag and drop; the visible
// range published under a read-write lock for the preview and cache threads.
#pragma once

#include <QHash>
#include <QList>
#include <QMimeData>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QTimer>

#include <functional>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "BItemMetadataParams.h"
#include "CBaseCore.h"
#include "IQVSelectionIterator.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"
#include "ZarvoBrowserLayout.h"
#include "ZarvoBrowserRenderContext.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoBrowserTypes.h"
#include "ZarvoFileOpMsg.h"
#include "ZarvoGraphicsView.h"

class BrowserItem;
class QDropEvent;
class QGraphicsRectItem;
class QGraphicsScene;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QVSelection;
class ZarvoBrowserControllerScene;
class ZarvoBrowserItemEditHandler;
class ZarvoBrowserModel;
class ZarvoBrowserModelItem;

class ZarvoBrowserController : public QObject, public CBaseCore, public IQVSelectionIterator {
  Q_OBJECT

 public:
  // The graphics-view mode the grids use.
  static constexpr int kGraphicsViewMode = 2;
  static constexpr int kDefaultCellSide = 160;

  // mode and arg are kept for the subclasses; view and model are borrowed; the model must outlive
  // the controller. With oneRow the grid is a strip: one row, scrolled sideways.
  ZarvoBrowserController(int mode, int arg, ZarvoGraphicsView* view, ZarvoBrowserModel* model,
                         QObject* parent = nullptr, bool oneRow = false);
  ~ZarvoBrowserController() override;

  int graphicsViewMode() const { return fMode; }
  ZarvoGraphicsView* view() const { return fView; }
  ZarvoBrowserModel* model() const { return fModel; }
  ZarvoBrowserControllerScene* scene() const { return fScene; }

  // Keys in scene order, in display order (the same) and the visible ones in display order; the
  // last two may be asked from any thread.
  QList<QVExploreKey> keys() const { return fKeys; }
  QList<QVExploreKey> sortedKeys() const { return fKeys; }
  QList<QVExploreKey> visibleKeys() const;
  ZarvoBrowserLayout::Range visibleRange() const;
  // A copy of the indices of the visible cells (any thread).
  QList<int> visibleIndexes() const;
  // Whether the key is among the visible ones (any thread).
  bool isVisibleKey(const QVExploreKey& key) const;
  // The look-ahead: the visible cells and a screen's worth either side, the cells kept bound so
  // that a scroll finds them ready (any thread).
  QList<QVExploreKey> lookAheadKeys() const;
  bool isLookAheadKey(const QVExploreKey& key) const;
  int indexOfKey(const QVExploreKey& key) const;
  QVExploreKey keyAt(int index) const;
  // The key of the cell under point, in the view's viewport coordinates (unset over no cell or
  // without a view): the item a context menu was opened on.
  QVExploreKey getItemAtPosition(const QPoint& point) const;
  int count() const { return static_cast<int>(fKeys.size()); }

  // Takes a reference to scene (null: an empty grid), drops the previous one, reads its keys and
  // lays the grid out; the model is not asked anything per key.
  void setScene(ZarvoBrowserControllerScene* scene, bool resetScroll = true);
  // Unbinds every cell and lays everything out again.
  void reinitGrid();
  // Lays the grid out for the current keys, size and columns and repaints.
  void updateGrid(bool fullReset = false);
  // Repaints what is on screen.
  void updateView();
  // Computes the rows and columns from the keys and the viewport.
  void computeRowsAndColumns();
  // Lays out after delay ms (one pending refresh at a time).
  void scheduleRefreshGrid(int ms);
  QTimer* refreshTimer() { return &fRefreshTimer; }
  // Repaints the key's cell, when it has one, soon; any thread.
  void scheduleBrowserItemUpdate(const QVExploreKey& key);
  // Refreshes the badge record of the key's cell soon (main thread).
  void scheduleBrowserItemMetaDataUpdate(const QVExploreKey& key);

  ZarvoBrowserRenderContext* renderContext() { return &fRenderContext; }
  QString displayProfile() const;
  void setDisplayProfile(const QString& profile);

  // Cell size in logical pixels (a thumbnail size).
  void setCellSize(const QSize& size);
  QSize cellSize() const { return fLayout.cellSize(); }
  int numColumns() const { return fLayout.columns(); }
  int numRows() const;
  void setNumRows(int rows) { fRequestedRows = rows; }
  const ZarvoBrowserLayout& layout() const { return fLayout; }

  const ZarvoBrowserTheme& theme() const { return fTheme; }
  void setTheme(const ZarvoBrowserTheme& theme);

  // The edit handler the cells send their edits to (a reference is taken).
  void setEditHandler(ZarvoBrowserItemEditHandler* handler);
  ZarvoBrowserItemEditHandler* editHandler() const { return fEditHandler; }
  void setLogLevel(int level) { fLogLevel = level; }
  int logLevel() const { return fLogLevel; }
  // Whether drags inside the grid reorder it (browserItemOrderChange).
  void setReorderEnabled(bool enabled) { fReorderEnabled = enabled; }
  bool reorderEnabled() const { return fReorderEnabled; }
  // Whether cells show the record's check mark (grids that use one); off by default.
  void setShowCheckmarks(bool show) { fShowCheckmarks = show; }
  bool showsCheckmarks() const { return fShowCheckmarks; }
  // Whether cells show their label texts.
  void setCellTextEnabled(bool enabled) { fCellTextEnabled = enabled; }
  bool cellTextEnabled() const { return fCellTextEnabled; }
  // Label types of the cells' label places (-1 none).
  void setLabelOptions(int top, int bottom, int tooltip, int right = -1);
  // When the top, bottom and right labels show: ZarvoBrowserTheme::kShowAlways or kShowMouseOver.
  void setLabelVisibility(int top, int bottom, int right);
  int labelVisibility(ZarvoBrowserLabelPlace place) const { return fLabelShow[place]; }
  int labelOption(ZarvoBrowserLabelPlace place) const { return fLabelOptions[place]; }

  // Keep-visible: with it on, the grid remembers per container the child last shown first and
  // scrolls back to it when the container's scene is set again.
  void setKeepVisible(bool keep) { fKeepVisible = keep; }
  bool keepVisible() const { return fKeepVisible; }
  void rememberVisibleChild(const QVExploreKey& container, const QVExploreKey& child);
  QVExploreKey rememberedChild(const QVExploreKey& container) const { return fRememberedChildren.value(container); }
  const QHash<QVExploreKey, QVExploreKey>& rememberedChildren() const { return fRememberedChildren; }
  // Set on the main thread as a container opens; read there and by the grid's listing jobs.
  void setCurrentContainerKey(const QVExploreKey& key) {
    std::lock_guard<std::mutex> locker(fContainerKeyLock);
    fContainerKey = key;
  }
  QVExploreKey currentContainerKey() const {
    std::lock_guard<std::mutex> locker(fContainerKeyLock);
    return fContainerKey;
  }
  void setSlowScrolling(bool slow) { fSlowScrolling = slow; }
  bool slowScrolling() const { return fSlowScrolling; }
  bool isContainer(const QVExploreKey& key) const;
  bool isActive() const { return fActive; }

  // Selection.
  void setSelection(QVSelection* selection);
  QVSelection* selection() const { return fSelection; }
  QList<QVExploreKey> selectionKeys() const;
  // The shown cells take the selection's state again without announcing a change (a selection
  // shared with another grid changed there).
  void refreshSelectionLook();
  QVExploreKey mostSelectedKey() const;
  QList<int> selectedIndexes() const;
  // Selects keys (those in the grid; most, when in the grid, becomes the most selected, else the
  // last). Returns the number selected; keys not in the grid change nothing.
  int selectKeys(const QList<QVExploreKey>& keys, const QVExploreKey& most = QVExploreKey());
  // Selects the cell whose key has path; returns the number selected (0 when none has it).
  int setBrowserItemSelectedByPath(const QVQtPath& path);
  void clearSelection();
  // Every cell selected; the most selected key stays so when there is one, else the first cell
  // becomes it. False when the selection did not change (an empty grid, a refusing rule).
  bool selectAll();
  // With more than one key selected, the most selected one leaves the selection and the next
  // selected key in display order (else the last before it) takes its place; false otherwise.
  bool deselectMostSelected();
  // The selected keys in display order.
  QList<QVExploreKey> sortedSelectionKeys() const;
  // A rule that may refuse a change of the selection by n keys (n < 0: fewer); none allows all.
  void setSelectionChangePolicy(std::function<bool(int)> policy) { fSelectionPolicy = std::move(policy); }
  bool canChangeSelection(int n) const { return !fSelectionPolicy || fSelectionPolicy(n); }
  int selectionCount() const override;
  QVExploreKey selectionKeyAt(int index) const override;

  // A message centred over the grid (the empty grid's text); hideMessage takes it away.
  void setMessage(const QString& text);
  void hideMessage();
  QString message() const { return fMessage; }
  bool messageVisible() const;

  // Scrolls so the cell is on screen.
  void scrollToIndex(int index);
  // The cell's rectangle in viewport coordinates (for tests and tools).
  QRect cellRect(int index) const;
  // Cells: those made so far, those bound now, the one bound to an index or a key.
  int itemsCreated() const { return fItemsCreated; }
  int boundItemCount() const;
  BrowserItem* itemForIndex(int index) const;
  BrowserItem* itemForKey(const QVExploreKey& key) const;
  // Held shared while reading the map of bound cells (Qt's own locks are invisible to the
  // thread checker; the standard ones are not).
  std::shared_mutex& itemMapLock() const { return fItemMapLock; }
  // True while a cell's picture is being painted (main thread): the only time the model is asked
  // for a picture.
  bool isPaintingCell() const { return fPaintingCell; }
  void setPaintingCell(bool painting) { fPaintingCell = painting; }

  // The drag data of keys (the key list and nothing else).
  static QMimeData* mimeDataForKeys(const QList<QVExploreKey>& keys);
  // The drag data of a drag out of this grid: the key list and a mark naming this grid, by which
  // a drop on the same grid is known to be a reordering.
  QMimeData* mimeDataForDrag(const QList<QVExploreKey>& keys) const;
  static const char* const kGridSourceMimeType;

  // Virtual operations the grids override, in this order.
  virtual int updatePreviewCacheHints(bool increment);
  virtual void finishItemInit(BrowserItem* item, ZarvoBrowserModelItem* modelItem);
  virtual void loadMetadataOptions();
  virtual int updateForModelChanges();
  virtual void setNumColumns(int n);
  // With a fixed column count: the columns fill the viewport's width, square cells of width /
  // columns (the thumbnail-size slider's grid); off by default (the cells keep their size).
  void setColumnsFillWidth(bool fill);
  bool columnsFillWidth() const { return fColumnsFillWidth; }
  // With the columns filling the width: cells this tall (a list's rows); 0, the default, square.
  void setFillRowHeight(int height);
  int fillRowHeight() const { return fFillRowHeight; }
  // One row of cells (a strip): square cells as tall as the viewport, so that each picture is
  // shown whole whatever height the strip is given; off by default (the cells keep their size).
  void setCellsFillHeight(bool fill);
  bool cellsFillHeight() const { return fCellsFillHeight; }
  virtual void activate();
  virtual void deactivate();
  virtual void setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate);
  virtual void updatePositions(bool resized);
  virtual void configureBrowserItem(BrowserItem* item, ZarvoBrowserModelItem* modelItem);
  virtual void scrollBarMovedSelf(int value);
  virtual void rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey);

 public slots:
  virtual void rightClickSlot(QPoint globalPos);
  virtual void shiftRightClickSlot(QPoint globalPos);

 signals:
  void browserItemOrderChange(const QList<QVExploreKey>& keys, const QVExploreKey& target, bool dropBefore);
  void browseItemSelectionChanged();
  void rightClicked(QPoint globalPos);
  void itemDoubleClicked(const QVExploreKey& key);
  void fileOperationRequested(const ZarvoFileOpMsg& message);
  // A drag over the grid was answered: accepted (a drop there would be taken) or refused, at the
  // pointer's place on the screen.
  void dragMoveAnswered(QPoint globalPos, bool accepted);
  void visibleRangeChanged();
  // The view moved to a screen of another device pixel ratio: the render context now asks for
  // pictures of ratio times the logical cell size.
  void devicePixelRatioChanged(int ratio);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Layout of a strip or a grid changed sizes: what a subclass sizes for them.
  ZarvoBrowserLayout& mutableLayout() { return fLayout; }

 private:
  // Layout and pool (ZarvoBrowserControllerLayout.cpp).
  void detachView();
  // Takes the view's device pixel ratio into the render context; repaints when it changed.
  void refreshDevicePixelRatio();
  void schedulePositions(bool resized);
  void applyPositions();
  void layoutScene();
  QPoint scrollOffset() const;
  // Binds the pool's cells: every visible one now, at most kPoolFillStep of the others; true
  // when cells of the pool are left for a later turn.
  bool bindRange(const ZarvoBrowserLayout::Range& pool, const ZarvoBrowserLayout::Range& visible);
  void schedulePoolFill();
  void unbindAll();
  BrowserItem* takeFreeItem(ZarvoBrowserModelItem* modelItem);
  void publishVisible(const ZarvoBrowserLayout::Range& range, const ZarvoBrowserLayout::Range& lookAhead);
  // Queued by name from any thread (a queued functor's copy is a race ThreadSanitizer reports).
  Q_INVOKABLE void flushItemUpdates();
  void buildKeyIndex() const;
  ZarvoBrowserModelItem* modelItemAt(int index) const;

  // Selection (ZarvoBrowserControllerSelection.cpp).
  bool applySelection(const QList<int>& indexes, int most);
  void notifySelectionChanged();
  void selectByClick(int index, Qt::KeyboardModifiers modifiers);
  void selectByBand(const QRectF& band, bool additive);

  // Keyboard and mouse (ZarvoBrowserControllerKeyboard.cpp).
  bool handleKey(QKeyEvent* event);
  bool handleMouse(QMouseEvent* event);

  // Drag and drop (ZarvoBrowserControllerDragDrop.cpp).
  void startDrag();
  bool handleDragMove(QDropEvent* event);
  bool handleDrop(QDropEvent* event);

  int fMode;
  int fArg;
  // Borrowed; may go before the controller (a window deletes its children in their order): it
  // is let go when the view announces its destruction.
  ZarvoGraphicsView* fView;
  ZarvoBrowserModel* fModel;
  QGraphicsScene* fGraphicsScene = nullptr;
  ZarvoBrowserControllerScene* fScene = nullptr;
  QList<QVExploreKey> fKeys;
  mutable QHash<QVExploreKey, int> fKeyIndex;
  mutable bool fKeyIndexValid = false;
  ZarvoBrowserLayout fLayout;
  bool fColumnsFillWidth = false;
  int fFillRowHeight = 0;
  bool fCellsFillHeight = false;
  int fStripMiddle = -1;  // the cell to put back in the strip's middle after a change of its cells' size
  ZarvoBrowserRenderContext fRenderContext;
  mutable std::mutex fProfileLock;
  ZarvoBrowserTheme fTheme;
  int fRequestedRows = 0;

  // The pool: bound cells by index, free cells, under the item-map lock.
  mutable std::shared_mutex fItemMapLock;
  QHash<int, BrowserItem*> fBound;
  std::vector<BrowserItem*> fFree;
  int fItemsCreated = 0;
  bool fPositionsPending = false;
  bool fResizePending = false;
  // The off-screen part of the pool, filled in steps after the visible cells.
  static constexpr int kPoolFillStep = 32;
  static constexpr int kPoolFillPauseMs = 10;
  bool fPoolFillPending = false;
  bool fPoolFilling = false;

  // The visible range and keys, published for other threads.
  mutable std::shared_mutex fVisibleLock;
  ZarvoBrowserLayout::Range fVisible;
  QList<QVExploreKey> fVisibleKeys;
  QSet<QVExploreKey> fVisibleSet;
  ZarvoBrowserLayout::Range fLookAhead;
  QList<QVExploreKey> fLookAheadKeys;
  QSet<QVExploreKey> fLookAheadSet;

  // Cell repaints asked from any thread, flushed on the main thread.
  std::mutex fUpdateLock;
  QSet<QVExploreKey> fPendingUpdates;
  bool fUpdateFlushQueued = false;
  QSet<QVExploreKey> fPendingMetadata;

  QTimer fRefreshTimer;
  ZarvoBrowserItemEditHandler* fEditHandler = nullptr;
  int fLogLevel = 0;
  bool fReorderEnabled = true;
  bool fCellTextEnabled = true;
  bool fShowCheckmarks = false;
  int fLabelOptions[kZarvoLabelPlaceCount] = {-1, 3, -1, -1};
  int fLabelShow[kZarvoLabelPlaceCount] = {4, 4, 4, 4};
  bool fKeepVisible = false;
  QHash<QVExploreKey, QVExploreKey> fRememberedChildren;
  mutable std::mutex fContainerKeyLock;
  QVExploreKey fContainerKey;  // under fContainerKeyLock
  bool fSlowScrolling = false;
  bool fActive = false;
  bool fPaintingCell = false;

  QString fMessage;
  QPointer<QLabel> fMessageLabel;

  QVSelection* fSelection = nullptr;
  std::function<bool(int)> fSelectionPolicy;
  int fAnchor = -1;
  int fCurrent = -1;

  // Mouse state.
  QPoint fPressPos;
  int fPressIndex = -1;
  Qt::KeyboardModifiers fPressModifiers;
  bool fDragCandidate = false;
  bool fBanding = false;
  QPointF fBandOrigin;
  QList<int> fBandBase;
  QGraphicsRectItem* fBandItem = nullptr;
};
