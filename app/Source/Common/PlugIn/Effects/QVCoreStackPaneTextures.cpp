// The textures pane: its form, control table, the category and texture combos filled from the
// textures of the extras, the transform buttons and the extras' Import button.
#include "QVCoreStackPaneTextures.h"

#include <QCoreApplication>
#include <QToolButton>

#include <iterator>

#include "HMPlaceTrace.h"
#include "KTZAssetCollection.h"
#include "QVCoreFilterTexturizer.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ZarvoTransformButtons.h"
#include "ui_QVCoreStackPaneTextures.h"

const char* const QVCoreStackPaneTextures::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterTexturizer","item_type":"groupButtons"},
{"widget":"modeComboBox","label":"modelLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerMode","item_type":"combo"},
{"widget":"opacitySlider","label":"opacityLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerOpacity","item_type":"sliderFloat","range":"Automatic"},
{"widget":"thicknessSlider","label":"thicknessLabel","stack_item":"QVCoreFilterTexturizer","key":"TexturizerScale","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
const char* const kTexturesContext = "QVCoreStackPaneTextures";

using QVCoreStackPaneTable::Caption;
const Caption kTexturesCaptions[] = {
    {"opacitySlider", "opacityLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Opacity")},
    {"thicknessSlider", "thicknessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneTextures", "Scale")},
};

const char* const kTexturesTracedSliders[] = {"opacitySlider", "thicknessSlider"};

// The page of the extras manager with the textures.
constexpr KTZAssetMgr::KTZAssetMgrUIHint kTexturesPage = 7;

void SetTextureText(QVCoreStackItem* item, CFStringRef key, const QString& value) {
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(value));
  item->setParamCFString(key, text.get());
}
}  // namespace

QVCoreStackPaneTextures::QVCoreStackPaneTextures(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneTextures) {
  mUi->setupUi(this);
  nameCaptions(kTexturesCaptions, std::size(kTexturesCaptions), kTexturesContext);
  QVCoreStackPaneStyleRow::add(this, nullptr, 0, kTexturesContext);
  traceEditFields(kTexturesTracedSliders, std::size(kTexturesTracedSliders));
  for (ZarvoComboBox* combo : {mUi->categoryComboBox, mUi->textureComboBox, mUi->modeComboBox}) {
    combo->setIconSize(QSize(16, 16));
    HMPlaceTrace::watch(combo, QStringLiteral("pane: combo ") + combo->objectName());
  }
  mUi->btnImport->setCheckable(true);
  HMPlaceTrace::watch(mUi->btnImport, QStringLiteral("pane: button btnImport"));
  ZarvoTransformButtons* transform = mUi->transformButtons;
  transform->rotateCCWButton()->hide();
  transform->fillButton()->hide();
  for (QToolButton* button : {transform->rotateCWButton(), transform->flipHorizontalButton(), transform->flipVerticalButton()})
    HMPlaceTrace::watch(button, QStringLiteral("pane: button ") + button->objectName());
  connect(mUi->btnImport, &QAbstractButton::clicked, this, &QVCoreStackPaneTextures::onImportButtonClicked);
  connect(mUi->categoryComboBox, qOverload<int>(&QComboBox::activated), this,
          &QVCoreStackPaneTextures::onCategoryActivated);
  connect(mUi->textureComboBox, qOverload<int>(&QComboBox::activated), this,
          &QVCoreStackPaneTextures::onTextureActivated);
  connect(transform, &ZarvoTransformButtons::rotate90Clicked, this, [this] { rotateAndFlipTexture(0); });
  connect(transform, &ZarvoTransformButtons::flipHorizontalClicked, this, [this] { rotateAndFlipTexture(1); });
  connect(transform, &ZarvoTransformButtons::flipVerticalClicked, this, [this] { rotateAndFlipTexture(2); });
}

QVCoreStackPaneTextures::~QVCoreStackPaneTextures() {
  if (mRegistered && assetMgr()) {
    assetMgr()->unregisterAssetsChangedMsg(this, SLOT(textureAssetsChanged()));
    assetMgr()->unregisterAssetsDlgCloseddMsg(this, SLOT(textureAssetsDlgClosed()));
  }
  delete mUi;
}

int QVCoreStackPaneTextures::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) {
    populateTexturesCategoryComboBox(mUi->categoryComboBox);
    if (KTZAssetMgr* manager = assetMgr(); manager && !mRegistered) {
      manager->registerAssetsChangedMsg(this, SLOT(textureAssetsChanged()));
      manager->registerAssetsDlgClosedMsg(this, SLOT(textureAssetsDlgClosed()));
      mRegistered = true;
    }
    result = initCtrls(bundle(), kCtrlsR);
  }
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

QVCoreStackItem* QVCoreStackPaneTextures::filter() const {
  QVCoreStackBundle* b = bundle();
  return b ? b->stackItemWithClassID(QString::fromLatin1(QVCoreFilterTexturizer::kFilterID)) : nullptr;
}

void QVCoreStackPaneTextures::fillTextures(const QString& category, bool user) {
  const QSignalBlocker block(mUi->textureComboBox);
  mUi->textureComboBox->clear();
  KTZAssetCollection* textures = getTexturesAsset();
  if (!textures) return;
  for (const KTZAssetItem& item : textures->items())
    if (item.user == user && item.category == category) mUi->textureComboBox->addItem(item.name, item.name);
}

