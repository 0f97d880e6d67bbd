// The colour table pane: its form, control table, the category and LUT combos filled from the
// LUTs extras, the refusal of a table that cannot be read, and the extras' Import button.
#include "QVCoreStackPaneColorTable.h"

#include <QCoreApplication>

#include <iterator>

#include "HMPlaceTrace.h"
#include "KTZAssetCollection.h"
#include "QVCoreFilterColorTable.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ui_QVCoreStackPaneColorTable.h"

// Connects two browsing combos, two sliders and an Import button to the one filter item that
// stores the chosen colour table. The item holds the truth and the combos only mirror it: reload
// reads category, name and side from the item and selects the matching entries. A user's pick goes
// the other way through choose, which checks the table, records the change as a step and then
// calls reload again. Because reload looks the stored category up among the combo's entries, the
// category combo has to be populated before it runs, both at start and after the extras change.
const char* const QVCoreStackPaneColorTable::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterColorTable","item_type":"groupButtons"},
{"widget":"contrastSlider","label":"contrastLabel","stack_item":"QVCoreFilterColorTable","key":"ColorTableContrast","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[128,128,128],[128,128,128]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterColorTable","key":"ColorTableSaturation","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[90,90,90],[72,149,192]]}
])";

namespace {
// Has to equal the literal in the QT_TRANSLATE_NOOP entries below, since Qt looks a translation up
// by context and source text together.
const char* const kColorTableContext = "QVCoreStackPaneColorTable";

using QVCoreStackPaneTable::Caption;
const Caption kColorTableCaptions[] = {
    {"contrastSlider", "contrastLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTable", "Contrast")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorTable", "Saturation")},
};

const char* const kColorTableTracedSliders[] = {"contrastSlider", "saturationSlider"};

// The page of the extras manager with the LUTs.
constexpr KTZAssetMgr::KTZAssetMgrUIHint kLUTsPage = 8;

// The Ref owns the created CFString until the function returns, so the item is handed a pointer
// that is valid for the duration of the call.
void SetString(QVCoreStackItem* item, CFStringRef key, const QString& value) {
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(value));
  item->setParamCFString(key, text.get());
}
}  // namespace

// The combos are connected through activated, which Qt emits for a user's choice only, so the
// setCurrentIndex calls in reload and choose do not come back into the handlers.
QVCoreStackPaneColorTable::QVCoreStackPaneColorTable(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneColorTable) {
  mUi->setupUi(this);
  nameCaptions(kColorTableCaptions, std::size(kColorTableCaptions), kColorTableContext);
  QVCoreStackPaneStyleRow::add(this, nullptr, 0, kColorTableContext);
  traceEditFields(kColorTableTracedSliders, std::size(kColorTableTracedSliders));
  for (ZarvoComboBox* combo : {mUi->categoryComboBox, mUi->tableComboBox}) {
    combo->setIconSize(QSize(16, 16));
    HMPlaceTrace::watch(combo, QStringLiteral("pane: combo ") + combo->objectName());
  }
  // A click checks the button, and it stays down while the extras manager is open; the two asset
  // slots release it.
  mUi->btnImport->setCheckable(true);
  HMPlaceTrace::watch(mUi->btnImport, QStringLiteral("pane: button btnImport"));
  mUi->messageLabel->hide();
  connect(mUi->categoryComboBox, qOverload<int>(&QComboBox::activated), this,
          &QVCoreStackPaneColorTable::onCategoryActivated);
  connect(mUi->tableComboBox, qOverload<int>(&QComboBox::activated), this, &QVCoreStackPaneColorTable::onTableActivated);
  connect(mUi->btnImport, &QAbstractButton::clicked, this, &QVCoreStackPaneColorTable::onImportClicked);
}

QVCoreStackPaneColorTable::~QVCoreStackPaneColorTable() {
  // Unregisters only what initialize registered, and only while there is still a manager to ask.
  if (mRegistered && assetMgr()) {
    assetMgr()->unregisterAssetsChangedMsg(this, SLOT(colorTableAssetsChanged()));
    assetMgr()->unregisterAssetsDlgCloseddMsg(this, SLOT(colorTableAssetsDlgClosed()));
  }
  delete mUi;
}

