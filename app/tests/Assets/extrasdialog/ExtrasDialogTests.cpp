// The Extras Manager: its tabs in order and the tab a hint opens; each extras tab's tree holds the
// program's categories, then the user's, and its list the chosen category's extras; the buttons
// follow the choice (only the user's own are theirs to delete); the tree model's rows and
// parents; the manager reads the extras again when the dialog closes and tells a plain close.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include "HMAssetItemModel.h"
#include "HMAssetMgr.h"
#include "HMAssetMgrDlg.h"
#include "HMAssetModel.h"
#include "HMHostConfig.h"
#include "KTZAssetCategory.h"
#include "KTZAssetItem.h"
#include "QVConfig.h"
#include "QVDevivIzuvara.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "ZelkTestSupport.h"

namespace {

// Makes the missing folders too, so a test can name a whole path such as "Borders/Film/edge.png":
// kind, category, file.
void Picture(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage image(16, 8, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // The format is given and not taken from the name, so a path ending in ".jpg" gets PNG data as
  // well.
  ASSERT_TRUE(image.save(path, "PNG"));
}

TEST(ExtrasDialog, TheTabsInOrderAndTheHintedTab) {
  zelktest::TempHome home("zelk-extrasdialog");
  HMAssetMgrDlg dialog(nullptr, 0);
  QTabWidget* tabs = dialog.tabWidget();
  QStringList titles;
  // The dialog is not initialised here, so the list shows all ten tabs, before those an edition
  // lacks are removed.
  for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
  EXPECT_EQ(titles, QStringList({"Presets", "Resize", "Backgrounds", "Borders", "Textures", "LUTs", "Brush Shapes",
                                 "Sun Flares", "Watermarks", "Skies"}));
  // A hint is not a tab number. Up to 5 the two agree, then 6, 7 and 8 lead back to Borders,
  // Textures and LUTs, and 11 opens Skies, the last tab. 13 and -1 end at Watermarks.
  const struct {
    int hint;
    const char* title;
  } hints[] = {{0, "Presets"},  {1, "Resize"},       {2, "Backgrounds"}, {3, "Borders"},    {4, "Textures"},
               {5, "LUTs"},     {6, "Borders"},      {7, "Textures"},    {8, "LUTs"},       {9, "Brush Shapes"},
               {10, "Sun Flares"}, {11, "Skies"},    {12, "Watermarks"}, {13, "Watermarks"}, {-1, "Watermarks"}};
  for (const auto& row : hints) {
    // The constructor already picks the tab, so no initialize() is needed.
    HMAssetMgrDlg hinted(nullptr, row.hint);
    EXPECT_EQ(hinted.tabWidget()->tabText(hinted.tabWidget()->currentIndex()), QString::fromLatin1(row.title)) << row.hint;
  }
  EXPECT_EQ(HMAssetMgrDlg::tabName(HMAssetMgrDlg::kBrushShapes), QStringLiteral("brushshapes"));
  EXPECT_EQ(HMAssetMgrDlg::tabOfName(QStringLiteral("borders")), HMAssetMgrDlg::kBorders);
  // A name that belongs to no tab gives -1, which must not be used as an index.
  EXPECT_EQ(HMAssetMgrDlg::tabOfName(QStringLiteral("frames")), -1);
}

TEST(ExtrasDialog, CategoriesTheProgramsFirstAndButtonsByTheChoice) {
  zelktest::TempHome home("zelk-extrasdialog");
  QTemporaryDir factory, user;
  Picture(factory.filePath(QStringLiteral("Borders/Film/edge.png")));
  Picture(factory.filePath(QStringLiteral("Borders/Simple/white.png")));
  Picture(user.filePath(QStringLiteral("Borders/Mine/frame.png")));
  Picture(user.filePath(QStringLiteral("Borders/Mine/frame2.png")));
  // The roots have to be set before the dialog reads its categories.
  HMAssetMgr::sharedInstance()->setRootsForTesting(factory.path(), user.path());
  HMAssetMgrDlg dialog(nullptr, 3);
  dialog.initialize();
  HMAssetModel* model = dialog.currentCategoryModel();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->rowCount(), 2);
  // These plain indexes are kept for later steps, which works because the test only changes
  // selections and never the tree's rows.
  const QModelIndex program = model->index(0, 0), mine = model->index(1, 0);
  EXPECT_EQ(program.data().toString(), HMAssetMgr::extrasDisplayName(false));
  EXPECT_EQ(mine.data().toString(), HMAssetMgr::extrasDisplayName(true));
  EXPECT_EQ(model->index(0, 0, program).data().toString(), QStringLiteral("Film"));
  EXPECT_EQ(model->index(1, 0, program).data().toString(), QStringLiteral("Simple"));
  EXPECT_EQ(model->index(0, 0, mine).data().toString(), QStringLiteral("Mine"));

  const int tab = HMAssetMgrDlg::kBorders;
  QToolButton* import = dialog.importButton(tab);
  QToolButton* deleteCategory = dialog.deleteCategoryButton(tab);
  QToolButton* deleteItem = dialog.deleteItemButton(tab);
  // Three digits for import, delete category and delete extra, 1 for enabled: "110" means that the
  // first two can be used and no extra is chosen.
  const auto state = [&] {
    return QString::fromLatin1("%1%2%3").arg(import->isEnabled()).arg(deleteCategory->isEnabled()).arg(deleteItem->isEnabled());
  };
  EXPECT_EQ(state(), QStringLiteral("100")) << "nothing chosen";
  dialog.setCategorySelection(dialog.categoryIndex(false, QStringLiteral("Film")));
  EXPECT_EQ(dialog.currentItemModel()->rowCount(), 1);
  EXPECT_EQ(state(), QStringLiteral("100")) << "the program's category is not the user's to delete";
  dialog.setCategorySelection(mine);
  EXPECT_EQ(state(), QStringLiteral("100")) << "a side's heading is no category";
  // Choosing a heading also empties the list, which held one extra for "Film" just before.
  EXPECT_EQ(dialog.currentItemModel()->rowCount(), 0);
  dialog.setCategorySelection(dialog.categoryIndex(true, QStringLiteral("Mine")));
  EXPECT_EQ(state(), QStringLiteral("110"));
  HMAssetItemModel* items = dialog.currentItemModel();
  ASSERT_EQ(items->rowCount(), 2);
  EXPECT_EQ(items->index(0, 0).data().toString(), QStringLiteral("frame"));
  EXPECT_FALSE(items->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
  dialog.currentItemListView()->selectionModel()->select(items->index(1, 0), QItemSelectionModel::Select);
  // All three are on only now, with a category of the user's and an extra in it both chosen.
  EXPECT_EQ(state(), QStringLiteral("111"));
  // An invalid index clears the choice, and both delete buttons go off although an extra was
  // selected a moment ago.
  dialog.setCategorySelection(QModelIndex());
  EXPECT_EQ(state(), QStringLiteral("100"));
  // The manager is shared and the temporary folders are about to vanish, so the roots are put
  // back.
  HMAssetMgr::sharedInstance()->setRootsForTesting(QString(), QString());
}

// Builds the tree by hand from one kind, without the dialog or the manager, so that rows, parents
// and references can be checked one by one.
TEST(ExtrasDialog, TheTreeModelsRowsAndParents) {
  QTemporaryDir user;
  ASSERT_TRUE(QDir().mkpath(user.filePath(QStringLiteral("LUTs/Film"))));
  QFile table(user.filePath(QStringLiteral("LUTs/Film/warm.cube")));
  ASSERT_TRUE(table.open(QIODevice::WriteOnly));
  // A size line without any table rows is enough for the file to be listed.
  table.write("LUT_3D_SIZE 2\n");
  table.close();
  HMAssetModel model;
  auto* kind = new KTZAssetCategory();
  kind->setName(QStringLiteral("LUTs"));
  // The 20 and the true given here are what the added category's path shows below as standardType
  // and user.
  kind->setPath(KTZAssetPath(QStringLiteral("Zelk Layers"), 20, 0, true, user.path()));
  // Returns the number of categories found, here just "Film".
  EXPECT_EQ(kind->loadCategories(false), 1);
  model.rootNode()->addChild(kind);
  // The root node keeps a reference of its own, so the creator's is given back and kind is not
  // used after this.
  kind->Release();
  const QModelIndex topic = model.index(0, 0);
  const QModelIndex film = model.index(0, 0, topic);
  EXPECT_FALSE(model.parent(topic).isValid());
  EXPECT_EQ(model.parent(film), topic);
  // Film's folder does hold warm.cube, yet its row has no children; the extras belong to
  // HMAssetItemModel.
  EXPECT_EQ(model.rowCount(film), 0) << "the tree holds no extras, only categories";
  EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
  EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
  EXPECT_TRUE(model.isTopic(model.nodeForIndex(topic)));
  EXPECT_EQ(model.createCategoryIndex(QStringLiteral("LUTs"), QStringLiteral("Film")), film);

  const QModelIndex added = model.insertCategory(QStringLiteral("LUTs"), QStringLiteral("New"));
  ASSERT_TRUE(added.isValid());
  // Row 1, after "Film" in row 0.
  EXPECT_EQ(added.row(), 1);
  KTZAssetBase* node = model.nodeForIndex(added);
  // The new node takes its type and user flag from the kind's path and its category from the name
  // given.
  EXPECT_EQ(node->path().standardType, 20);
  EXPECT_TRUE(node->path().user);
  EXPECT_EQ(node->path().category, QStringLiteral("New"));
  // As this is the only reference, removing the row below ends the node, and the pointer must not
  // be used after that.
  EXPECT_EQ(node->RefCount(), 1) << "the kind's node holds the only reference";
  EXPECT_TRUE(model.removeRows(1, 1, topic));
  EXPECT_EQ(model.rowCount(topic), 1);

  // A colour table is listed by its name without an icon.
  HMAssetItemModel items;
  // A node with nothing but Film's path will do, since load() finds the extras by that path.
  auto* category = new KTZAssetCategory();
  category->setPath(model.nodeForIndex(film)->path());
  items.setCategory(category);
  // The item model holds its own reference, so load() can still use the category after this.
  category->Release();
  items.load();
  ASSERT_EQ(items.rowCount(), 1);
  EXPECT_EQ(items.index(0, 0).data().toString(), QStringLiteral("warm"));
  EXPECT_TRUE(items.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
  items.removeItems({items.itemAt(0)});
  EXPECT_EQ(items.rowCount(), 0);
}

// The tabs of kinds the running edition lacks are removed when the dialog starts; the full editor
// keeps the preset tabs and the pictures' kinds, the stand-alone resize edition has no Presets tab.
TEST(ExtrasDialog, TheTabsOfTheEdition) {
  zelktest::TempHome home("zelk-extrasdialog");
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  ASSERT_EQ(edition->initialize(), 0);
  // The key is copied before titles() changes it, and the last line puts it back, because the
  // configuration is shared with the other tests.
  QVQtCF::Ref<CFStringRef> before(CFStringCreateCopy(nullptr, edition->productKey()));
  const auto titles = [](CFStringRef product) {
    // Has to come before the dialog, whose initialize() drops tabs according to this key.
    HMHostConfig::sharedInstance()->setProductKey(product);
    HMAssetMgrDlg dialog(nullptr, 0);
    dialog.initialize();
    QStringList out;
    for (int i = 0; i < dialog.tabWidget()->count(); ++i) out << dialog.tabWidget()->tabText(i);
    return out;
  };
  const QStringList full = titles(kQVProductDovraPhotoPellora);
  for (const char* title : {"Presets", "Resize", "Borders", "Textures"}) EXPECT_TRUE(full.contains(QLatin1String(title))) << title;
  const QStringList resize = titles(kQVProductDovraResize);
  EXPECT_FALSE(resize.contains(QStringLiteral("Presets")));
  // kTabs counts the tabs of all kinds, so this edition must lack at least one.
  EXPECT_LT(resize.size(), int(HMAssetMgrDlg::kTabs));
  edition->setProductKey(before.get());
}

bool gImports = false;
int gHint = -1;
// Takes the dialog's place: it notes the hint it was opened with and returns gImports, which tells
// the manager whether extras changed.
bool FakeRun(QWidget*, KTZAssetMgr::KTZAssetMgrUIHint hint) {
  gHint = hint;
  return gImports;
}

TEST(ExtrasDialog, TheManagerReloadsWhenItChangedTheExtrasAndTellsAPlainCloseOnly) {
  HMAssetMgr* manager = HMAssetMgr::sharedInstance();
  HMAssetMgr::setDialogRunner(&FakeRun);
  int changed = 0, closed = 0;
  // Used as the connections' context. It is declared after the counters and so destroyed before
  // them, which cuts the connections before the lambdas' references go bad; the manager itself
  // lives on.
  QObject receiver;
  QObject::connect(manager, &HMAssetMgr::assetsChanged, &receiver, [&] { ++changed; });
  QObject::connect(manager, &HMAssetMgr::assetsDlgClosed, &receiver, [&] { ++closed; });
  gImports = true;
  manager->manageAssets(nullptr, 7);
  EXPECT_EQ(gHint, 7);
  // The two signals exclude each other here: a run that returns true raises only assetsChanged,
  // one that returns false only assetsDlgClosed.
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(closed, 0);
  gImports = false;
  manager->manageAssets(nullptr, 6);
  EXPECT_EQ(gHint, 6);
  EXPECT_EQ(changed, 1) << "a close without a change reads nothing again";
  EXPECT_EQ(closed, 1);
  HMAssetMgr::setDialogRunner(nullptr);
}

TEST(ExtrasDialog, ChosenExtrasAreHandedToTheSignedInSyncServiceFromTheDeveloperMenu) {
  zelktest::TempHome home("zelk-extrasdialog");
  QTemporaryDir factory, user;
  Picture(user.filePath(QStringLiteral("Textures/Paper/grain.jpg")));
  // A small file has the same name in the folder "Small" below its category. It is no extra of its
  // own: the list shows two rows, not three.
  Picture(user.filePath(QStringLiteral("Textures/Paper/Small/grain.jpg")));
  Picture(user.filePath(QStringLiteral("Textures/Paper/fibre.jpg")));
  HMAssetMgr::sharedInstance()->setRootsForTesting(factory.path(), user.path());
  HMAssetMgrDlg dialog(nullptr, 4);
  dialog.initialize();
  const int tab = HMAssetMgrDlg::kTextures;
  HMAssetModel* model = dialog.currentCategoryModel();
  ASSERT_NE(model, nullptr);
  const QModelIndex mine = model->index(1, 0);
  const QModelIndex paper = model->index(0, 0, mine);
  ASSERT_EQ(paper.data().toString(), QStringLiteral("Paper"));
  dialog.setCategorySelection(paper);
  HMAssetItemModel* items = dialog.currentItemModel();
  ASSERT_EQ(items->rowCount(), 2);
  // Row 1 is selected before row 0, so the stored order below can show that the order of choosing
  // counts and not that of the list.
  dialog.currentItemListView()->selectionModel()->select(items->index(1, 0), QItemSelectionModel::Select);
  dialog.currentItemListView()->selectionModel()->select(items->index(0, 0), QItemSelectionModel::Select);
  const QList<KTZAssetItem*> chosen = dialog.selectedExtras(tab);
  ASSERT_EQ(chosen.size(), 2);

  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  // The service is shared and may be signed in already, so the signed-out case starts with an
  // explicit sign-out.
  sync->signOut();
  // Extras stored earlier in the process stay in this list; mid(before) skips them later.
  const int before = sync->storedExtrasForTesting().size();
  EXPECT_EQ(dialog.syncExtras(chosen, 7), 0) << "signed out, nothing is handed over";
  sync->signIn(QStringLiteral("this-device"), {});
  // Returns the number of extras handed over. The kind gives type 7, found again as assetType in
  // the stored entry.
  EXPECT_EQ(dialog.syncExtras(chosen, HMAssetMgrDlg::cloudAssetTypeOfKind(KTZAssetMgr::kTextures)), 2);
  const QList<_QVDevivIzuvaraExtraParams> stored = sync->storedExtrasForTesting().mid(before);
  // Guards the accesses to stored[0] and stored[1] below.
  ASSERT_EQ(stored.size(), 2);
  // In the order chosen: grain (with its small file), then fibre (none).
  EXPECT_TRUE(stored[0].path.path().endsWith(QStringLiteral("Textures/Paper/grain.jpg")));
  EXPECT_TRUE(stored[0].smallPath.path().endsWith(QStringLiteral("Textures/Paper/Small/grain.jpg")));
  EXPECT_EQ(stored[0].supportType, 8);
  EXPECT_EQ(stored[0].smallSupportType, 7);
  EXPECT_EQ(stored[0].location, 2);
  EXPECT_EQ(stored[0].category, QStringLiteral("Paper"));
  EXPECT_EQ(stored[0].assetType, 7);
  EXPECT_TRUE(stored[1].path.path().endsWith(QStringLiteral("fibre.jpg")));
  sync->signOut();

  // The types have gaps, from 10 to 12 and from 12 to 16, so they cannot be worked out by counting
  // the kinds.
  const struct {
    KTZAssetMgr::Kind kind;
    int32_t type;
  } types[] = {{KTZAssetMgr::kBorders, 6},       {KTZAssetMgr::kTextures, 7},  {KTZAssetMgr::kBackgrounds, 8},
               {KTZAssetMgr::kCustomBrushes, 9}, {KTZAssetMgr::kColorTables, 10}, {KTZAssetMgr::kSunFlares, 12},
               {KTZAssetMgr::kWatermarks, 16},   {KTZAssetMgr::kSkies, 17}};
  for (const auto& row : types) EXPECT_EQ(HMAssetMgrDlg::cloudAssetTypeOfKind(row.kind), row.type) << row.kind;
}

}  // namespace
