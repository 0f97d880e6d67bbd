// The category picker: its boxes and their rules, the overlay of the ticked and hovered
// categories, and the masks it makes.
#include "PCAIQuickMaskCategoryViewCtrlr.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <cmath>

#include "HMEmitterTypes.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "PCAIQuickMaskCategoryCheckBox.h"
#include "PCStackCtrlr.h"
#include "QVAIQuickMask.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskGroup.h"
#include "QVImage.h"
#include "QVLog.h"
#include "ZarvoBrushModeComboBox.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"

namespace {
// A free function has no tr() of its own, so the translation context is spelled out here.
QString PickerTr(const char* text) { return QCoreApplication::translate("PCAIQuickMaskCategoryViewCtrlr", text); }

// The pixels of a one-plane 8-bit image as Grayscale8; null when they do not read.
// The bundle's stored colour mask (an empty one without any).
QVCoreStackMaskBundleColor PickerStoredColor(const QVCoreStackBundle* bundle) {
  // The bundle may be null, as in add mode; the colour then keeps its default state, and callers
  // test its category bits against 0.
  QVCoreStackMaskBundleColor color;
  if (bundle && bundle->maskGroup()) bundle->maskGroup()->colorBundle(color);
  return color;
}

// Copies the image into a QImage of its own, so the caller can release the source afterwards. A
// null image, empty bounds or a row that fails to read all give a null QImage.
QImage PickerGreyOf(__QVImage* image) {
  if (!image) return {};
  const _QVRect b = QVImageGetBounds(image);
  if (b.width <= 0 || b.height <= 0) return {};
  QImage grey(b.width, b.height, QImage::Format_Grayscale8);
  // Rows are read one by one because QImage pads each scan line to four bytes: a width of 5 has a
  // stride of 8. The bounds need not start at 0, so with b.y at 10, row 3 is read from y 13.
  for (int y = 0; y < b.height; ++y)
    if (QVImageRead(image, _QVRect{b.x, b.y + y, b.width, 1}, 0, 0, grey.scanLine(y), b.width)) return {};
  return grey;
}

}  // namespace

PCAIQuickMaskCategoryViewCtrlr::PCAIQuickMaskCategoryViewCtrlr() = default;

PCAIQuickMaskCategoryViewCtrlr::~PCAIQuickMaskCategoryViewCtrlr() {
  // The boxes can outlive the picker, since a popup's belong to the button's menu. Their pointers
  // back to it are cleared first, or a later hover would call a destroyed object.
  endQuickMaskCtrls();
  // A popup's controls belong to the button's menu; the dialog's to the picker.
  if (!fMenu) delete fControls.data();
}

// Sets up the dialog mode, which load() recognises by fButton being unset. The fields are stored
// before the check, so createBundle() still has its stack after a 1026.
int PCAIQuickMaskCategoryViewCtrlr::initializeFilterDlg(IQVModuleCtrlr* controller, QWidget* container,
                                                        QVCoreStackCtrlr* stack) {
  // Without a controller the dialog still adds filters (with the whole photo as their mask).
  fController = controller;
  fParent = container;
  fStack = stack;
  if (!controller || !container) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  return 0;
}

// Sets up the popup that edits an existing bundle's mask. Nothing is stored when the check fails.
// The bundle and the mode box may be null: without a bundle installMask() answers 1026, and
// without a mode box paintOut() is false.
int PCAIQuickMaskCategoryViewCtrlr::initializePopup(IQVModuleCtrlr* controller, QVCoreStackBundle* bundle,
                                                    QToolButton* button, ZarvoBrushModeComboBox* mode) {
  if (!controller || !button) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  fController = controller;
  fBundle = bundle;
  fButton = button;
  fMode = mode;
  fStack = bundle ? bundle->stackCtrlr() : nullptr;
  return 0;
}

// Sets up add mode, which the other methods recognise by fAddCallback being set. There is no
// bundle to take a stack from, so the stack is the controller's, and reinitialize() fetches it
// again.
int PCAIQuickMaskCategoryViewCtrlr::initializeOverallSettings(IQVModuleCtrlr* controller, QToolButton* button,
                                                              std::function<int()> callback) {
  if (!controller || !button) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  fController = controller;
  fBundle = nullptr;
  fButton = button;
  fMode = nullptr;
  fAddCallback = std::move(callback);
  fStack = controller->stackCtrlr();
  // The click on the button stays a plain add; its arrow opens the picker.
  button->setPopupMode(QToolButton::MenuButtonPopup);
  return 0;
}

