// The layers panel of the edit module: one layer pane per layer of the open document, top layer
// first, in a pane column; it follows the document (panes made, moved, dropped, reloaded), shows
// the target layer as the selected pane, and turns the panel's gestures (selecting, dragging a
// pane, its header's menu) into the edit controller's layer operations.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <vector>

class IQVModuleCtrlr;
class KTZUndoStack;
class PCController;
class QMenu;
class QVCoreStackDocCtrlr;
class QVCoreStackLayer;
class QVCoreStackPaneLayer;
class ZarvoPane;
class ZarvoPaneBase;
class ZarvoPanes;

class QVCoreStackPaneLayerCtrlr : public QObject {
  Q_OBJECT

 public:
  QVCoreStackPaneLayerCtrlr();
  ~QVCoreStackPaneLayerCtrlr() override;

  // The owner's fields (none owned).
  void setDocCtrlr(QVCoreStackDocCtrlr* doc) { fDocCtrlr = doc; }
  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
  void setUndoStack(KTZUndoStack* stack) { fUndoStack = stack; }
  void setLayerGroupID(const QString& id) { fLayerGroupID = id; }
  void setAlwaysSelect(bool on) { fAlwaysSelect = on; }
  void setStyleID(const QString& id) { fStyleID = id; }
  // The column that shows the panes: one pane open at a time.
  void setPanesView(ZarvoPanes* panes);
  ZarvoPanes* panesView() const { return fPanesView; }
  // The edit controller: every pane made later, and those already made, run its operations.
  void setController(PCController* controller);
  PCController* editController() const { return fController; }

  // What the layer options row asks.
  virtual int panesCount() const { return int(fPanes.size()); }
  virtual QVCoreStackPaneLayer* getSelectedPane() const;
  virtual IQVModuleCtrlr* controller() const;
  virtual bool supportLayerOperations() const;

  // A pane for the layer at a panel position (-1: where the layer lies in the document), shown in
  // the column when show is set. 0; 1005 without a layer.
  int createPane(QVCoreStackLayer* layer, int index, bool show);
  void showPanels();
  void hidePanels();
  void destroyPanels();
  // 0 (also for a layer without a pane); 1005 without a layer.
  int destroyPane(QVCoreStackLayer* layer);
  // The layer's pane to a panel position: moving down lands one before the index, an index past
  // the end appends. 0; 1005 without a layer, 1016 for a layer without a pane.
  int movePane(QVCoreStackLayer* layer, int newIndex);
  int reloadPane(QVCoreStackLayer* layer);
  // The panes made again from the document's layers, top first (what the panel shows after any
  // change of the document's layers).
  void syncWithDoc();
  QVCoreStackPaneLayer* paneAt(int position) const;
  QVCoreStackPaneLayer* paneForLayer(const QVCoreStackLayer* layer) const;
  int positionOfLayer(const QVCoreStackLayer* layer) const;
  // Selects the pane at a position (outside the list: nothing).
  void setSelectedPane(int position);
  void alwaysEnsureSelection();
  void didChangeTargetLayer(QVCoreStackLayer* layer);
  // The header menu's entries (tests read them): enabled and what each runs.
  QMenu* createLayersMenu(QWidget* parent);

 public slots:
  // A pane was dragged from one panel position to another: the document's layer moves (one step).
  void moveLayer(int from, int to);
  void onShowLayersContextMenu(const QPoint& point);

 private:
  struct Entry {
    QVCoreStackPaneLayer* pane;
    ZarvoPane* wrapper;  // null while not shown
  };
  ZarvoPane* wrap(QVCoreStackPaneLayer* pane, int index);
  void unwrap(Entry& entry);
  void onPaneSelected(ZarvoPaneBase* pane);

  std::vector<Entry> fPanes;
  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;
  KTZUndoStack* fUndoStack = nullptr;
  QString fLayerGroupID;
  ZarvoPanes* fPanesView = nullptr;
  PCController* fController = nullptr;
  bool fAlwaysSelect = false;
  QString fStyleID;
  bool fSelecting = false;
};
