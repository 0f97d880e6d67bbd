// The asset overlay panes' shared half: combos filled from the kind's collection, the chosen
// asset as one undo step and the highlighted one shown, the transform buttons, the extras'
// changes, the colourize row and the fit to canvas.
#include "QVCoreStackPaneAssetOverlay.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>

#include "HMPlaceTrace.h"
#include "KTZAssetCollection.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneFitToCanvas.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoComboBoxBase.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ZarvoTransformButtons.h"

// Lets the user choose an asset by category and name, kept in the filter as three parameters:
// category, name and a user flag. Highlighting an entry writes it through moveCenterPoint() as a
// preview held in mPreview; choosing one takes the preview back and records a single undo step in
// setAsset(), and closing the list only takes it back. reload() brings the widgets into line with
// the stored parameters, with the combos' signals blocked. A pane binds its widgets first and then
// calls initializeOverlay(), which fills the bound category combo. The keys gathered here decide
// which parameters and which collection are used.
QVCoreStackPaneAssetOverlay::Keys QVCoreStackPaneAssetOverlay::texturizerKeys(
    KTZAssetMgr::Kind kind, KTZAssetMgr::KTZAssetMgrUIHint page, const char* filterID) {
  Keys keys;
  keys.kind = kind;
  keys.page = page;
  keys.filterID = filterID;
  keys.category = CFSTR("TexturizerCategoryName");
  keys.name = CFSTR("TexturizerTextureName");
  keys.user = CFSTR("TexturizerUserTexture");
  keys.rotation = CFSTR("TexturizerRotation");
  keys.flipHorizontal = CFSTR("TexturizerFlipHorizontal");
  keys.flipVertical = CFSTR("TexturizerFlipVertical");
  return keys;
}

QVCoreStackPaneAssetOverlay::QVCoreStackPaneAssetOverlay(const Keys& keys, QWidget* parent)
    : QVCoreStackPaneColorWells(parent, keys.filterID), mKeys(keys) {}

QVCoreStackPaneAssetOverlay::~QVCoreStackPaneAssetOverlay() {
  delete mPreview;
  // Only a pane that registered in initializeOverlay() unregisters, using the same two slots, and
  // only while there is a manager to ask.
  if (mRegistered && assetMgr()) {
    assetMgr()->unregisterAssetsChangedMsg(this, SLOT(overlayAssetsChanged()));
    assetMgr()->unregisterAssetsDlgCloseddMsg(this, SLOT(overlayAssetsDlgClosed()));
  }
}

// All four widgets are required, as they are used without a null check. Call this before
// initializeOverlay().
void QVCoreStackPaneAssetOverlay::bindAssetWidgets(QAbstractButton* import, QComboBox* categories, QComboBox* names,
                                                   ZarvoTransformButtons* transform) {
  mImport = import;
  mCategories = categories;
  mNames = names;
  for (QComboBox* combo : {categories, names}) {
    combo->setIconSize(QSize(16, 16));
    HMPlaceTrace::watch(combo, QStringLiteral("pane: combo ") + combo->objectName());
  }
  import->setCheckable(true);
  HMPlaceTrace::watch(import, QStringLiteral("pane: button ") + import->objectName());
  // A click also checks the button. It is unchecked by onImportClicked() when there is no manager,
  // otherwise by overlayAssetsChanged() or overlayAssetsDlgClosed().
  connect(import, &QAbstractButton::clicked, this, &QVCoreStackPaneAssetOverlay::onImportClicked);
  // activated comes only from a user's choice, not from setCurrentIndex(), so selecting entries in
  // reload() cannot record a step.
  connect(categories, qOverload<int>(&QComboBox::activated), this, &QVCoreStackPaneAssetOverlay::onCategoryActivated);
  connect(names, qOverload<int>(&QComboBox::activated), this, &QVCoreStackPaneAssetOverlay::onNameActivated);
  connect(categories, qOverload<int>(&QComboBox::highlighted), this,
          &QVCoreStackPaneAssetOverlay::onCategoryHighlighted);
  connect(names, qOverload<int>(&QComboBox::highlighted), this, &QVCoreStackPaneAssetOverlay::onNameHighlighted);
  // After a choice's activation: a list closed without one takes the shown asset back.
  for (QComboBox* combo : {categories, names})
    if (auto* zarvo = qobject_cast<ZarvoComboBoxBase*>(combo))
      connect(zarvo, &ZarvoComboBoxBase::hidingPopup, this, &QVCoreStackPaneAssetOverlay::onListHidden,
              Qt::QueuedConnection);
  bindTransformButtons(transform);
}

