// The stand-alone edit filmstrip over the fixture catalogue: a photo's record loads and its copies
// hold their own references, a folder is refused; the list keeps photos only; the leader opens a
// selected photo (one open at a time) and labels a photo with its pixel size; the strip's
// selection never becomes empty; every opened photo stays listed, a new load shows only its own;
// the cells' quick edits rotate through the current module only; a photo whose settings change
// elsewhere is redrawn at once and rendered again at the next reprocess tick.
#include <gtest/gtest.h>

#include "BrowseFixtures.h"
#include "HMPhotoSettingsLookup.h"
#include "IFilmstripFollower.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "QVNDServiceMsg.h"
#include "QVPhotoLocation.h"
#include "QVSelection.h"
#include "QVStandaloneEditFilmstripController.h"
#include "QVStandaloneEditFilmstripLeader.h"
#include "QVStandaloneEditItem.h"
#include "QVStandaloneEditItemController.h"
#include "QVStandaloneItemEditHandler.h"
#include "SettingsTestSupport.h"
#include "ZarvoFilmstripModel.h"
#include "ZarvoGraphicsView.h"

namespace {

using browsetest::ServicesTest;

// Configuring the edition comes before the base fixture's set-up, so the services that set-up
// brings up find it in place.
class SingleEditStrip : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
  }
};

TEST_F(SingleEditStrip, ARecordHoldsItsPhotoAndLocationOncePerCopy) {
  // A record built without a load is invalid, which is the same state a refused load leaves behind
  // further down.
  QVStandaloneEditItem empty;
  EXPECT_FALSE(empty.isValid());
  QVStandaloneEditItem item;
  ASSERT_EQ(item.load(keyOf(jpeg(2))), 0);
  ASSERT_TRUE(item.isValid());
  EXPECT_EQ(item.path().path(), jpeg(2));
  QVExplorePhoto* photo = item.photo();
  // This extra reference keeps the photo alive for the count checks after the copies are gone, and
  // it is paid back by the Release below. The count kept in held includes both it and the one item
  // owns.
  photo->AddRef();  // ours, to watch the count
  const int held = photo->RefCount();
  {
    // One copy comes from the constructor and one from assignment to an empty record, and each
    // must add its own reference: held + 2 while both live. The block ends their lives, so the
    // count can be checked again straight after it.
    QVStandaloneEditItem copy(item);
    QVStandaloneEditItem assigned;
    assigned = copy;
    EXPECT_EQ(photo->RefCount(), held + 2);
    EXPECT_EQ(assigned.location(), item.location());
    EXPECT_EQ(assigned.key(), item.key());
  }
  EXPECT_EQ(photo->RefCount(), held) << "each copy released what it held";
  photo->Release();
  QVStandaloneEditItem folder;
  QVExploreKey folderKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fRoot + "/sub", true), &folderKey), 0);
  // A key that resolves in the catalogue is not enough, because the load also looks at what the
  // key stands for. The record must stay invalid after the error, so isValid can be relied on
  // without the return value.
  EXPECT_EQ(folder.load(folderKey), 1005);
  EXPECT_FALSE(folder.isValid());
}

TEST_F(SingleEditStrip, TheListKeepsPhotosOnlyAndTheLeaderOpensOneAtATime) {
  QVStandaloneEditItemController list;
  QVExploreKey folderKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fRoot + "/sub", true), &folderKey), 0);
  // Four keys go in and two stay: the folder is refused and the second p01 is a duplicate. The
  // load does not stop at the folder, since p04 after it is listed, so an error result here does
  // not mean an empty list.
  EXPECT_EQ(list.load({keyOf(jpeg(1)), folderKey, keyOf(jpeg(4)), keyOf(jpeg(1))}), 1005);
  EXPECT_EQ(list.keys(), (QList<QVExploreKey>{keyOf(jpeg(1)), keyOf(jpeg(4))}));
  EXPECT_EQ(list.items().size(), 2);
  EXPECT_EQ(list.resultView()->count(), 2);

  // The leader is reference counted and ends with Release, not delete. It works on the list's
  // adaptor and view, so the list is declared first and outlives it.
  auto* leader = new QVStandaloneEditFilmstripLeader();
  leader->setModelAdaptor(list.modelAdaptor());
  leader->setDatasetView(list.resultView());
  EXPECT_EQ(leader->label(keyOf(jpeg(4)), 23), "480x640");
  EXPECT_EQ(leader->label(keyOf(jpeg(4)), 3), "p04.jpg");
  // The photo p07 is in the catalogue, but the label is only given for keys of the dataset view,
  // so the text is empty.
  EXPECT_EQ(leader->label(keyOf(jpeg(7)), 23), "") << "not in the strip";
  QList<QVExploreKey> opened;
  // Stands in for the real open and reports success with 0. The nested selectionChanged must
  // return without coming back here; otherwise each open would start another and the calls would
  // never end.
  leader->openForTesting = [&](const QVExploreKey& key) {
    opened << key;
    leader->selectionChanged(keyOf(jpeg(1)));  // selected again while the open runs: dropped
    return 0;
  };
  leader->selectionChanged(keyOf(jpeg(4)));
  leader->selectionChanged(QVExploreKey());  // no key: nothing
  leader->selectionChanged(keyOf(jpeg(1)));
  // The p01 picked during the first open left no entry, while the p01 picked after it did. The
  // guard therefore has to be lifted as soon as an open returns, or the strip would open one photo
  // and no more.
  EXPECT_EQ(opened, (QList<QVExploreKey>{keyOf(jpeg(4)), keyOf(jpeg(1))}));
  QVExploreKey doubled;
  leader->setDoubleClickCallback([&](const QVExploreKey& key) { doubled = key; });
  leader->doubleClick(keyOf(jpeg(1)));
  EXPECT_EQ(doubled, keyOf(jpeg(1)));
  leader->Release();
}

