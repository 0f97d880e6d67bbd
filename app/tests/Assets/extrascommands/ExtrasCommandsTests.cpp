// The Extras Manager's preset tab commands: a category added (at the top, or first below the
// chosen one) with its name in edit, renamed (a reserved name refused with the editor open
// again), deleted after a question (its parent chosen then); presets deleted after a question
// worded by their number; the chosen category exported as a package, an existing path refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUuid>

#include "HMAssetMgr.h"
#include "HMAssetMgrDlg.h"
#include "HMHostConfig.h"
#include "HMUndoCmdExportPresetCategory.h"
#include "QVAssetModel.h"
#include "QVNDPresetCategory.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVProductNames.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

namespace {

// Runs the real dialog over a preset store in a temporary folder of its own. The host
// configuration, preset service and asset manager are shared by the whole process, so SetUp points
// them at this test's data before a dialog is made.
class ExtrasCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fStore.isValid());
    // The full editor's edition, whose Extras Manager has the preset tabs.
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    // Comes before any dialog is made, since a dialog's initialize() removes the tabs that the
    // edition lacks.
    HMHostConfig::sharedInstance()->setProductKey(kQVProductDovraPhotoPellora);
    // The service outlives a single test, so it is reset before it is started on this test's
    // folder.
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation = QVQtPath(fStore.filePath(QStringLiteral("NDService")));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    HMAssetMgr::sharedInstance()->setRootsForTesting(fStore.filePath(QStringLiteral("factory")), fStore.filePath(QStringLiteral("user")));
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + QLatin1Char('|') + box.text;
      // Read when the box is shown, not when the responder is set, so a test can change the answer
      // between two clicks.
      return fAnswer;
    });
  }
  // Runs before the members are destroyed, so the service is reset while the folder of fStore
  // still exists, and the responder is gone before the fixture it points to.
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    HMAssetMgr::sharedInstance()->setRootsForTesting(QString(), QString());
    QVNDService::sharedInstance()->resetForTesting();
  }
  // Writes to the service directly, past the dialog, and returns the uuid. That uuid is what
  // addPreset() and a sub-category's parent take, not the name; an empty parent makes a top-level
  // category.
  QString addCategory(const QString& name, const QString& parent = QString()) {
    QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
    made->setUsage(QVNDPresetCategory::kUsagePreset);
    made->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    made->setName(name);
    made->setParentUuid(parent);
    made->setType(QVNDPresetCategory::kTypeUser);
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns a string.
    EXPECT_EQ(QVNDService::sharedInstance()->saveCategory(made.get(), QString()), 0);
    return made->uuid();
  }
  void addPreset(const QString& category, const QString& name) {
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(name.toUtf8(), QString()));
    preset->setUsage(QVNDPresetCategory::kUsagePreset);
    preset->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    preset->setName(name);
    preset->setVisibleToUser(true);
    preset->setCategories({category});
    ASSERT_EQ(QVNDService::sharedInstance()->savePreset(preset.get(), false, QString()), 0);
  }
  // The store's categories of the user's presets, "PARENT NAME/NAME" by depth, in name order.
  QStringList stored() {
    QStringList out;
    std::function<void(const QString&, const QString&)> walk = [&](const QString& parent, const QString& path) {
      QList<QVNDPresetCategory*> children;
      // An empty parent asks for the top level, which is where the walk starts. The children come
      // as copies that are released here one by one.
      QVNDService::sharedInstance()->childCategoriesCopy(parent, QVNDPresetCategory::kUsagePreset, children);
      for (QVNDPresetCategory* child : children) {
        out << path + child->name();
        walk(child->uuid(), path + child->name() + QLatin1Char('/'));
        // Released only after the walk below it, which still needs the child's uuid and name.
        child->Release();
      }
    };
    walk(QString(), QString());
    // Makes the result independent of the order in which the service lists the children. A parent
    // sorts before what is below it: "Weddings", then "Weddings/Church".
    out.sort();
    return out;
  }
  void choose(QTreeView* tree, const QString& name) {
    // The search stops at the first hit, so a name that occurs twice would go unnoticed; the tests
    // keep their names distinct. The recursive flag is needed to reach sub-categories.
    const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1,
                                                       Qt::MatchExactly | Qt::MatchRecursive);
    // Guards found.first() against an empty list. A failure leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    // Both selection and current index are set because the helpers read different ones: chosen()
    // the selection, editor() the current index.
    tree->selectionModel()->select(found.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree->setCurrentIndex(found.first());
  }
  QString chosen(QTreeView* tree) {
    const QModelIndexList rows = tree->selectionModel()->selectedRows(0);
    // An empty string stands for no selected row and for several alike.
    return rows.size() == 1 ? rows.first().data().toString() : QString();
  }
  // The editor open on the tree's current row, or null.
  QLineEdit* editor(QTreeView* tree) { return qobject_cast<QLineEdit*>(tree->indexWidget(tree->currentIndex())); }
  // Waits for the editor on the current row, then names the row as the editor would (the
  // editor left with Escape, the name given to the model).
  void named(QTreeView* tree, const QString& name) {
    QElapsedTimer clock;
    // The editor opens from the event loop some time after the click, so events are processed
    // until it is visible, for ten seconds at most.
    clock.start();
    while ((!editor(tree) || !editor(tree)->isVisible()) && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(editor(tree), nullptr) << "no editor open";
    EXPECT_EQ(editor(tree)->text(), tree->currentIndex().data().toString());
    // A persistent index follows its row if the model changes while the editor closes, which a
    // plain index would not.
    const QPersistentModelIndex at = tree->currentIndex();
    // Escape closes the editor without handing over its text, so the setData() below is the only
    // rename.
    QTest::keyClick(editor(tree), Qt::Key_Escape);
    ASSERT_TRUE(tree->model()->setData(at, name));
  }

  zelktest::TempHome fHome{"zelk-extrascommands"};
  QTemporaryDir fStore;
  QStringList fBoxes;
  QString fAnswer = QStringLiteral("OK");
};

