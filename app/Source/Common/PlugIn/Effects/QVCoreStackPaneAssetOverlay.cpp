// The asset overlay panes' shared half: combos filled from the kind's collection, the chosen
// asset as one undo step, the transform buttons and the extras' changes.
#include "QVCoreStackPaneAssetOverlay.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QToolButton>

#include "HMPlaceTrace.h"
#include "KTZAssetCollection.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoTransformButtons.h"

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
    : QVCoreStackPane(parent), mKeys(keys) {}

QVCoreStackPaneAssetOverlay::~QVCoreStackPaneAssetOverlay() {
  if (mRegistered && assetMgr()) {
    assetMgr()->unregisterAssetsChangedMsg(this, SLOT(overlayAssetsChanged()));
    assetMgr()->unregisterAssetsDlgCloseddMsg(this, SLOT(overlayAssetsDlgClosed()));
  }
}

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
  connect(import, &QAbstractButton::clicked, this, &QVCoreStackPaneAssetOverlay::onImportClicked);
  connect(categories, qOverload<int>(&QComboBox::activated), this, &QVCoreStackPaneAssetOverlay::onCategoryActivated);
  connect(names, qOverload<int>(&QComboBox::activated), this, &QVCoreStackPaneAssetOverlay::onNameActivated);
  bindTransformButtons(transform);
}

void QVCoreStackPaneAssetOverlay::bindTransformButtons(ZarvoTransformButtons* transform) {
  transform->rotateCCWButton()->hide();
  transform->fillButton()->hide();
  for (QToolButton* button :
       {transform->rotateCWButton(), transform->flipHorizontalButton(), transform->flipVerticalButton()})
    HMPlaceTrace::watch(button, QStringLiteral("pane: button ") + button->objectName());
  connect(transform, &ZarvoTransformButtons::rotate90Clicked, this, [this] { rotateAndFlip(0); });
  connect(transform, &ZarvoTransformButtons::flipHorizontalClicked, this, [this] { rotateAndFlip(1); });
  connect(transform, &ZarvoTransformButtons::flipVerticalClicked, this, [this] { rotateAndFlip(2); });
}

int QVCoreStackPaneAssetOverlay::initializeOverlay(_QVCoreStackPaneParams& params, const char* ctrls) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) {
    fillCategories();
    if (KTZAssetMgr* manager = assetMgr(); manager && !mRegistered) {
      manager->registerAssetsChangedMsg(this, SLOT(overlayAssetsChanged()));
      manager->registerAssetsDlgClosedMsg(this, SLOT(overlayAssetsDlgClosed()));
      mRegistered = true;
    }
    result = initCtrls(bundle(), ctrls);
  }
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

QVCoreStackItem* QVCoreStackPaneAssetOverlay::filter() const {
  QVCoreStackBundle* b = bundle();
  return b ? b->stackItemWithClassID(QString::fromLatin1(mKeys.filterID)) : nullptr;
}

KTZAssetCollection* QVCoreStackPaneAssetOverlay::collection() {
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

QString QVCoreStackPaneAssetOverlay::text(CFStringRef key) const {
  const QVCoreStackItem* item = filter();
  return item ? QVQtCF::toQString(item->paramCFString(key)) : QString();
}

void QVCoreStackPaneAssetOverlay::fillNames(const QString& category, bool user) {
  const QSignalBlocker block(mNames);
  mNames->clear();
  KTZAssetCollection* assets = collection();
  if (!assets) return;
  for (const QVRef<KTZAssetItem>& item : assets->items())
    if (item->user() == user && item->category() == category) mNames->addItem(item->name(), item->name());
}

int QVCoreStackPaneAssetOverlay::reload() {
  const int result = QVCoreStackPane::reload();
  const QVCoreStackItem* item = filter();
  if (!item || !mCategories) return result;
  QString category = text(mKeys.category), name = text(mKeys.name);
  bool user = item->paramBool(mKeys.user);
  // A bundle that has chosen none draws the first asset of the first category: it is shown so.
  if (name.isEmpty()) {
    QVRef<KTZAssetItem> first;
    if (KTZAssetCollection* assets = collection(); assets && assets->firstCategoryWithItemCopy(&first)) {
      category = first->category();
      name = first->name();
      user = first->user();
    }
  }
  int c = -1;
  for (int i = 0; i < mCategories->count() && c < 0; ++i)
    if (mCategories->itemText(i) == category && mCategories->itemData(i).isValid() &&
        mCategories->itemData(i).toBool() == user)
      c = i;
  {
    const QSignalBlocker block(mCategories);
    mCategories->setCurrentIndex(c);
  }
  fillNames(c >= 0 ? category : QString(), user);
  const QSignalBlocker block(mNames);
  mNames->setCurrentIndex(name.isEmpty() ? -1 : mNames->findData(name));
  return result;
}

bool QVCoreStackPaneAssetOverlay::setAsset(const QString& category, const QString& name, bool user,
                                           const QString& history) {
  QVCoreStackItem* item = filter();
  if (!item || name.isEmpty()) return false;
  const bool taken = recordBundleStep(
      [&] {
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
  reload();
  return taken;
}

void QVCoreStackPaneAssetOverlay::onCategoryActivated(int index) {
  if (index < 0 || !mCategories->itemData(index).isValid()) return;  // the heading over the user's own
  const QString category = mCategories->itemText(index);
  const bool user = mCategories->itemData(index).toBool();
  const QString shown = mNames->currentText();
  fillNames(category, user);
  if (mNames->count() == 0) return;
  // The asset of the same name in the new category, else its first.
  const int same = mNames->findText(shown);
  setAsset(category, mNames->itemData(same >= 0 ? same : 0).toString(), user, tr("Category"));
}

void QVCoreStackPaneAssetOverlay::onNameActivated(int index) {
  const int c = mCategories->currentIndex();
  if (index < 0 || c < 0) return;
  setAsset(mCategories->itemText(c), mNames->itemData(index).toString(), mCategories->itemData(c).toBool(),
           stepName());
}

void QVCoreStackPaneAssetOverlay::rotateAndFlip(int kind) {
  QVCoreStackItem* item = filter();
  if (!item) return;
  const bool taken = recordBundleStep(
      [&] {
        if (kind == 0) {
          item->setParamInt(mKeys.rotation, (item->paramInt(mKeys.rotation) + 1) % 4);
        } else {
          CFStringRef key = kind == 1 ? mKeys.flipHorizontal : mKeys.flipVertical;
          item->setParamBool(key, !item->paramBool(key));
        }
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
    mImport->setChecked(false);
    return;
  }
  manager->manageAssets(window(), mKeys.page);
}

void QVCoreStackPaneAssetOverlay::overlayAssetsChanged() {
  mImport->setChecked(false);
  fillCategories();
  // A stored asset the extras no longer hold gives way to the first of the first category that
  // holds one, as one undo step; one still there changes nothing.
  if (const QVCoreStackItem* item = filter(); item && !text(mKeys.name).isEmpty()) {
    QString category = text(mKeys.category), name = text(mKeys.name);
    bool user = item->paramBool(mKeys.user);
    reloadStored(category, name, user);
    if (setAsset(category, name, user, stepName())) return;
  }
  reload();
}

void QVCoreStackPaneAssetOverlay::overlayAssetsDlgClosed() { mImport->setChecked(false); }
