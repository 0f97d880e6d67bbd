// The main window's common rating, like and colour controls over a started browse of the real
// catalogue: they show the selection's values (mixed where the photos differ), a change marks
// every selected photo in one undoable step, and nothing is saved while inactive or unselected.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "BRCommonMetadataController.h"
#include "BRUtils.h"
#include "HMConstants.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "BrowseEditSupport.h"
#include "KTZUndoStack.h"
#include "ZarvoColorButton.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoRatingWidget.h"

namespace {

using browsetest::CatalogueMarks;

// A host whose window holds the three common controls.
class ControlsHost : public browsetest::MenuBarHost {
 public:
  QWidget* ratingWidget() const override { return rating.get(); }
  QWidget* likeDislikeWidget() const override { return like.get(); }
  QWidget* colorButton() const override { return color.get(); }
  std::unique_ptr<ZarvoRatingWidget> rating = std::make_unique<ZarvoRatingWidget>();
  std::unique_ptr<ZarvoLikeDislikeWidget> like = std::make_unique<ZarvoLikeDislikeWidget>();
  std::unique_ptr<ZarvoColorButton> color = std::make_unique<ZarvoColorButton>();
};

class ControlsBrowse : public browsetest::HostHolder<ControlsHost>, public browsetest::StartedBrowse {
 public:
  ControlsBrowse() : StartedBrowse(&host) {}
};

class CommonControls : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    HMSettings::sharedInstance()->setBrowseDoAutoAdvance(false);
    browsetest::ServicesTest::SetUp();
    ASSERT_EQ(QVExploreService::sharedInstance()->catalogFolderSync({fRootKey}, 12, 2, {}), 0);
    fBrowse = std::make_unique<ControlsBrowse>();
    ASSERT_EQ(controller().openPath(QVQtPath(fRoot, true)), 0);
    ASSERT_TRUE(browsetest::WaitFor([&] { return controller().gridController()->count() > 0; }, 20000));
    // Each photo's own rating to start from: 2, 4 and 3.
    for (const auto& [i, stars] : {std::pair{1, 2}, std::pair{2, 4}, std::pair{3, 3}})
      ASSERT_EQ(controller().saveRating({photo(i)}, stars), 1);
  }
  void TearDown() override {
    fBrowse.reset();
    browsetest::ServicesTest::TearDown();
  }
  BRController& controller() { return *fBrowse->controller; }
  ZarvoRatingWidget* stars() { return fBrowse->host.rating.get(); }
  QVExploreKey photo(int i) { return keyOf(jpeg(i)); }
  // Selects the photos and waits for the stars to show the selection (the controls are set
  // through a queued signal).
  void select(const QList<int>& photos) {
    QList<QVExploreKey> keys;
    for (int i : photos) keys << photo(i);
    controller().setSelection(keys, true);
    controller().updateMetadataEditPane();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // Presses the colour button and, in the menu that opens, triggers the entry of label ("" when
  // the menu did not open or has no such entry).
  QString chooseColour(const QString& label) {
    QString offered;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions())
        if (action->property(BRUtils::kLabelPropertyName).toString() == label) {
          offered = label;
          menu->close();
          action->trigger();
          return;
        }
      menu->close();
    });
    ZarvoColorButton* button = fBrowse->host.color.get();
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return offered;
  }
  std::unique_ptr<ControlsBrowse> fBrowse;
};

TEST_F(CommonControls, TheStarsShowTheSelectionMixedOrItsOneRating) {
  select({1, 2});
  EXPECT_TRUE(stars()->isMixed());
  EXPECT_EQ(stars()->rating(), 0);
  select({3});
  EXPECT_FALSE(stars()->isMixed());
  EXPECT_EQ(stars()->rating(), 3);
  // Two photos that agree show their rating, not the mixed state.
  ASSERT_EQ(controller().saveRating({photo(1)}, 4), 1);
  select({1, 2});
  EXPECT_FALSE(stars()->isMixed());
  EXPECT_EQ(stars()->rating(), 4);
  // Showing values is no edit.
  EXPECT_EQ(CatalogueMarks(photo(3)).rating, 3);
}