// Drops what depends on the target layer but keeps the menu and its controls; the boxes are
// rebuilt by onCategoryPopupWillShow().
int PCAIQuickMaskCategoryViewCtrlr::reinitialize() {
  // The segmentation is the target layer's: the next opening asks for it again.
  if (fOverlay && fController) fController->endTargetAIQuickMaskOverlay();
  fOverlay = false;
  fMask = nullptr;
  if (fAddCallback && fController) fStack = fController->stackCtrlr();
  return 0;
}

// Does nothing in add mode, which has no bundle, or for the bundle already bound. Otherwise the
// overlay ends first, while fOverlay still tells that it is showing, and the popup is discarded; a
// later load() builds another for the new bundle.
void PCAIQuickMaskCategoryViewCtrlr::rebindBundle(QVCoreStackBundle* bundle) {
  if (fAddCallback || bundle == fBundle) return;
  if (fOverlay && fController) fController->endTargetAIQuickMaskOverlay();
  fOverlay = false;
  // The segmentation was the old bundle's layer's: the next opening asks for the new one's.
  fMask = nullptr;
  fBundle = bundle;
  fStack = bundle ? bundle->stackCtrlr() : nullptr;
  forgetPopup();
}

void PCAIQuickMaskCategoryViewCtrlr::createMenu() {
  createPopupControls();
  fMenu = new QMenu(fButton);
  fMenu->setObjectName(QStringLiteral("quickMaskCategoryPopup"));
  if (fAddCallback) fMenu->setTitle(PickerTr("Add Adjustment"));
  auto* action = new QWidgetAction(fMenu);
  // The action takes ownership of the controls, and the menu owns the action, so deleting the menu
  // deletes them all.
  action->setDefaultWidget(fControls);
  fMenu->addAction(action);
  fButton->setMenu(fMenu);
  connect(fMenu, &QMenu::aboutToShow, this, &PCAIQuickMaskCategoryViewCtrlr::onCategoryPopupWillShow);
  // Queued, so that a hide started by Apply lets onApplyCategoryPopup() finish first; the handler
  // then finds fOverlay already false and does not end the overlay twice.
  connect(fMenu, &QMenu::aboutToHide, this, &PCAIQuickMaskCategoryViewCtrlr::onCategoryPopupDidHide,
          Qt::QueuedConnection);
}

