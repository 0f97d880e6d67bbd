// The search window over a small catalogue: rows and match operator made into a tree whose count
// is the photos the same rules find by hand, the tree read back into rows unchanged, smart albums
// (a taken name refused), hostile typed text found only as text, and a newer count winning.
#include <gtest/gtest.h>

#include <QCompleter>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "BRFilterSearchCriteriaEditor.h"
#include "BRSearchDlg.h"
#include "CBaseCore.h"
#include "CatalogueSuite.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVQtPath.h"

namespace {

using namespace QVExploreSearch;

// One row as a user would type it. Rules() enters the list through the dialog and CountByHand()
// builds it straight into nodes, so both ways to a count start from the same data.
struct Rule {
  int32_t field;
  int32_t op;
  QString text;
};

// The catalogue is filled once for the suite and the tests leave its photos alone, so the expected
// counts below can be read off the photo table. The dialog is fetched anew for each test and shut
// down after it.
class SearchDialog : public apptest::CatalogueSuite {
 protected:
  static void SetUpTestSuite() {
    apptest::CatalogueSuite::SetUpTestSuite();
    // Without a started service there is nothing to fill; the ASSERT in SetUp() then fails each
    // test instead of letting it run on an empty catalogue.
    if (!sStarted) return;
    struct Photo {
      const char* name;
      int rating;
      QStringList keywords;
    };
    // The expected numbers depend on this table: "beach", "one" and the keyword "Sun" each match
    // two photos, and there are six in all. The last two names carry SQL syntax and the LIKE
    // wildcards for HostileTextIsOnlyText. A new photo here can change counts in several tests.
    const Photo photos[] = {
        {"beach one.jpg", 5, {"Places|Beach", "Sun"}},
        {"beach two.jpg", 3, {"Places|Beach"}},
        {"city one.jpg", 4, {"Places|City", "Sun"}},
        {"city two.jpg", 1, {}},
        {"x'; DROP TABLE item; --.jpg", 2, {}},
        {"100%_\\off.jpg", 0, {}},
    };
    // The photos' folder is a catalogued one, as a user's would be.
    QDir().mkpath(sDir->path() + "/shots");
    QVExploreBaseItem* folder = nullptr;
    sStarted = QVExploreService::sharedInstance()->discoverFolder(QVQtPath(sDir->path() + "/shots", true), &folder) == 0;
    if (folder) folder->Release();
    QList<QVExploreService::GeneratedPhoto> list;
    for (const Photo& p : photos) {
      QVExploreService::GeneratedPhoto g;
      g.path = sDir->path() + "/shots/" + QString::fromUtf8(p.name);
      g.rating = p.rating;
      g.keywords = p.keywords;
      list.append(g);
    }
    // The && keeps an earlier failure: if the folder was not discovered, no photos are added and
    // sStarted stays false.
    sStarted = sStarted && QVExploreService::sharedInstance()->addGenerated(list, {}) == 0;
  }
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    dialog = BRSearchDlg::sharedInstance();
    dialog->reset(false);
    ASSERT_TRUE(dialog->setSource(BRSearchDlg::kCatalogedFolders));
  }
  void TearDown() override { BRSearchDlg::shutdownForTesting(); }
  // Adds to the rows already there and clears none, so a test that calls it in a loop has to reset
  // the dialog first.
  void Rules(const QList<Rule>& rules, int32_t match) {
    for (const Rule& r : rules) {
      BRFilterSearchCriteriaEditor* row = dialog->addCriteriaEditor(r.field, r.op);
      row->setValue(r.text);
    }
    dialog->setMatchType(match);
  }
  // The photos a node finds.
  static int Count(const QVExploreSearchNode* node) {
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->searchAdvancedSync(node, nullptr, &view), 0);
    // A search that gave no view counts as -1, which no case expects, so the failure shows as a
    // wrong number and not as a crash.
    const int count = view ? view->count() : -1;
    if (view) view->Release();
    return count;
  }
  // The same rules written by hand as one node each, joined the plain way.
  static int CountByHand(const QList<Rule>& rules, int32_t match) {
    // Builds a chain: each node holds one rule in its left params and the next rule's node as its
    // left node. The match value is the operation joining a node to the next; the last node gets
    // 0.
    QVRef<QVExploreSearchNode> root(new QVExploreSearchNode());
    QVExploreSearchNode* current = root.get();
    for (qsizetype i = 0; i < rules.size(); ++i) {
      QVExploreSearchParams::Criterion c;
      c.field = rules[i].field;
      c.op = rules[i].op;
      // Keywords go into the params through a call of their own; the other fields are set as a
      // plain criterion with the text as its first value.
      if (c.field == kFieldHierarchicalKeyword) {
        current->leftParams().addHierarchicalKeyword(rules[i].text, c.op);
      } else if (c.field == kFieldRating) {
        c.value.first = rules[i].text;
        current->leftParams().setCriterion(c);
      } else {
        c.value.first = rules[i].text;
        current->leftParams().setCriterion(c);
      }
      // Match 3 (none of the rules) is built as 2 (any of them), and the result is turned round
      // after the count.
      current->setOperation(i + 1 < rules.size() ? (match == 3 ? 2 : match) : 0);
      if (i + 1 < rules.size()) {
        auto* next = new QVExploreSearchNode();
        current->setLeftNode(next);
        // The parent must hold its own reference by now, since current goes on pointing at this
        // node after the release.
        next->Release();
        current = next;
      }
    }
    const int found = Count(root.get());
    if (match != 3) return found;
    // None of the rules is everything less any of them: for "beach" and "city" the chain finds 4
    // of the 6 photos, so 2 are left.
    QVRef<QVExploreSearchNode> everything(new QVExploreSearchNode());
    return Count(everything.get()) - found;
  }
  BRSearchDlg* dialog = nullptr;
};