void QVCoreStackPaneAssetOverlay::bindTransformButtons(ZarvoTransformButtons* transform) {
  transform->setRotateCounterClockwiseVisible(false);
  transform->setFillButtonVisible(false);
  for (QToolButton* button :
       {transform->rotateCWButton(), transform->flipHorizontalButton(), transform->flipVerticalButton()})
    HMPlaceTrace::watch(button, QStringLiteral("pane: button ") + button->objectName());
  // The numbers are the kinds that rotateAndFlip() tells apart: 0 turns, 1 flips horizontally, 2
  // flips vertically.
  connect(transform, &ZarvoTransformButtons::rotateClockwiseClicked, this, [this] { rotateAndFlip(0); });
  connect(transform, &ZarvoTransformButtons::flipHorizontalClicked, this, [this] { rotateAndFlip(1); });
  connect(transform, &ZarvoTransformButtons::flipVerticalClicked, this, [this] { rotateAndFlip(2); });
}

int QVCoreStackPaneAssetOverlay::initializeOverlay(_QVCoreStackPaneParams& params, const char* ctrls) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) {
    // The categories have to be listed before reload() below, which finds the stored one by
    // searching the combo.
    fillCategories();
    // The flag keeps a repeated initialization from registering the slots twice, and tells the
    // destructor that there is something to undo even if a later step fails.
    if (KTZAssetMgr* manager = assetMgr(); manager && !mRegistered) {
      manager->registerAssetsChangedMsg(this, SLOT(overlayAssetsChanged()));
      manager->registerAssetsDlgClosedMsg(this, SLOT(overlayAssetsDlgClosed()));
      mRegistered = true;
    }
    result = initCtrls(bundle(), ctrls);
  }
  if (result == 0) result = reload();
  // 1007 goes back to the caller without being logged.
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

void QVCoreStackPaneAssetOverlay::bindColorize(QAbstractButton* box, QWidget* widget, QAbstractButton* dropper,
                                               ZarvoColorPickerButton* well, ZarvoHSliderEditWidget* hueFill,
                                               ZarvoHSliderEditWidget* amount, const char* colorKey, bool composite,
                                               const QString& step) {
  mColorize = box;
  mColorizeWidget = widget;
  mColorizeAmount = amount;
  mHueFill = hueFill;
  bindColorWellShares(well, colorKey, step);
  // The hue slider, the dropper and color(0) in updateColorizeWidget() all address this well as
  // index 0.
  const int which = 0;
  bindHueSlider(which, hueFill, step);
  bindWellDropper(which, dropper, composite);
  // The box and its row, and the tone's invert box beside them, traced for the program tests.
  for (QWidget* traced :
       {static_cast<QWidget*>(box), static_cast<QWidget*>(dropper), findChild<QWidget*>(QStringLiteral("cbInvert"))})
    if (traced) HMPlaceTrace::watch(traced, QStringLiteral("pane: widget ") + traced->objectName());
  HMPlaceTrace::watch(well, QStringLiteral("pane: widget ") + well->objectName());
}

// Puts the hue fill's edit field straight after the one of hueSlider, so a list of A, hue, B
// becomes A, hue, fill, B. The list passes unchanged if either slider is absent, if the hue field
// is not in it, or if the fill is there already.
void QVCoreStackPaneAssetOverlay::setTabFocusList(const QList<QWidget*>& widgets) {
  QList<QWidget*> list = widgets;
  const auto* shift = findChild<ZarvoSteppedHSliderEditWidgetBase*>(QStringLiteral("hueSlider"));
  QWidget* fill = mHueFill ? mHueFill->lineEdit() : nullptr;
  const qsizetype at = shift ? list.indexOf(shift->lineEdit()) : -1;
  if (fill && at >= 0 && !list.contains(fill)) list.insert(at + 1, fill);
  QVCoreStackPaneColorWells::setTabFocusList(list);
}

// Only remembers the box and its key. reload() schedules the box's refresh and
// checkBoxAboutToChange() passes a coming change on; both skip this when no box is bound.
void QVCoreStackPaneAssetOverlay::bindFitToCanvas(QAbstractButton* box, const char* key) {
  mFitToCanvas = box;
  mFitKey = key;
  HMPlaceTrace::watch(box, QStringLiteral("pane: widget ") + box->objectName());
}

