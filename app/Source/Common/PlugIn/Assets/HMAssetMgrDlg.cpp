// The Extras Manager: the kinds' categories and extras, imported into and deleted from the
// user's extras.
#include "HMAssetMgrDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "CBaseTaskQueue.h"
#include "HMAssetImportJob.h"
#include "HMAssetItemModel.h"
#include "HMAssetMgr.h"
#include "HMAssetModel.h"
#include "HMChooseCategoryDlg.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMUtils.h"
#include "KTZAssetCategory.h"
#include "KTZAssetItem.h"
#include "QVAssetModel.h"
#include "QVAssetModelCategory.h"
#include "QVAssetModelPreset.h"
#include "QVFileMgr.h"
#include "QVNaturalStringCompare.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {

// Goes into the KTZAssetPath of the two top categories that fillExtrasTab builds for a tab.
const QString kProduct = QStringLiteral("Zelk Layers");

// One row of fixed data for each tab. The prefix starts the object names of the tab's widgets, and
// the title is both the tab's caption and the source of its trace name. The texts are only marked
// for translation here and are translated when DialogText reads them.
struct TabInfo {
  const char* prefix;
  const char* title;
  KTZAssetMgr::Kind kind;
  const char* importTip;
  const char* deleteCategoryTip;
  const char* deleteItemTip;
};

