// The preset models over the real preset service, each under QAbstractItemModelTester: the item
// tree's answers, the category tree's order (the program's first, then natural name order), a
// table of drops with the tree they leave, the drag data, renames, deletion with the presets,
// rows following another sender's changes, the preset list and the category-and-preset tree.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QFont>
#include <QMimeData>
#include <QSignalSpy>
#include <QThread>
#include <QTreeView>

#include <functional>
#include <memory>

#include "HMConstants.h"
#include "HMUndoCmdDeletePresetCategory.h"
#include "PresetServiceSupport.h"
#include "QVAssetItemCategory.h"
#include "QVAssetItemPreset.h"
#include "QVAssetModelCategory.h"
#include "QVAssetModelCategoryAndPreset.h"
#include "QVAssetModelMimeData.h"
#include "QVAssetModelPreset.h"
#include "QVExploreKey.h"
#include "QVNDModelAdapter.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "ZarvoBrowserControllerScene.h"

namespace {

// Gives each test a started preset service, helpers that fill it and helpers that read a model
// back. Category and Preset store records whose uuids are built from their names, so a test can
// write a parent, a drop target or an expected uuid as "cat-" or "preset-" plus the name. Tree and
// Find walk a model's rows, and WaitFor runs the event loop until a change made in the service has
// reached an open model.
class PresetModelsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, while TearDown still runs.
  void SetUp() override { ASSERT_EQ(presettest::StartPresetService(), 0); }
  void TearDown() override { presettest::StopPresetService(); }
  // A category kept in the service: the user's unless program is set.
  QString Category(const QString& name, const QString& parent = QString(), bool program = false,
                   const QStringList& plugins = {}) {
    QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
    made->setUsage(QVNDPresetCategory::kUsagePreset);
    // The uuid comes from the name alone, so two categories of one name in one test would share a
    // uuid even under different parents.
    made->setUuid("cat-" + name);
    made->setName(name);
    // The parent is passed by name, not by uuid; an empty one makes a top-level category.
    made->setParentUuid(parent.isEmpty() ? QString() : "cat-" + parent);
    made->setType(program ? 0 : QVNDPresetCategory::kTypeUser);
    made->setPluginIDs(plugins);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(QVNDService::sharedInstance()->saveCategory(made.get(), QString()), 0);
    return made->uuid();
  }
  QString Preset(const QString& name, const QString& category) {
    // The data carries the name, so a test that reads a preset back can tell whose settings it
    // got.
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(QByteArray("settings of ") + name.toUtf8(), QString()));
    preset->setUsage(QVNDPresetCategory::kUsagePreset);
    preset->setUuid("preset-" + name);
    preset->setName(name);
    preset->setCategories({"cat-" + category});
    EXPECT_EQ(QVNDService::sharedInstance()->savePreset(preset.get(), false, QString()), 0);
    return preset->uuid();
  }
  // The loaded rows as "name(children...)" in display order.
  static QString Tree(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex()) {
    // Recurses depth first and puts brackets only around rows that have children, as in "A(A1) B
    // C". Names are joined by a plain space, so "Inner A Inner b" is two rows.
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex at = model.index(row, 0, parent);
      const QString below = Tree(model, at);
      rows << at.data().toString() + (below.isEmpty() ? QString() : "(" + below + ")");
    }
    return rows.join(' ');
  }
  static QModelIndex Find(const QAbstractItemModel& model, const QString& name,
                          const QModelIndex& parent = QModelIndex()) {
    // Searches a row's whole subtree before its next sibling and returns the first exact,
    // case-sensitive match. The invalid index returned for no match is also what the models take
    // for the top level, so a misspelt name must be caught before the result is used as a drop
    // target.
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex at = model.index(row, 0, parent);
      if (at.data().toString() == name) return at;
      const QModelIndex deeper = Find(model, name, at);
      if (deeper.isValid()) return deeper;
    }
    return QModelIndex();
  }
  static bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    // The service's changes reach a model through the event loop, so it has to turn here; a plain
    // sleep would never let them arrive. Gives up after ten seconds.
    while (!done() && clock.elapsed() < 10000) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    // Asked once more, so a change that arrived in the last turn still counts.
    return done();
  }
};

