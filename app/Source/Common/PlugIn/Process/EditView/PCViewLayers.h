// The edit view's layers section: the layer options row (the selected layer's opacity), the
// layers panel (one pane per layer, top first, at most ten rows high before it scrolls) and the
// layer buttons, kept in step with the open document's layers and target layer; catalogue photos
// dropped on it come in as layers.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class PCController;
class QScrollArea;
class QToolButton;
class QVCoreStackPaneLayerButtonsWidget;
class QVCoreStackPaneLayerCtrlr;
class QVCoreStackPaneLayerOptionsWidget;
class ZarvoPanes;

class PCViewLayers : public QWidget {
  Q_OBJECT

 public:
  explicit PCViewLayers(QWidget* parent = nullptr);
  ~PCViewLayers() override;

  // The edit controller whose document the section shows (null: none; the panes go).
  void setController(PCController* controller);
  // The document's layers, their properties or its target layer changed: the panes follow.
  void layersDidChange();

  QVCoreStackPaneLayerCtrlr* layersCtrlr() const { return fLayers; }
  QVCoreStackPaneLayerOptionsWidget* optionsRow() const { return fOptions; }
  QVCoreStackPaneLayerButtonsWidget* buttons() const { return fButtons; }
  ZarvoPanes* panes() const { return fPanes; }
  // The scroll area the panel lies in.
  QScrollArea* list() const { return fList; }

  // The list's height for panes of these heights (in column order) whose collapsed row is
  // rowHeight, spacing apart: up to ten rows, or the first taller pane and one row more; 0 for
  // no pane.
  static int listHeight(const QList<int>& paneHeights, int rowHeight, int spacing);

  // The whole section shown or hidden (the Window menu's Show Layers).
  bool layersPaneVisible() const;
  void setLayersPaneVisible(bool visible);
  // The section's body unfolded under its header, or folded away (the header's click, Layers).
  bool layersPaneExpanded() const { return !fBody->isHidden(); }
  void setLayersPaneExpanded(bool expanded);

 protected:
  // Catalogue photos (the catalogue's key payload) are taken as layers above the target layer.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // With the start-up trace on: the layers and the places of the panes and buttons.
  void trace();
  // With the start-up trace on: "edit: layers pane shown|hidden expanded|collapsed".
  void traceState();
  // The list takes the height listHeight gives for the panes it holds.
  void sizeList();
  PCController* fController = nullptr;
  QVCoreStackPaneLayerCtrlr* fLayers;  // owned
  QVCoreStackPaneLayerOptionsWidget* fOptions;
  ZarvoPanes* fPanes;
  QScrollArea* fList = nullptr;
  QVCoreStackPaneLayerButtonsWidget* fButtons;
  QToolButton* fHeader = nullptr;
  QWidget* fBody = nullptr;  // the options, the panes and the buttons
};