// Indexed by the dialog's tab constants, so the rows must stay in the order of those constants: a
// row moved here would give a tab another kind's folders and tips. The presets and resize rows
// carry kKinds, which the rest of the dialog reads as "no kind of extras", and so need no tips.
const TabInfo kTabInfo[HMAssetMgrDlg::kTabs] = {
    {"presets", QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Presets"), KTZAssetMgr::kKinds, "", "", ""},
    {"resize", QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Resize"), KTZAssetMgr::kKinds, "", "", ""},
    {"backgrounds", QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Backgrounds"), KTZAssetMgr::kBackgrounds,
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Import Backgrounds"),
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Background Category"),
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Background")},
    {"borders", QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Borders"), KTZAssetMgr::kBorders,
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Import Borders"), QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Border Category"),
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Borders")},
    {"textures", QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Textures"), KTZAssetMgr::kTextures,
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Import Textures"), QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Texture Category"),
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Textures")},
    {"colorTables", QT_TRANSLATE_NOOP("HMAssetMgrDlg", "LUTs"), KTZAssetMgr::kColorTables,
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Import LUTs"), QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete LUTs Category"),
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete LUTs")},
    {"customBrushes", QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Brush Shapes"), KTZAssetMgr::kCustomBrushes,
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Import Brush Shapes"),
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Brush Shapes Category"),
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Brush Shapes")},
    {"sunFlares", QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Sun Flares"), KTZAssetMgr::kSunFlares,
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Import Sun Flares"), QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Sun Flare Category"),
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Sun Flares")},
    {"watermarks", QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Watermarks"), KTZAssetMgr::kWatermarks,
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Import Watermarks"), QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Watermark Category"),
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Watermarks")},
    {"skies", QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Skies"), KTZAssetMgr::kSkies,
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Import Skies"), QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Skies Category"),
     QT_TRANSLATE_NOOP("HMAssetMgrDlg", "Delete Skies")},
};

// Looks the text up in the context "HMAssetMgrDlg", which must match the context in the
// QT_TRANSLATE_NOOP marks above. With another context the lookup would fail and the English source
// text would show.
QString DialogText(const char* text) { return QCoreApplication::translate("HMAssetMgrDlg", text); }

// The parent may be null: buildPresetsTab makes its delete-presets button before the bar that will
// hold it exists, and sets the parent later.
QToolButton* TextButton(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(tip);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  return button;
}

}  // namespace

// Turns what the user typed into a folder name, or an empty string when nothing usable is left,
// which importIntoCategory takes as a refusal. Control characters become spaces instead of
// vanishing, so the words around them stay apart. Leading dots go one at a time: "..Set" ends as
// "Set", and a name made of dots alone ends empty.
QString HMAssetMgrDlg::legalCategoryName(const QString& name) {
  QVQtCF::Ref<CFStringRef> in(QVQtCF::createString(name.trimmed()));
  QVQtCF::Ref<CFStringRef> legal(QVFileMgrCreateLegalFileName(in.get()));
  QString out = legal.get() ? QVQtCF::toQString(legal.get()).trimmed() : QString();
  for (QChar& c : out)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u' ';
  while (out.startsWith(u'.')) out.remove(0, 1);
  // "Small" holds a category's previews; it is no category of its own.
  return out == QLatin1String("Small") ? QString() : out.trimmed();
}

// The table is indexed by the hint and has 13 entries, so hints 0 to 12 give a tab and others -1.
// Several hints lead to the same tab: 3 and 6 both give Borders. The difference matters to
// initialize(), which also starts an import for hints 6 to 9.
int HMAssetMgrDlg::tabForHint(KTZAssetMgr::KTZAssetMgrUIHint hint) {
  static const int kTabsByHint[] = {kPresets,  kResize,      kBackgrounds, kBorders,    kTextures,  kColorTables, kBorders,
                                    kTextures, kColorTables, kBrushShapes, kSunFlares, kSkies,     kWatermarks};
  return hint >= 0 && hint < int(sizeof(kTabsByHint) / sizeof(kTabsByHint[0])) ? kTabsByHint[hint] : -1;
}

// A tab out of range gives kKinds, the same answer as for the presets and resize tabs, so callers
// need only one test for "no extras here".
KTZAssetMgr::Kind HMAssetMgrDlg::kindOfTab(int tab) { return tab >= 0 && tab < kTabs ? kTabInfo[tab].kind : KTZAssetMgr::kKinds; }

// Built from the untranslated title, so the trace lines read the same in each language: "Brush
// Shapes" gives "brushshapes" and "LUTs" gives "luts".
QString HMAssetMgrDlg::tabName(int tab) {
  if (tab < 0 || tab >= kTabs) return QString();
  return QString::fromLatin1(kTabInfo[tab].title).toLower().remove(u' ');
}

// The reverse of tabName by trying each tab. The match is exact, so the name must already be in
// lower case without spaces: "sunflares" is found, "Sun Flares" gives -1.
int HMAssetMgrDlg::tabOfName(const QString& name) {
  for (int tab = 0; tab < kTabs; ++tab)
    if (tabName(tab) == name) return tab;
  return -1;
}

// Builds the pages with empty models only. The folders are read in initialize(), which run() calls
// before the dialog is shown, so constructing the dialog touches no extras.
HMAssetMgrDlg::HMAssetMgrDlg(QWidget* parent, KTZAssetMgr::KTZAssetMgrUIHint hint)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), fHint(hint) {
  setObjectName(QStringLiteral("HMAssetMgrDlg"));
  setWindowTitle(tr("Extras Manager"));
  resize(700, 600);
  setMinimumSize(700, 400);
  // The width may grow only from 700 to 1024. 16777215 is Qt's largest widget size, so the height
  // has no limit in practice.
  setMaximumSize(1024, 16777215);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("tabWidget"));
  for (int tab = 0; tab < kTabs; ++tab) {
    const QString prefix = QString::fromLatin1(kTabInfo[tab].prefix);
    // fPages is indexed by the tab constant and keeps that index for good. The tab widget's own
    // index starts out equal, but it shifts once initialize() removes tabs, so the two must not be
    // mixed afterwards.
    fPages[tab] = tab == kPresets || tab == kResize ? buildPresetsTab(tab, prefix) : buildExtrasTab(tab, prefix);
    fTabs->addTab(fPages[tab], DialogText(kTabInfo[tab].title));
  }
  layout->addWidget(fTabs);
  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("bottomWidget"));
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->addItem(new QSpacerItem(183, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* close = new QPushButton(tr("&Close"), bottom);
  close->setObjectName(QStringLiteral("btnOK"));
  bottomLayout->addWidget(close);
  layout->addWidget(bottom);
  connect(close, &QPushButton::clicked, close, [this] { accept(); });
  // The form's tab is the watermarks'; the hint's replaces it.
  fTabs->setCurrentIndex(kWatermarks);
  // A hint outside the table gives -1 and leaves the tab chosen above.
  const int hinted = tabForHint(hint);
  if (hinted >= 0) fTabs->setCurrentWidget(fPages[hinted]);
  // Connected last, so the tab changes made above don't call onTabChanged; initialize() calls it
  // once itself when the tabs are filled.
  connect(fTabs, &QTabWidget::currentChanged, this, &HMAssetMgrDlg::onTabChanged);
}

// The queue exists only if something was imported. It is stopped before the reference is dropped,
// and run() has by then stopped it once already, so Stop() must bear a second call.
HMAssetMgrDlg::~HMAssetMgrDlg() {
  if (fImportQueue) {
    fImportQueue->Stop();
    fImportQueue->Release();
  }
}

// Builds either of the two preset pages, which differ only in their object names and in the
// plug-in filter. The local index which (0 for presets, 1 for resize) selects the page's slot in
// the fPreset arrays. The two models belong to the dialog, not to the page.
QWidget* HMAssetMgrDlg::buildPresetsTab(int tab, const QString& prefix) {
  const int which = tab == kPresets ? 0 : 1;
  auto* page = new QWidget(fTabs);
  page->setObjectName(prefix + QStringLiteral("Tab"));
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(12, outer->contentsMargins().top(), 12, 12);
  auto* split = new QWidget(page);
  auto* row = new QHBoxLayout(split);
  row->setContentsMargins(0, 0, 0, 0);
  auto* tree = new QTreeView(split);
  tree->setObjectName(prefix + QStringLiteral("TreeViewAssets"));
  tree->setHeaderHidden(true);
  tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* list = new QListView(split);
  list->setObjectName(prefix + QStringLiteral("ListViewItems"));
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Each side with its buttons below it.
  auto* left = new QWidget(split);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  leftLayout->addWidget(tree);
  auto* leftBar = new QWidget(left);
  auto* leftBarLayout = new QHBoxLayout(leftBar);
  leftBarLayout->setContentsMargins(0, 0, 0, 0);
  leftBarLayout->setSpacing(0);
  struct ButtonText {
    const char* name;
    const char* text;
    const char* tip;
  };
  // The rows follow the button constants, which index both this table and fPresetButtons. The
  // delete button for the presets must stay last, because the loop that fills the left bar takes
  // each button before kDeletePresets.
  static const ButtonText kButtons[kPresetButtons] = {
      {"BtnAddCategory", QT_TR_NOOP("Add"), QT_TR_NOOP("Add a new preset category")},
      {"BtnRenameCategory", QT_TR_NOOP("Rename"), QT_TR_NOOP("Rename the selected preset category")},
      {"BtnDeleteCategory", QT_TR_NOOP("Delete"), QT_TR_NOOP("Delete the selected preset category")},
      {"BtnExport", QT_TR_NOOP("&Export..."), QT_TR_NOOP("Export the selected preset category as a preset package")},
      {"BtnImport", QT_TR_NOOP("&Import..."), QT_TR_NOOP("Import preset files into a preset category")},
      {"BtnDeleteItem", QT_TR_NOOP("Delete"), QT_TR_NOOP("Delete the selected presets")},
  };
  for (int b = 0; b < kPresetButtons; ++b)
    fPresetButtons[which][b] = TextButton(b == kDeletePresets ? nullptr : leftBar, prefix + QLatin1String(kButtons[b].name),
                                          tr(kButtons[b].text), tr(kButtons[b].tip));
  for (int b = 0; b < kDeletePresets; ++b) leftBarLayout->addWidget(fPresetButtons[which][b]);
  leftBarLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  leftLayout->addWidget(leftBar);
  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  rightLayout->addWidget(list);
  auto* rightBar = new QWidget(right);
  auto* rightBarLayout = new QHBoxLayout(rightBar);
  rightBarLayout->setContentsMargins(0, 0, 0, 0);
  // This button was made without a parent, since its bar didn't exist then. From here on the bar
  // owns it.
  fPresetButtons[which][kDeletePresets]->setParent(rightBar);
  rightBarLayout->addWidget(fPresetButtons[which][kDeletePresets]);
  rightBarLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  rightLayout->addWidget(rightBar);
  row->addWidget(left);
  row->addWidget(right, 1);
  outer->addWidget(split);
  auto* categories = new QVAssetModelCategory(this);
  // The filter is set before the preload, so that the categories of the Resize tab are loaded with
  // it in place. The Presets tab sets no filter.
  if (tab == kResize) categories->setPluginIDFilter({HMConstants::kQVKTZPluginIDResize});
  categories->preloadCategories();
  tree->setModel(categories);
  auto* presets = new QVAssetModelPreset(this);
  list->setModel(presets);
  fPresetTrees[which] = tree;
  fPresetLists[which] = list;
  fPresetCategories[which] = categories;
  fPresetItems[which] = presets;
  // The selection signals are connected after setModel, because a Qt view gets a new selection
  // model with each model it is given. A connection made earlier would listen to the wrong object.
  connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, tab] { onPresetCategoryChanged(tab); });
  connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, tab] { enablePresetButtons(tab); });
  connect(categories, &QVAssetModel::renameError, this,
          [this, tab](QVAssetModel::RenameErrorType type, const QModelIndex& index, const QString& name) {
            onRenameError(tab, int(type), index, name);
          });
  // Queued, so the trace runs from the event loop, after the model has finished the change it is
  // reporting.
  connect(categories, &QAbstractItemModel::dataChanged, this, [this, tab] { tracePresetTab(tab); }, Qt::QueuedConnection);
  // A row that took its sorted place (a new or renamed category, once the store has it).
  connect(categories, &QAbstractItemModel::rowsMoved, this, [this, tab] { tracePresetTab(tab); }, Qt::QueuedConnection);
  QToolButton* const* buttons = fPresetButtons[which];
  connect(buttons[kAddCategory], &QToolButton::clicked, this, &HMAssetMgrDlg::onAddCategoryButtonClicked);
  connect(buttons[kRenameCategory], &QToolButton::clicked, this, &HMAssetMgrDlg::onRenameCategoryButtonClicked);
  connect(buttons[kDeleteCategory], &QToolButton::clicked, this, &HMAssetMgrDlg::onDeletePresetCategoryClicked);
  // The export asks for a path from the event loop, with the dialog on screen.
  connect(buttons[kExportCategory], &QToolButton::clicked, this, &HMAssetMgrDlg::onExportPresets, Qt::QueuedConnection);
  connect(buttons[kDeletePresets], &QToolButton::clicked, this, &HMAssetMgrDlg::onDeletePresetsClicked);
  connect(buttons[kImportPresets], &QToolButton::clicked, this, &HMAssetMgrDlg::onImportPresetsClicked, Qt::QueuedConnection);
  // Nothing is selected yet; this sets the buttons to match before the page is first seen.
  enablePresetButtons(tab);
  return page;
}

