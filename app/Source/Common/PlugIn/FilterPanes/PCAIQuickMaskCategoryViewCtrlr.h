// The AI quick mask's category picker: "All", "None" and one box per category the photo shows, in the
// add-filter dialog (the new filter's mask), a pane's AI mask button (the bundle's mask) or an add button.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>

class IQVModuleCtrlr;
class PCAIQuickMaskCategoryCheckBox;
class QCheckBox;
class ZarvoBrushModeComboBox;
class QToolButton;
class QVAIQuickMask;
class QVBoxLayout;
class QVCoreStackBundle;
class QVCoreStackCtrlr;

class PCAIQuickMaskCategoryViewCtrlr : public QObject {
  Q_OBJECT

 public:
  PCAIQuickMaskCategoryViewCtrlr();
  ~PCAIQuickMaskCategoryViewCtrlr() override;

  // The add-filter dialog: the controls go into the container's layout; the stack is where
  // createBundle makes bundles. 1026 without a controller or container; 0.
  int initializeFilterDlg(IQVModuleCtrlr* controller, QWidget* container, QVCoreStackCtrlr* stack);
  // A pane's masking options: the controls in the button's menu with Cancel and Apply, the combo
  // the paint in / out choice; Apply (or a change of the combo) replaces the bundle's mask as one
  // step. 1026 without a controller or button; 0.
  int initializePopup(IQVModuleCtrlr* controller, QVCoreStackBundle* bundle, QToolButton* button, ZarvoBrushModeComboBox* mode);
  // An add button's popup: a plain click stays the button's own, its arrow opens the controls with
  // Cancel and "Add Adjustment", which runs the callback (that asks createBundle for the new bundle).
  // The target layer's stack makes the bundles. 1026 without a controller or button; 0.
  int initializeOverallSettings(IQVModuleCtrlr* controller, QToolButton* button, std::function<int()> callback);
  // The target layer changed: bundles are made in its stack and its quick mask is asked for afresh.
  int reinitialize();
  // A pane's popup bound to another bundle (the pane holds it): its mask and layer from now on.
  void rebindBundle(QVCoreStackBundle* bundle);
  // Has the module make the target's quick mask (it may analyse the photo under a progress); the
  // dialog's controls are made and the overlay shown, a popup's made on first use. An add button's
  // popup leaves the analysis to its first opening. 0 or the code.
  int load();
  // The button's text and the combo from the bundle's stored mask.
  int reload();
  // A new bundle of the class (one reference, the caller's) with the chosen mask: the whole photo
  // ("All", no pixels), none of it ("None") or the ticked categories' refined pixels. 0; 1005
  // without a stack or class; the model's or the refine's code.
  int createBundle(const QString& groupID, const QString& classID, QVCoreStackBundle*& outBundle);
  // The overlay ended and the boxes no longer report.
  void endQuickMaskCtrls();

  bool all() const;
  bool none() const;
  // The ticked categories, one bit each.
  uint64_t checkedCategories() const;
  // Tests: the box of a category (null when the photo does not show it).
  QCheckBox* categoryBox(uint32_t category) const;
  QCheckBox* allBox() const { return fAll; }
  QCheckBox* noneBox() const { return fNone; }
  QWidget* popupControls() const { return fControls; }
  QMenu* popupMenu() const { return fMenu; }

  // The pointer over a category's box highlights it in the overlay (the box reports it).
  void categoryHovered(uint32_t category, bool entered);

 public slots:
  void onCategoryPopupWillShow();
  void onCategoryPopupDidHide();
  void onCancelCategoryPopup();
  void onApplyCategoryPopup();

 private:
  void createPopupControls();
  // The popup's menu and boxes let go (made again at the next press).
  void forgetPopup();
  void addCategoryCheckboxes();
  void onCategoryToggled(uint32_t category, bool checked);
  void onAllToggled(bool checked);
  void onNoneToggled(bool checked);
  // Exactly one of: some categories, All alone, None alone.
  void ensureAtLeastOneSelected();
  void uncheckAll();
  int applyCategoryPopup();
  int installMask(uint64_t categories, bool inverted);
  void createMenu();
  bool paintOut() const;

  IQVModuleCtrlr* fController = nullptr;
  QVCoreStackCtrlr* fStack = nullptr;
  QVCoreStackBundle* fBundle = nullptr;  // borrowed: the pane's
  std::function<int()> fAddCallback;     // an add button's: makes and inserts the new bundle
  QVAIQuickMask* fMask = nullptr;        // borrowed: the target layer's
  QPointer<QToolButton> fButton;
  QPointer<ZarvoBrushModeComboBox> fMode;
  QPointer<QWidget> fParent;
  QPointer<QWidget> fControls;
  QPointer<QMenu> fMenu;
  QCheckBox* fAll = nullptr;
  QCheckBox* fNone = nullptr;
  QVBoxLayout* fCategoryLayout = nullptr;
  std::map<uint32_t, PCAIQuickMaskCategoryCheckBox*> fBoxes;
  uint64_t fSelection = 0;
  bool fOverlay = false;
};
