// The keywords pane: its tree built from the catalogue's keywords (nesting, order, lookups), the
// counts and all/some/none states of a fixed catalogue, the newest count request winning, a tick
// tagging the selection and an untick untagging it (one undo step each) while the pane's own
// marks never tag anything, the filter, the drag payload, and the keyword validator.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "BRKeywordValidator.h"
#include "BRKeywordsPane.h"
#include "BRKeywordsStatsTask.h"
#include "BRKeywordsTableWidget.h"
#include "BRKeywordsTextEdit.h"
#include "BrowseEditSupport.h"
#include "QVExploreService.h"
#include "ZarvoKeyMimeType.h"
#include "ZarvoSearchEdit.h"

namespace {

using apptest::WaitFor;

// A null item gives an empty string, so a lookup that found nothing shows up as a failed
// comparison instead of a crash.
QString PathOf(QTreeWidgetItem* item) {
  return item ? item->data(0, BRKeywordsTableWidget::kKeywordPathRole).toString() : QString();
}

// Takes the direct children only, in the order the tree shows them. Unlike PathOf it needs an item
// that is not null.
QStringList ChildNames(QTreeWidgetItem* item) {
  QStringList names;
  for (int i = 0; i < item->childCount(); ++i) names << item->child(i)->text(0);
  return names;
}

// A failing read is recorded against the test but does not end it, so the caller's comparison
// still runs on whatever was filled in.
QStringList Carried(const QVExploreKey& key) {
  QStringList carried;
  EXPECT_EQ(QVExploreService::sharedInstance()->keywordsOf(key, &carried), 0);
  return carried;
}

class KeywordsPaneTree : public browsetest::ServicesTest {};

TEST_F(KeywordsPaneTree, RowsNestInOrderAndAreFoundByTheirPaths) {
  QVExploreService* service = QVExploreService::sharedInstance();
  // Owl goes in before Eagle, so the order Eagle, Owl expected below cannot come from the order of
  // insertion.
  ASSERT_EQ(service->addKeyword("Animals|Birds|Owl", false), 0);
  ASSERT_EQ(service->addKeyword("Animals|Birds|Eagle", false), 0);
  BRKeywordsPane pane(nullptr, nullptr);
  ASSERT_EQ(pane.initialize(), 0);
  BRKeywordsTableWidget* tree = pane.tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* animals = tree->topLevelItem(0);
  EXPECT_EQ(animals->text(0), "Animals");
  // A top-level row made for a deeper keyword has a path ending in a bar, while nested rows and a
  // lone top-level keyword such as "B" below have none. Code that compares paths has to allow for
  // both forms.
  EXPECT_EQ(PathOf(animals), "Animals|");
  ASSERT_EQ(animals->childCount(), 1);
  QTreeWidgetItem* birds = animals->child(0);
  EXPECT_EQ(PathOf(birds), "Animals|Birds");
  EXPECT_EQ(ChildNames(birds), (QStringList{"Eagle", "Owl"}));
  // 61 is 1 + 4 + 8 + 16 + 32 in Qt's item flags: selectable, drag enabled, drop enabled,
  // checkable and enabled. The missing 2 is editable, so a row cannot be renamed in place.
  EXPECT_EQ(animals->flags(), Qt::ItemFlags(61));
  // One trailing bar is the same keyword; a level that is not there finds nothing.
  EXPECT_EQ(pane.findItemForKeyword("Animals|"), animals);
  EXPECT_EQ(pane.findItemForKeyword("Animals"), animals);
  EXPECT_EQ(pane.findItemForKeyword("Animals|Birds|"), birds);
  EXPECT_EQ(pane.findItemForKeyword("Animals|Fish"), nullptr);
  // Inserted rows: an empty level skipped, children in case-blind order, a top-level row by the
  // code units of its whole path.
  pane.addKeyword("a||b");
  QTreeWidgetItem* a = pane.findItemForKeyword("a");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->childCount(), 1);
  // The empty level gets no row of its own but stays in the path, so the child of "a" still
  // answers to the full keyword "a||b".
  EXPECT_EQ(PathOf(a->child(0)), "a||b");
  pane.addKeyword("X|beta");
  pane.addKeyword("X|Alpha");
  EXPECT_EQ(ChildNames(pane.findItemForKeyword("X")), (QStringList{"Alpha", "beta"}));
  pane.addKeyword("B");
  QStringList top;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) top << PathOf(tree->topLevelItem(i));
  // By code units 'A' is 0x41, 'B' 0x42, 'X' 0x58 and 'a' 0x61, so the lower-case row comes last
  // although it was added before X and B.
  EXPECT_EQ(top, (QStringList{"Animals|", "B", "X|", "a|"}));
  // The removal has to work on the existing rows: birds was fetched earlier and is used again
  // below, and a rebuilt tree would leave that pointer dangling.
  pane.removeKeywordFromTable({"Animals|Birds|Owl"});
  EXPECT_EQ(ChildNames(birds), QStringList{"Eagle"});
  pane.selectKeyword("Animals|Birds|Eagle");
  EXPECT_TRUE(birds->isExpanded());
  EXPECT_EQ(pane.getSelectedKeywords(), QStringList{"Animals|Birds|Eagle"});
}