// Builds the page of one kind of extras and keeps its widgets in fExtras[tab]. Both models start
// empty and are replaced later: the tree's by fillExtrasTab, the list's by reloadItemsForCategory.
// Because they exist from the start, those methods can swap and delete the old model without a
// special first case.
QWidget* HMAssetMgrDlg::buildExtrasTab(int tab, const QString& prefix) {
  ExtrasTab& extras = fExtras[tab];
  extras.kind = kTabInfo[tab].kind;
  auto* page = new QWidget(fTabs);
  page->setObjectName(prefix + QStringLiteral("Tab"));
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(12, outer->contentsMargins().top(), 12, 12);
  auto* split = new QWidget(page);
  auto* row = new QHBoxLayout(split);
  row->setContentsMargins(0, 0, 0, 0);

  auto* left = new QWidget(split);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  extras.tree = new QTreeView(left);
  extras.tree->setObjectName(prefix + QStringLiteral("TreeViewAssets"));
  extras.tree->setHeaderHidden(true);
  extras.tree->setRootIsDecorated(false);
  extras.tree->setAttribute(Qt::WA_MacShowFocusRect, false);
  leftLayout->addWidget(extras.tree);
  auto* leftBar = new QWidget(left);
  leftBar->setObjectName(prefix + QStringLiteral("LeftBottomWidget"));
  auto* leftBarLayout = new QHBoxLayout(leftBar);
  leftBarLayout->setContentsMargins(0, 0, 0, 0);
  leftBarLayout->setSpacing(0);
  extras.import = TextButton(leftBar, prefix + QStringLiteral("BtnImport"), tr("&Import"), DialogText(kTabInfo[tab].importTip));
  extras.deleteCategory =
      TextButton(leftBar, prefix + QStringLiteral("BtnDeleteCategory"), tr("Delete"), DialogText(kTabInfo[tab].deleteCategoryTip));
  leftBarLayout->addWidget(extras.import);
  leftBarLayout->addWidget(extras.deleteCategory);
  leftBarLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  leftLayout->addWidget(leftBar);

  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  extras.list = new QListView(right);
  extras.list->setObjectName(prefix + QStringLiteral("ListViewItems"));
  extras.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  extras.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  extras.list->setIconSize(QSize(48, 48));
  extras.list->setAttribute(Qt::WA_MacShowFocusRect, false);
  extras.list->setContextMenuPolicy(Qt::CustomContextMenu);
  // The tab is captured by value, so the menu handler knows which page the request came from
  // without asking for the current one.
  connect(extras.list, &QListView::customContextMenuRequested, this, [this, tab](const QPoint& at) { onExtrasContextMenu(tab, at); });
  rightLayout->addWidget(extras.list);
  auto* rightBar = new QWidget(right);
  rightBar->setObjectName(prefix + QStringLiteral("RightBottomWidget"));
  auto* rightBarLayout = new QHBoxLayout(rightBar);
  rightBarLayout->setContentsMargins(0, 0, 0, 0);
  extras.deleteItem =
      TextButton(rightBar, prefix + QStringLiteral("BtnDeleteItem"), tr("Delete"), DialogText(kTabInfo[tab].deleteItemTip));
  extras.label = new QLabel(rightBar);
  // The label on the backgrounds page has no prefix in its object name, unlike those of the other
  // pages. Code that finds widgets by name has to allow for it.
  extras.label->setObjectName(tab == kBackgrounds ? QStringLiteral("labelAvailable") : prefix + QStringLiteral("LabelAvailable"));
  extras.label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
  rightBarLayout->addWidget(extras.deleteItem);
  rightBarLayout->addWidget(extras.label, 1);
  rightLayout->addWidget(rightBar);

  row->addWidget(left);
  row->addWidget(right, 1);
  outer->addWidget(split);

  // These models have no category yet, so the page shows two empty views until initialize() fills
  // it.
  extras.model = new HMAssetModel(this);
  extras.tree->setModel(extras.model);
  extras.items = new HMAssetItemModel(this);
  extras.list->setModel(extras.items);
  // Imports start from the event loop, with the dialog on screen.
  connect(extras.import, &QToolButton::clicked, this, &HMAssetMgrDlg::onImportButtonClicked, Qt::QueuedConnection);
  connect(extras.deleteCategory, &QToolButton::clicked, this, &HMAssetMgrDlg::onDeleteCategoryButtonClicked);
  connect(extras.deleteItem, &QToolButton::clicked, this, &HMAssetMgrDlg::onDeleteItemButtonClicked);
  return page;
}