// Enables the colour row only while the colourize box is checked. It does nothing in a pane that
// bound no such box, and the amount slider is optional.
void QVCoreStackPaneAssetOverlay::updateColorizeWidget() {
  if (!mColorize || !mColorizeWidget) return;
  // The amount's track runs from a dull grey to the colour.
  if (const QColor c = color(0); mColorizeAmount && c.isValid())
    mColorizeAmount->setGradientColors({QColor(90, 90, 90), c});
  const bool on = mColorize->isChecked();
  if (mColorizeWidget->isEnabled() != on) mColorizeWidget->setEnabled(on);
}

void QVCoreStackPaneAssetOverlay::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  QVCoreStackPaneColorWells::itemDescChanged(desc);
  // Only a change of the colourize box itself matters here; other controls leave the row's state
  // alone.
  if (desc && mColorize && desc->widget == mColorize) updateColorizeWidget();
}

void QVCoreStackPaneAssetOverlay::checkBoxAboutToChange(QVCoreStackPaneItemDesc* desc, bool checked) {
  QVCoreStackPaneColorWells::checkBoxAboutToChange(desc, checked);
  if (mFitToCanvas) QVCoreStackPaneFitToCanvas::aboutToChange(*this, desc, mFitToCanvas);
}

KTZAssetCollection* QVCoreStackPaneAssetOverlay::collection() {
  // collection(), fillCategories(), reloadStored() and stepName() switch on the same kind, and
  // each treats any kind other than borders and sun flares as textures. A new kind needs a case in
  // all four.
  switch (mKeys.kind) {
    case KTZAssetMgr::kBorders:
      return getBordersAsset();
    case KTZAssetMgr::kSunFlares:
      return getSunFlareAsset();
    default:
      return getTexturesAsset();
  }
}

void QVCoreStackPaneAssetOverlay::fillCategories() {
  switch (mKeys.kind) {
    case KTZAssetMgr::kBorders:
      populateBordersCategoryComboBox(mCategories);
      break;
    case KTZAssetMgr::kSunFlares:
      populateSunFlareCategoryComboBox(mCategories);
      break;
    default:
      populateTexturesCategoryComboBox(mCategories);
  }
}

// The three references carry values both ways: overlayAssetsChanged() passes in the stored asset
// and hands whatever comes back to setAsset().
void QVCoreStackPaneAssetOverlay::reloadStored(QString& category, QString& name, bool& user) {
  switch (mKeys.kind) {
    case KTZAssetMgr::kBorders:
      reloadBordersAsset(category, name, user);
      break;
    case KTZAssetMgr::kSunFlares:
      reloadSunFlareAsset(category, name, user);
      break;
    default:
      reloadTexturesAsset(category, name, user);
  }
}

QString QVCoreStackPaneAssetOverlay::stepName() const {
  switch (mKeys.kind) {
    case KTZAssetMgr::kBorders:
      return tr("Border");
    case KTZAssetMgr::kSunFlares:
      return tr("Sun Flare");
    default:
      return tr("Texture");
  }
}

// Gives an empty string when there is no filter, which callers treat as no asset chosen.
QString QVCoreStackPaneAssetOverlay::text(CFStringRef key) const {
  const QVCoreStackItem* item = filter();
  return item ? QVQtCF::toQString(item->paramCFString(key)) : QString();
}

// Lists one category's names and remembers which category and user flag they belong to, so that
// reload() can tell whether the list still fits. Nothing is selected on the caller's behalf.
void QVCoreStackPaneAssetOverlay::fillNames(const QString& category, bool user) {
  const QSignalBlocker block(mNames);
  mNames->clear();
  mListedCategory = category;
  mListedUser = user;
  KTZAssetCollection* assets = collection();
  if (!assets) return;
  // The user flag has to match as well as the category, so a user's category named like a supplied
  // one keeps its own list. The name is stored as item data too, which is where reload() and the
  // handlers look for it.
  for (const QVRef<KTZAssetItem>& item : assets->items())
    if (item->user() == user && item->category() == category) mNames->addItem(item->name(), item->name());
}

