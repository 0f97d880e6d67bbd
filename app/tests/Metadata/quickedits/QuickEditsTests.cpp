// The quick metadata edits over the real catalogue, preview service and grid: each kind of edit
// on one photo, several and a gone key reaching the catalogue and the cells, undone and redone
// key by key; refused labels and empty selections writing nothing; auto-advance after a user's
// edit only; the multi-photo question; the merged metadata and the flag conversion across threads.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include <atomic>
#include <thread>
#include <vector>

#include "BRAutoAdvanceRules.h"
#include "BREditMetaDataMsg.h"
#include "BRUndoCmdEditMetaData.h"
#include "BRUtils.h"
#include "BrowseEditSupport.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVMenuText.h"
#include "ZarvoMessageBox.h"

namespace {

using browsetest::CatalogueMarks;
using browsetest::Marks;

class QuickEdits : public browsetest::BrowseEditsTest {};

// Each edit kind over one photo, three photos (written on the command's worker under the
// progress window) and a list holding a gone key: the catalogue's rows and the cells' badges
// show the new value; undo gives each photo back its own old value; redo sets them again.
TEST_F(QuickEdits, EachEditReachesTheCatalogueAndTheCellsAndUndoRestoresEachPhotosOwnValue) {
  struct Row {
    const char* what;
    QList<int> photos;
    bool goneKey;
    std::function<int(BRController&, const QList<QVExploreKey>&)> edit;
    std::function<bool(const Marks&)> edited;
  };
  const Row rows[] = {
      {"rating of one",
       {2},
       false,
       [](BRController& c, const QList<QVExploreKey>& k) { return c.saveRating(k, 3); },
       [](const Marks& m) { return m.rating == 3; }},
      {"rating of three",
       {1, 2, 3},
       false,
       [](BRController& c, const QList<QVExploreKey>& k) { return c.saveRating(k, 5); },
       [](const Marks& m) { return m.rating == 5; }},
      {"label of one",
       {4},
       false,
       [](BRController& c, const QList<QVExploreKey>& k) { return c.saveLabel(k, QStringLiteral("Green")); },
       [](const Marks& m) { return m.label == 3; }},
      {"label cleared by None",
       {2, 3},
       false,
       [](BRController& c, const QList<QVExploreKey>& k) { return c.saveLabel(k, QStringLiteral("None")); },
       [](const Marks& m) { return m.label == 0; }},
      {"like of two",
       {5, 6},
       false,
       [](BRController& c, const QList<QVExploreKey>& k) { return c.saveUserFlag(k, kBrowserItemUserFlagLike); },
       [](const Marks& m) { return m.flag == 4; }},
      {"dislike of one",
       {7},
       false,
       [](BRController& c, const QList<QVExploreKey>& k) { return c.saveUserFlag(k, kBrowserItemUserFlagReject); },
       [](const Marks& m) { return m.flag == 2; }},
      {"capture date",
       {8},
       false,
       [](BRController& c, const QList<QVExploreKey>& k) {
         return c.editMetaDataProperty(BREditMetaDataTypeCaptureDate, QDateTime(QDate(2020, 2, 29), QTime(12, 30)), k)
                    ? 1
                    : 0;
       },
       [](const Marks& m) { return m.capture == QDateTime(QDate(2020, 2, 29), QTime(12, 30)); }},
      {"rating with a gone key",
       {9, 10},
       true,
       [](BRController& c, const QList<QVExploreKey>& k) { return c.saveRating(k, 1); },
       [](const Marks& m) { return m.rating == 1; }},
  };
  for (const Row& row : rows) {
    QList<QVExploreKey> keys;
    QList<Marks> before;
    for (int i : row.photos) {
      keys << photo(i);
      before << CatalogueMarks(photo(i));
    }
    if (row.goneKey) {
      const QVExploreKey gone = photo(11);
      ASSERT_EQ(QVExploreService::sharedInstance()->remove(gone, QStringLiteral("test")), 0);
      keys.insert(1, gone);
    }
    ASSERT_EQ(row.edit(controller(), keys), 1) << row.what;
    QCoreApplication::processEvents();
    for (int n = 0; n < row.photos.size(); ++n) {
      const QVExploreKey key = photo(row.photos.at(n));
      EXPECT_TRUE(row.edited(CatalogueMarks(key))) << row.what << " photo " << row.photos.at(n);
      const BItemMetadataParams cell = badge(key);
      const Marks now = CatalogueMarks(key);
      EXPECT_EQ(cell.rating, now.rating) << row.what;
      EXPECT_EQ(cell.userFlag, BRUtils::convertUserFlag(now.flag)) << row.what;
    }
    KTZUndoStack* history = BRPlugin::sharedInstance()->undoStack();
    ASSERT_TRUE(history->canUndo()) << row.what;
    history->undo();
    for (int n = 0; n < row.photos.size(); ++n) {
      const Marks now = CatalogueMarks(photo(row.photos.at(n)));
      EXPECT_TRUE(now == before.at(n)) << row.what << " photo " << row.photos.at(n) << ": rating " << now.rating
                                       << " was " << before.at(n).rating;
      EXPECT_EQ(now.capture, before.at(n).capture) << row.what;
    }
    history->redo();
    for (int i : row.photos) EXPECT_TRUE(row.edited(CatalogueMarks(photo(i)))) << row.what << " redone";
  }
}

// A RAW+JPEG pair with grouping on: the edit of the raw (the detail views' form and the
// selection's) reaches its JPEG too, and undo gives each its own old value back.
TEST_F(QuickEdits, ARawPlusJpegPairIsEditedTogether) {
  const QString raw = fRoot + "/pair.cr2";
  const QString jpg = fRoot + "/pair.jpg";
  ASSERT_TRUE(QFile::copy(fRoot + "/raw/bench-000.cr2", raw));
  ASSERT_TRUE(QFile::copy(jpeg(1), jpg));
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFolderSync({fRootKey}, 12, 2, {}), 0);
  HMSettings::sharedInstance()->setGroupRawPlusJpg(true);
  ASSERT_EQ(controller().openPath(QVQtPath(fRoot, true), kLocSourceUnknown), 0);
  controller().refreshView();
  const QVExploreKey rawKey = keyOf(raw);
  const QVExploreKey jpgKey = keyOf(jpg);
  ASSERT_TRUE(browsetest::WaitFor([&] { return grid()->groupedJpgKeyForRawKey(rawKey) == jpgKey; }, 20000))
      << "the pair is grouped";
  const Marks rawBefore = CatalogueMarks(rawKey);
  const Marks jpgBefore = CatalogueMarks(jpgKey);
  ASSERT_EQ(controller().saveRatingForMostSelected(rawKey, 4), 1);
  EXPECT_EQ(CatalogueMarks(rawKey).rating, 4);
  EXPECT_EQ(CatalogueMarks(jpgKey).rating, 4) << "the grouped JPEG with it";
  controller().setSelection({rawKey}, true);
  EXPECT_EQ(controller().getSelectedKeysForView(false, true), (QList<QVExploreKey>{rawKey, jpgKey}));
  BRPlugin::sharedInstance()->onUndoMenuSlot();
  EXPECT_EQ(CatalogueMarks(rawKey).rating, rawBefore.rating);
  EXPECT_EQ(CatalogueMarks(jpgKey).rating, jpgBefore.rating);
  HMSettings::sharedInstance()->setGroupRawPlusJpg(false);
}