int QVCoreStackPaneColorTable::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  // The categories go in before reload, which could otherwise match the stored category against an
  // empty combo and report a present table as lost.
  if (result == 0) {
    populateColorTableCategoryComboBox(mUi->categoryComboBox);
    // mRegistered keeps a second initialize from registering the same slots twice.
    if (KTZAssetMgr* manager = assetMgr(); manager && !mRegistered) {
      manager->registerAssetsChangedMsg(this, SLOT(colorTableAssetsChanged()));
      manager->registerAssetsDlgClosedMsg(this, SLOT(colorTableAssetsDlgClosed()));
      mRegistered = true;
    }
    result = initCtrls(bundle(), kCtrlsR);
  }
  if (result == 0) result = reload();
  // Code 1007 is returned to the caller like any other result but is not logged.
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// Null without a bundle, so every caller tests the result before using it.
QVCoreStackItem* QVCoreStackPaneColorTable::filter() const {
  QVCoreStackBundle* b = bundle();
  return b ? b->stackItemWithClassID(QString::fromLatin1(QVCoreFilterColorTable::kFilterID)) : nullptr;
}

QString QVCoreStackPaneColorTable::message() const {
  // isHidden tells whether the label itself was hidden, so a message is still reported while the
  // pane around it is not on screen.
  return mUi->messageLabel->isHidden() ? QString() : mUi->messageLabel->text();
}

void QVCoreStackPaneColorTable::showMessage(const QString& text) {
  mUi->messageLabel->setText(text);
  mUi->messageLabel->setHidden(text.isEmpty());
}

// Signals are blocked while the list is rebuilt. Qt selects the first entry added to an empty
// combo, so callers set the index they want afterwards. Without a collection the list stays empty.
void QVCoreStackPaneColorTable::fillTables(const QString& category, bool user) {
  const QSignalBlocker block(mUi->tableComboBox);
  mUi->tableComboBox->clear();
  KTZAssetCollection* tables = getColorTableAsset();
  if (!tables) return;
  for (const QVRef<KTZAssetItem>& item : tables->items())
    if (item->user() == user && item->category() == category) mUi->tableComboBox->addItem(item->name(), item->name());
}

int QVCoreStackPaneColorTable::reload() {
  const int result = QVCoreStackPane::reload();
  const QVCoreStackItem* item = filter();
  if (!item) return result;
  const QString category = QVCoreFilterColorTable::category(item), name = QVCoreFilterColorTable::name(item);
  const bool user = QVCoreFilterColorTable::user(item);
  QComboBox* categories = mUi->categoryComboBox;
  int c = -1;
  // Name and side must both match, because the same category name can stand once among the
  // supplied tables and once among the user's own. An entry without data is a heading and never
  // matches. An empty stored category skips the loop and leaves c at -1 for the fallback below.
  for (int i = 0; i < categories->count() && !category.isEmpty(); ++i)
    if (categories->itemText(i) == category && categories->itemData(i).isValid() && categories->itemData(i).toBool() == user)
      c = i;
  // Nothing chosen yet: the first category's tables offered (not the heading over the user's own).
  for (int i = 0; i < categories->count() && c < 0; ++i)
    if (categories->itemData(i).isValid()) c = i;
  {
    const QSignalBlocker block(categories);
    categories->setCurrentIndex(c);
  }
  fillTables(c >= 0 ? categories->itemText(c) : QString(), c >= 0 && categories->itemData(c).toBool());
  // With no stored name, or one missing from the list, t is -1 and the combo shows no selection;
  // only the second case brings up the message.
  const int t = name.isEmpty() ? -1 : mUi->tableComboBox->findData(name);
  {
    const QSignalBlocker block(mUi->tableComboBox);
    mUi->tableComboBox->setCurrentIndex(t);
  }
  // A stored table the extras lost is said.
  if (!name.isEmpty() && t < 0)
    showMessage(tr("The LUT \"%1\" is no longer in the extras; the photo is drawn without it.").arg(name));
  else
    showMessage(QString());
  return result;
}