TEST_F(KeywordsPaneTree, CountsAndStatesOfAFixedCatalogue) {
  QVExploreService* service = QVExploreService::sharedInstance();
  const QVExploreKey p1 = keyOf(jpeg(1)), p2 = keyOf(jpeg(2)), p3 = keyOf(jpeg(3)), p4 = keyOf(jpeg(4));
  ASSERT_EQ(service->addKeyword({p1, p2, p4}, "Animals|Birds", "test"), 0);
  ASSERT_EQ(service->addKeyword({p1, p3}, "Loose", "test"), 0);
  ASSERT_EQ(service->addKeyword({p3}, "Animals", "test"), 0);
  // p4 carries Animals|Birds but is left out of the view, which is why that keyword counts 2 below
  // although three photos have it.
  const QList<QVExploreKey> view{p1, p2, p3};
  BRKeywordsStats stats = BRKeywordsStatsTask::count(view, {p1, p2});
  // The keys end in a bar for every level, leaves included: the service was given "Loose" and the
  // statistics hold "Loose|".
  ASSERT_EQ(stats.keys(), (QStringList{"Animals|", "Animals|Birds|", "Loose|"}));
  // State 1 means that no selected photo carries the keyword, 2 that all do, 3 that some do. With
  // p1 and p2 selected, Animals|Birds is on both (2), Loose on p1 alone (3) and Animals on neither
  // (1). Counts are not summed up the tree: Animals counts 1 for p3 and nothing for the photos
  // under Animals|Birds.
  const struct {
    const char* keyword;
    int count;
    int selected;
    int state;
  } rows[] = {{"Animals|Birds|", 2, 2, 2}, {"Loose|", 2, 1, 3}, {"Animals|", 1, 0, 1}};
  for (const auto& row : rows) {
    EXPECT_EQ(stats.value(row.keyword).count, row.count) << row.keyword;
    EXPECT_EQ(stats.value(row.keyword).selectedCount, row.selected) << row.keyword;
    EXPECT_EQ(stats.value(row.keyword).state, row.state) << row.keyword;
  }
  // A selected photo outside the view keeps "all" from a keyword every selected photo carries.
  EXPECT_EQ(BRKeywordsStatsTask::count(view, {p1, p4}).value("Animals|Birds|").state, 3);
  // With nothing selected, 0 of 0 photos could pass for "all"; the state has to be 1 so that no
  // row appears ticked.
  for (const _BRKeywordsStatsEntry& entry : BRKeywordsStatsTask::count(view, {})) EXPECT_EQ(entry.state, 1);
  // The view alone decides which keywords are listed, so an empty view gives no entries even
  // though p1 is selected and tagged.
  EXPECT_TRUE(BRKeywordsStatsTask::count({}, {p1}).isEmpty());
  // A cancelled run gives nothing, even once it counted.
  std::atomic<bool> cancelled{true};
  EXPECT_TRUE(BRKeywordsStatsTask::count(view, {p1}, &cancelled).isEmpty());
  BRKeywordsStatsTask task(view, {p1});
  QSignalSpy results(&task, &BRKeywordsStatsTask::keywordStatsReady);
  // Cancelling before the start must hold: the run still has to finish, so that wait returns true,
  // but without sending a result.
  task.cancel();
  task.start();
  ASSERT_TRUE(task.wait(20000));
  // Pending events are let through first, so that an answer still in the queue would be counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(results.count(), 0);
}