TEST_F(SearchDialog, RulesAndMatchFindWhatTheSameRulesFindByHand) {
  struct Case {
    QList<Rule> rules;
    int32_t match;
    int expected;
  };
  // Match 1 wants all rules, 2 any, 3 none. In the second case "one" gives ratings 5 and 4, and
  // only the 5 passes; in the last, the two Beach photos have ratings 5 and 3, and only the 3 is
  // under 4.
  const QList<Case> cases{
      {{{kFieldName, kSearchOpContains, "beach"}}, 1, 2},
      {{{kFieldName, kSearchOpContains, "one"}, {kFieldRating, kSearchOpGreaterThanOrEqual, "5"}}, 1, 1},
      {{{kFieldName, kSearchOpStartsWith, "beach"}, {kFieldName, kSearchOpStartsWith, "city"}}, 2, 4},
      {{{kFieldName, kSearchOpContains, "beach"}, {kFieldName, kSearchOpContains, "city"}}, 3, 2},
      {{{kFieldHierarchicalKeyword, kSearchOpIs, "Sun"}}, 1, 2},
      {{{kFieldHierarchicalKeyword, kSearchOpIs, "Places|Beach"}, {kFieldRating, kSearchOpLessThan, "4"}}, 1, 1},
  };
  for (const Case& c : cases) {
    dialog->reset(false);
    dialog->setSource(BRSearchDlg::kCatalogedFolders);
    Rules(c.rules, c.match);
    QVRef<QVExploreSearchNode> node(dialog->createSearchParams());
    // Three counts have to agree: the dialog's tree run by the service, the tree made by hand, and
    // the dialog's own count. The tree is printed on a mismatch to show what was built.
    EXPECT_EQ(Count(node.get()), c.expected) << node->toString().toStdString();
    EXPECT_EQ(CountByHand(c.rules, c.match), c.expected);
    EXPECT_EQ(dialog->countNow(), c.expected);
  }
}