TEST_F(PresetModelsTest, TheItemTreeAnswersForItsRootChildrenAndIdentifiers) {
  QVAssetItemCategory root;
  EXPECT_TRUE(root.isRoot());
  EXPECT_EQ(root.name(), "root");
  EXPECT_TRUE(root.uuid().isEmpty());
  EXPECT_FALSE(root.isTopLevelCategory());
  EXPECT_FALSE(root.isReservedCategory());
  QVRef<QVNDPresetCategory> favourites(new QVNDPresetCategory());
  favourites->setUuid("f");
  favourites->setName("Favorites");
  // Differs from the first record in uuid and in the case of one letter, which shows that only the
  // exact spelling "Favorites" is reserved.
  QVRef<QVNDPresetCategory> lower(favourites->copy());
  lower->setUuid("g");
  lower->setName("favorites");
  auto* first = new QVAssetItemCategory(nullptr, favourites.get());
  auto* second = new QVAssetItemCategory(nullptr, lower.get());
  // Positions outside the range are clamped: 99 in an empty root becomes 0, and -5 then goes in
  // front, which leaves second at 0 and first at 1.
  root.insertChildren(99, {first});
  root.insertChildren(-5, {second});
  EXPECT_EQ(root.child(0), second);
  EXPECT_EQ(root.child(1), first);
  EXPECT_EQ(root.child(-1), nullptr);
  EXPECT_EQ(root.child(root.childCount()), nullptr);
  EXPECT_TRUE(first->isReservedCategory());
  EXPECT_FALSE(second->isReservedCategory());
  EXPECT_EQ(first->row(), 1);
  // Another parent's item is left alone; two records of one identifier are equal.
  QVAssetItemCategory other;
  // Shares its record, and so its uuid, with first. A removal that matched by identifier instead
  // of by parent would take first out of root.
  auto* stranger = new QVAssetItemCategory(nullptr, favourites.get());
  other.insertChildren(0, {stranger});
  root.removeChildren({stranger});
  EXPECT_EQ(root.childCount(), 2);
  EXPECT_EQ(other.childCount(), 1);
  QVRef<QVNDPresetCategory> same(favourites->copy());
  QVAssetItemCategory twin(nullptr, same.get());
  EXPECT_TRUE(*first == &twin);
  EXPECT_FALSE(*first == nullptr);
}

TEST_F(PresetModelsTest, TheCategoryTreeListsTheProgramsCategoriesFirstThenTheUsersInNaturalOrder) {
  // "style 10" and "Style 2" tell natural order from plain text order: with case ignored,
  // comparing character by character would put 10 before 2.
  Category("style 10");
  Category("Style 2");
  // Last by name but first in the tree, because it is one of the program's.
  Category("Zebra", QString(), true);
  Category("Inner b", "Style 2");
  Category("Inner A", "Style 2");
  // A category bound to a plug-in is left out of this tree, so the expected string below lacks it.
  Category("Resize only", QString(), false, {HMConstants::kQVKTZPluginIDResize});
  QVAssetModelCategory model;
  // Attached before the load so that the inserted rows are checked as well; in Fatal mode an
  // inconsistent model ends the run at once.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.preloadCategories();
  EXPECT_EQ(Tree(model), "Zebra Style 2(Inner A Inner b) style 10");
  // The uuid and parent roles.
  const QModelIndex inner = Find(model, "Inner A");
  EXPECT_EQ(model.uuid(inner), "cat-Inner A");
  EXPECT_EQ(model.parentUUID(inner), "cat-Style 2");
  EXPECT_EQ(model.findCategoryByName(QModelIndex(), "Style 2"), "cat-Style 2");
  // The lookup by name minds the case, although the sort order does not.
  EXPECT_TRUE(model.findCategoryByName(QModelIndex(), "style 2").isEmpty());
}