// Shows the stored asset without writing to the filter, and returns the base's result whatever
// happens to the combos.
int QVCoreStackPaneAssetOverlay::reload() {
  const int result = QVCoreStackPaneColorWells::reload();
  updateColorizeWidget();
  if (mFitToCanvas) QVCoreStackPaneFitToCanvas::scheduleRefresh(*this, mFitToCanvas, mKeys.filterID, mFitKey);
  const QVCoreStackItem* item = filter();
  if (!item || !mCategories) return result;
  QString category = text(mKeys.category), name = text(mKeys.name);
  bool user = item->paramBool(mKeys.user);
  // A bundle that has chosen none draws the first asset of the first category: it is shown so.
  if (name.isEmpty()) {
    // Only the local copies change here: the default is shown, but the parameters stay empty until
    // the user chooses.
    QVRef<KTZAssetItem> first;
    if (KTZAssetCollection* assets = collection(); assets && assets->firstCategoryWithItemCopy(&first)) {
      category = first->category();
      name = first->name();
      user = first->user();
    }
  }
  // Text alone is not enough to find the entry, since the same category name may appear both with
  // and without the user flag. An entry without valid data is a heading and never matches. If
  // nothing matches, c stays -1 and the combo shows no selection.
  int c = -1;
  for (int i = 0; i < mCategories->count() && c < 0; ++i)
    if (mCategories->itemText(i) == category && mCategories->itemData(i).isValid() &&
        mCategories->itemData(i).toBool() == user)
      c = i;
  {
    const QSignalBlocker block(mCategories);
    mCategories->setCurrentIndex(c);
  }
  // The list is filled again only when it shows another category or lacks the name (an open list
  // keeps its entries while one of them is shown).
  const QString listed = c >= 0 ? category : QString();
  if (mNames->count() == 0 || listed != mListedCategory || user != mListedUser || mNames->findData(name) < 0)
    fillNames(listed, user);
  const QSignalBlocker block(mNames);
  // findData() gives -1 for a name that is not listed, which leaves the combo without a selection.
  mNames->setCurrentIndex(name.isEmpty() ? -1 : mNames->findData(name));
  return result;
}

// Stores the asset as one undo step and returns whether a step was taken. Without a filter or a
// name it returns false and leaves the widgets as they are.
bool QVCoreStackPaneAssetOverlay::setAsset(const QString& category, const QString& name, bool user,
                                           const QString& history) {
  QVCoreStackItem* item = filter();
  if (!item || name.isEmpty()) return false;
  const bool taken = recordBundleStep(
      [&] {
        // Choosing the asset already stored returns false from the change, so no step is reported
        // for it. All three values are compared, because the same name may exist in another
        // category.
        if (text(mKeys.category) == category && text(mKeys.name) == name && item->paramBool(mKeys.user) == user)
          return false;
        QVQtCF::Ref<CFStringRef> c(QVQtCF::createString(category)), n(QVQtCF::createString(name));
        item->setParamCFString(mKeys.category, c.get());
        item->setParamCFString(mKeys.name, n.get());
        item->setParamBool(mKeys.user, user);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueTextCombo(history, name); });
  if (taken) docModelChanged(false);
  // Runs even when nothing was recorded, since a handler may have refilled the name list before
  // calling.
  reload();
  return taken;
}

// Writes the same three parameters as setAsset() but records no undo step itself. The highlight
// handlers call it inside moveCenterPoint(), so that mPreview can take the change back.
void QVCoreStackPaneAssetOverlay::writeAsset(const QString& category, const QString& name, bool user) {
  QVCoreStackItem* item = filter();
  if (!item) return;
  QVQtCF::Ref<CFStringRef> c(QVQtCF::createString(category)), n(QVQtCF::createString(name));
  item->setParamCFString(mKeys.category, c.get());
  item->setParamCFString(mKeys.name, n.get());
  item->setParamBool(mKeys.user, user);
}

void QVCoreStackPaneAssetOverlay::onNameHighlighted(int index) {
  const int c = mCategories->currentIndex();
  if (index < 0 || c < 0 || !filter()) return;
  const QString category = mCategories->itemText(c), name = mNames->itemData(index).toString();
  // The names carry no user flag of their own; it comes from the category selected beside them.
  const bool user = mCategories->itemData(c).toBool();
  moveCenterPoint([&] { writeAsset(category, name, user); }, mPreview);
}

// Previews a category while its list is open: the name list is refilled for it and one of its
// assets is written as the preview, though the category combo's current entry has not changed yet.
void QVCoreStackPaneAssetOverlay::onCategoryHighlighted(int index) {
  if (index < 0 || !mCategories->itemData(index).isValid() || !filter()) return;
  const QString category = mCategories->itemText(index);
  const bool user = mCategories->itemData(index).toBool();
  // Read before fillNames(), which clears the combo and with it the current text.
  const QString shown = mNames->currentText();
  fillNames(category, user);
  // The category holds the name shown: that one, else its first.
  const int same = mNames->findText(shown);
  {
    const QSignalBlocker block(mNames);
    // If the shown name is at index 2 of the new category, 2 is selected; if it is missing, 0; if
    // the category is empty, -1, and the preview is then skipped.
    mNames->setCurrentIndex(same >= 0 ? same : mNames->count() > 0 ? 0 : -1);
  }
  if (mNames->count() == 0) return;
  const QString name = mNames->itemData(same >= 0 ? same : 0).toString();
  moveCenterPoint([&] { writeAsset(category, name, user); }, mPreview);
}