// Takes one of three paths: add mode just builds the menu, a bundle's popup gets the segmentation,
// builds the menu once and refreshes the button, and the dialog shows its controls with the
// overlay at once. It may be called again: existing controls are reused.
int PCAIQuickMaskCategoryViewCtrlr::load() {
  if (!fController) return 1026;
  if (fAddCallback) {
    // The photo is analysed when the popup first opens, not when the pane first shows.
    if (fButton && !fMenu) createMenu();
    return 0;
  }
  if (int err = fController->makeTargetQuickMask(fMask)) {
    // 1007 goes back to the caller like any other error but is not logged, here and in the other
    // calls that may give it.
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  if (fButton) {
    if (!fMenu) {
      createMenu();
      if (fMode)
        connect(fMode, &ZarvoBrushModeComboBox::brushModeChosen, this, [this](int) {
          // Choosing a brush mode takes effect at once on the categories stored in the bundle, not
          // on the ticks in the popup. With no stored categories nothing is installed.
          const uint64_t stored = PickerStoredColor(fBundle).aiQuickMaskCategoryBits();
          if (stored) installMask(stored, paintOut());
        });
    }
    return reload();
  }
  // The add-filter dialog: the controls in its layout, the overlay while it is open.
  if (!fControls) {
    createPopupControls();
    if (fParent && fParent->layout()) fParent->layout()->addWidget(fControls);
  }
  if (int err = fController->beginTargetAIQuickMaskOverlay(fMask)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // Set once the overlay has really begun, so that each later end call matches a successful begin.
  fOverlay = true;
  addCategoryCheckboxes();
  uncheckAll();
  {
    // Blocked because the tick is an initial state, not a choice: onAllToggled() must not run for
    // it.
    const QSignalBlocker block(fAll);
    fAll->setChecked(true);
  }
  return 0;
}

// Without a menu there is nothing to forget. Otherwise the boxes let go of the picker before they
// are deleted, and the pointers into the dead controls are reset, so all(), none() and
// checkedCategories() answer as if nothing were ticked.
void PCAIQuickMaskCategoryViewCtrlr::forgetPopup() {
  // The popup's boxes were the old layer's categories: the next press makes them anew.
  if (fMenu) {
    endQuickMaskCtrls();
    if (fButton) fButton->setMenu(nullptr);
    delete fMenu.data();  // with its action and the controls
    fAll = nullptr;
    fNone = nullptr;
    fCategoryLayout = nullptr;
    fBoxes.clear();
    fSelection = 0;
  }
}

// Shows the bundle's stored mask on the button and in the mode box. Category names come first and
// need both stored bits and a segmentation; failing that, a white colour or a mask without pixels
// reads "All" and a black one "None". Whatever is left, or an empty name, reads "...".
int PCAIQuickMaskCategoryViewCtrlr::reload() {
  QVCoreStackMaskGroup* group = fBundle ? fBundle->maskGroup() : nullptr;
  if (!group || !fButton) return 0;
  const QVCoreStackMaskBundleColor color = PickerStoredColor(fBundle);
  const uint64_t stored = color.aiQuickMaskCategoryBits();
  QString text = QStringLiteral("...");
  // The names from the bundle's own layer's segmentation, when it has one.
  auto* stack = dynamic_cast<PCStackCtrlr*>(fStack);
  const std::shared_ptr<const QVAIQuickMask> mask = stack ? stack->aiQuickMask() : nullptr;
  if (stored && mask)
    text = mask->buildNameFromCategories(stored);
  else if (color.isColorWhite() || !group->hasPixels())
    text = PickerTr("All");
  else if (color.isColorBlack())
    text = PickerTr("None");
  fButton->setText(text.isEmpty() ? QStringLiteral("...") : text);
  // The signals are blocked so that showing the stored mode does not count as the user choosing
  // one, which would install the mask again.
  if (fMode)
    fMode->setBrushModeAndBlockSignals(color.inverted() ? kQVBrushModePaintOut : kQVBrushModePaintIn);
  return 0;
}

// Builds the controls shared by the popup and the dialog. In the popup they start without a
// parent, and createMenu() hands them to the menu's action.
void PCAIQuickMaskCategoryViewCtrlr::createPopupControls() {
  fControls = new QWidget(fParent ? fParent.data() : nullptr);
  fControls->setObjectName(QStringLiteral("quickMaskCategories"));
  // A click beside a box's text stays with the controls: it would close the button's menu.
  fControls->setAttribute(Qt::WA_NoMousePropagation);
  auto* layout = new QVBoxLayout(fControls);
  // The popup needs its own margins inside the menu; in the dialog they are 0, leaving the spacing
  // to the container's layout.
  layout->setContentsMargins(fButton ? 8 : 0, fButton ? 6 : 0, fButton ? 8 : 0, fButton ? 6 : 0);
  fAll = new ZarvoCheckBox(fControls);
  fAll->setObjectName(QStringLiteral("quickMaskAll"));
  fAll->setText(PickerTr("All"));
  layout->addWidget(fAll);
  auto* area = new QWidget(fControls);
  fCategoryLayout = new QVBoxLayout(area);
  fCategoryLayout->setSpacing(0);
  fCategoryLayout->setContentsMargins(0, 0, 0, 0);
  fNone = new ZarvoCheckBox(area);
  fNone->setObjectName(QStringLiteral("quickMaskNone"));
  fNone->setText(PickerTr("None"));
  // None shares the layout of the category boxes but is not in fBoxes, so it stays at the top when
  // addCategoryCheckboxes() replaces the others.
  fCategoryLayout->addWidget(fNone);
  layout->addWidget(area);
  // toggled also fires when code changes a box, not just on a click. That is why the methods below
  // block signals whenever they set a box themselves.
  connect(fAll, &QCheckBox::toggled, this, &PCAIQuickMaskCategoryViewCtrlr::onAllToggled);
  connect(fNone, &QCheckBox::toggled, this, &PCAIQuickMaskCategoryViewCtrlr::onNoneToggled);
  // The dialog gets no Cancel or Apply here: its choice is read from the boxes by createBundle().
  if (fButton) {
    auto* row = new QWidget(fControls);
    auto* buttons = new QHBoxLayout(row);
    buttons->setSpacing(3);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* cancel = new ZarvoButton(row);
    cancel->setObjectName(QStringLiteral("quickMaskCancel"));
    cancel->setText(PickerTr("Cancel"));
    auto* apply = new ZarvoButton(row);
    apply->setObjectName(QStringLiteral("quickMaskApply"));
    apply->setText(fAddCallback ? PickerTr("Add Adjustment") : PickerTr("Apply"));
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    layout->addWidget(row);
    connect(cancel, &QPushButton::clicked, this, &PCAIQuickMaskCategoryViewCtrlr::onCancelCategoryPopup);
    connect(apply, &QPushButton::clicked, this, &PCAIQuickMaskCategoryViewCtrlr::onApplyCategoryPopup);
    HMPlaceTrace::watch(apply, QStringLiteral("edit: quick mask apply"));
  }
  addCategoryCheckboxes();
}

// Replaces the category boxes with those of the current segmentation. The new ones start unticked
// and fSelection is not touched, so callers that show a stored choice must set both afterwards.
// Without a segmentation just All and None remain.
void PCAIQuickMaskCategoryViewCtrlr::addCategoryCheckboxes() {
  if (!fCategoryLayout) return;
  for (auto& [category, box] : fBoxes) {
    fCategoryLayout->removeWidget(box);
    delete box;
  }
  fBoxes.clear();
  if (!fMask) return;
  for (uint32_t category : fMask->availableCategories()) {
    const QString name = QVAIQuickMask::categoryName(category);
    // The None category is skipped because fNone already stands for it, and a category without a
    // name would make a blank row.
    if (category == QVAIQuickMask::kCategoryNone || name.isEmpty()) continue;
    auto* box = new PCAIQuickMaskCategoryCheckBox(fCategoryLayout->parentWidget());
    box->setObjectName(QStringLiteral("quickMaskCategory") + name);
    box->setup(name, this, category);
    connect(box, &QCheckBox::toggled, this, [this, category](bool checked) { onCategoryToggled(category, checked); });
    fCategoryLayout->addWidget(box);
    fBoxes[category] = box;
    HMPlaceTrace::watch(box, QStringLiteral("edit: quick mask category ") + name);
  }
}

bool PCAIQuickMaskCategoryViewCtrlr::all() const { return fAll && fAll->isChecked(); }

bool PCAIQuickMaskCategoryViewCtrlr::none() const { return fNone && fNone->isChecked(); }

// Read from the boxes rather than from fSelection, so it holds whether or not an overlay is
// showing. 0 means that All, None or nothing is ticked.
uint64_t PCAIQuickMaskCategoryViewCtrlr::checkedCategories() const {
  uint64_t checked = 0;
  for (const auto& [category, box] : fBoxes)
    if (box->isChecked()) checked |= QVAIQuickMask::bit(category);
  return checked;
}

// Null for a category that the current segmentation gave no box.
QCheckBox* PCAIQuickMaskCategoryViewCtrlr::categoryBox(uint32_t category) const {
  const auto it = fBoxes.find(category);
  return it == fBoxes.end() ? nullptr : it->second;
}

void PCAIQuickMaskCategoryViewCtrlr::categoryHovered(uint32_t category, bool entered) {
  if (!fController || !fOverlay) return;
  // A category already selected gets no extra highlight. With fSelection 0b011, hovering over bit
  // 0b100 highlights 0b100, while hovering over 0b010 gives 0. Leaving a box clears the highlight.
  const uint64_t highlight = entered ? QVAIQuickMask::bit(category) & ~fSelection : 0;
  fController->setTargetAIQuickMaskOverlaySelection(fSelection, highlight);
}

void PCAIQuickMaskCategoryViewCtrlr::onCategoryToggled(uint32_t category, bool checked) {
  // Each toggle flips one bit, so fSelection must match the boxes beforehand: 0b101 with bit 0b100
  // unticked becomes 0b001. Code that sets boxes with signals blocked has to set fSelection
  // itself.
  fSelection ^= QVAIQuickMask::bit(category);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: quick mask ticked %1 %2")
                                             .arg(QVAIQuickMask::categoryName(category))
                                             .arg(checked ? 1 : 0));
  // A box just unticked is normally still under the pointer, so its category goes straight back to
  // being highlighted; a ticked one is in the selection and needs no highlight.
  if (fController && fOverlay)
    fController->setTargetAIQuickMaskOverlaySelection(fSelection, checked ? 0 : QVAIQuickMask::bit(category));
  ensureAtLeastOneSelected();
}

void PCAIQuickMaskCategoryViewCtrlr::onAllToggled(bool checked) {
  // Clicking All while it is ticked unticks it, and with no category ticked
  // ensureAtLeastOneSelected() ticks it again, so All cannot be switched off by itself.
  if (!checked) return ensureAtLeastOneSelected();
  // This clears All as well, so it is ticked again below. The category boxes change without
  // signals, so their bits are not flipped out of fSelection, which is therefore zeroed directly.
  uncheckAll();
  const QSignalBlocker block(fAll);
  fAll->setChecked(true);
  fSelection = 0;
  if (fController && fOverlay) fController->setTargetAIQuickMaskOverlaySelection(0, 0);
}

void PCAIQuickMaskCategoryViewCtrlr::onNoneToggled(bool checked) {
  // Unticking None with no category ticked leaves nothing chosen, so the choice falls back to All
  // rather than returning to None.
  if (!checked) return ensureAtLeastOneSelected();
  uncheckAll();
  const QSignalBlocker block(fNone);
  fNone->setChecked(true);
  fSelection = 0;
  if (fController && fOverlay) fController->setTargetAIQuickMaskOverlaySelection(0, 0);
}

// Keeps the boxes consistent after a toggle: any ticked category clears All and None, and when
// nothing at all is ticked All comes on. Unticking the last category therefore selects the whole
// photo. It expects the controls to exist, as they do when a box's signal leads here.
void PCAIQuickMaskCategoryViewCtrlr::ensureAtLeastOneSelected() {
  const QSignalBlocker blockAll(fAll), blockNone(fNone);
  if (checkedCategories()) {
    fAll->setChecked(false);
    fNone->setChecked(false);
  } else if (!fAll->isChecked() && !fNone->isChecked()) {
    fAll->setChecked(true);
  }
}

void PCAIQuickMaskCategoryViewCtrlr::uncheckAll() {
  if (!fAll) return;
  for (QCheckBox* box : {fAll, fNone}) {
    const QSignalBlocker block(box);
    box->setChecked(false);
  }
  for (auto& [category, box] : fBoxes) {
    const QSignalBlocker block(box);
    box->setChecked(false);
  }
}

// Brings the popup in line with the bundle each time it opens. The order matters: the overlay
// begins first, then the boxes are rebuilt from the segmentation, ticked from the stored bits, and
// the same selection is sent to the overlay. If the overlay cannot begin, the boxes stay as they
// were.
void PCAIQuickMaskCategoryViewCtrlr::onCategoryPopupWillShow() {
  QVCoreStackMaskGroup* group = fBundle ? fBundle->maskGroup() : nullptr;
  const uint64_t stored = PickerStoredColor(fBundle).aiQuickMaskCategoryBits();
  // A new adjustment starts from the whole photo.
  const bool white = fAddCallback || (group && !group->hasPixels());
  if (!fController) return;
  if (int err = fController->beginTargetAIQuickMaskOverlay(fMask)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return;
  }
  fOverlay = true;
  const size_t shown = fBoxes.size();
  addCategoryCheckboxes();
  // Boxes the menu did not measure yet (an add button's first opening): it measures its item again.
  if (fBoxes.size() != shown && fMenu && fControls) {
    fControls->adjustSize();
    if (QAction* item = fMenu->actions().value(0)) {
      fMenu->removeAction(item);
      fMenu->addAction(item);
    }
  }
  uncheckAll();
  if (stored) {
    for (auto& [category, box] : fBoxes)
      if (stored & QVAIQuickMask::bit(category)) {
        // Unblocked, each tick would run onCategoryToggled(), flipping bits in fSelection and
        // sending a half-built selection to the overlay.
        const QSignalBlocker block(box);
        box->setChecked(true);
      }
  } else {
    QCheckBox* box = white ? fAll : fNone;
    const QSignalBlocker block(box);
    box->setChecked(true);
  }
  // The blocked ticks above left fSelection alone, so it is set here as the base that later
  // toggles flip. Without a segmentation there are no boxes and it is 0.
  fSelection = fMask ? fMask->filterUnavailableCategories(stored) : 0;
  fController->setTargetAIQuickMaskOverlaySelection(fSelection, 0);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: quick mask popup %1").arg(fBoxes.size()));
}

void PCAIQuickMaskCategoryViewCtrlr::onCategoryPopupDidHide() {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: quick mask popup hidden"));
  // After Apply the overlay has already ended, so this returns; after Cancel or a click outside
  // the menu it ends here.
  if (!fOverlay || !fController) return;
  fOverlay = false;
  fController->endTargetAIQuickMaskOverlay();
}

void PCAIQuickMaskCategoryViewCtrlr::onCancelCategoryPopup() {
  // Hiding is enough: nothing is installed before Apply, and the next opening sets the boxes from
  // the bundle again.
  if (fMenu) fMenu->hide();
}

void PCAIQuickMaskCategoryViewCtrlr::onApplyCategoryPopup() {
  if (fMenu) fMenu->hide();
  // The overlay is ended now instead of waiting for the queued hide handler, so it is gone before
  // the mask is installed or the callback runs.
  if (fOverlay && fController) {
    fOverlay = false;
    fController->endTargetAIQuickMaskOverlay();
  }
  if (fAddCallback) {
    // Hiding the menu leaves the ticks as they are, so the choice can still be read from the boxes
    // during and after the callback.
    const int err = fAddCallback();
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("edit: quick mask add %1 %2")
              .arg(fMask ? fMask->buildNameFromCategories(checkedCategories()) : QString())
              .arg(err));
    return;
  }
  applyCategoryPopup();
}

