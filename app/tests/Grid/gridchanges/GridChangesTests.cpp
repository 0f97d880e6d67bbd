// The main grid under catalogue changes, over the real catalogue and a filtered listing: a photo
// whose rating another command changed is checked against the filter again and leaves the view
// when it fails it; a change by the grid's own edit command is left to that command.
#include <gtest/gtest.h>

#include "BRController.h"
#include "BRGridController.h"
#include "BrowseFixtures.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"

namespace {

using browsetest::WaitFor;

class GridChanges : public browsetest::ServicesTest {
 protected:
  void Rate(const QVExploreKey& key, int rating, const QString& source) {
    CBaseCore* read = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readPhotoCopy(key, &read), 0);
    QVRef<CBaseCore> owned(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    ASSERT_NE(photo, nullptr);
    {
      QVExploreItemLocker lock(photo);
      photo->setRating(rating);
    }
    ASSERT_EQ(QVExploreService::sharedInstance()->update(read, QVExploreService::kUpdateMarksOnly, source), 0);
  }
};

TEST_F(GridChanges, AnotherCommandsRatingReFiltersThePhotoAndTheGridsOwnEditDoesNot) {
  browsetest::BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  BRGridController* grid = controller.gridController();
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  ASSERT_TRUE(browse.waitListed());
  auto* filter = new QVExploreSearchNode();
  filter->leftParams().setRating({3}, kSearchOpGreaterThanOrEqual);
  controller.setFilterNode(filter);
  filter->Release();
  ASSERT_EQ(controller.refreshView(), 0);
  ASSERT_TRUE(browse.waitListed());
  // Rated i % 6: p03, p04, p05, p09, p10, p11 pass.
  ASSERT_FALSE(grid->keys().contains(keyOf(jpeg(1))));
  const QVExploreKey own = keyOf(jpeg(5)), other = keyOf(jpeg(4));
  ASSERT_TRUE(grid->keys().contains(own));
  ASSERT_TRUE(grid->keys().contains(other));
  const int shown = grid->count();
  const quint64 generation = controller.gridGeneration();
  // The grid's own edit first: no listing for it; then another command's, which lists again.
  Rate(own, 1, QStringLiteral("BRUndoCmdEditMetaData rating"));
  Rate(other, 1, QStringLiteral("another program"));
  ASSERT_TRUE(WaitFor([&] { return !grid->keys().contains(other) && browse.waitListed(10); }, 20000))
      << "the photo rated elsewhere stayed in the filtered view";
  EXPECT_EQ(controller.gridGeneration(), generation + 1) << "one listing, for the other command's change alone";
  EXPECT_LT(grid->count(), shown);
}

}  // namespace