TEST_F(SingleEditStrip, TheStripsSelectionNeverBecomesEmpty) {
  ZarvoGraphicsView view;
  view.resize(800, 160);
  ZarvoFilmstripModel model;
  // The strip works with pointers to the view and the model, so both are declared before it and
  // destroyed after it.
  QVStandaloneEditFilmstripController strip(&view, &model, nullptr);
  QVSelection selection;
  strip.setSelection(&selection);
  struct Case {
    const char* what;
    int selected;  // keys selected before
    int change;    // keys more (or fewer) selected
    bool allowed;
  };
  // A change is allowed when selected + change is above zero: 2 - 1 = 1 passes, 3 - 3 = 0 does
  // not. The result counts and not the direction, so 0 + 0 is refused although it changes nothing.
  const Case cases[] = {
      {"the last one deselected", 1, -1, false}, {"one of two deselected", 2, -1, true},
      {"all of three deselected", 3, -3, false}, {"one more", 1, 1, true},
      {"the first one selected", 0, 1, true},    {"nothing to nothing", 0, 0, false},
  };
  const QList<QVExploreKey> keys{keyOf(jpeg(1)), keyOf(jpeg(2)), keyOf(jpeg(3))};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QList<QVSelectionKeyStatePair> pairs;
    // These pairs go straight into the selection object, which accepts an empty list. The rule
    // against emptiness belongs to the strip, which is why the cases starting from 0 can be set up
    // at all.
    for (int i = 0; i < c.selected; ++i)
      pairs.append({keys.at(i), i == 0 ? kQVSelectionStateMostSelected : kQVSelectionStateSelected});
    selection.setSelection(pairs);
    ASSERT_EQ(strip.selectionCount(), c.selected);
    EXPECT_EQ(strip.canChangeSelection(c.change), c.allowed);
  }
  // Through the strip's own clearing: the one selected photo stays selected.
  selection.setSelection({{keys.at(1), kQVSelectionStateMostSelected}});
  strip.clearSelection();
  EXPECT_EQ(selection.count(), 1);
  // The selection is declared after the strip and so is destroyed first. Detaching it here keeps
  // the strip from holding a pointer to a dead object.
  strip.setSelection(nullptr);
}

TEST_F(SingleEditStrip, EveryOpenedPhotoStaysListedAndANewLoadShowsOnlyItsOwn) {
  QVStandaloneEditItemController list;
  QList<QVExploreKey> twelve;
  // Counting down gives an order that sorting by file name would not, so an equal list proves that
  // the given order was kept.
  for (int i = 12; i >= 1; --i) twelve << keyOf(jpeg(i));
  ASSERT_EQ(list.load(twelve), 0);
  EXPECT_EQ(list.keys(), twelve) << "no limit of ten, the order given";
  EXPECT_EQ(list.resultView()->keys(), twelve);
  list.clearItems();
  ASSERT_EQ(list.load({keyOf(jpeg(3)), keyOf(jpeg(1))}), 0);
  EXPECT_EQ(list.resultView()->keys(), (QList<QVExploreKey>{keyOf(jpeg(3)), keyOf(jpeg(1))}));
  bool changed = false;
  EXPECT_EQ(list.update(keyOf(jpeg(5)), changed), 0);
  EXPECT_TRUE(changed);
  // The flag still holds true from the previous call, so reading false shows that update writes it
  // in both cases and callers need not reset it.
  EXPECT_EQ(list.update(keyOf(jpeg(3)), changed), 0);
  EXPECT_FALSE(changed) << "listed already";
  // A photo added by update goes to the front, and one that is already listed keeps its place: p03
  // stays second.
  EXPECT_EQ(list.keys(), (QList<QVExploreKey>{keyOf(jpeg(5)), keyOf(jpeg(3)), keyOf(jpeg(1))}));
  EXPECT_EQ(list.itemPath(keyOf(jpeg(3))), jpeg(3));
  // Removal here goes by path instead of key. From p05, p03, p01 it leaves p05, p01, and dropping
  // the last item then leaves p05 alone.
  list.removeItem(jpeg(3));
  list.removeLastItem();
  EXPECT_EQ(list.keys(), (QList<QVExploreKey>{keyOf(jpeg(5))}));
  EXPECT_EQ(list.resultView()->keys(), list.keys());
}