TEST_F(KeywordsPaneTree, TheNewestCountRequestWinsAndMarksTheRows) {
  QVExploreService* service = QVExploreService::sharedInstance();
  const QVExploreKey p1 = keyOf(jpeg(1)), p2 = keyOf(jpeg(2));
  ASSERT_EQ(service->addKeyword({p1}, "Animals|Birds", "test"), 0);
  ASSERT_EQ(service->addKeyword({p1, p2}, "Loose", "test"), 0);
  BRKeywordsPane pane(nullptr, nullptr);
  ASSERT_EQ(pane.initialize(), 0);
  QSignalSpy shown(&pane, &BRKeywordsPane::statsShown);
  QList<QVExploreKey> many;
  for (int i = 1; i <= 12; ++i) many << keyOf(jpeg(i));
  // Five requests over twelve photos are each replaced straight away by the next. Only the last
  // one, over p1 and p2, may reach statsShown.
  for (int round = 0; round < 5; ++round) pane.updateStats(many, {p2});
  pane.updateStats({p1, p2}, {p1, p2});
  ASSERT_TRUE(WaitFor([&] { return shown.count() > 0; }, 20000));
  // The wait above ends at the first result. These 100 ms give a stale one time to arrive, without
  // which a count of 1 would prove little.
  QTest::qWait(100);
  EXPECT_EQ(shown.count(), 1) << "the stale runs were cancelled before they answered";
  // Both selected photos carry Loose, so it is checked; only p1 carries Animals|Birds, so it is
  // partial. A parent takes no state from its children, which leaves Animals unchecked.
  EXPECT_EQ(pane.findItemForKeyword("Loose")->checkState(0), Qt::Checked);
  EXPECT_EQ(pane.findItemForKeyword("Animals|Birds")->checkState(0), Qt::PartiallyChecked);
  EXPECT_EQ(pane.findItemForKeyword("Animals")->checkState(0), Qt::Unchecked);
  EXPECT_EQ(pane.findItemForKeyword("Loose")->data(1, Qt::DisplayRole).toInt(), 2);
  // No photo carries Animals itself, and its count cell stays empty instead of showing 0.
  EXPECT_FALSE(pane.findItemForKeyword("Animals")->data(1, Qt::DisplayRole).isValid());
  // Column 1 is as wide as the largest count plus 30 pixels.
  BRKeywordsStats big;
  // This result is made by hand and passed straight to the slot, so no task runs. Its key needs
  // the closing bar to match the form the task uses.
  big["Loose|"].count = 1234;
  pane.onKeywordStatsReady(big);
  EXPECT_EQ(pane.tree()->columnWidth(1), QFontMetrics(pane.tree()->font()).horizontalAdvance("1234") + 30);
}

TEST_F(KeywordsPaneTree, TheFilterWaitsForTwoLettersAndAnEmptyFieldGivesAllBack) {
  QVExploreService* service = QVExploreService::sharedInstance();
  for (const char* keyword : {"Animals|Dogs", "Places|Europe", "Loose"})
    ASSERT_EQ(service->addKeyword(keyword, false), 0);
  BRKeywordsPane pane(nullptr, nullptr);
  ASSERT_EQ(pane.initialize(), 0);
  const auto rows = [&] { return pane.tree()->topLevelItemCount(); };
  ASSERT_EQ(rows(), 3);
  // The steps share one pane, so their order matters. The first "e" is too short to filter and
  // leaves 3 rows; after "eu" has cut them to Places, the second "e" leaves that result standing
  // at 1 instead of bringing back 3.
  const struct {
    const char* text;
    int rows;
  } steps[] = {{"e", 3}, {"eu", 1}, {"e", 1}, {"", 3}, {"zz", 0}, {"zzz", 0}};
  for (const auto& step : steps) {
    pane.filterField()->setText(QString::fromUtf8(step.text));
    // Calling the timer's slot directly applies the filter now, so the steps do not depend on any
    // typing delay.
    pane.onSearchTimer();
    EXPECT_EQ(rows(), step.rows) << step.text;
  }
}

class KeywordsPaneTicks : public browsetest::BrowseEditsTest {
 protected:
  void SetUp() override {
    // A fatal failure inside the base SetUp returns from that function only; the macro makes this
    // one stop as well.
    ASSERT_NO_FATAL_FAILURE(BrowseEditsTest::SetUp());
    HMSettings::sharedInstance()->setBrowseShowEditMultipleMetaDataWarning(false);
  }
  BRKeywordsPane* pane() { return controller().keywordsPane(); }
  // The plugin's one undo stack also receives steps from other actions, so the tests clear it
  // before they ask whether a tick left something to undo.
  KTZUndoStack* history() { return BRPlugin::sharedInstance()->undoStack(); }
};