// What bad input gets: nothing written and nothing pushed.
TEST_F(QuickEdits, RefusedEditsWriteNothingAndPushNothing) {
  const Marks before = CatalogueMarks(photo(3));
  const int pushed = controller().pushedEditsForTesting();
  EXPECT_EQ(controller().saveRating({}, 3), 0) << "an empty selection";
  EXPECT_EQ(controller().saveLabel({photo(3)}, QStringLiteral("Orange")), 0) << "a label of no label set";
  EXPECT_EQ(controller().saveLabel({photo(3)}, QStringLiteral("red")), 0) << "names are matched exactly";
  EXPECT_EQ(controller().pushedEditsForTesting(), pushed);
  EXPECT_TRUE(CatalogueMarks(photo(3)) == before);
  // "" clears the label as "None" does.
  ASSERT_EQ(controller().saveLabel({photo(3)}, QStringLiteral("Red")), 1);
  EXPECT_EQ(CatalogueMarks(photo(3)).label, 1);
  ASSERT_EQ(controller().saveLabel({photo(3)}, QString()), 1);
  EXPECT_EQ(CatalogueMarks(photo(3)).label, 0);
}

// A write the catalogue refuses (here: a rating out of its range) leaves the photo and the
// history as they were.
TEST_F(QuickEdits, AWriteTheCatalogueRefusesLeavesTheHistoryAndTheCellAlone) {
  const Marks before = CatalogueMarks(photo(2));
  const int pushed = controller().pushedEditsForTesting();
  EXPECT_EQ(controller().saveRating({photo(2)}, 9), 0);
  EXPECT_EQ(controller().pushedEditsForTesting(), pushed);
  EXPECT_TRUE(CatalogueMarks(photo(2)) == before);
  EXPECT_EQ(badge(photo(2)).rating, before.rating);
}