// Reads the tab's categories from disk again by building a whole new model and putting it in the
// old one's place. The selection is lost, so a caller that wants a category selected must select
// it afterwards. Category pointers taken from the old model must not be used after this call:
// callers copy the name, path and type they need first.
void HMAssetMgrDlg::fillExtrasTab(int tab) {
  ExtrasTab& extras = fExtras[tab];
  // The loop in initialize() passes each tab through here, and those without a kind of extras stop
  // at this line.
  if (extras.kind == KTZAssetMgr::kKinds) return;
  HMAssetMgr* manager = HMAssetMgr::sharedInstance();
  auto* model = new HMAssetModel(this);
  // The program's categories, then the user's, each side under its own heading.
  for (const bool user : {false, true}) {
    auto* top = new KTZAssetCategory();
    top->setPath(KTZAssetPath(kProduct, HMAssetMgr::standardSupportType(extras.kind), HMAssetMgr::smallSupportType(extras.kind),
                              user, user ? manager->userRoot() : manager->factoryRoot(extras.kind)));
    // The heading's name is also the key by which categoryIndex finds the side later, so both take
    // it from extrasDisplayName.
    top->setName(HMAssetMgr::extrasDisplayName(user));
    top->loadCategories(false);
    model->rootNode()->addChild(top);
    // Drops the reference from the new above; from here on the model's root node holds the
    // category.
    top->Release();
  }
  // The member and the view both take the new model before the old one is deleted, so neither is
  // left pointing at a deleted model.
  HMAssetModel* old = extras.model;
  extras.model = model;
  extras.tree->setModel(model);
  delete old;
  // A new model starts with its branches closed, so they are opened again after each fill.
  extras.tree->expandAll();
  // Connected anew on each fill, since setModel gave the tree a new selection model. The test on
  // the current tab is needed because reloadItemsForCategory works on the current tab, whichever
  // tree the signal came from.
  connect(extras.tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, tab] {
    if (currentTab() == tab) reloadItemsForCategory();
  });
  // At the first fill only the visible tab reads its list. The others keep the empty list until a
  // category is selected in them.
  if (currentTab() == tab) reloadItemsForCategory();
}

// Presets and resize ask the host configuration, the other tabs ask the product for their own
// kind. Without a configuration, or without a product for its key, the answer is to show the tab.
// The Presets tab also goes when Resize runs standalone, even if presets are supported.
bool HMAssetMgrDlg::editionShowsTab(int tab) {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  if (tab == kPresets) return !config || (config->supportsPresets() && !config->resizeStandalone());
  if (tab == kResize) return !config || config->supportsResize();
  QVProductRef product = config ? QVProductGetProductNamed(config->productKey()) : nullptr;
  if (!product) return true;
  switch (kindOfTab(tab)) {
    case KTZAssetMgr::kBackgrounds:
      return QVProductGetBackgrounds(product) != 0;
    case KTZAssetMgr::kBorders:
      return QVProductGetBorders(product) != 0;
    case KTZAssetMgr::kTextures:
      return QVProductGetTextures(product) != 0;
    case KTZAssetMgr::kColorTables:
      return QVProductGetColorTables(product) != 0;
    case KTZAssetMgr::kCustomBrushes:
      return QVProductGetCustomBrushes(product) != 0;
    case KTZAssetMgr::kSunFlares:
      return QVProductGetSunFlares(product) != 0;
    case KTZAssetMgr::kSkies:
      return QVProductGetSkies(product) != 0;
    case KTZAssetMgr::kWatermarks:
      return QVProductGetWatermarks(product) != 0;
    default:
      return true;
  }
}

// Runs its work once, however often it is called. The order matters: the tabs are removed first,
// since a removal can change the current tab, and the fill then reads only that tab's list.
void HMAssetMgrDlg::initialize() {
  if (fInitialized) return;
  fInitialized = true;
  // The tabs of kinds the edition lacks go; their pages stay, unseen.
  for (int tab = 0; tab < kTabs; ++tab)
    if (!editionShowsTab(tab)) fTabs->removeTab(fTabs->indexOf(fPages[tab]));
  // Goes over the tabs by constant, so the pages whose tab was removed are filled as well.
  for (int tab = 0; tab < kTabs; ++tab) fillExtrasTab(tab);
  // Sets the buttons for the tab shown now, since the fills don't touch a presets page. The index
  // passed is not used.
  onTabChanged(fTabs->currentIndex());
  // These hints ask for an import at once: 6 borders, 7 textures, 8 colour tables and 9 brush
  // shapes.
  if (fHint >= 6 && fHint <= 9) {
    const int tab = tabForHint(fHint);
    // The button's signal is connected as queued, so this click only posts the import. The file
    // chooser opens when exec() in run() starts the event loop, not here.
    if (QToolButton* import = importButton(tab)) import->click();
  }
}

// The result says whether anything in the user's extras changed while the dialog was open. It
// doesn't depend on how the dialog was closed, which is why the value of exec() is dropped. The
// queue is stopped here so that no import goes on after the dialog is gone.
bool HMAssetMgrDlg::run() {
  initialize();
  exec();
  if (fImportQueue) fImportQueue->Stop();
  return fAssetsChanged;
}

bool HMAssetMgrDlg::runModal(QWidget* parent, KTZAssetMgr::KTZAssetMgrUIHint hint) {
  HMAssetMgrDlg dialog(parent, hint);
  return dialog.run();
}

// Finds the tab by its page and not by the tab widget's index, because removed tabs shift that
// index. If the Resize tab (1) is gone, Backgrounds sits at widget index 1 but is still tab 2. The
// result is -1 when no page is current.
int HMAssetMgrDlg::currentTab() const {
  QWidget* page = fTabs->currentWidget();
  for (int tab = 0; tab < kTabs; ++tab)
    if (fPages[tab] == page) return tab;
  return -1;
}

QTreeView* HMAssetMgrDlg::currentTreeView() const {
  const int tab = currentTab();
  // The tab itself serves as the array index here, which holds only while kPresets is 0 and
  // kResize is 1, the same values that buildPresetsTab uses.
  if (tab == kPresets || tab == kResize) return fPresetTrees[tab];
  return tab < 0 ? nullptr : fExtras[tab].tree;
}

