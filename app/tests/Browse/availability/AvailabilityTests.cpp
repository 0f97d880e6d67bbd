// Which browse commands can act: the menus' selection record and the selection predicates per
// kind of selection (none, one photo, several, a folder, photos with a folder, a whole grid), and
// the view strategy's answers per kind of container, none without a strategy.
#include <gtest/gtest.h>

#include "BrowseEditSupport.h"
#include "IBRViewStrategy.h"

namespace {

class Availability : public browsetest::BrowseEditsTest {
 protected:
  // Looks up the catalogue key of a folder under the fixture's root. The check is an EXPECT
  // because a gtest ASSERT can't be used in a function that returns a value, so after a failed
  // lookup the test goes on with whatever the key then holds.
  QVExploreKey folder(const char* name) {
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fRoot + "/" + name, true), &key), 0);
    return key;
  }
};

TEST_F(Availability, TheSelectionRecordAndPredicatesFollowTheKindOfSelection) {
  struct Row {
    const char* what;
    // A function rather than a finished list, so building the table looks up no key; each row's
    // keys are fetched when the loop reaches it.
    std::function<QList<QVExploreKey>()> keys;
    // the record: selection, photos, containers, supported; single container, no containers, all containers
    int selection, photos, containers, supported;
    // An empty selection is expected to be neither noContainers nor allContainers, so the two
    // flags are not opposites; a mixed selection has both false as well.
    bool singleContainer, noContainers, allContainers;
    // the predicates: deselect, pano, HDR, focus stack, time-lapse
    bool deselect, pano, hdr, focus, timelapse;
  };
  // In each row the selection count is photos plus containers and the supported count equals the
  // photos: two photos and a folder give 3, 2, 1, 2. A lone folder passes pano and HDR but not
  // focus stack or time-lapse, while a lone photo passes none of the four.
  const Row rows[] = {
      {"none", [] { return QList<QVExploreKey>{}; }, 0, 0, 0, 0, false, false, false, false, false, false, false,
       false},
      {"one photo", [&] { return QList<QVExploreKey>{photo(1)}; }, 1, 1, 0, 1, false, true, false, true, false, false,
       false, false},
      {"three photos",
       [&] {
         return QList<QVExploreKey>{photo(1), photo(2), photo(3)};
       },
       3, 3, 0, 3, false, true, false, true, true, true, true, true},
      {"a folder", [&] { return QList<QVExploreKey>{folder("sub")}; }, 1, 0, 1, 0, true, false, true, true, true, true,
       false, false},
      {"two photos and a folder",
       [&] {
         return QList<QVExploreKey>{photo(1), photo(2), folder("sub")};
       },
       3, 2, 1, 2, false, false, false, true, true, true, true, true},
      {"fourteen photos and folders",
       [&] {
         QList<QVExploreKey> keys;
         for (int i = 1; i <= 12; ++i) keys << photo(i);
         // The chained << yields a reference to the local list, but the lambda's deduced return
         // type drops the reference, so the caller gets a copy and not a dangling list.
         return keys << folder("sub") << folder("empty");
       },
       14, 12, 2, 12, false, false, false, true, true, true, true, true},
  };
  // A negative index means the grid does not list the folder; stopping here reports the grid's
  // count instead of a run of failures in the folder rows.
  ASSERT_GE(grid()->indexOfKey(folder("sub")), 0) << "count " << grid()->count();
  for (const Row& row : rows) {
    const QList<QVExploreKey> keys = row.keys();
    controller().setSelection(keys, true);
    // The first row clears the selection explicitly, so it does not rest on what setSelection
    // makes of an empty list.
    if (keys.isEmpty()) controller().selectNone();
    BRController::MenuSelectionContext context;
    int visited = 0;
    // The callback must run once per selected key, folders included, so the last row expects 14
    // visits and not 12.
    controller().createMenuContext(context, [&](QVExploreKey&) { ++visited; });
    EXPECT_EQ(context.selectionCount, row.selection) << row.what;
    EXPECT_EQ(visited, row.selection) << row.what;
    EXPECT_EQ(context.photoCount, row.photos) << row.what;
    EXPECT_EQ(context.containerCount, row.containers) << row.what;
    EXPECT_EQ(context.supportedCount, row.supported) << row.what;
    EXPECT_EQ(context.singleContainer, row.singleContainer) << row.what;
    EXPECT_EQ(context.noContainers, row.noContainers) << row.what;
    EXPECT_EQ(context.allContainers, row.allContainers) << row.what;
    EXPECT_TRUE(context.noPreviewError) << row.what;
    EXPECT_EQ(controller().canDeselect(), row.deselect) << row.what;
    EXPECT_EQ(controller().canCreatePano(), row.pano) << row.what;
    EXPECT_EQ(controller().canCreateHDR(), row.hdr) << row.what;
    EXPECT_EQ(controller().canCreateFocusStack(), row.focus) << row.what;
    EXPECT_EQ(controller().canCreateTimelapse(), row.timelapse) << row.what;
    EXPECT_TRUE(controller().canDoFileOp()) << row.what << ": no progress runs";
  }
}

