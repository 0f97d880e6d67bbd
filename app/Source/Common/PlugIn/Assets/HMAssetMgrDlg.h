// The Extras Manager: a tab per kind (presets, resize presets, backgrounds, borders, textures,
// colour tables, brush shapes, sun flares, watermarks, skies) with the kind's categories, the
// program's then the user's, beside the extras of the chosen one; the user's extras imported,
// and deleted, there.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "KTZAssetMgr.h"

class CBaseTaskQueue;
class HMAssetItemModel;
class HMAssetModel;
class KTZAssetBase;
class KTZAssetCategory;
class KTZAssetItem;
class QItemSelectionModel;
class QLabel;
class QListView;
class QTabWidget;
class QToolButton;
class QTreeView;
class QVAssetModelCategory;
class QVAssetModelPreset;

class HMAssetMgrDlg : public QDialog {
  Q_OBJECT

 public:
  // The tabs in their order.
  enum Tab { kPresets, kResize, kBackgrounds, kBorders, kTextures, kColorTables, kBrushShapes, kSunFlares, kWatermarks, kSkies, kTabs };

  HMAssetMgrDlg(QWidget* parent = nullptr, KTZAssetMgr::KTZAssetMgrUIHint hint = 0);
  ~HMAssetMgrDlg() override;

  // Runs the dialog modally over parent on the hinted tab; true when extras were imported or
  // deleted.
  static bool runModal(QWidget* parent, KTZAssetMgr::KTZAssetMgrUIHint hint);
  // Fills the extras tabs, sets the buttons, then runs the dialog; answers whether extras changed.
  bool run();
  // Fills the extras trees and sets the buttons (run() does it first); hints 6 to 9 then start an
  // import on their tab once the dialog runs.
  void initialize();

  // The tab a hint opens (-1: none, the Watermarks tab stays).
  static int tabForHint(KTZAssetMgr::KTZAssetMgrUIHint hint);
  // The extras kind of a tab (kKinds for the preset tabs), and a tab's name as the traces and
  // the tools give it: its title in lower case without blanks ("borders", "brushshapes").
  static KTZAssetMgr::Kind kindOfTab(int tab);
  static QString tabName(int tab);
  // Whether the running edition offers the tab's kind (the preset tabs by its preset and resize
  // support); initialize() removes the others.
  static bool editionShowsTab(int tab);
  static int tabOfName(const QString& name);
  // A user category's name as its folder is called: legal, not hidden; empty when none is left.
  static QString legalCategoryName(const QString& name);

  QTabWidget* tabWidget() const { return fTabs; }
  // The current tab (one of Tab; -1 when its page is none of them).
  int currentTab() const;
  QTreeView* currentTreeView() const;
  QListView* currentItemListView() const;
  HMAssetModel* currentCategoryModel() const;
  HMAssetItemModel* currentItemModel() const;
  // The node of the first selected row of the current extras tab's tree; null when none.
  KTZAssetBase* currentSelectedCategory() const;
  // Selects index (an invalid one clears the selection) in the current tree.
  void setCategorySelection(const QModelIndex& index);
  // The index of a category of the current extras tab by side and name (invalid when none).
  QModelIndex categoryIndex(bool user, const QString& name) const;
  // Enables the current tab's buttons by what is chosen.
  void enableDisableButtons();
  // The buttons of a tab: Import, Delete (category), Delete (extras).
  QToolButton* importButton(int tab) const;
  QToolButton* deleteCategoryButton(int tab) const;
  QToolButton* deleteItemButton(int tab) const;

  // The buttons of a preset tab (Presets, Resize).
  enum PresetButton { kAddCategory, kRenameCategory, kDeleteCategory, kExportCategory, kImportPresets, kDeletePresets, kPresetButtons };
  QToolButton* presetButton(int tab, PresetButton which) const;
  QTreeView* presetTree(int tab) const;