TEST_F(KeywordsPaneTicks, ATickTagsTheSelectionAndAnUntickUntagsItOneStepEach) {
  QVExploreService* service = QVExploreService::sharedInstance();
  ASSERT_EQ(service->addKeyword({photo(1)}, "Topic|A", "test"), 0);
  // The keyword went straight into the service, so the pane has to reload before it has a row for
  // it.
  pane()->reloadKeywords(QString());
  QTreeWidgetItem* row = pane()->findItemForKeyword("Topic|A");
  ASSERT_NE(row, nullptr);
  // Nothing selected: a tick changes nothing (the browse history keeps one step).
  controller().setSelection({}, true);
  history()->clear();
  row->setCheckState(0, Qt::Checked);
  EXPECT_FALSE(history()->canUndo());
  EXPECT_EQ(Carried(photo(1)), QStringList{"Topic|A"});
  select({1, 2, 3});
  // The row is looked up again after steps that may rebuild the tree, since an older pointer could
  // be dangling.
  row = pane()->findItemForKeyword("Topic|A");
  row->setCheckState(0, Qt::Checked);
  for (int i : {1, 2, 3}) EXPECT_TRUE(Carried(photo(i)).contains("Topic|A")) << i;
  // Counts arrive asynchronously, so the state is polled for up to 20 seconds. Each poll finds the
  // row afresh and accepts that it may be missing for a moment.
  const auto marked = [&](Qt::CheckState state, int count) {
    return WaitFor(
        [&] {
          QTreeWidgetItem* shown = pane()->findItemForKeyword("Topic|A");
          return shown && shown->checkState(0) == state && shown->data(1, Qt::DisplayRole).toInt() == count;
        },
        20000);
  };
  EXPECT_TRUE(marked(Qt::Checked, 3));
  ASSERT_TRUE(history()->canUndo());
  history()->undo();
  EXPECT_TRUE(marked(Qt::PartiallyChecked, 1)) << "the marks follow the undo";
  // Photo 1 had the keyword before the tick. Undo must therefore restore what each photo carried,
  // not strip the keyword from all three.
  EXPECT_EQ(Carried(photo(1)), QStringList{"Topic|A"});
  EXPECT_TRUE(Carried(photo(2)).isEmpty());
  history()->redo();
  row = pane()->findItemForKeyword("Topic|A");
  // The box may still be partial from the undo or already checked after the redo. Either differs
  // from unchecked, which matters because Qt reports no change when the same state is set again.
  row->setCheckState(0, Qt::Unchecked);
  for (int i : {1, 2, 3}) EXPECT_FALSE(Carried(photo(i)).contains("Topic|A")) << i;
  ASSERT_TRUE(history()->canUndo());
  history()->undo();
  for (int i : {1, 2, 3}) EXPECT_EQ(Carried(photo(i)), QStringList{"Topic|A"}) << i;
  EXPECT_TRUE(marked(Qt::Checked, 3));
  // A row with rows under it tags its own keyword.
  QTreeWidgetItem* topic = pane()->findItemForKeyword("Topic");
  ASSERT_NE(topic, nullptr);
  topic->setCheckState(0, Qt::Checked);
  // The stored keyword is plain "Topic", without a closing bar, and it joins Topic|A instead of
  // replacing it.
  for (int i : {1, 2, 3}) EXPECT_EQ(Carried(photo(i)), (QStringList{"Topic", "Topic|A"})) << i;
}

TEST_F(KeywordsPaneTicks, ThePanesOwnMarksNeverTag) {
  QVExploreService* service = QVExploreService::sharedInstance();
  ASSERT_EQ(service->addKeyword({photo(1)}, "Animals|Birds", "test"), 0);
  pane()->reloadKeywords(QString());
  select({1, 2});
  history()->clear();
  BRKeywordsStats stats;
  stats["Animals|Birds|"].count = 1;
  stats["Animals|Birds|"].selectedCount = 1;
  stats["Animals|Birds|"].state = 3;
  // No photo carries Animals, so this state contradicts the catalogue on purpose. If setting the
  // mark were taken for a tick, photos 1 and 2 would gain the keyword and the history would hold a
  // step.
  stats["Animals|"].state = 2;
  pane()->onKeywordStatsReady(stats);
  // The marks are set, the selection is announced, and the marks are set again, so both the first
  // marking and a repeated one are covered.
  pane()->selectionChanged();
  pane()->onKeywordStatsReady(stats);
  EXPECT_EQ(pane()->findItemForKeyword("Animals|Birds")->checkState(0), Qt::PartiallyChecked);
  EXPECT_EQ(pane()->findItemForKeyword("Animals")->checkState(0), Qt::Checked);
  EXPECT_FALSE(history()->canUndo());
  EXPECT_TRUE(Carried(photo(2)).isEmpty());
  EXPECT_EQ(Carried(photo(1)), QStringList{"Animals|Birds"});
}