TEST_F(PresetModelsTest, DropsMoveCategoriesAndPresetsAndRefuseLoops) {
  // Each case starts from the tree A(A1) B C with preset p1 in B. A refused drop must leave
  // exactly that tree, while an accepted one such as A onto C gives B C(A(A1)), the subcategory
  // travelling along.
  const struct {
    const char* what;
    // A leading lower-case p means a preset row and the prefix "grid " a preset dragged by uuid;
    // anything else is a category's name.
    const char* dragged;
    const char* target;  // "" for the top level
    bool allowed;
    // Presets are no rows of this tree, so an accepted preset drop leaves it unchanged and is
    // judged by the preset's stored category instead.
    const char* tree;
  } cases[] = {
      {"a category onto another", "B", "A", true, "A(A1 B) C"},
      {"a category with its subcategory onto one without", "A", "C", true, "B C(A(A1))"},
      {"a category onto itself", "A", "A", false, "A(A1) B C"},
      {"a category onto its own subcategory", "A", "A1", false, "A(A1) B C"},
      {"a category onto the parent it has", "A1", "A", false, "A(A1) B C"},
      {"a subcategory onto the top level", "A1", "", true, "A A1 B C"},
      {"a preset onto a category", "p1", "C", true, "A(A1) B C"},
      {"a preset onto the top level", "p1", "", false, "A(A1) B C"},
      {"a preset from the grid onto a category", "grid p1", "C", true, "A(A1) B C"},
      {"a preset from the grid onto the top level", "grid p1", "", false, "A(A1) B C"},
  };
  for (const auto& c : cases) {
    // gtest has already called SetUp once, so each case stops the service before starting it anew.
    // The models live inside the loop body and are gone by the time the next case does this.
    TearDown();
    SetUp();
    Category("A");
    Category("A1", "A");
    Category("B");
    Category("C");
    const QString preset = Preset("p1", "B");
    QVAssetModelCategory model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.preloadCategories();
    QVAssetModelPreset list;
    QAbstractItemModelTester listTester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.initPresets("cat-B");
    // The grid's presets are no model's rows: their drag names them by uuid.
    const bool fromGrid = QString(c.dragged).startsWith("grid ");
    // "grid p1" starts with g, so the grid case has to be asked for separately.
    const bool isPreset = fromGrid || QString(c.dragged).startsWith('p');
    const QModelIndex source = fromGrid ? QModelIndex() : isPreset ? Find(list, c.dragged) : Find(model, c.dragged);
    ASSERT_TRUE(fromGrid || source.isValid()) << c.what;
    std::unique_ptr<QMimeData> data(fromGrid   ? QVAssetModel::presetsMimeData({preset})
                                    : isPreset ? list.mimeData({source})
                                               : model.mimeData({source}));
    ASSERT_TRUE(data) << c.what;
    // The drag data says its kind and keeps the row (or the uuid).
    EXPECT_TRUE(data->hasFormat(isPreset ? kQVAssetModelPresetMimeType : kQVAssetModelCategoryMimeType)) << c.what;
    if (fromGrid)
      EXPECT_EQ(QVAssetModel::presetUuids(data.get()), QStringList{preset});
    else
      EXPECT_EQ(qobject_cast<QVAssetModelMimeData*>(data.get())->indexes.value(0), QPersistentModelIndex(source));
    const QModelIndex target = QString(c.target).isEmpty() ? QModelIndex() : Find(model, c.target);
    // Counts only what the drop itself emits, since it is created after the load.
    QSignalSpy selected(&model, &QVAssetModelCategory::categorySelect);
    // Row -1 means a drop on the target itself, not between two of its children.
    EXPECT_EQ(model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, target), c.allowed) << c.what;
    // Called for the refused cases too: dropMimeData must turn them down by itself and not rely on
    // a view having asked canDropMimeData first.
    model.dropMimeData(data.get(), Qt::MoveAction, -1, 0, target);
    EXPECT_EQ(Tree(model).toStdString(), c.tree) << c.what;
    // What the service keeps agrees.
    QVAssetModelCategory fresh;
    // A second model loaded from the service shows whether the move was stored or only made in the
    // open model's rows.
    fresh.preloadCategories();
    EXPECT_EQ(Tree(fresh).toStdString(), c.tree) << c.what;
    QVNDPresetWrapper* stored = nullptr;
    ASSERT_EQ(QVNDService::sharedInstance()->getPresetCopy(preset, stored), 0);
    // The copy is the caller's to release; holding it before the next ASSERT releases it even when
    // that one returns early.
    QVRef<QVNDPresetWrapper> held(stored);
    ASSERT_TRUE(stored);
    // Every accepted preset case drops onto C, hence the single expected uuid. Moving a category,
    // even B itself, leaves p1 in cat-B and selects nothing.
    const bool moved = isPreset && c.allowed;
    EXPECT_EQ(stored->categories().value(0), moved ? "cat-C" : "cat-B") << c.what;
    EXPECT_EQ(selected.size(), moved ? 1 : 0) << c.what;
  }
}