QListView* HMAssetMgrDlg::currentItemListView() const {
  const int tab = currentTab();
  if (tab == kPresets || tab == kResize) return fPresetLists[tab];
  return tab < 0 ? nullptr : fExtras[tab].list;
}

// buildExtrasTab doesn't run for the presets and resize tabs, so no category model is made for
// them; currentSelectedCategory tests for null before it uses the result.
HMAssetModel* HMAssetMgrDlg::currentCategoryModel() const {
  const int tab = currentTab();
  return tab < 0 ? nullptr : fExtras[tab].model;
}

HMAssetItemModel* HMAssetMgrDlg::currentItemModel() const {
  const int tab = currentTab();
  return tab < 0 ? nullptr : fExtras[tab].items;
}

QToolButton* HMAssetMgrDlg::importButton(int tab) const { return tab >= 0 && tab < kTabs ? fExtras[tab].import : nullptr; }
QToolButton* HMAssetMgrDlg::deleteCategoryButton(int tab) const {
  return tab >= 0 && tab < kTabs ? fExtras[tab].deleteCategory : nullptr;
}
QToolButton* HMAssetMgrDlg::deleteItemButton(int tab) const { return tab >= 0 && tab < kTabs ? fExtras[tab].deleteItem : nullptr; }

// Gives the first selected row's node, or null when nothing is selected. The node may be one of
// the two headings, so callers that need a real category test isTopic as well. It belongs to the
// tab's model and is good only until the next fillExtrasTab.
KTZAssetBase* HMAssetMgrDlg::currentSelectedCategory() const {
  HMAssetModel* model = currentCategoryModel();
  QTreeView* tree = currentTreeView();
  if (!model || !tree || !tree->selectionModel()) return nullptr;
  const QModelIndexList rows = tree->selectionModel()->selectedRows(0);
  return rows.isEmpty() ? nullptr : model->nodeForIndex(rows.first());
}

// Acts on the current tab's tree. On an extras tab a changed selection signals
// reloadItemsForCategory, so selecting a category here also fills the list. An invalid index, as
// from a category that wasn't found, clears the selection and so empties the list.
void HMAssetMgrDlg::setCategorySelection(const QModelIndex& index) {
  QTreeView* tree = currentTreeView();
  if (!tree || !tree->selectionModel()) return;
  if (!index.isValid()) {
    tree->selectionModel()->clearSelection();
    return;
  }
  tree->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  tree->setCurrentIndex(index);
}

// Looks for the category below the heading of its side: with user true and "Paper" it is the
// "Paper" under "My Extras", even if the program has a category of that name too.
QModelIndex HMAssetMgrDlg::categoryIndex(bool user, const QString& name) const {
  HMAssetModel* model = currentCategoryModel();
  return model ? model->createCategoryIndex(HMAssetMgr::extrasDisplayName(user), name) : QModelIndex();
}

// Works out the buttons from the current selection alone, so it can be called at any time. With a
// program category selected, Import stays on while both delete buttons are off. Deleting extras
// needs a user category and at least one selected row.
void HMAssetMgrDlg::enableDisableButtons() {
  const int tab = currentTab();
  if (tab < 0 || fExtras[tab].kind == KTZAssetMgr::kKinds) return;
  ExtrasTab& extras = fExtras[tab];
  KTZAssetBase* category = currentSelectedCategory();
  // Only the user's own categories and extras are theirs to delete.
  const bool mine = category && !extras.model->isTopic(category) && category != extras.model->rootNode() && category->path().user;
  extras.import->setEnabled(true);
  extras.deleteCategory->setEnabled(mine);
  const bool chosen = extras.list->selectionModel() && !extras.list->selectionModel()->selectedRows(0).isEmpty();
  extras.deleteItem->setEnabled(mine && chosen);
}

// Fills the current tab's list from the selected category, reading its folder again. With no
// selection, or with a heading selected, the list gets an empty model. As the item model is
// replaced, item pointers from the old one must not be used after this call.
void HMAssetMgrDlg::reloadItemsForCategory() {
  const int tab = currentTab();
  if (tab < 0 || fExtras[tab].kind == KTZAssetMgr::kKinds) return;
  ExtrasTab& extras = fExtras[tab];
  auto* items = new HMAssetItemModel(this);
  KTZAssetBase* chosen = currentSelectedCategory();
  if (chosen && !extras.model->isTopic(chosen) && chosen != extras.model->rootNode()) {
    // The list reads its own copy of the category: the tree keeps only categories.
    auto* category = new KTZAssetCategory();
    // Path and name are all the copy takes from the tree's node; the items come from loadItems, so
    // the path must be set first.
    category->setPath(chosen->path());
    category->setName(chosen->name());
    category->loadItems();
    items->setCategory(category);
    category->Release();
  }
  // As in fillExtrasTab, the new model is in place before the old one is deleted.
  HMAssetItemModel* old = extras.items;
  extras.items = items;
  extras.list->setModel(items);
  delete old;
  // The list has a new selection model now, so the connection is made again.
  connect(extras.list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &HMAssetMgrDlg::enableDisableButtons);
  // Swapping the model doesn't report a selection change to the slot just connected, so the
  // buttons are set by hand; otherwise Delete could stay on for rows that are gone.
  enableDisableButtons();
  if (HMUtils::startupTraceEnabled() && items->category()) {
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("extras: list %1 %2 items %3")
                                             .arg(tabName(tab))
                                             .arg(items->rowCount())
                                             .arg(items->category()->name()));
    // Each row's place once the list is laid out (rows to click).
    QTimer::singleShot(0, extras.list, [list = extras.list, tab] {
      // The model is asked for when the timer fires and not captured, since another reload may
      // have replaced it by then. The list is the timer's context, so nothing runs once the list
      // is destroyed.
      for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        const QRect place = list->visualRect(index).translated(list->viewport()->mapToGlobal(QPoint(0, 0)));
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("extras: list item %1|%2 %3 %4 %5 %6")
                                                 .arg(tabName(tab), index.data().toString())
                                                 .arg(place.x())
                                                 .arg(place.y())
                                                 .arg(place.width())
                                                 .arg(place.height()));
      }
    });
  }
}

// The index is ignored, since it is the tab widget's and not a tab constant. The list isn't read
// again: each page keeps what it last showed.
void HMAssetMgrDlg::onTabChanged(int) {
  enableDisableButtons();
  // Once the tab's views have their places.
  if (isVisible() && HMUtils::startupTraceEnabled()) QTimer::singleShot(0, this, [this] { traceTab(currentTab()); });
}