TEST_F(SingleEditStrip, TheCellsQuickEditsRotateThroughTheCurrentModuleOnly) {
  auto* leader = new QVStandaloneEditFilmstripLeader();
  QVStandaloneItemEditHandler* edits = leader->standaloneEditHandler();
  // The handler reached through the general accessor must be the very same object as the
  // stand-alone one. The cast to the base type makes the two pointers comparable.
  ASSERT_EQ(static_cast<ZarvoBrowserItemEditHandler*>(edits), leader->editHandler());
  const QList<QVExploreKey> keys{keyOf(jpeg(1))};
  EXPECT_EQ(edits->rotate(keys, true), 1003) << "no module is current";
  // Reads the rating afresh from the catalogue on each call. The item handed out belongs to the
  // caller and has to be released; -1 marks a failed read.
  auto ratingOf = [&] {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->readCopy(keys.first(), 0, &item), 0);
    const int rating = item ? static_cast<QVExplorePhoto*>(item)->rating() : -1;
    if (item) item->Release();
    return rating;
  };
  const int before = ratingOf();
  BItemMetadataParams rating;
  // The remainder keeps the new value within 0 to 5 and different from the current one (0 becomes
  // 1, 5 becomes 0), so a write that did happen could not go unnoticed.
  rating.rating = (before + 1) % 6;
  // These four calls answer 0 without doing anything, so a zero from this handler is no proof that
  // an edit was stored.
  EXPECT_EQ(edits->metadataEdit(keys, rating), 0);
  EXPECT_EQ(edits->selectCheckmark(keys, true), 0);
  EXPECT_EQ(edits->selectHdrBracket(keys, true), 0);
  EXPECT_EQ(edits->selectBaseExposure(keys.first(), true), 0);
  EXPECT_EQ(ratingOf(), before) << "the edit changed nothing";
  leader->Release();
}

// What the strip was told, by kind and key.
class Follower : public IFilmstripFollower {
 public:
  void datasetChanged() override {}
  void newImageAvailable(const QVExploreKey& key) override { pictures << key; }
  void itemChanged(const QVExploreKey&) override {}
  void itemMetadataChanged(const QVExploreKey& key) override { badges << key; }
  void rekey(const QVExploreKey&, const QVExploreKey&) override {}
  // Keys are appended for each notice and never removed by the class, so the test clears a list
  // before it waits for a new notice.
  QList<QVExploreKey> pictures, badges;
};

TEST_F(SingleEditStrip, APhotoWhoseSettingsChangeIsRedrawnAndRenderedAgainAtTheNextTick) {
  QVStandaloneEditItemController list;
  ASSERT_EQ(list.load({keyOf(jpeg(1)), keyOf(jpeg(2))}), 0);
  auto* leader = new QVStandaloneEditFilmstripLeader();
  leader->setModelAdaptor(list.modelAdaptor());
  leader->setDatasetView(list.resultView());
  Follower follower;
  leader->setFollower(&follower);
  EXPECT_EQ(leader->reprocessTimer().interval(), 1000);
  // The timer already runs before any photo has changed; a change only adds to the list that the
  // next tick works through.
  EXPECT_TRUE(leader->reprocessTimer().isActive());
  const QVExploreKey key = keyOf(jpeg(2));
  QString guid;
  // Service messages name a photo by its guid, while the follower is told its key. The leader has
  // to translate between them, and its reprocess list holds guids.
  ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(key, &guid), 0);
  QVNDServiceMsg changed;
  changed.kind = 203;
  changed.guid = guid;
  ASSERT_EQ(QVNDService::sharedInstance()->postMessagesForTesting({changed}), 0);
  ASSERT_TRUE(browsetest::WaitFor([&] { return follower.badges.contains(key); }, 10000)) << "its badges redrawn";
  EXPECT_TRUE(follower.pictures.contains(key)) << "its strip picture stale at once";
  EXPECT_EQ(leader->reprocessList(), QStringList{guid});
  // Emptied so that the picture notice checked next can only come from the tick, not from the
  // change itself.
  follower.pictures.clear();
  ASSERT_TRUE(browsetest::WaitFor([&] { return leader->reprocessed == 1; }, 5000)) << "rendered again at the tick";
  // Equality with a one-key list also rules out a second notice for the same photo or one for p01.
  EXPECT_EQ(follower.pictures, QList<QVExploreKey>{key});
  EXPECT_TRUE(leader->reprocessList().isEmpty());
  // Removed settings: the entry cleared and the badges redrawn, nothing rendered again.
  follower.badges.clear();
  // The copy keeps the guid, so the two messages differ in kind alone.
  QVNDServiceMsg removed = changed;
  removed.kind = 208;
  ASSERT_EQ(QVNDService::sharedInstance()->postMessagesForTesting({removed}), 0);
  ASSERT_TRUE(browsetest::WaitFor([&] { return follower.badges.contains(key); }, 10000));
  EXPECT_EQ(HMPhotoSettingsLookup::sharedInstance()->lookupPhotoSettings(key), 0u);
  EXPECT_TRUE(leader->reprocessList().isEmpty());
  // The follower lives on the stack, so it is detached before the leader is let go.
  leader->setFollower(nullptr);
  leader->Release();
}

}  // namespace