// The grid's drags: a copy leaves the preset where it was, one of the program's is copied even
// when moved, unknown uuids store nothing; a category lists what it holds of either usage.
TEST_F(PresetModelsTest, PresetsFromTheGridAreCopiedOrMovedByUuidAndACategoryListsThemWhateverTheirUsage) {
  Category("From");
  Category("To");
  QVNDService* service = QVNDService::sharedInstance();
  const QString mine = Preset("mine", "From");
  // A style-usage preset (the edit module's) and one of the program's, both in "From".
  QVRef<QVNDPresetWrapper> style(new QVNDPresetWrapper(QByteArray("style data"), QString()));
  style->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  style->setUuid("preset-style");
  style->setName("a style");
  style->setCategories({"cat-From"});
  ASSERT_EQ(service->savePreset(style.get(), false, QString()), 0);
  // Takes over the usage and the category from style, so it is listed in "From" without setting
  // either again.
  QVRef<QVNDPresetWrapper> program(style->shallowCopy());
  program->setUuid("preset-program");
  program->setName("program's");
  program->setFactory(true);
  // The program's presets enter the service by a call of their own, not by savePreset.
  ASSERT_EQ(service->addFactoryPreset(program.get()), 0);
  auto members = [&](const QString& category) {
    QList<QVNDPresetWrapper*> listed;
    const int err = service->categoryMembersCopy(category, listed);
    QStringList names;
    // The service hands out a list of references that the caller must release one by one, after
    // the name has been read.
    for (QVNDPresetWrapper* preset : listed) {
      names << preset->name();
      preset->Release();
    }
    return err == 0 ? names.join('|') : QString("error %1").arg(err);
  };
  EXPECT_EQ(members("cat-From"), "a style|mine|program's");
  // A category the service does not know is answered with an error, not with an empty list.
  EXPECT_EQ(members("cat-nothing"), "error 1016");

  QVAssetModelCategory model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.preloadCategories();
  const QModelIndex to = Find(model, "To");
  std::unique_ptr<QMimeData> copied(QVAssetModel::presetsMimeData({mine}));
  EXPECT_TRUE(model.dropMimeData(copied.get(), Qt::CopyAction, -1, 0, to));
  // After a copy "mine" is listed in both categories.
  EXPECT_EQ(members("cat-From"), "a style|mine|program's");
  EXPECT_EQ(members("cat-To"), "mine");
  // One drag with both kinds: the user's style preset leaves "From", while the program's stays
  // there and also turns up in "To".
  std::unique_ptr<QMimeData> moved(QVAssetModel::presetsMimeData({"preset-style", "preset-program"}));
  // The target is looked up again, because a plain QModelIndex must not be kept across changes to
  // the model.
  EXPECT_TRUE(model.dropMimeData(moved.get(), Qt::MoveAction, -1, 0, Find(model, "To")));
  EXPECT_EQ(members("cat-From"), "mine|program's");
  EXPECT_EQ(members("cat-To"), "a style|mine|program's");
  std::unique_ptr<QMimeData> unknown(QVAssetModel::presetsMimeData({"preset-none", ""}));
  // Neither uuid names a stored preset, so the drop reports that it did nothing.
  EXPECT_FALSE(model.dropMimeData(unknown.get(), Qt::MoveAction, -1, 0, Find(model, "To")));
  EXPECT_TRUE(QVAssetModel::presetUuids(nullptr).isEmpty());
}