TEST_F(SearchDialog, HostileTextIsOnlyText) {
  // Each text stands in exactly one photo's name, so a count of 1 shows it was matched literally.
  for (const QString& text : {QStringLiteral("'; DROP TABLE item; --"), QStringLiteral("%_\\")}) {
    dialog->reset(false);
    dialog->setSource(BRSearchDlg::kCatalogedFolders);
    Rules({{kFieldName, kSearchOpContains, text}}, 1);
    EXPECT_EQ(dialog->countNow(), 1) << text.toStdString();
    // The text is a bound value of the statement, never a piece of it.
    QVRef<QVExploreSearchNode> node(dialog->createSearchParams());
    QByteArray sql;
    QVariantList binds;
    ASSERT_EQ(QVExploreService::sharedInstance()->searchStatement(node.get(), nullptr, &sql, &binds), 0);
    EXPECT_FALSE(sql.contains(text.toUtf8()));
  }
  dialog->reset(false);
  dialog->setSource(BRSearchDlg::kCatalogedFolders);
  // Taken as a wildcard, the percent sign would match all six names; only "100%_\off.jpg" really
  // contains one.
  Rules({{kFieldName, kSearchOpContains, "%"}}, 1);
  EXPECT_EQ(dialog->countNow(), 1) << "a percent sign matches itself, not everything";
  QVRef<QVExploreSearchNode> everything(new QVExploreSearchNode());
  EXPECT_EQ(Count(everything.get()), 6) << "every photo is still there";
}

TEST_F(SearchDialog, TreeReadBackGivesTheSameRowsAndTree) {
  Rules({{kFieldName, kSearchOpContains, "one"},
         {kFieldRating, kSearchOpGreaterThan, "2"},
         {kFieldHierarchicalKeyword, kSearchOpIs, "Sun"}},
        2);
  // A row switched off still has to travel in the tree, or the editor would come back with two
  // rows or with this one switched on.
  dialog->criteriaEditors()[1]->setCriteriaEnabled(false);
  QVRef<QVExploreSearchNode> built(dialog->createSearchParams());
  const QJsonObject json = built->createJson();
  // The tree goes through JSON into a new node, so anything that is not written out is lost here
  // and shows up in the checks below.
  QVRef<QVExploreSearchNode> stored(new QVExploreSearchNode());
  ASSERT_EQ(stored->loadJson(json), 0);
  // A second dialog, separate from the shared one, so its rows can come from nothing but the
  // stored tree. The test owns it and deletes it.
  BRSearchDlg* editor = BRSearchDlg::openEditor(nullptr, nullptr);
  editor->setParams(stored.get(), false);
  ASSERT_EQ(editor->criteriaEditors().size(), 3);
  EXPECT_EQ(editor->getMatchOperator(), 2);
  EXPECT_FALSE(editor->criteriaEditors()[1]->criteriaEnabled());
  EXPECT_EQ(editor->criteriaEditors()[2]->type(), kFieldHierarchicalKeyword);
  QVRef<QVExploreSearchNode> again(editor->createSearchParams());
  EXPECT_EQ(again->createJson(), json);
  delete editor;
}

