// The main grid under catalogue changes, over the real catalogue and a filtered listing: a photo
// whose rating another command changed is checked against the filter again and leaves the view
// when it fails it; a change by the grid's own edit command is left to that command. The shown
// folder removed or renamed away on disk empties the grid and the catalogue of its photos.
#include <gtest/gtest.h>

#include "BRController.h"
#include "BRGridController.h"
#include "BrowseFixtures.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreDSWatcher.h"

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

// The shown folder goes from the disk while the grid shows it, removed or renamed away by another
// program: with no input the grid empties and says "No Photos Found", and its photos leave the
// catalogue (their rows are kept for their keys, should the folder come back).
TEST_F(GridChanges, AShownFolderThatGoesEmptiesTheGrid) {
  struct Row {
    const char* what;
    QString program;
    QStringList args;  // %1: the folder
  };
  const Row rows[] = {
      {"removed", "/bin/rm", {"-r", "%1"}},
      {"renamed away", "/bin/mv", {"%1", "%1.away"}},
  };
  browsetest::BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  BRGridController* grid = controller.gridController();
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const QString folder = fRoot + QStringLiteral("/shown%1").arg(++n);
    ASSERT_TRUE(browsetest::RunProgram("/bin/cp", {"-R", fRoot + "/sub", folder}));
    ASSERT_EQ(controller.openPath(QVQtPath(folder, true)), 0);
    ASSERT_TRUE(WaitFor([&] { return grid->count() == 2; }, 20000)) << "the folder was not shown";
    const QList<QVExploreKey> shown = grid->keys();
    QStringList args;
    for (const QString& arg : row.args) args << QString(arg).replace("%1", folder);
    ASSERT_TRUE(browsetest::RunProgram(row.program, args));
    EXPECT_TRUE(WaitFor([&] { return grid->count() == 0 && grid->message() == QStringLiteral("No Photos Found"); },
                        20000))
        << "the grid shows " << grid->count() << " photos and says \"" << grid->message().toStdString() << "\"";
    for (const QVExploreKey& key : shown) {
      CBaseCore* read = nullptr;
      QVExploreService::sharedInstance()->readPhotoCopy(key, &read);
      EXPECT_EQ(read, nullptr) << "the catalogue still holds a photo of the folder gone";
      if (read) read->Release();
    }
  }
}

}  // namespace