// Auto-advance: never with the setting off; with it on the selection moves to the next photo
// after a menu's edit and undo brings it back; an edit from outside a user's action never moves it.
TEST_F(QuickEdits, AutoAdvanceFollowsOnlyAUsersEditWithTheSettingOn) {
  const QList<QVExploreKey> order = grid()->keys();
  const int at = order.indexOf(photo(2));
  ASSERT_GE(at, 0);
  ASSERT_LT(at + 1, order.size());
  QAction* threeStars = nullptr;
  for (QAction* action : menus()->subMenu(BRMenuView::kPhotoRatingMenu)->actions())
    if (action->property(BRUtils::kStarsPropertyName).toInt() == 3) threeStars = action;
  ASSERT_NE(threeStars, nullptr);
  struct Row {
    const char* what;
    bool setting;
    bool fromMenu;
    bool moves;
  } rows[] = {{"setting off", false, true, false},
              {"setting on, the menu's edit", true, true, true},
              {"setting on, an edit from the catalogue's side", true, false, false}};
  for (const Row& row : rows) {
    HMSettings::sharedInstance()->setBrowseDoAutoAdvance(row.setting);
    controller().setSelection({photo(2)}, true);
    if (row.fromMenu) {
      threeStars->trigger();
    } else {
      auto* command =
          new BRUndoCmdEditMetaData(&controller(), grid(), {photo(2)}, BREditMetaDataMsg(BREditMetaDataTypeRating, 2));
      command->redo();
      delete command;
    }
    const QVExploreKey expected = row.moves ? order.at(at + 1) : photo(2);
    EXPECT_EQ(grid()->mostSelectedKey(), expected) << row.what;
    EXPECT_EQ(grid()->selectionKeys(), QList<QVExploreKey>{expected}) << row.what;
    if (row.moves) {
      BRPlugin::sharedInstance()->onUndoMenuSlot();
      EXPECT_EQ(grid()->mostSelectedKey(), photo(2)) << row.what << ": undo moves back";
    }
  }
}

// The marker table: single markers as the rule says; a nested marker's end leaves the outer
// action marked (a count), so the outer edit still advances.
TEST(AutoAdvanceRules, MarkersAnswerByTheSettingAndNest) {
  apptest::ConfigureEdition();
  HMSettings* settings = HMSettings::sharedInstance();
  struct Row {
    const char* what;
    bool setting;
    int markers;
    bool innerEnded;
    bool active;
  } rows[] = {{"off, outside", false, 0, false, false}, {"off, inside", false, 1, false, false},
              {"on, outside", true, 0, false, false},   {"on, inside", true, 1, false, true},
              {"on, two nested", true, 2, false, true}, {"on, after the inner ended", true, 2, true, true}};
  for (const Row& row : rows) {
    settings->setBrowseDoAutoAdvance(row.setting);
    BRAutoAdvanceRules rules;
    std::vector<std::unique_ptr<BRAutoAdvanceRulesEnabled>> markers;
    for (int i = 0; i < row.markers; ++i) markers.push_back(std::make_unique<BRAutoAdvanceRulesEnabled>(rules));
    if (row.innerEnded) markers.pop_back();
    EXPECT_EQ(rules.isAutoAdvanceActive(), row.active) << row.what;
    markers.clear();
    EXPECT_FALSE(rules.isAutoAdvanceActive()) << row.what << ": every marker ended";
  }
  settings->setBrowseDoAutoAdvance(false);
}