TEST(KeywordsDrag, RowsTravelAsPathsInOrderAndDropIntoAKeywordsField) {
  // mimeData is protected in the base class; the using declaration makes it callable here.
  struct Exposed : BRKeywordsTableWidget {
    using BRKeywordsTableWidget::mimeData;
  } tree;
  QList<QTreeWidgetItem*> rows;
  for (const char* path : {"Animals|", "Animals|Birds", "Loose"}) {
    auto* item = new QTreeWidgetItem(&tree);
    item->setData(0, BRKeywordsTableWidget::kKeywordPathRole, QString::fromUtf8(path));
    rows << item;
  }
  // The rows are passed as 2, 0, 1, and the payload must keep that order, not the tree's. The
  // caller owns the returned data, hence the unique_ptr.
  std::unique_ptr<QMimeData> data(tree.mimeData({rows[2], rows[0], rows[1]}));
  EXPECT_EQ(tree.mimeTypes(), QStringList{QString::fromLatin1(kZarvoKeywordMimeTypeId)});
  EXPECT_EQ(ZarvoKeyMimeType::parseMimeKeywordsPayload(data.get()),
            (QList<QString>{"Loose", "Animals|", "Animals|Birds"}));
  struct Field : BRKeywordsTextEdit {
    using BRKeywordsTextEdit::canInsertFromMimeData;
    using BRKeywordsTextEdit::insertFromMimeData;
  } field;
  EXPECT_TRUE(field.canInsertFromMimeData(data.get()));
  field.insertFromMimeData(data.get());
  // The payload keeps "Animals|" as the row has it; the closing bar is dropped only when the text
  // is inserted.
  EXPECT_EQ(field.toPlainText(), "Loose, Animals, Animals|Birds");
  field.setPlainText("Sea");
  // A field that already has text gets a separator before the dropped keywords, and its own text
  // stays in front.
  field.insertFromMimeData(data.get());
  EXPECT_EQ(field.toPlainText(), "Sea, Loose, Animals, Animals|Birds");
}

TEST(KeywordValidator, KnownPrefixAndUnknown) {
  QLineEdit field;
  field.setStyleSheet("color: black");
  BRKeywordValidator validator(&field, {"Places|Europe", "Loose"});
  // Matching ignores case, so "places|europe" is accepted. The start of a known keyword, or no
  // text yet, is intermediate and lets typing go on; "Placesx" starts no known keyword and is
  // refused.
  const struct {
    const char* text;
    QValidator::State state;
  } rows[] = {{"Loose", QValidator::Acceptable},
              {"places|europe", QValidator::Acceptable},
              {"Places|Eu", QValidator::Intermediate},
              {"", QValidator::Intermediate},
              {"Placesx", QValidator::Invalid}};
  for (const auto& row : rows) {
    QString text = QString::fromUtf8(row.text);
    int at = int(text.size());
    EXPECT_EQ(validator.validate(text, at), row.state) << row.text;
    EXPECT_EQ(text, QString::fromUtf8(row.text)) << "the input is never changed";
  }
  // A refusal flashes the field red for 40 ms.
  EXPECT_EQ(field.styleSheet(), QString::fromLatin1(BRKeywordValidator::kRefusedStyle));
  EXPECT_TRUE(WaitFor([&] { return field.styleSheet() == "color: black"; }, 5000));
  QString typed = "Pla";
  validator.fixup(typed);
  EXPECT_EQ(typed, "Places|Europe");
  QString empty;
  // Every keyword begins with the empty text, yet an empty field must stay empty and not be
  // completed to the first one.
  validator.fixup(empty);
  EXPECT_TRUE(empty.isEmpty());
}

}  // namespace