TEST_F(CommonControls, AStarRatesEverySelectedPhotoInOneStepAndUndoGivesEachItsOwn) {
  select({1, 2, 3});
  ASSERT_TRUE(stars()->isMixed());
  KTZUndoStack* history = BRPlugin::sharedInstance()->undoStack();
  QSignalSpy steps(history, &KTZUndoStack::undoCommandPushed);
  stars()->setRating(5);  // what a click on the fifth star does
  for (int i : {1, 2, 3}) EXPECT_EQ(CatalogueMarks(photo(i)).rating, 5) << i;
  EXPECT_EQ(steps.count(), 1);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(stars()->rating(), 5);
  history->undo();
  EXPECT_EQ(CatalogueMarks(photo(1)).rating, 2);
  EXPECT_EQ(CatalogueMarks(photo(2)).rating, 4);
  EXPECT_EQ(CatalogueMarks(photo(3)).rating, 3);
}

TEST_F(CommonControls, TheLikeControlShowsTheSelectionsMarkAndMarksEveryPhotoInOneStep) {
  ZarvoLikeDislikeWidget* like = fBrowse->host.like.get();
  ASSERT_EQ(controller().saveUserFlag({photo(1)}, kBrowserItemUserFlagLike), 1);
  select({1});
  EXPECT_EQ(like->flag(), 2);
  EXPECT_TRUE(like->likeButton()->isChecked());
  // A liked and an unmarked photo: neither mark is shown.
  select({1, 2});
  EXPECT_EQ(like->flag(), 0);
  EXPECT_FALSE(like->likeButton()->isChecked());
  EXPECT_FALSE(like->dislikeButton()->isChecked());

  select({1, 2, 3});
  KTZUndoStack* history = BRPlugin::sharedInstance()->undoStack();
  QSignalSpy steps(history, &KTZUndoStack::undoCommandPushed);
  like->dislikeButton()->click();
  for (int i : {1, 2, 3}) EXPECT_EQ(CatalogueMarks(photo(i)).flag, 2) << i;
  EXPECT_EQ(steps.count(), 1);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(like->dislikeButton()->isChecked());
  history->undo();
  EXPECT_EQ(CatalogueMarks(photo(1)).flag, 4);
  EXPECT_EQ(CatalogueMarks(photo(2)).flag, 0);
  EXPECT_EQ(CatalogueMarks(photo(3)).flag, 0);
}

TEST_F(CommonControls, TheColourButtonsMenuLabelsTheSelectionAndTheButtonShowsItsColour) {
  ZarvoColorButton* button = fBrowse->host.color.get();
  const int third = CatalogueMarks(photo(3)).label;
  ASSERT_EQ(controller().saveLabel({photo(1)}, QStringLiteral("Red")), 1);
  ASSERT_EQ(controller().saveLabel({photo(2)}, QStringLiteral("Green")), 1);
  select({1});
  EXPECT_EQ(button->color(), BRUtils::getMetadataColorFromLabel(QStringLiteral("Red")));
  // Two labels: the button shows no colour.
  select({1, 2});
  EXPECT_FALSE(button->color().isValid());

  select({1, 2, 3});
  KTZUndoStack* history = BRPlugin::sharedInstance()->undoStack();
  QSignalSpy steps(history, &KTZUndoStack::undoCommandPushed);
  ASSERT_EQ(chooseColour(QStringLiteral("Blue")), QStringLiteral("Blue"));
  for (int i : {1, 2, 3}) EXPECT_EQ(CatalogueMarks(photo(i)).label, 4) << i;
  EXPECT_EQ(steps.count(), 1);
  EXPECT_EQ(button->color(), BRUtils::getMetadataColorFromLabel(QStringLiteral("Blue")));
  // The browse history keeps one step: undo gives each photo its own label.
  history->undo();
  EXPECT_EQ(CatalogueMarks(photo(1)).label, 1);
  EXPECT_EQ(CatalogueMarks(photo(2)).label, 3);
  EXPECT_EQ(CatalogueMarks(photo(3)).label, third);
  // The menu's first entry takes the label away, and the colour with it.
  ASSERT_EQ(chooseColour(QStringLiteral("None")), QStringLiteral("None"));
  for (int i : {1, 2, 3}) EXPECT_EQ(CatalogueMarks(photo(i)).label, 0) << i;
  EXPECT_FALSE(button->color().isValid());
  EXPECT_EQ(steps.count(), 2);
  // Without a selection nothing is saved.
  select({});
  chooseColour(QStringLiteral("Red"));
  EXPECT_EQ(steps.count(), 2);
  EXPECT_EQ(CatalogueMarks(photo(3)).label, 0);
}