// One dialog and one store serve all the steps, so each stored() check rests on the steps before
// it, and moving a step changes what the later ones expect.
TEST_F(ExtrasCommands, CategoriesAreAddedRenamedAndDeletedOnThePresetsTab) {
  addCategory(QStringLiteral("Travel"));
  HMAssetMgrDlg dialog(nullptr, 0);
  dialog.initialize();
  dialog.show();
  const int tab = HMAssetMgrDlg::kPresets;
  QTreeView* tree = dialog.presetTree(tab);
  ASSERT_NE(tree, nullptr);
  const auto button = [&](HMAssetMgrDlg::PresetButton which) { return dialog.presetButton(tab, which); };
  EXPECT_FALSE(button(HMAssetMgrDlg::kRenameCategory)->isEnabled());
  EXPECT_FALSE(button(HMAssetMgrDlg::kDeleteCategory)->isEnabled());

  // Nothing chosen: a top-level category, its name in edit.
  button(HMAssetMgrDlg::kAddCategory)->click();
  // The new row is already chosen under its default name, which lets named() work on the current
  // index straight away.
  EXPECT_EQ(chosen(tree), QVAssetModel::newCategoryName());
  named(tree, QStringLiteral("Weddings"));
  EXPECT_EQ(stored(), (QStringList{"Travel", "Weddings"}));

  // A category chosen: the new one lies first below it.
  choose(tree, QStringLiteral("Weddings"));
  button(HMAssetMgrDlg::kAddCategory)->click();
  // The parent has to be open for the new row's editor to be visible, and named() waits for just
  // that.
  EXPECT_TRUE(tree->isExpanded(tree->currentIndex().parent()));
  EXPECT_EQ(tree->currentIndex().parent().data().toString(), QStringLiteral("Weddings"));
  EXPECT_EQ(tree->currentIndex().row(), 0);
  named(tree, QStringLiteral("Church"));
  EXPECT_EQ(stored(), (QStringList{"Travel", "Weddings", "Weddings/Church"}));

  // Renamed; a top-level category may not take the favourites' name: told, and the editor opens again.
  choose(tree, QStringLiteral("Travel"));
  // A click on a disabled button does nothing, and named() would then wait its full ten seconds
  // for an editor.
  ASSERT_TRUE(button(HMAssetMgrDlg::kRenameCategory)->isEnabled());
  button(HMAssetMgrDlg::kRenameCategory)->click();
  named(tree, QStringLiteral("Journeys"));
  EXPECT_EQ(stored(), (QStringList{"Journeys", "Weddings", "Weddings/Church"}));
  choose(tree, QStringLiteral("Journeys"));
  button(HMAssetMgrDlg::kRenameCategory)->click();
  {
    // Refused by the model: the editor is gone when the name is given, as after Return.
    const QPersistentModelIndex at = tree->currentIndex();
    // The steps of named() are written out here because that helper requires setData() to succeed,
    // and this name must be refused.
    QElapsedTimer clock;
    clock.start();
    while (!editor(tree) && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(editor(tree), nullptr);
    QTest::keyClick(editor(tree), Qt::Key_Escape);
    EXPECT_FALSE(tree->model()->setData(at, QString::fromLatin1(QVNDPresetCategory::kFavoritesCategoryName)));
  }
  EXPECT_EQ(fBoxes, QStringList{dialog.windowTitle() + QStringLiteral("|Could not rename category. The category name 'Favorites' is reserved.")});
  // The second editor also comes through the event loop, so it gets a wait of its own.
  QElapsedTimer reopened;
  reopened.start();
  while (!editor(tree) && reopened.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_NE(editor(tree), nullptr) << "the editor is not open again";
  EXPECT_EQ(chosen(tree), QStringLiteral("Journeys"));
  QTest::keyClick(editor(tree), Qt::Key_Escape);
  // Neither the refused name nor the editor left with Escape reached the store.
  EXPECT_EQ(stored(), (QStringList{"Journeys", "Weddings", "Weddings/Church"}));

  // Deleted after the question: a sub-category leaves its parent chosen; Cancel deletes nothing.
  fBoxes.clear();
  choose(tree, QStringLiteral("Church"));
  fAnswer = QStringLiteral("Cancel");
  button(HMAssetMgrDlg::kDeleteCategory)->click();
  EXPECT_EQ(stored(), (QStringList{"Journeys", "Weddings", "Weddings/Church"}));
  fAnswer = QStringLiteral("OK");
  button(HMAssetMgrDlg::kDeleteCategory)->click();
  // Two equal questions, one answered with Cancel and one with OK.
  EXPECT_EQ(fBoxes, QStringList(2, QStringLiteral("Delete Preset Category|Are you sure you want to delete the selected preset category?")));
  EXPECT_EQ(stored(), (QStringList{"Journeys", "Weddings"}));
  EXPECT_EQ(chosen(tree), QStringLiteral("Weddings"));
  // Nothing is chosen anew: this click deletes "Weddings" only because the deletion of "Church"
  // left it chosen.
  button(HMAssetMgrDlg::kDeleteCategory)->click();
  EXPECT_EQ(stored(), QStringList{"Journeys"});
  EXPECT_TRUE(tree->selectionModel()->selectedRows(0).isEmpty());
  EXPECT_FALSE(button(HMAssetMgrDlg::kDeleteCategory)->isEnabled());
}

TEST_F(ExtrasCommands, PresetsAreDeletedAfterAQuestionWordedByTheirNumber) {
  const QString looks = addCategory(QStringLiteral("Looks"));
  for (const char* name : {"Warm", "Cool", "Mono"}) addPreset(looks, QString::fromLatin1(name));
  HMAssetMgrDlg dialog(nullptr, 0);
  dialog.initialize();
  dialog.show();
  const int tab = HMAssetMgrDlg::kPresets;
  QTreeView* tree = dialog.presetTree(tab);
  choose(tree, QStringLiteral("Looks"));
  // The list is found by its object name, so renaming the widget breaks this test.
  auto* list = dialog.findChild<QListView*>(QStringLiteral("presetsListViewItems"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->model()->rowCount(), 3);
  QToolButton* remove = dialog.presetButton(tab, HMAssetMgrDlg::kDeletePresets);
  EXPECT_FALSE(remove->isEnabled());
  list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
  ASSERT_TRUE(remove->isEnabled());
  remove->click();
  EXPECT_EQ(list->model()->rowCount(), 2);
  // Row 0 is another preset now, since the first one was deleted. Select adds to the selection
  // without clearing it, so after the next line both remaining rows are chosen.
  list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
  list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
  // Cancel lets the plural question be asked while both presets stay for the count in the store
  // below.
  fAnswer = QStringLiteral("Cancel");
  remove->click();
  EXPECT_EQ(list->model()->rowCount(), 2);
  EXPECT_EQ(fBoxes, (QStringList{"Delete Preset|Are you sure you want to delete the selected preset?",
                                 "Delete Presets|Are you sure you want to delete the selected presets?"}));
  QList<QVNDPresetWrapper*> left;
  QVRef<QVNDPresetCategory> category;
  QVNDPresetCategory* found = nullptr;
  QVNDService::sharedInstance()->getCategoryCopy(QVNDPresetCategory::kUsagePreset, looks, QString(), found);
  category = QVRef<QVNDPresetCategory>(found);
  ASSERT_TRUE(category);
  // Asks the service itself, as the list's row count alone would not show what is still stored.
  // The presets come as copies, released by the loop below.
  QVNDService::sharedInstance()->presetsByCategoryCopy(category.get(), false, left);
  EXPECT_EQ(left.size(), 2);
  for (QVNDPresetWrapper* preset : left) preset->Release();
}

TEST_F(ExtrasCommands, TheChosenCategoryIsExportedAsAPackageAndAnExistingPathIsRefused) {
  const QString looks = addCategory(QStringLiteral("Looks"));
  addPreset(looks, QStringLiteral("Warm"));
  HMAssetMgrDlg dialog(nullptr, 0);
  dialog.initialize();
  dialog.show();
  const int tab = HMAssetMgrDlg::kPresets;
  QToolButton* exporting = dialog.presetButton(tab, HMAssetMgrDlg::kExportCategory);
  EXPECT_FALSE(exporting->isEnabled()) << "nothing chosen";
  choose(dialog.presetTree(tab), QStringLiteral("Looks"));
  ASSERT_TRUE(exporting->isEnabled());
  const QString path = fStore.filePath(QStringLiteral("out/Trip.QVPreset"));
  // Only the folder "out" is made beforehand; "out/Trip" must come from the export.
  QDir().mkpath(QFileInfo(path).absolutePath());
  dialog.setExportPathForTesting(path);
  HMAssetMgrDlg::setExportRunner(&HMUndoCmdExportPresetCategory::runInteractive);
  dialog.onExportPresets();
  // The package gets a folder named after the chosen file: "out/Trip.QVPreset" becomes
  // "out/Trip/Trip.QVPreset".
  EXPECT_TRUE(QFileInfo::exists(fStore.filePath(QStringLiteral("out/Trip/Trip.QVPreset"))));
  EXPECT_EQ(fBoxes, QStringList{QStringLiteral("Success|The preset category was successfully exported.")});
  // Its folder is there now: refused.
  fBoxes.clear();
  dialog.onExportPresets();
  EXPECT_EQ(fBoxes, QStringList{QStringLiteral("Path exists|Path already exists.  Please choose another path.")});
}

// RecordImport is a plain function without captures, so what it records has to live outside the
// test.
QList<int> gImports;
void RecordImport(QWidget*, int mode) { gImports << mode; }

TEST_F(ExtrasCommands, EachPresetTabImportsItsOwnKind) {
  HMAssetMgrDlg::setImportRunner(&RecordImport);
  gImports.clear();
  for (const int tab : {int(HMAssetMgrDlg::kPresets), int(HMAssetMgrDlg::kResize)}) {
    // Hint 0 opens the Presets tab and hint 1 the Resize tab, which the check of currentTab()
    // confirms before the import.
    HMAssetMgrDlg dialog(nullptr, tab == HMAssetMgrDlg::kPresets ? 0 : 1);
    dialog.initialize();
    ASSERT_EQ(dialog.currentTab(), tab);
    ASSERT_TRUE(dialog.presetButton(tab, HMAssetMgrDlg::kImportPresets)->isEnabled());
    dialog.onImportPresetsClicked();
  }
  // The runner is static and would otherwise still be RecordImport in later tests.
  HMAssetMgrDlg::setImportRunner(nullptr);
  // The modes come in the order of the loop: 0 from Presets, 1 from Resize.
  EXPECT_EQ(gImports, (QList<int>{0, 1}));
}

}  // namespace