// A field edit of two photos asks once; "don't ask again" holds whatever the answer, Cancel too.
TEST_F(QuickEdits, TheMultiPhotoQuestionIsAskedOnceAndDontAskAgainHoldsOnCancel) {
  int asked = 0;
  QString informative;
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
    ++asked;
    informative = record.informativeText;
    if (record.checkBox) record.checkBox->setChecked(true);
    return QStringLiteral("Cancel");
  });
  const QList<QVExploreKey> two{photo(2), photo(3)};
  EXPECT_TRUE(controller().editMetaDataAllowed({photo(2)})) << "one photo is not asked about";
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(controller().editMetaDataAllowed(two));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(informative, QStringLiteral("Metadata change will be applied to the 2 selected photos."));
  EXPECT_FALSE(HMSettings::sharedInstance()->browseShowEditMultipleMetaDataWarning());
  EXPECT_TRUE(controller().editMetaDataAllowed(two)) << "not asked again";
  EXPECT_EQ(asked, 1);
  ZarvoMessageBox::setResponder(nullptr);
}

// The merged metadata: one photo's record, or the fields several photos share; copies taken on
// other threads while the main thread replaces it.
TEST_F(QuickEdits, TheMergedMetadataIsReadFromOtherThreadsWhileTheSelectionChanges) {
  ASSERT_EQ(controller().saveRating({photo(4), photo(10)}, 4), 1);
  controller().setSelection({photo(4)}, true);
  QVExploreMetadataProperties* one = controller().selectedMetaDataPropertiesCopy();
  ASSERT_NE(one, nullptr);
  {
    QVExploreMetadataLocker lock(one);
    EXPECT_TRUE(one->hasRating());
    EXPECT_EQ(one->rating(), 4);
  }
  one->Release();
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t)
    readers.emplace_back([&] {
      while (!stop.load()) {
        if (QVExploreMetadataProperties* record = controller().selectedMetaDataPropertiesCopy()) {
          {
            QVExploreMetadataLocker lock(record);
            if (record->hasRating() && record->rating() >= 0) reads.fetch_add(1);
          }
          record->Release();
        }
      }
    });
  for (int n = 0; n < 50; ++n) {
    controller().setSelection(n % 2 ? QList<QVExploreKey>{photo(4), photo(10)} : QList<QVExploreKey>{photo(5)}, true);
    QCoreApplication::processEvents();
  }
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_GT(reads.load(), 0);
  controller().setSelection({photo(4), photo(10)}, true);
  QVExploreMetadataProperties* both = controller().selectedMetaDataPropertiesCopy();
  ASSERT_NE(both, nullptr);
  {
    QVExploreMetadataLocker lock(both);
    EXPECT_EQ(both->rating(), 4) << "a rating both photos share";
  }
  both->Release();
}

// The like flag's conversion is a pure function: called from four threads while the main
// thread builds and checks the like menu.
TEST(FlagConversion, TheCellFlagOfACatalogueFlagIsSafeOnAnyThread) {
  const std::pair<int, BrowserItemUserFlag> table[] = {{0, kBrowserItemUserFlagNone},
                                                       {2, kBrowserItemUserFlagReject},
                                                       {4, kBrowserItemUserFlagLike},
                                                       {6, kBrowserItemUserFlagNone},
                                                       {-1, kBrowserItemUserFlagNone}};
  for (const auto& row : table) EXPECT_EQ(BRUtils::metadataUserFlagToWidgetFlag(row.first), row.second) << row.first;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100000; ++i) {
        const auto& row = table[(i + t) % 5];
        if (BRUtils::metadataUserFlagToWidgetFlag(row.first) != row.second) wrong.fetch_add(1);
      }
    });
  auto* record = new QVExploreMetadataProperties();
  record->setUserFlag(4);
  for (int n = 0; n < 50; ++n) {
    QMenu menu;
    for (const QString* text : {&QVMenuText::kLikeMenuLike, &QVMenuText::kLikeMenuDislike, &QVMenuText::kLikeMenuClear})
      menu.addAction(*text)->setCheckable(true);
    BRUtils::updateLikeMenu(&menu, record);
    EXPECT_TRUE(menu.actions().at(0)->isChecked());
    EXPECT_FALSE(menu.actions().at(1)->isChecked());
  }
  record->Release();
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