// Each kind of container answers through its strategy; with none every forwarded question is no.
TEST_F(Availability, TheStrategysAnswersAreTheControllers) {
  using Question = bool (BRController::*)() const;
  using StrategyQuestion = bool (IBRViewStrategy::*)() const;
  // Pairs each controller question with the strategy question it forwards to. A forwarded question
  // added later is covered by both loops below only once it has a row here.
  const std::pair<Question, StrategyQuestion> questions[] = {
      {&BRController::canCopy, &IBRViewStrategy::canCopy},
      {&BRController::canPaste, &IBRViewStrategy::canPaste},
      {&BRController::canBatch, &IBRViewStrategy::canBatch},
      {&BRController::canPrint, &IBRViewStrategy::canPrint},
      {&BRController::canReveal, &IBRViewStrategy::canReveal},
      {&BRController::canEditIn, &IBRViewStrategy::canEditIn},
      {&BRController::canSendTo, &IBRViewStrategy::canSendTo},
      {&BRController::canAddSubfolder, &IBRViewStrategy::canAddSubfolder},
      {&BRController::canAddFavorite, &IBRViewStrategy::canAddFavorite},
      {&BRController::canAddToAlbum, &IBRViewStrategy::canAddToAlbum},
      {&BRController::canRemoveFromAlbum, &IBRViewStrategy::canRemoveFromAlbum},
      {&BRController::canSaveAs, &IBRViewStrategy::canSaveAs},
      {&BRController::canDelete, &IBRViewStrategy::canDelete},
      {&BRController::canRename, &IBRViewStrategy::canRename},
      {&BRController::canExport, &IBRViewStrategy::canExport},
      {&BRController::canSetColor, &IBRViewStrategy::canSetColor},
      {&BRController::canSetUserMetaData, &IBRViewStrategy::canSetUserMetaData},
  };
  for (int type = 1; type <= 12; ++type) {
    IBRViewStrategy* strategy = controller().getViewStrategy(BRViewStrategyType(type));
    // Fatal, since the loop below calls through this pointer.
    ASSERT_NE(strategy, nullptr) << type;
    controller().setCurrentViewStrategyType(BRViewStrategyType(type), true);
    // Both sides are asked in the same state and only their agreement is checked, so a changed
    // answer in a strategy does not fail here.
    for (const auto& q : questions)
      EXPECT_EQ((controller().*q.first)(), (strategy->*q.second)()) << "strategy " << type;
  }
  // The loop leaves strategy 12 current, so it has to be replaced before the answers without a
  // strategy are read.
  controller().setCurrentViewStrategyType(kBRViewStrategyNone, true);
  for (const auto& q : questions) EXPECT_FALSE((controller().*q.first)()) << "no strategy";
  EXPECT_FALSE(controller().canShowInShell());
}

}  // namespace