int QVCoreStackPaneTextures::reload() {
  const int result = QVCoreStackPane::reload();
  const QVCoreStackItem* item = filter();
  if (!item) return result;
  QString category = QVCoreFilterTexturizer::category(item), name = QVCoreFilterTexturizer::name(item);
  bool user = QVCoreFilterTexturizer::user(item);
  // A bundle that has chosen none draws the first texture of the first category: it is shown so.
  if (name.isEmpty()) {
    KTZAssetItem first;
    if (KTZAssetCollection* textures = getTexturesAsset(); textures && textures->firstCategoryWithItemCopy(&first)) {
      category = first.category;
      name = first.name;
      user = first.user;
    }
  }
  QComboBox* categories = mUi->categoryComboBox;
  int c = -1;
  for (int i = 0; i < categories->count() && c < 0; ++i)
    if (categories->itemText(i) == category && categories->itemData(i).isValid() && categories->itemData(i).toBool() == user)
      c = i;
  {
    const QSignalBlocker block(categories);
    categories->setCurrentIndex(c);
  }
  fillTextures(c >= 0 ? category : QString(), user);
  const QSignalBlocker block(mUi->textureComboBox);
  mUi->textureComboBox->setCurrentIndex(name.isEmpty() ? -1 : mUi->textureComboBox->findData(name));
  return result;
}

bool QVCoreStackPaneTextures::setTexture(const QString& category, const QString& name, bool user, const QString& history) {
  QVCoreStackItem* item = filter();
  if (!item || name.isEmpty()) return false;
  const bool taken = recordBundleStep(
      [&] {
        if (QVCoreFilterTexturizer::category(item) == category && QVCoreFilterTexturizer::name(item) == name &&
            QVCoreFilterTexturizer::user(item) == user)
          return false;
        SetTextureText(item, CFSTR("TexturizerCategoryName"), category);
        SetTextureText(item, CFSTR("TexturizerTextureName"), name);
        item->setParamBool(CFSTR("TexturizerUserTexture"), user);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueTextCombo(history, name); });
  if (taken) docModelChanged(false);
  reload();
  return taken;
}

void QVCoreStackPaneTextures::onCategoryActivated(int index) {
  QComboBox* categories = mUi->categoryComboBox;
  if (index < 0 || !categories->itemData(index).isValid()) return;  // the heading over the user's own
  const QString category = categories->itemText(index);
  const bool user = categories->itemData(index).toBool();
  const QString shown = mUi->textureComboBox->currentText();
  fillTextures(category, user);
  if (mUi->textureComboBox->count() == 0) return;
  // The texture of the same name in the new category, else its first.
  const int same = mUi->textureComboBox->findText(shown);
  setTexture(category, mUi->textureComboBox->itemData(same >= 0 ? same : 0).toString(), user, tr("Category"));
}

void QVCoreStackPaneTextures::onTextureActivated(int index) {
  QComboBox* categories = mUi->categoryComboBox;
  const int c = categories->currentIndex();
  if (index < 0 || c < 0) return;
  setTexture(categories->itemText(c), mUi->textureComboBox->itemData(index).toString(), categories->itemData(c).toBool(),
             tr("Texture"));
}

void QVCoreStackPaneTextures::rotateAndFlipTexture(int kind) {
  QVCoreStackItem* item = filter();
  if (!item) return;
  const bool taken = recordBundleStep(
      [&] {
        if (kind == 0) {
          item->setParamInt(CFSTR("TexturizerRotation"), (item->paramInt(CFSTR("TexturizerRotation")) + 1) % 4);
        } else {
          CFStringRef key = kind == 1 ? CFSTR("TexturizerFlipHorizontal") : CFSTR("TexturizerFlipVertical");
          item->setParamBool(key, !item->paramBool(key));
        }
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) {
        command.setValueText(kind == 0 ? tr("Rotate 90°") : kind == 1 ? tr("Flip Horizontal") : tr("Flip Vertical"),
                             QString());
      });
  if (taken) docModelChanged(false);
  reload();
}

void QVCoreStackPaneTextures::onImportButtonClicked() {
  KTZAssetMgr* manager = assetMgr();
  if (!manager) {
    mUi->btnImport->setChecked(false);
    return;
  }
  manager->manageAssets(window(), kTexturesPage);
}

void QVCoreStackPaneTextures::textureAssetsChanged() {
  mUi->btnImport->setChecked(false);
  populateTexturesCategoryComboBox(mUi->categoryComboBox);
  // A stored texture the extras no longer hold gives way to the first of the first category that
  // holds one, as one undo step; a texture still there changes nothing.
  if (const QVCoreStackItem* item = filter(); item && !QVCoreFilterTexturizer::name(item).isEmpty()) {
    QString category = QVCoreFilterTexturizer::category(item), name = QVCoreFilterTexturizer::name(item);
    bool user = QVCoreFilterTexturizer::user(item);
    reloadTexturesAsset(category, name, user);
    if (setTexture(category, name, user, tr("Texture"))) return;
  }
  reload();
}

void QVCoreStackPaneTextures::textureAssetsDlgClosed() { mUi->btnImport->setChecked(false); }