// The preset grid's listing: the presets of the category its container names, every stored
// style-usage preset for no container, another origin's key or a category no longer kept.
TEST_F(PresetModelsTest, TheGridListsTheChosenCategorysPresetsAndEveryPresetOtherwise) {
  Category("Portraits");
  Category("Travel");
  Preset("Sunny", "Travel");
  Preset("Soft", "Portraits");
  QVRef<QVNDPresetWrapper> made(new QVNDPresetWrapper(QByteArray("made in the edit module"), QString()));
  made->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  made->setUuid("preset-edit");
  made->setName("Edited");
  made->setCategories({"cat-Travel"});
  ASSERT_EQ(QVNDService::sharedInstance()->savePreset(made.get(), false, QString()), 0);
  QVNDModelAdapter grid;
  auto listed = [&](const QVExploreKey& container) {
    ZarvoBrowserControllerScene* scene = nullptr;
    // The scene comes back through the second argument with a reference the caller releases, so
    // its keys are read first.
    const int err = grid.createScene(container, scene);
    QStringList names;
    for (const QVExploreKey& key : scene->keys()) names << grid.labelForItem(key, 0);
    scene->Release();
    return err == 0 ? names.join('|') : QString("error %1").arg(err);
  };
  // A known category lists its presets of either usage: Sunny has the preset usage and Edited the
  // style usage. The fallback lists the style usage only, which is why Sunny and Soft are missing
  // from the last three cases.
  const struct {
    QVExploreKey container;
    const char* names;
  } cases[] = {{QVExploreKey(QVExploreKey::kOriginSync, "cat-Travel"), "Edited|Sunny"},
               {QVExploreKey(QVExploreKey::kOriginSync, "cat-Portraits"), "Soft"},
               {QVExploreKey(), "Edited"},
               {QVExploreKey(QVExploreKey::kOriginCatalogue, int64_t(41)), "Edited"},
               {QVExploreKey(QVExploreKey::kOriginSync, "cat-gone"), "Edited"}};
  for (const auto& c : cases) EXPECT_EQ(listed(c.container).toStdString(), c.names);
  // A kind whose presets name it: those that name no plug-in are listed or not, as asked.
  QVRef<QVNDPresetWrapper> sized(new QVNDPresetWrapper(QByteArray("resize settings"), QString()));
  sized->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  sized->setUuid("preset-resize");
  sized->setName("Poster");
  sized->setPluginIDs({"com.tesquali.ktz.resize"});
  sized->setCategories({"cat-Travel"});
  ASSERT_EQ(QVNDService::sharedInstance()->savePreset(sized.get(), false, QString()), 0);
  // Poster names this plug-in and Edited names none. Presets without a plug-in are listed by
  // default, so both appear until setListsUnnamed(false) leaves Poster alone.
  grid.setListedPluginID("com.tesquali.ktz.resize");
  EXPECT_EQ(listed(QVExploreKey()).toStdString(), "Edited|Poster");
  grid.setListsUnnamed(false);
  EXPECT_EQ(listed(QVExploreKey()).toStdString(), "Poster");
}