TEST_F(SearchDialog, SmartAlbumKeepsTheSearchAndATakenNameIsRefused) {
  Rules({{kFieldName, kSearchOpContains, "beach"}}, 1);
  EXPECT_FALSE(BRSearchDlg::smartAlbumNameExists("Beaches"));
  // The blanks around the name are dropped: the album is found below as "Beaches". A name of
  // blanks alone is refused with 1005, the same answer as for a taken name.
  ASSERT_EQ(dialog->createSmartAlbum("  Beaches "), 0);
  EXPECT_TRUE(BRSearchDlg::smartAlbumNameExists("Beaches"));
  EXPECT_EQ(dialog->createSmartAlbum("Beaches"), 1005);
  EXPECT_EQ(dialog->createSmartAlbum("   "), 1005);
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(QVExploreService::sharedInstance()->getSmartAlbumByNameCopy("Beaches", &item), 0);
  ASSERT_NE(item, nullptr);
  // The cast gives another view of item and no new reference, so the one release of item at the
  // end covers both, and album must not be used after it.
  auto* album = dynamic_cast<QVExploreSmartAlbum2*>(item);
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(album->albumType(), 1);
  ASSERT_NE(album->searchNode(), nullptr);
  EXPECT_EQ(album->searchNode()->kind(), QVExploreSearchNode::kKindDialogSmartAlbum);
  QVExploreResultView* view = nullptr;
  ASSERT_EQ(QVExploreService::sharedInstance()->listSmartAlbum(item->key(), nullptr, &view), 0);
  EXPECT_EQ(view->count(), 2);
  view->Release();
  item->Release();
}

TEST_F(SearchDialog, KeywordSearchGivesOneRowPerKeywordAndKeepsTheMatch) {
  dialog->setMatchType(2);
  Rules({{kFieldName, kSearchOpContains, "city"}}, 2);
  // Set up after the first row is in, so it counts only what the keyword search emits: one signal
  // for the whole change, not one per row.
  QSignalSpy changed(dialog, &BRSearchDlg::criteriaChanged);
  dialog->configureForKeywordSearch({"Places|Beach", "Sun"});
  EXPECT_EQ(changed.count(), 1);
  ASSERT_EQ(dialog->criteriaEditors().size(), 2);
  for (BRFilterSearchCriteriaEditor* row : dialog->criteriaEditors()) EXPECT_EQ(row->type(), kFieldHierarchicalKeyword);
  EXPECT_EQ(dialog->getMatchOperator(), 2);
  EXPECT_EQ(dialog->sourceType(), BRSearchDlg::kCatalogedFolders);
  // With match 2, Beach gives two photos and Sun adds city one. Had the old "city" row stayed,
  // city two would make it 4; had the match gone back to 1, only beach one would be left.
  EXPECT_EQ(dialog->countNow(), 3) << "beach one, beach two and city one";
}

TEST_F(SearchDialog, OnlyTheKeywordRowCompletesAndFromTheCatalogue) {
  BRFilterSearchCriteriaEditor* row = dialog->addCriteriaEditor(kFieldHierarchicalKeyword, kSearchOpIs);
  QCompleter* offer = row->completer();
  ASSERT_NE(offer, nullptr);
  // Any part of a keyword, in any case, in the row's shown form.
  struct Case {
    const char* typed;
    QStringList offered;
  };
  const Case cases[] = {
      {"bea", {"Places > Beach"}},
      {"PLACES", {"Places", "Places > Beach", "Places > City"}},
      {"sun", {"Sun"}},
      {"snow", {}},
  };
  for (const Case& c : cases) {
    offer->setCompletionPrefix(QString::fromUtf8(c.typed));
    QStringList offered;
    // setCurrentRow() answers false past the last completion, which ends the loop. The list is
    // sorted afterwards because the order of the offers is not under test.
    for (int i = 0; offer->setCurrentRow(i); ++i) offered << offer->currentCompletion();
    offered.sort();
    EXPECT_EQ(offered, c.offered) << c.typed;
  }
  // Another field has none, the keyword field again has one.
  row->setType(kFieldName, kSearchOpContains);
  EXPECT_EQ(row->completer(), nullptr);
  row->setType(kFieldHierarchicalKeyword, kSearchOpIs);
  EXPECT_NE(row->completer(), nullptr);
}