// The tree allows several categories to be selected, but presets are listed only for exactly one.
// With none or with two selected, initPresets gets an empty identifier.
void HMAssetMgrDlg::onPresetCategoryChanged(int tab) {
  const int which = tab == kPresets ? 0 : 1;
  QTreeView* tree = fPresetTrees[which];
  const QModelIndexList rows = tree->selectionModel() ? tree->selectionModel()->selectedRows(0) : QModelIndexList();
  fPresetItems[which]->initPresets(rows.size() == 1 ? rows.first().data(QVAssetModel::kUuidRole).toString() : QString());
  enablePresetButtons(tab);
  QTimer::singleShot(0, this, [this, tab] { tracePresetTab(tab); });
}

// Tells the listeners on the bus about one change on disk, and does nothing when there is no bus.
// It is called after the change has succeeded. The message is always marked as user extras,
// because this dialog changes only that side.
void HMAssetMgrDlg::post(int kind, int32_t supportType, const QString& path) {
  KTZAssetMessageBus* bus = HMAssetMgr::sharedInstance()->messageBus();
  if (!bus) return;
  _KTZAssetMessage message;
  message.kind = kind;
  message.supportType = supportType;
  // The second argument is true for the two category messages, whose path is a folder, and false
  // for a single extra.
  message.path = QVQtPath(path, kind == _KTZAssetMessage::kCategoryAdded || kind == _KTZAssetMessage::kCategoryRemoved);
  message.userExtras = true;
  bus->sendMessage(message, false);
}

// Imports files into a user category of the current tab's kind and returns how many were stored.
// The category's folder is made if needed, and the call returns only after the job has finished.
// The result is 0 when the tab has no kind, the list is empty, the name is unusable or the folder
// can't be made. With quiet set, refused files are counted but no message box is shown.
int HMAssetMgrDlg::importIntoCategory(const QString& name, const QStringList& files, bool quiet) {
  const int tab = currentTab();
  if (tab < 0 || fExtras[tab].kind == KTZAssetMgr::kKinds || files.isEmpty()) return 0;
  const KTZAssetMgr::Kind kind = fExtras[tab].kind;
  // From here on the cleaned name is used, for the folder as well as for selecting the category at
  // the end.
  const QString category = legalCategoryName(name);
  if (category.isEmpty()) return 0;
  const KTZAssetPath path = HMAssetMgr::sharedInstance()->userCategoryPath(kind, category);
  const QString folder = path.standardPath();
  if (folder.isEmpty()) return 0;
  // An existing folder is used as it is and no message is sent for it. Otherwise mkpath also makes
  // any missing parents, while the permissions, for the owner alone, are set on the last folder
  // only.
  if (!QFileInfo(folder).isDir()) {
    if (!QDir().mkpath(folder)) return 0;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    post(_KTZAssetMessage::kCategoryAdded, path.standardType, folder);
    // Set even though no file has arrived yet: a new empty category is a change in itself.
    fAssetsChanged = true;
  }
  // The queue is made at the first import and kept for later ones, until the destructor releases
  // it.
  if (!fImportQueue) {
    fImportQueue = new CBaseTaskQueue();
    QVQtCF::Ref<CFStringRef> queueName(QVQtCF::createString(QStringLiteral("Asset Import")));
    fImportQueue->Initialize(queueName.get(), 1, 1);
  }
  // The job is held here as well as by the queue, so its counts and outcomes can still be read
  // after the queue has let it go. Everything it needs is set before Push, as the worker may start
  // at once.
  QVRef<HMAssetImportJob> job(new HMAssetImportJob());
  job->setCategory(path);
  job->setFiles(files);
  job->setBus(HMAssetMgr::sharedInstance()->messageBus());
  // The application's progress window follows the run; its Cancel stops it before the next file.
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(tr("Importing..."));
  // Each handle from beginProgress has to be ended once. The job's completion does that, or the
  // failed branch of the Push below.
  const int handle = progress->beginProgress(this, 0);
  // The job gets the run's progress before the local reference is released. When there is no
  // current progress the job goes without.
  if (QVProgressRef run = progress->copyCurrentProgress()) {
    job->setProgress(run);
    QVProgressRelease(run);
  }
  job->setOnComplete([progress, handle] { progress->endProgress(handle); });
  // Each file's title as it begins, from the worker to the window.
  job->setOnProgress([progress](const QString& title) {
    // The title is handed over through the event queue of the progress manager's thread, since
    // widgets may only be touched from the user-interface thread. Title and manager are captured
    // by value, because the call runs after this callback has returned.
    QMetaObject::invokeMethod(progress, [progress, title] {
      progress->setTitle(title);
      traceProgressWindow(progress->progressWindow(), title);
    }, Qt::QueuedConnection);
  });
  // Each picture's step on the window's stage line.
  job->setOnStep([progress](const QString& step) {
    progress->setStageName(step);
    if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("extras: step %1").arg(step));
  });
  // Push gives 0 when the queue took the job, and the window then runs for it. A job that wasn't
  // taken has no completion to end the progress, so the handle is ended here.
  if (fImportQueue->Push(job.get()) == 0)
    progress->runProgress(handle);
  else
    progress->endProgress(handle);
  // The task queue lets the job go after its completion: wait for that, so its results are whole.
  fImportQueue->WaitForRunningTasksToComplete();
  // Read only after the wait above; earlier the worker might still be counting.
  const int imported = job->importedCount();
  const int refused = job->failureCount();
  if (imported > 0) fAssetsChanged = true;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("extras: imported %1 %2 files %3 refused%4")
            .arg(tabName(tab))
            .arg(imported)
            .arg(refused)
            .arg(job->cancelled() ? QStringLiteral(" cancelled") : QString()));
  // The fill drops the selection, so the category is selected after it, and that selection loads
  // the list with the new files. The other way round, the list would end up empty.
  fillExtrasTab(tab);
  setCategorySelection(categoryIndex(true, category));
  traceTab(tab);
  if (refused > 0 && !quiet) {
    // One line for each file that wasn't stored and has a reason. A refused file without a reason
    // counts in the headline only, so the list can be shorter than the number above it.
    QStringList lines;
    for (const HMAssetImportJob::Outcome& outcome : job->outcomes())
      if (outcome.stored.isEmpty() && !outcome.reason.isEmpty()) lines << QStringLiteral("%1: %2").arg(QFileInfo(outcome.source).fileName(), outcome.reason);
    ZarvoMessageBox box(tr("Import Extras"),
                        tr("%n file(s) could not be imported.", nullptr, refused) + QStringLiteral("\n\n") + lines.join(u'\n'), this);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
  }
  return imported;
}