TEST_F(PresetModelsTest, RenamesFollowTheRulesAndAreKept) {
  Category("Top");
  Category("Sub", "Top");
  QVAssetModelCategory model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.preloadCategories();
  QSignalSpy errors(&model, &QVAssetModel::renameError);
  const QModelIndex top = Find(model, "Top");
  // Names are trimmed before they are compared, so this is the name the category already has:
  // setData answers false, but it is no error.
  EXPECT_FALSE(model.setData(top, "Top "));
  EXPECT_EQ(errors.size(), 0);
  // The order matters: each case finds its row by the current name, so the rename of "Top" that
  // succeeds has to come last. "Favorites" is reserved at the top level only, which is why "Sub"
  // may take it.
  const struct {
    const char* category;
    QString name;
    bool kept;
    int error;
  } cases[] = {{"Top", "Favorites", false, QVAssetModel::ReservedName},
               {"Top", "", false, QVAssetModel::InvalidName},
               {"Top", QString(256, 'x'), false, QVAssetModel::InvalidName},
               {"Sub", "Favorites", true, 0},
               {"Top", "  Renamed  ", true, 0}};
  for (const auto& c : cases) {
    // Emptied for each case, so the first entry below belongs to this rename.
    errors.clear();
    const QModelIndex at = Find(model, c.category);
    ASSERT_TRUE(at.isValid()) << c.category;
    EXPECT_EQ(model.setData(at, c.name), c.kept) << c.category;
    EXPECT_EQ(errors.isEmpty() ? 0 : errors.first().at(0).value<QVAssetModel::RenameErrorType>(), c.error);
  }
  QVNDPresetCategory* stored = nullptr;
  // The uuid does not follow the rename, so the category is still found as cat-Top.
  QVNDService::sharedInstance()->getCategoryCopy(QVNDPresetCategory::kUsagePreset, "cat-Top", QString(), stored);
  QVRef<QVNDPresetCategory> held(stored);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name(), "Renamed");
}

TEST_F(PresetModelsTest, ANewCategoryComesFirstAndADeletedOneTakesItsPresetsAlong) {
  Category("Old");
  Category("Inner", "Old");
  // Kept in the subcategory, so deleting "Old" has to reach presets below the category it is
  // given.
  const QString kept = Preset("kept", "Inner");
  QVAssetModelCategory model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.preloadCategories();
  const QString made = model.insertNewCategory(QModelIndex(), QString());
  ASSERT_FALSE(made.isEmpty());
  EXPECT_EQ(Tree(model), "New Category Old(Inner)");
  // Named, it takes its sorted place once the store has it.
  ASSERT_TRUE(model.setData(Find(model, "New Category"), "Zed"));
  EXPECT_TRUE(WaitFor([&] { return Tree(model) == "Old(Inner) Zed"; })) << Tree(model).toStdString();
  model.deleteCategory(Find(model, "Old"));
  // No wait here: the rows go within deleteCategory itself.
  EXPECT_EQ(Tree(model), "Zed");
  QVNDPresetWrapper* gone = nullptr;
  // The pointer stays null when the preset is not found, and that is what the test checks.
  QVNDService::sharedInstance()->getPresetCopy(kept, gone);
  EXPECT_EQ(gone, nullptr);
  if (gone) gone->Release();
}

// The store's answer to the new category's save moves the row to its sorted place without
// touching the name being typed: the editor keeps "New Category" selected, so typing replaces it.
TEST_F(PresetModelsTest, ANewCategorysNameStaysSelectedInItsEditorWhenTheStoreAnswers) {
  // Sorts before "New Category", so the new row, first at 0, must move to 1 when the store
  // answers. That move is the sign that the message has been handled.
  Category("Journeys");
  QVAssetModelCategory model;
  QTreeView view;
  view.setModel(&model);
  model.preloadCategories();
  view.resize(300, 200);
  view.show();
  const QString made = model.insertNewCategory(QModelIndex(), QString());
  ASSERT_FALSE(made.isEmpty());
  const QModelIndex row = model.findLoadedCategoryByUUID(made);
  ASSERT_EQ(row.row(), 0);
  view.setCurrentIndex(row);
  view.edit(row);
  // The item view creates its editor as a child of the viewport. The same pointer is read again
  // after the move, so the checks are about this editor.
  auto* editor = view.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->selectedText(), "New Category");
  // The store's message has come once the row took its place below Journeys.
  EXPECT_TRUE(WaitFor([&] { return model.findLoadedCategoryByUUID(made).row() == 1; })) << Tree(model).toStdString();
  // One more turn of the event loop, so that whatever the move left queued is done before the
  // editor is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(editor->text(), "New Category");
  EXPECT_EQ(editor->selectedText(), "New Category") << "a renewed editor would have lost the selection";
}