// The edit module shows the same stars: while it is the current module they rate the browse
// selection, though the browse module itself is not active.
TEST_F(CommonControls, WhileTheEditModuleIsShownTheStarsRateTheBrowseSelection) {
  select({2});
  ASSERT_EQ(controller().deactivate(), 0);
  KTZUndoStack* history = BRPlugin::sharedInstance()->undoStack();
  QSignalSpy steps(history, &KTZUndoStack::undoCommandPushed);
  stars()->setRating(1);
  EXPECT_EQ(steps.count(), 0) << "the browse module gone and no module shown";
  EXPECT_EQ(CatalogueMarks(photo(2)).rating, 4);

  auto module = [](const QString& id) {
    HMPlugin* plugin = new HMPlugin();
    plugin->info().pluginID = id;
    return plugin;
  };
  HMPlugin* edit = module(HMConstants::kQVKTZPluginIDProcess);
  HMPlugin* other = module(QStringLiteral("com.example.other"));
  emit HMPluginMgr::sharedInstance()->pluginSwitched(edit);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(stars()->rating(), 4) << "the stars show the selection's rating";
  stars()->setRating(2);
  EXPECT_EQ(CatalogueMarks(photo(2)).rating, 2);
  EXPECT_EQ(steps.count(), 1);
  // Another module: the stars edit nothing.
  emit HMPluginMgr::sharedInstance()->pluginSwitched(other);
  stars()->setRating(5);
  EXPECT_EQ(CatalogueMarks(photo(2)).rating, 2);
  EXPECT_EQ(steps.count(), 1);
  edit->Release();
  other->Release();
}

TEST_F(CommonControls, NothingIsSavedWithoutASelectionOrWhileInactiveAndActivatingTwiceConnectsOnce) {
  KTZUndoStack* history = BRPlugin::sharedInstance()->undoStack();
  QSignalSpy steps(history, &KTZUndoStack::undoCommandPushed);
  select({});
  stars()->setRating(1);
  EXPECT_EQ(steps.count(), 0);
  EXPECT_EQ(CatalogueMarks(photo(1)).rating, 2);

  // Each connected controller makes its own edit of a change: a second one activated twice adds
  // one, and none once it is deactivated.
  select({1});
  auto edits = [&](int to) {
    const int before = int(steps.count());
    stars()->setRating(to);
    return int(steps.count()) - before;
  };
  EXPECT_EQ(edits(1), 1);
  BRCommonMetadataController common(&controller());
  EXPECT_EQ(common.activate(), 0);
  EXPECT_EQ(common.activate(), 0);
  EXPECT_TRUE(common.isActive());
  EXPECT_EQ(edits(2), 2);
  EXPECT_EQ(common.deactivate(), 0);
  EXPECT_EQ(common.deactivate(), 0);
  EXPECT_FALSE(common.isActive());
  EXPECT_EQ(edits(3), 1);
  // Without a browse controller nothing connects.
  BRCommonMetadataController none(nullptr);
  EXPECT_EQ(none.activate(), 0);
  EXPECT_FALSE(none.isActive());
}

}  // namespace