// Logs where the progress window and its button lie on screen, each as left, top, width and
// height. It does nothing without a visible window or when the trace is off.
void HMAssetMgrDlg::traceProgressWindow(const QWidget* window, const QString& title) {
  if (!window || !window->isVisible() || !HMUtils::startupTraceEnabled()) return;
  const auto place = [](const QWidget* widget) {
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
  };
  // Each visible, enabled button overwrites the one before, so the last one found is logged;
  // "none" stays when there is no such button.
  QString cancel = QStringLiteral("none");
  for (const QPushButton* button : window->findChildren<QPushButton*>())
    if (button->isVisible() && button->isEnabled()) cancel = place(button);
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("extras: progress %1 cancel %2 title %3").arg(place(window), cancel, title));
}

// Asks for the files first, because the suggested category name comes from them, and then for the
// category. Cancelling either leaves the rest undone. The work is done on the current tab, not on
// a tab tied to the button.
void HMAssetMgrDlg::onImportButtonClicked() {
  const int tab = currentTab();
  if (tab < 0 || fExtras[tab].kind == KTZAssetMgr::kKinds) return;
  const QString title = DialogText(kTabInfo[tab].importTip);
  const KTZAssetMgr::Kind kind = fExtras[tab].kind;
  const QString filter =
      kind == KTZAssetMgr::kColorTables
          ? tr("Colour tables (*.cube *.3dl)")
          : kind == KTZAssetMgr::kCustomBrushes
                ? tr("Brushes (*.abr *.png *.jpg *.jpeg *.tif *.tiff);;All files (*)")
                : tr("Images (*.png *.jpg *.jpeg *.tif *.tiff *.psd *.heic *.webp);;All files (*)");
  const QStringList files = QFileDialog::getOpenFileNames(this, title, QString(), filter);
  if (files.isEmpty()) return;
  const QString category = chooseImportCategory(kind, files);
  if (category.isEmpty()) return;
  // Choosing a category has rebuilt the tree and dropped its selection, so the target is selected
  // again before the import begins.
  setCategorySelection(categoryIndex(true, category));
  importIntoCategory(category, files);
}

// Lets the user pick or add a user category and returns its name, or an empty string when none was
// chosen, at which the import stops. The names offered come from the folders on disk, not from the
// tree.
QString HMAssetMgrDlg::chooseImportCategory(KTZAssetMgr::Kind kind, const QStringList& files) {
  // Imports go into the user's own categories of the kind, directly below their topic.
  const QString folder = HMAssetMgr::sharedInstance()->userCategoryPath(kind, QString()).standardPath();
  QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  names.removeAll(QStringLiteral("Small"));
  NaturalStringSort(names, Qt::CaseInsensitive);
  KTZAssetBase* chosen = currentSelectedCategory();
  const int tab = currentTab();
  // The same rule as for the delete buttons: only one of the user's own categories is preselected.
  // A heading or a program category selects nothing.
  const bool mine = chosen && chosen->path().user && !fExtras[tab].model->isTopic(chosen) && chosen != fExtras[tab].model->rootNode();
  const QString selected = mine ? chosen->name() : QString();
  // A brush file suggests its own name for a new category, other files their folder's.
  const QFileInfo first(files.first());
  // Only the first file counts. A file "Oil.abr" suggests "Oil", and "Oil.v2.abr" does too, since
  // baseName stops at the first dot. A picture "Paper/a.png" suggests its folder, "Paper".
  const QString suggested = first.suffix().compare(QLatin1String("abr"), Qt::CaseInsensitive) == 0
                                ? first.baseName()
                                : first.absoluteDir().dirName();
  HMChooseCategoryDlg choose(this);
  // Runs while the chooser is still open, as soon as a category is added. The change is therefore
  // announced and remembered even if the user then cancels the chooser.
  connect(&choose, &HMChooseCategoryDlg::categoryAdded, this, [this, kind, folder](const QString&, const QString& name) {
    post(_KTZAssetMessage::kCategoryAdded, HMAssetMgr::sharedInstance()->userCategoryPath(kind, name).standardType,
         QDir(folder).filePath(name));
    fAssetsChanged = true;
    if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("extras: category added %1").arg(name));
  });
  if (HMUtils::startupTraceEnabled()) {
    // The chooser is the timer's context, so the reference to it isn't used if the chooser is gone
    // before the timer fires.
    QTimer::singleShot(0, &choose, [&choose] {
      const QPoint at = choose.popup()->mapToGlobal(QPoint(0, 0));
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("extras: choose category %1 entries popup %2 %3 %4 %5")
                                               .arg(choose.popup()->count())
                                               .arg(at.x())
                                               .arg(at.y())
                                               .arg(choose.popup()->width())
                                               .arg(choose.popup()->height()));
    });
  }
  const QString category = choose.run(HMAssetMgr::extrasDisplayName(true), names, selected, folder, suggested);
  // A new category shows in the tree before its files arrive.
  if (!category.isEmpty()) fillExtrasTab(tab);
  return category;
}

// Deletes the selected user category with its folder, after asking. Headings and program
// categories are turned away here as well, so the method doesn't rely on the button being
// disabled.
void HMAssetMgrDlg::onDeleteCategoryButtonClicked() {
  const int tab = currentTab();
  if (tab < 0 || fExtras[tab].kind == KTZAssetMgr::kKinds) return;
  KTZAssetBase* chosen = currentSelectedCategory();
  if (!chosen || !chosen->path().user || fExtras[tab].model->isTopic(chosen)) return;
  const QString name = chosen->name();
  ZarvoMessageBox ask(DialogText(kTabInfo[tab].deleteCategoryTip),
                      tr("Delete the category \"%1\" and the extras in it? This cannot be undone.").arg(name), this);
  ask.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
  // Cancel is the default, so pressing Return by habit deletes nothing.
  ask.setDefaultButton(QMessageBox::Cancel);
  if (ask.exec() != QMessageBox::Yes) return;
  // Folder and type are copied before the removal, because the message that follows has to name a
  // category that is no longer there.
  const QString folder = chosen->path().standardPath();
  const int32_t type = chosen->path().standardType;
  // The cast relies on the nodes below the headings being categories, which holds since the tree
  // is filled by loadCategories alone. A result of 0 means the folder was removed.
  if (static_cast<KTZAssetCategory*>(chosen)->removeFromDisk() != 0) {
    ZarvoMessageBox box(DialogText(kTabInfo[tab].deleteCategoryTip), tr("The category \"%1\" could not be deleted.").arg(name), this);
    box.exec();
  } else {
    post(_KTZAssetMessage::kCategoryRemoved, type, folder);
    fAssetsChanged = true;
  }
  // Done after a failure too, so the tree shows what is on disk. Nothing is selected afterwards,
  // which empties the list and turns the delete buttons off.
  fillExtrasTab(tab);
  traceTab(tab);
}