// The check comes before the item is touched, so a refused table leaves neither a changed
// parameter nor a step behind.
bool QVCoreStackPaneColorTable::choose(const QString& category, const QString& name, bool user, const QString& history) {
  QVCoreStackItem* item = filter();
  if (!item || name.isEmpty()) return false;
  QString why;
  if (QVCoreFilterColorTable::check(category, name, user, &why) != 0) {
    // The bundle keeps the table it had; the pane says why this one is not taken and goes on
    // showing the category browsed, the stored table chosen when it is one of its tables.
    showMessage(tr("The LUT \"%1\" cannot be used: %2.").arg(name, why));
    const QSignalBlocker block(mUi->tableComboBox);
    // If the stored table is "B" of the category being browsed, a refused "C" puts the combo back
    // on "B"; in a different category nothing is selected, as "B" does not belong to that list.
    const bool same = QVCoreFilterColorTable::category(item) == category && QVCoreFilterColorTable::user(item) == user;
    mUi->tableComboBox->setCurrentIndex(same ? mUi->tableComboBox->findData(QVCoreFilterColorTable::name(item)) : -1);
    return false;
  }
  const bool taken = recordBundleStep(
      [&] {
        // Choosing the table already stored returns false before anything is written, so the three
        // parameters change together or not at all.
        if (QVCoreFilterColorTable::category(item) == category && QVCoreFilterColorTable::name(item) == name &&
            QVCoreFilterColorTable::user(item) == user)
          return false;
        SetString(item, CFSTR("ColorTableCategory"), category);
        SetString(item, CFSTR("ColorTableName"), name);
        item->setParamBool(CFSTR("ColorTableUser"), user);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueTextCombo(history, name); });
  if (taken) docModelChanged(false);
  // Runs even when nothing was taken, which clears the message of an earlier refusal and brings
  // the combos back to the item's state.
  reload();
  return taken;
}

void QVCoreStackPaneColorTable::onCategoryActivated(int index) {
  QComboBox* categories = mUi->categoryComboBox;
  if (index < 0 || !categories->itemData(index).isValid()) return;  // the heading over the user's own
  const QString category = categories->itemText(index);
  const bool user = categories->itemData(index).toBool();
  // Read before fillTables, which clears the combo and with it the name shown.
  const QString shown = mUi->tableComboBox->currentText();
  fillTables(category, user);
  // The table of the same name in the new category, else its first that can be read.
  QStringList candidates;
  if (const int same = mUi->tableComboBox->findText(shown); same >= 0) candidates << mUi->tableComboBox->itemData(same).toString();
  // With "B" shown and a new category of A, B and C, the candidates are B, A, B, C. The repeated
  // name does no harm, as the loop stops at the first one that passes the check.
  for (int t = 0; t < mUi->tableComboBox->count(); ++t) candidates << mUi->tableComboBox->itemData(t).toString();
  for (const QString& name : candidates)
    if (QVCoreFilterColorTable::check(category, name, user) == 0) {
      choose(category, name, user, tr("Category"));
      return;
    }
  // An empty category clears the message, while one whose tables all fail names the category.
  // Either way the item keeps its table and the combo shows no selection.
  showMessage(candidates.isEmpty() ? QString() : tr("No LUT of \"%1\" can be used.").arg(category));
  const QSignalBlocker block(mUi->tableComboBox);
  mUi->tableComboBox->setCurrentIndex(-1);
}

void QVCoreStackPaneColorTable::onTableActivated(int index) {
  QComboBox* categories = mUi->categoryComboBox;
  const int c = categories->currentIndex();
  if (index < 0 || c < 0) return;
  // The name comes from the entry's data, the same value reload searches for with findData.
  choose(categories->itemText(c), mUi->tableComboBox->itemData(index).toString(), categories->itemData(c).toBool(),
         tr("LUT"));
}

void QVCoreStackPaneColorTable::onImportClicked() {
  KTZAssetMgr* manager = assetMgr();
  if (!manager) {
    // The click has already checked the button, and without a manager no slot would follow to
    // release it.
    mUi->btnImport->setChecked(false);
    return;
  }
  manager->manageAssets(window(), kLUTsPage);
}

void QVCoreStackPaneColorTable::colorTableAssetsChanged() {
  mUi->btnImport->setChecked(false);
  // The category list is rebuilt first, since reload picks its index from the new entries.
  populateColorTableCategoryComboBox(mUi->categoryComboBox);
  reload();
}

void QVCoreStackPaneColorTable::colorTableAssetsDlgClosed() { mUi->btnImport->setChecked(false); }