bool PCAIQuickMaskCategoryViewCtrlr::paintOut() const {
  return fMode && fMode->brushMode() == int(kQVBrushModePaintOut);
}

int PCAIQuickMaskCategoryViewCtrlr::applyCategoryPopup() {
  const bool inverted = paintOut();
  // Ticked categories win; otherwise the call passes no categories and all() == inverted. Painting
  // in, All gives false and None gives true; painting out, All gives true and None gives false.
  if (checkedCategories()) return installMask(checkedCategories(), inverted);
  // All: the whole photo, None: none of it; painted out, the other way round.
  return fController && fBundle ? fController->installQuickMask(fBundle, 0, all() == inverted) : 1026;
}

int PCAIQuickMaskCategoryViewCtrlr::installMask(uint64_t categories, bool inverted) {
  if (!fController || !fBundle) return 1026;
  const int err = fController->installQuickMask(fBundle, categories, inverted);
  if (err && err != 1007) QV_LOG_EVENT(err);
  // Runs after a failure too, so the button shows what the bundle holds rather than what was asked
  // for.
  reload();
  return err;
}

// Adds a filter whose mask follows the ticked boxes. outBundle is null from the start, so it stays
// null on the early 1005 for a missing stack or an empty class. The brush mode is not consulted:
// category masks are made uninverted.
int PCAIQuickMaskCategoryViewCtrlr::createBundle(const QString& groupID, const QString& classID,
                                                 QVCoreStackBundle*& outBundle) {
  outBundle = nullptr;
  if (!fStack || classID.isEmpty()) return 1005;
  const uint64_t categories = checkedCategories();
  int err = 0;
  if (all()) {
    err = fStack->createBundleInstanceWithWhiteMask(groupID, classID, outBundle);
  } else if (none()) {
    err = fStack->createBundleInstanceWithBlackMask(groupID, classID, outBundle);
  } else if (categories && fController) {
    __QVImage* image = nullptr;
    err = fController->createTargetAIQuickMaskPixels(categories, false, image);
    if (err == 0)
      err = fStack->createBundleInstanceWithAIQuickMask(groupID, classID, PickerGreyOf(image), false, categories,
                                                        outBundle);
    // The image is this method's to release, and PickerGreyOf() has copied its pixels by now. It
    // is released on failure as well, if one was handed out.
    if (image) QVImageRelease(image);
  } else {
    // Nothing chosen (the dialog's controls not made, or no AI quick mask): a plain bundle, its
    // mask the whole photo; the add-filter dialog adds every filter through here.
    err = fStack->createBundleInstance(classID, outBundle);
  }
  // The owners log a failure.
  return err;
}

// Detaches the boxes and ends a showing overlay without deleting any control. Calling it again is
// harmless, because fOverlay is false by then.
void PCAIQuickMaskCategoryViewCtrlr::endQuickMaskCtrls() {
  for (auto& [category, box] : fBoxes) box->clearPicker();
  if (fOverlay && fController) fController->endTargetAIQuickMaskOverlay();
  fOverlay = false;
}