// Deletes the selected extras of a user category, after one question for all of them. An extra
// that can't be removed is counted and skipped, so the others still go.
void HMAssetMgrDlg::onDeleteItemButtonClicked() {
  const int tab = currentTab();
  if (tab < 0 || fExtras[tab].kind == KTZAssetMgr::kKinds) return;
  ExtrasTab& extras = fExtras[tab];
  if (!extras.items->category() || !extras.items->category()->path().user || !extras.list->selectionModel()) return;
  // These pointers belong to the list's item model. The list is therefore reloaded only after the
  // loop, when they are no longer needed.
  QList<KTZAssetItem*> chosen;
  for (const QModelIndex& row : extras.list->selectionModel()->selectedRows(0))
    if (KTZAssetItem* item = extras.items->itemAt(row.row())) chosen << item;
  if (chosen.isEmpty()) return;
  ZarvoMessageBox ask(DialogText(kTabInfo[tab].deleteItemTip),
                      tr("Delete %n extra(s)? This cannot be undone.", nullptr, int(chosen.size())), this);
  ask.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
  ask.setDefaultButton(QMessageBox::Cancel);
  if (ask.exec() != QMessageBox::Yes) return;
  int failed = 0;
  for (KTZAssetItem* item : chosen) {
    if (item->removeFromDisk() != 0) {
      ++failed;
      continue;
    }
    // Sent for each removed extra on its own. The item object outlives its file, so its path can
    // still be read here.
    post(_KTZAssetMessage::kExtraRemoved, item->path().standardType, item->filePath());
    fAssetsChanged = true;
  }
  reloadItemsForCategory();
  traceTab(tab);
  // The failures are reported last, with the list behind the box already showing what is left.
  if (failed > 0) {
    ZarvoMessageBox box(DialogText(kTabInfo[tab].deleteItemTip), tr("%n extra(s) could not be deleted.", nullptr, failed), this);
    box.exec();
  }
}

// Logs the categories and extras of a tab as they are on disk, and hands the two preset tabs to
// tracePresetTab. Two categories with 3 and 5 extras give a total of 2 categories and 8 items,
// followed by a line for each category and its row's place.
void HMAssetMgrDlg::traceTab(int tab) const {
  if (tab == kPresets || tab == kResize) return tracePresetTab(tab);
  if (!HMUtils::startupTraceEnabled() || tab < 0 || fExtras[tab].kind == KTZAssetMgr::kKinds) return;
  KTZAssetCategory* root = fExtras[tab].model->rootNode();
  QStringList lines;
  int categories = 0, items = 0;
  // The root's children are the headings in the order in which fillExtrasTab added them: side 0 is
  // the program's, side 1 the user's.
  for (int side = 0; side < root->numChildren(); ++side) {
    KTZAssetBase* top = root->childAtIndex(side);
    for (int row = 0; row < top->numChildren(); ++row) {
      KTZAssetBase* node = top->childAtIndex(row);
      // The tree's nodes hold no items, so a throwaway category with the same path loads them only
      // to be counted.
      auto* copy = new KTZAssetCategory();
      copy->setPath(node->path());
      const int count = copy->loadItems();
      copy->Release();
      ++categories;
      items += count;
      lines << QStringLiteral("extras: category %1 %2 %3").arg(tabName(tab)).arg(count).arg(node->name());
      // Where the category's row lies in the tree, for a test to click.
      QTreeView* tree = fExtras[tab].tree;
      const QRect r = tree->visualRect(fExtras[tab].model->createNodeIndex(row, fExtras[tab].model->index(side, 0)));
      // A row that isn't laid out, such as one under a closed heading, has no valid place and gets
      // no row line, but it is still counted.
      if (r.isValid() && tree->isVisible()) {
        const QPoint at = tree->viewport()->mapToGlobal(r.topLeft());
        lines << QStringLiteral("extras: row %1 %2|%3 %4 %5 %6 %7")
                     .arg(tabName(tab), top->path().user ? QStringLiteral("user") : QStringLiteral("program"), node->name())
                     .arg(at.x())
                     .arg(at.y())
                     .arg(r.width())
                     .arg(r.height());
      }
    }
  }
  // The lines were collected first so that the totals can be logged ahead of them.
  HMUtils::extraLoggingForStartupCrash(
      QStringLiteral("extras: tab %1 %2 categories %3 items").arg(tabName(tab)).arg(categories).arg(items));
  for (const QString& line : lines) HMUtils::extraLoggingForStartupCrash(line);
}

// Qt sends a show event each time the dialog is shown again; fFirstShow limits the trace below to
// the first one.
void HMAssetMgrDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!fFirstShow) return;
  fFirstShow = false;
  // Where each tab's button lies, once the window has its place, then what the current tab shows.
  QTimer::singleShot(0, this, [this] {
    if (!HMUtils::startupTraceEnabled()) return;
    QTabBar* bar = fTabs->tabBar();
    for (int i = 0; i < fTabs->count(); ++i) {
      // Turns the tab widget's index back into a tab constant through the page, as currentTab
      // does. Removed tabs aren't in the tab widget and so aren't logged.
      const int tab = [&] {
        for (int t = 0; t < kTabs; ++t)
          if (fPages[t] == fTabs->widget(i)) return t;
        return -1;
      }();
      const QRect r = bar->tabRect(i);
      const QPoint at = bar->mapToGlobal(r.topLeft());
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("extras: tab button %1 %2 %3 %4 %5")
                                               .arg(tabName(tab))
                                               .arg(at.x())
                                               .arg(at.y())
                                               .arg(r.width())
                                               .arg(r.height()));
    }
    traceTab(currentTab());
  });
}