// A category's delete as an undo step: undone, the category, its subcategory and their presets
// are kept again under their own uuids and an open model shows them; redone, they go again.
TEST_F(PresetModelsTest, ACategorysDeleteIsUndoneWithItsSubcategoriesAndPresets) {
  Category("Trips");
  Category("Alps", "Trips");
  Category("Home");
  QVNDService* service = QVNDService::sharedInstance();
  const QString top = Preset("sunset", "Trips");
  const QString deep = Preset("snow", "Alps");
  QVAssetModelCategory model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.preloadCategories();
  ASSERT_EQ(Tree(model), "Home Trips(Alps)");
  // Built before the delete, because it gathers what it will restore from the service: Trips and
  // Alps, sunset and snow. Built afterwards it would find nothing.
  HMUndoCmdDeletePresetCategory step(service, "cat-Trips");
  EXPECT_EQ(step.categoryCount(), 2);
  EXPECT_EQ(step.presetCount(), 2);
  ASSERT_EQ(model.deleteCategory(Find(model, "Trips")), 0);
  step.redo();  // pushed: the delete is done already
  EXPECT_EQ(Tree(model), "Home");
  // Puts the category and the data into one string, so a single comparison shows that a preset
  // came back in its place and with its settings. Empty means it is not stored.
  auto stored = [&](const QString& uuid) {
    QVNDPresetWrapper* found = nullptr;
    service->getPresetCopy(uuid, found);
    QVRef<QVNDPresetWrapper> held(found);
    return found ? found->categories().value(0) + " " + QString::fromUtf8(found->data()) : QString();
  };
  EXPECT_TRUE(stored(top).isEmpty());
  step.undo();
  EXPECT_EQ(step.lastResult(), 0);
  // undo works on the service, and the open model only hears of it by message.
  EXPECT_TRUE(WaitFor([&] { return Tree(model) == "Home Trips(Alps)"; })) << Tree(model).toStdString();
  EXPECT_EQ(stored(top), "cat-Trips settings of sunset");
  EXPECT_EQ(stored(deep), "cat-Alps settings of snow");
  QVAssetModelCategory fresh;
  fresh.preloadCategories();
  EXPECT_EQ(Tree(fresh), "Home Trips(Alps)");
  // This redo follows an undo, so it deletes again, unlike the first one above, which left
  // everything as it was.
  step.redo();
  EXPECT_EQ(step.lastResult(), 0);
  EXPECT_TRUE(WaitFor([&] { return Tree(model) == "Home"; })) << Tree(model).toStdString();
  EXPECT_TRUE(stored(deep).isEmpty());
}

// A delete the store refuses keeps the rows and says so: here another sender took the category
// first, and its message has not reached the model yet.
TEST_F(PresetModelsTest, ADeleteTheStoreRefusesKeepsTheRows) {
  const QString uuid = Category("Gone");
  Category("Kept");
  QVAssetModelCategory model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.preloadCategories();
  // Deleted past the model, and no events are processed before the next line, so the model still
  // shows the row.
  ASSERT_EQ(QVNDService::sharedInstance()->deleteCategory(uuid, QString()), 0);
  EXPECT_NE(model.deleteCategory(Find(model, "Gone")), 0);
  EXPECT_EQ(Tree(model), "Gone Kept") << "rows the store did not delete stay";
  // Once the event loop turns, the other sender's message removes the row.
  EXPECT_TRUE(WaitFor([&] { return Tree(model) == "Kept"; })) << Tree(model).toStdString();
}

