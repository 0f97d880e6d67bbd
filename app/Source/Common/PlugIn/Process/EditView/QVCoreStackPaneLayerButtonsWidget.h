// The row of layer buttons under the layers panel: add layers from files, duplicate, delete, merge
// down, and a blend-mode menu for the selected layer; each runs the layers panel's edit controller.
#pragma once

#include <QWidget>

class PCController;
class QMenu;
class QVCoreStackPaneLayerCtrlr;
class ZarvoToolButton;

class QVCoreStackPaneLayerButtonsWidget : public QWidget {
  Q_OBJECT

 public:
  explicit QVCoreStackPaneLayerButtonsWidget(QWidget* parent = nullptr);
  ~QVCoreStackPaneLayerButtonsWidget() override;

  // Set by the owner after construction and before the first updateControls (not owned).
  QVCoreStackPaneLayerCtrlr* layersCtrlr = nullptr;
  // The layers controller's edit controller, or null.
  PCController* controller() const;
  // The buttons enabled by the edit controller's tests, the menu's tick on the selected mode.
  void updateControls();
  void updateBlendModeMenu();

  ZarvoToolButton* addButton() const { return fAdd; }
  ZarvoToolButton* duplicateButton() const { return fDuplicate; }
  ZarvoToolButton* colorFillButton() const { return fFill; }
  ZarvoToolButton* deleteButton() const { return fDelete; }
  ZarvoToolButton* mergeButton() const { return fMerge; }
  ZarvoToolButton* blendingButton() const { return fBlending; }
  QMenu* blendModeMenu() const { return fMenu; }

 private:
  ZarvoToolButton* fAdd;
  ZarvoToolButton* fDuplicate;
  ZarvoToolButton* fFill;
  ZarvoToolButton* fDelete;
  ZarvoToolButton* fMerge;
  ZarvoToolButton* fBlending;
  QMenu* fMenu;
};