TEST_F(SearchDialog, TheLockHoldsForTheCurrentPhotosOnlyAndTravelsInTheNode) {
  auto* lock = dialog->findChild<QToolButton*>("mLockBtn");
  ASSERT_NE(lock, nullptr);
  struct Case {
    int32_t source;
    bool shown;  // setLockVisible
    bool locked, lockShown;
  };
  // The button is ticked in every case, so locked() has to weigh the source and the visibility as
  // well: the lock holds only in the first row, where both allow it.
  const Case cases[] = {
      {BRSearchDlg::kCurrentPhotos, true, true, true},
      {BRSearchDlg::kCatalogedFolders, true, false, false},
      {BRSearchDlg::kCurrentPhotos, false, false, false},
  };
  for (const Case& c : cases) {
    dialog->reset(false);
    ASSERT_TRUE(dialog->setSource(c.source));
    dialog->setLockVisible(c.shown);
    lock->setChecked(true);
    EXPECT_EQ(dialog->locked(), c.locked) << c.source << " " << c.shown;
    // isHidden() and not isVisible(): the test does not show the window, and a child of a window
    // not shown is never visible.
    EXPECT_EQ(!lock->isHidden(), c.lockShown) << c.source << " " << c.shown;
  }
  dialog->setLockVisible(true);
  // Built into the node and read back from it; a reset unticks it.
  dialog->reset(false);
  // No source is set here although the lock needs the current photos; the last case above chose
  // them.
  Rules({{kFieldRating, kSearchOpGreaterThanOrEqual, "4"}}, 1);
  lock->click();
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  dialog->buildParams(node.get(), true);
  EXPECT_TRUE(node->locked());
  dialog->reset(false);
  EXPECT_FALSE(lock->isChecked());
  EXPECT_FALSE(dialog->locked());
  dialog->setParams(node.get(), false);
  EXPECT_TRUE(lock->isChecked());
  EXPECT_TRUE(dialog->locked());
}

TEST_F(SearchDialog, NewerDefinitionWinsTheCount) {
  Rules({{kFieldName, kSearchOpContains, "beach"}}, 1);
  QSignalSpy settled(dialog, &BRSearchDlg::countSettled);
  // Both updates are asked for without returning to the event loop in between, so the second
  // definition is there before any result of the first can be delivered.
  dialog->emitCriteriaUpdate();
  dialog->criteriaEditors().first()->setValue("city two");
  dialog->emitCriteriaUpdate();
  ASSERT_TRUE(settled.wait(60000));
  // The extra wait gives an outdated count time to arrive as a second signal. The one that settles
  // must be 1 for "city two", not 2 for "beach".
  QTest::qWait(200);
  ASSERT_EQ(settled.count(), 1);
  EXPECT_EQ(settled.first().first().toInt(), 1);
  EXPECT_EQ(dialog->lastCount(), 1);
}

TEST_F(SearchDialog, NoRulesNoSourceRestrictionAndEmptyRowsCountNothing) {
  QVRef<QVExploreSearchNode> none(dialog->createSearchParams());
  EXPECT_TRUE(none->isEmpty());
  EXPECT_EQ(none->rightNode(), nullptr);
  // A row with no text is not counted as enabled and adds no condition, so the count stays at all
  // six photos.
  Rules({{kFieldEverything, kSearchOpContains, ""}}, 1);
  EXPECT_EQ(dialog->enabledCriteriaCount(), 0);
  EXPECT_FALSE(dialog->hasAdvancedCriteria());
  EXPECT_EQ(dialog->countNow(), 6) << "a rule still to be typed finds every photo";
  QVRef<QVExploreSearchNode> empty(dialog->createSearchParams());
  EXPECT_EQ(empty->rightNode(), nullptr);
  // The same empty row with the current photos as source: the filter tree says "all" by its
  // operation, while the search tree stays empty.
  ASSERT_TRUE(dialog->setSource(BRSearchDlg::kCurrentPhotos));
  QVRef<QVExploreSearchNode> filter(dialog->createFilterParams());
  EXPECT_EQ(filter->operation(), QVExploreSearchNode::kOpAll);
  QVRef<QVExploreSearchNode> search(dialog->createSearchParams());
  EXPECT_TRUE(search->isEmpty());
}

}  // namespace