TEST_F(PresetModelsTest, AnOpenModelFollowsAnotherSendersChanges) {
  Category("Alpha");
  Category("Beta");
  QVAssetModelCategory model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.preloadCategories();
  // Another sender renames one, makes one and deletes one.
  QVNDPresetCategory* alpha = nullptr;
  QVNDService::sharedInstance()->getCategoryCopy(QVNDPresetCategory::kUsagePreset, "cat-Alpha", QString(), alpha);
  QVRef<QVNDPresetCategory> held(alpha);
  ASSERT_TRUE(alpha);
  // Changes only the test's own copy; the service learns of it through the save below.
  alpha->setName("Zulu");
  // The second argument names the sender. It is not this model, so the model must take the change
  // over.
  ASSERT_EQ(QVNDService::sharedInstance()->saveCategory(alpha, "elsewhere"), 0);
  // The renamed row takes its sorted place.
  EXPECT_TRUE(WaitFor([&] { return Tree(model) == "Beta Zulu"; })) << Tree(model).toStdString();
  Category("Gamma");
  EXPECT_TRUE(WaitFor([&] { return Find(model, "Gamma").isValid(); })) << Tree(model).toStdString();
  ASSERT_EQ(QVNDService::sharedInstance()->deleteCategory("cat-Beta", "elsewhere"), 0);
  EXPECT_TRUE(WaitFor([&] { return !Find(model, "Beta").isValid(); })) << Tree(model).toStdString();
  EXPECT_EQ(Tree(model), "Gamma Zulu");
}

TEST_F(PresetModelsTest, ThePresetListSortsRenamesAndDeletesFromTheBottomUp) {
  Category("Box");
  for (const char* name : {"look 10", "Look 2", "Look 3", "Look 1"}) Preset(name, "Box");
  QVAssetModelPreset list;
  QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
  list.initPresets("cat-Box");
  EXPECT_EQ(Tree(list), "Look 1 Look 2 Look 3 look 10");
  QSignalSpy errors(&list, &QVAssetModel::renameError);
  // Row 0 is "Look 1", and "Look 2" is already in the same list.
  EXPECT_FALSE(list.setData(list.index(0, 0), "Look 2"));
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(errors.first().at(0).value<QVAssetModel::RenameErrorType>(), QVAssetModel::DuplicateName);
  QSignalSpy removed(&list, &QAbstractItemModel::rowsAboutToBeRemoved);
  // Rows 1 and 3 are "Look 2" and "look 10". Removing 3 first leaves 1 valid; the other way round,
  // "look 10" would have moved up to row 2.
  list.deletePresets({list.index(1, 0), list.index(3, 0)});
  ASSERT_EQ(removed.size(), 2);
  EXPECT_EQ(removed.at(0).at(1).toInt(), 3);
  EXPECT_EQ(removed.at(1).at(1).toInt(), 1);
  EXPECT_EQ(Tree(list), "Look 1 Look 3");
  // Read anew from the service, so the presets are gone from the store and not just from the list.
  list.initPresets("cat-Box");
  EXPECT_EQ(Tree(list), "Look 1 Look 3");
  // Without a category the list is emptied and does not keep the previous rows.
  list.initPresets(QString());
  EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(PresetModelsTest, TheCategoryAndPresetTreeListsPresetsThenSubcategoriesOfEffectsCategoriesOnly) {
  Category("Effects");
  // Holds neither presets nor subcategories, yet it is listed.
  Category("Empty", "Effects");
  // A category bound to a plug-in is left out together with everything below it.
  Category("Module", QString(), false, {"com.tesquali.some.module"});
  Category("Below module", "Module");
  Preset("Glow", "Effects");
  QVAssetModelCategoryAndPreset model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.load();
  // Glow comes before Empty although it sorts after it by name, because presets precede
  // subcategories.
  EXPECT_EQ(Tree(model), "Effects(Glow Empty)");
  // Category rows are told from presets by their italic font.
  EXPECT_TRUE(Find(model, "Effects").data(Qt::FontRole).value<QFont>().italic());
}

}  // namespace
