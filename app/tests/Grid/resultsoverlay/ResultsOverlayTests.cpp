// The results overlay over a shown grid view with the real catalogue and search window: its text
// and visibility following the filter and the search, its two closes by its Close button (the
// filter first, then the search), its place kept at the bottom centre as the view moves and
// resizes, its size per font choice, and the Return key's action over the selection.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPreview.h"
#include "BRResultsOverlay.h"
#include "BRSearchDlg.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "HMSettings.h"
#include "QVExploreSearchNode.h"
#include "SettingsTestSupport.h"
#include "ZarvoFont.h"
#include "ZarvoGraphicsView.h"

namespace {

using browsetest::ServicesTest;
using Browse = browsetest::BrowseWithTasks;

class ResultsOverlay : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    HMSettings::sharedInstance()->setBrowseSortType(4);
    HMSettings::sharedInstance()->setDoubleClickToZoom(true);
    HMSettings::sharedInstance()->setDidShowDblClkDlg(true);
  }
  static QVExploreSearchNode* ratingAtLeast(int rating) {
    auto* node = new QVExploreSearchNode();
    node->leftParams().setRating({rating}, kSearchOpGreaterThanOrEqual);
    return node;
  }
};

// A filter and a search: the overlay says "Filtered Results"; its Close button clears the
// filter and it says "Search Results"; pressed again it clears the search and hides.
TEST_F(ResultsOverlay, TwoClosesClearTheFilterThenTheSearch) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openKey(fRootKey), 0);
  ASSERT_TRUE(browse.waitListed());
  BRResultsOverlay* overlay = controller.resultsOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->parentWidget(), controller.gridController()->view());
  controller.updateResultsOverlay();
  EXPECT_FALSE(overlay->isVisible());

  QVExploreSearchNode* search = ratingAtLeast(2);
  search->setCatalog(true);
  BRSearchDlg::sharedInstance()->setCriteria(search);
  search->Release();
  QVExploreSearchNode* filter = ratingAtLeast(4);
  controller.setFilterNode(filter);
  filter->Release();
  controller.updateResultsOverlay();
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->text(), QStringLiteral("Filtered Results"));
  EXPECT_EQ(overlay->findChild<QLabel*>(QStringLiteral("textLabel"))->text(), QStringLiteral("Filtered Results"));

  QToolButton* close = overlay->closeButton();
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), QStringLiteral("Close"));
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->text(), QStringLiteral("Search Results"));
  EXPECT_TRUE(BRSearchDlg::sharedInstance()->hasAdvancedCriteria()) << "the first close keeps the search";

  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_FALSE(overlay->requestedVisible());
  EXPECT_FALSE(BRSearchDlg::sharedInstance()->hasAdvancedCriteria());
  ASSERT_TRUE(browse.waitListed());
}

// The overlay keeps to the bottom centre, 100 pixels above the view's bottom edge, as the view
// resizes; its size follows the font choice; the two placements as computed.
TEST_F(ResultsOverlay, PlacementAndSize) {
  Browse browse;
  BRController& controller = *browse.controller;
  BRResultsOverlay* overlay = controller.resultsOverlay();
  ASSERT_NE(overlay, nullptr);
  QWidget* view = controller.gridController()->view();
  overlay->setVisible(true);
  for (const QSize size : {QSize(900, 600), QSize(640, 480), QSize(1201, 777)}) {
    view->resize(size);
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay->pos(), QPoint(size.width() / 2 - 170 / 2, size.height() - 60 - 100)) << size.width();
  }
  EXPECT_EQ(BRResultsOverlay::calculateCenterBottomPos(QRect(10, 20, 800, 600), QSize(170, 60)), QPoint(325, 460));
  EXPECT_EQ(BRResultsOverlay::calculateRightBottomPos(QRect(10, 20, 800, 600), QSize(170, 60)), QPoint(525, 460));

  const struct {
    int modifier;
    QSize size;
  } rows[] = {{0, {170, 60}}, {2, {185, 62}}, {4, {200, 65}}, {3, {170, 60}}};
  for (const auto& row : rows) {
    ZarvoFont::setUserSelectedFontPointSizeModifier(row.modifier);
    BRResultsOverlay sized(&controller);
    EXPECT_EQ(sized.size(), row.size) << row.modifier;
    EXPECT_EQ(sized.minimumSize(), row.size) << row.modifier;
  }
  ZarvoFont::setUserSelectedFontPointSizeModifier(0);
}

// Return: one selected folder opens it; a photo (alone or beside a folder) opens the
// single-photo view; nothing selected does nothing.
TEST_F(ResultsOverlay, TheReturnKey) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openKey(fRootKey), 0);
  ASSERT_TRUE(browse.waitListed());
  BRGridController* grid = controller.gridController();
  QVExploreKey folder, photo;
  for (const QVExploreKey& key : grid->keys()) {
    if (controller.browseModel()->isContainer(key) && !folder.isValid()) folder = key;
    if (!controller.browseModel()->isContainer(key) && !photo.isValid()) photo = key;
  }
  ASSERT_TRUE(folder.isValid() && photo.isValid());
  BRPreview* preview = controller.browsePreview();
  ASSERT_NE(preview, nullptr);

  grid->clearSelection();
  preview->onReturnKey();
  EXPECT_FALSE(controller.detailViewActive());
  EXPECT_EQ(controller.location()->key(), fRootKey) << "nothing selected: nothing opens";

  grid->selectKeys({folder, photo}, photo);
  preview->onReturnKey();
  EXPECT_TRUE(controller.detailViewActive()) << "a photo beside a folder";
  controller.openGridView();

  grid->clearSelection();
  grid->selectKeys({folder}, folder);
  preview->onReturnKey();
  ASSERT_TRUE(browse.waitListed());
  EXPECT_FALSE(controller.detailViewActive());
  EXPECT_EQ(controller.location()->key(), folder) << "one folder opens";
}

}  // namespace