  // The preset tabs' commands (the current tab's tree and list): a new category below the chosen
  // one (or at the top) with its name in edit; the chosen category's name in edit; the chosen
  // category deleted with what it holds, after a question; the chosen category exported as a
  // preset package to a path asked for; the chosen presets deleted, after a question.
  void onAddCategoryButtonClicked();
  void onRenameCategoryButtonClicked();
  void onDeletePresetCategoryClicked();
  void onExportPresets();
  void onDeletePresetsClicked();
  // The preset import of the tab's kind (0 presets on the Presets tab, 1 resize presets on the
  // Resize tab), which asks for the files and the category itself; the tree is read again after.
  void onImportPresetsClicked();
  // The export of a preset category to a package at path with its progress and report (the
  // program's start sets it): its result.
  using ExportRunner = int (*)(QWidget* parent, const QString& category, const QString& path);
  static void setExportRunner(ExportRunner runner);
  // The preset import of a kind (0 presets, 1 resize presets) over parent (the start sets it).
  using ImportRunner = void (*)(QWidget* parent, int mode);
  static void setImportRunner(ImportRunner runner);
  // Tests: the path the export asks for (empty: the file dialog asks).
  void setExportPathForTesting(const QString& path) { fExportPathForTesting = path; }

  // Imports files into the user's category of that name on the current extras tab (made when
  // missing) through the import queue, waiting for it: the number imported. Refusals are
  // listed to the user unless quiet.
  int importIntoCategory(const QString& category, const QStringList& files, bool quiet = false);
  bool assetsChanged() const { return fAssetsChanged; }

  // The sync service's asset type of an extras kind (0 for none).
  static int32_t cloudAssetTypeOfKind(KTZAssetMgr::Kind kind);
  // The extras chosen in a tab's list, in the order they were chosen (lent).
  QList<KTZAssetItem*> selectedExtras(int tab) const;
  // Hands items to the sync service when it is signed in to an account: how many it took.
  int syncExtras(const QList<KTZAssetItem*>& items, int32_t assetType);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct ExtrasTab {
    KTZAssetMgr::Kind kind = KTZAssetMgr::kKinds;
    QTreeView* tree = nullptr;
    QListView* list = nullptr;
    HMAssetModel* model = nullptr;
    HMAssetItemModel* items = nullptr;
    QToolButton* import = nullptr;
    QToolButton* deleteCategory = nullptr;
    QToolButton* deleteItem = nullptr;
    QLabel* label = nullptr;
  };

  QWidget* buildPresetsTab(int tab, const QString& prefix);
  QWidget* buildExtrasTab(int tab, const QString& prefix);
  void fillExtrasTab(int tab);
  void reloadItemsForCategory();
  void onTabChanged(int index);
  void onImportButtonClicked();
  // The user's category of kind that files go into, chosen or made in the choose-category
  // dialog (a new one told on the bus): its name, empty when cancelled.
  QString chooseImportCategory(KTZAssetMgr::Kind kind, const QStringList& files);
  void onDeleteCategoryButtonClicked();
  void onDeleteItemButtonClicked();
  // The extras list's "Sync" menu at at (list viewport coordinates), only with the developer
  // switch "sync_debug" of the group "browse".
  void onExtrasContextMenu(int tab, const QPoint& at);
  void onPresetCategoryChanged(int tab);
  void traceTab(int tab) const;
  // Tests: the import's progress window and its Cancel button in screen coordinates.
  static void traceProgressWindow(const QWidget* window, const QString& title);
  void enablePresetButtons(int tab);
  void tracePresetTab(int tab) const;
  void onRenameError(int tab, int type, const QModelIndex& index, const QString& name);
  void post(int kind, int32_t supportType, const QString& path);

  QTabWidget* fTabs = nullptr;
  KTZAssetMgr::KTZAssetMgrUIHint fHint = 0;
  bool fFirstShow = true;
  bool fAssetsChanged = false;
  bool fInitialized = false;
  QWidget* fPages[kTabs] = {};
  ExtrasTab fExtras[kTabs];
  QTreeView* fPresetTrees[2] = {};
  QListView* fPresetLists[2] = {};
  QVAssetModelCategory* fPresetCategories[2] = {};
  QVAssetModelPreset* fPresetItems[2] = {};
  CBaseTaskQueue* fImportQueue = nullptr;
  QToolButton* fPresetButtons[2][kPresetButtons] = {};
  QString fExportPathForTesting;
};