// Without a preview there is nothing to take back. Otherwise reload() follows, because
// highlighting a category may have refilled the name list with entries that do not belong to the
// stored asset.
void QVCoreStackPaneAssetOverlay::onListHidden() {
  if (!mPreview) return;
  takeBackCenterPoint(mPreview);
  reload();
}

void QVCoreStackPaneAssetOverlay::onCategoryActivated(int index) {
  // The asset shown while the list was open is taken back: the choice is a step from before it.
  if (mPreview) takeBackCenterPoint(mPreview);
  if (index < 0 || !mCategories->itemData(index).isValid()) return;  // the heading over the user's own
  const QString category = mCategories->itemText(index);
  const bool user = mCategories->itemData(index).toBool();
  // Taken before the refill for the same reason as in onCategoryHighlighted(), so that a name both
  // categories hold survives the switch.
  const QString shown = mNames->currentText();
  fillNames(category, user);
  if (mNames->count() == 0) return;
  // The asset of the same name in the new category, else its first.
  const int same = mNames->findText(shown);
  setAsset(category, mNames->itemData(same >= 0 ? same : 0).toString(), user, tr("Category"));
}

void QVCoreStackPaneAssetOverlay::onNameActivated(int index) {
  // The preview has to go first: it has already written the highlighted asset into the filter, so
  // setAsset() would find the choice stored and record no step.
  if (mPreview) takeBackCenterPoint(mPreview);
  const int c = mCategories->currentIndex();
  if (index < 0 || c < 0) return;
  setAsset(mCategories->itemText(c), mNames->itemData(index).toString(), mCategories->itemData(c).toBool(),
           stepName());
}

// Each click is a separate undo step and changes the one parameter that belongs to its kind.
void QVCoreStackPaneAssetOverlay::rotateAndFlip(int kind) {
  QVCoreStackItem* item = filter();
  if (!item) return;
  const bool taken = recordBundleStep(
      [&] {
        if (kind == 0) {
          // The rotation counts quarter turns from 0 to 3, so a turn from 3 comes back to 0.
          item->setParamInt(mKeys.rotation, (item->paramInt(mKeys.rotation) + 1) % 4);
        } else {
          CFStringRef key = kind == 1 ? mKeys.flipHorizontal : mKeys.flipVertical;
          item->setParamBool(key, !item->paramBool(key));
        }
        // Unlike in setAsset(), there is no unchanged case: a turn or a flip always alters the
        // parameter.
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) {
        command.setValueText(kind == 0   ? tr("Rotate 90°")
                             : kind == 1 ? tr("Flip Horizontal")
                                         : tr("Flip Vertical"),
                             QString());
      });
  if (taken) docModelChanged(false);
  reload();
}

void QVCoreStackPaneAssetOverlay::onImportClicked() {
  KTZAssetMgr* manager = assetMgr();
  if (!manager) {
    // No dialog will open and later clear the check that the click has just set, so it is cleared
    // here.
    mImport->setChecked(false);
    return;
  }
  manager->manageAssets(window(), mKeys.page);
}

void QVCoreStackPaneAssetOverlay::overlayAssetsChanged() {
  mImport->setChecked(false);
  {
    const QSignalBlocker block(mNames);
    // An empty list also forces reload() to fill it again. Otherwise it would keep the old entries
    // whenever the category, the flag and the name still matched.
    mNames->clear();  // the extras' categories may hold other names now
  }
  fillCategories();
  // A stored asset the extras no longer hold gives way to the first of the first category that
  // holds one, as one undo step; one still there changes nothing.
  if (const QVCoreStackItem* item = filter(); item && !text(mKeys.name).isEmpty()) {
    QString category = text(mKeys.category), name = text(mKeys.name);
    bool user = item->paramBool(mKeys.user);
    reloadStored(category, name, user);
    // When a step was taken, setAsset() has already reloaded the pane. The reload below serves the
    // other cases: no filter, no stored name, or an asset that did not change.
    if (setAsset(category, name, user, stepName())) return;
  }
  reload();
}

// Covers a dialog that is closed without any change to the assets, when overlayAssetsChanged()
// does not run to release the button.
void QVCoreStackPaneAssetOverlay::overlayAssetsDlgClosed() { mImport->setChecked(false); }
