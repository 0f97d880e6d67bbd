// Marking favourite folders as an undoable step: the catalogue's marks set and put back, items
// that are not folders left alone, the favourites pane following, and the preflight that names
// the first folder that is a favourite already.
#include <gtest/gtest.h>

#include <QImage>

#include "BRFavoritesPaneCtrlr.h"
#include "BRSourcesTreeViewModel.h"
#include "BRUndoCmdSetFavorite.h"
#include "QVExploreFolder.h"
#include "SourcesTestSupport.h"

namespace {

using sourcestest::WaitFor;

class SetFavorite : public sourcestest::SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    ASSERT_TRUE(image.save(path("Shoots/2025/c.jpg"), "JPEG"));
    shoots = catalogue("Shoots");
    ASSERT_FALSE(shoots.isEmpty());
    for (const char* name : {"Shoots/2024", "Shoots/2025", "Shoots/2025/c.jpg"}) {
      guids[name] = guidOf(QString::fromLatin1(name));
      ASSERT_FALSE(guids[name].isEmpty()) << name;
    }
    ASSERT_EQ(pane.initialize(nullptr, true), 0);
  }
  void TearDown() override {
    pane.shutdown();
    SourcesTest::TearDown();
  }
  // The folder's favourite mark as the catalogue stores it; -1 for an item that is not a folder.
  int mark(const QString& guid) {
    QVExploreBaseItem* item = nullptr;
    if (QVExploreService::sharedInstance()->readCopy(guid, 0x40, &item) != 0 || !item) return -1;
    auto* folder = dynamic_cast<QVExploreFolder*>(item);
    const int value = folder ? int(folder->isFavorite()) : -1;
    item->Release();
    return value;
  }
  void setMark(const QString& guid, bool value) {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(guid, 0x40, &item), 0);
    static_cast<QVExploreFolder*>(item)->setFavorite(value);
    ASSERT_EQ(QVExploreService::sharedInstance()->update(item, 0, QStringLiteral("test")), 0);
    item->Release();
  }
  bool listed(const QString& guid) { return pane.viewModel()->indexForGuid(guid).isValid(); }

  BRFavoritesPaneCtrlr pane;
  QString shoots;
  std::map<std::string, QString> guids;
};

// Redo and undo over folders that were and were not favourites, a photo among the GUIDs, and an
// unmarking step: each folder ends where the table says; the photo is never touched.
TEST_F(SetFavorite, RedoSetsAndUndoRestoresEachFormerMark) {
  struct Case {
    const char* name;
    bool favorite;      // the step's value
    bool before2024;    // marks before the step
    bool before2025;
  };
  const Case cases[] = {
      {"mark two plain folders", true, false, false},
      {"mark one plain, one favourite", true, false, true},
      {"unmark a favourite and a plain folder", false, true, false},
  };
  const QString a = guids["Shoots/2024"], b = guids["Shoots/2025"], photo = guids["Shoots/2025/c.jpg"];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setMark(a, c.before2024);
    setMark(b, c.before2025);
    BRUndoCmdSetFavorite step(nullptr, &pane, c.favorite, {a, photo, b});
    step.redo();
    EXPECT_EQ(mark(a), int(c.favorite));
    EXPECT_EQ(mark(b), int(c.favorite));
    EXPECT_EQ(mark(photo), -1);
    EXPECT_EQ(step.formerMarks().size(), 2);
    step.undo();
    EXPECT_EQ(mark(a), int(c.before2024));
    EXPECT_EQ(mark(b), int(c.before2025));
    // A second redo learns the marks again and gives the same result.
    step.redo();
    EXPECT_EQ(mark(a), int(c.favorite));
    step.undo();
    EXPECT_EQ(mark(a), int(c.before2024));
  }
}

// The favourites pane lists a folder once the step has marked it, and drops it again on undo.
TEST_F(SetFavorite, TheFavouritesPaneFollowsRedoAndUndo) {
  const QString b = guids["Shoots/2025"];
  BRUndoCmdSetFavorite step(nullptr, &pane, true, {b});
  step.redo();
  EXPECT_TRUE(WaitFor([&] { return listed(b); }));
  step.undo();
  EXPECT_TRUE(WaitFor([&] { return !listed(b); }));
}

// Undo without a pane controller changes nothing (every creator passes one).
TEST_F(SetFavorite, UndoWithoutAPaneLeavesTheMarks) {
  const QString a = guids["Shoots/2024"];
  BRUndoCmdSetFavorite step(nullptr, nullptr, true, {a});
  step.redo();
  ASSERT_EQ(mark(a), 1);
  step.undo();
  EXPECT_EQ(mark(a), 1);
}

// The preflight walks the folders in order and stops at the first that is a favourite already,
// naming it; with none it lets the step go and shows nothing.
TEST_F(SetFavorite, PreflightNamesTheFirstFavourite) {
  sourcestest::ToldBoxes boxes;
  const QString a = guids["Shoots/2024"], b = guids["Shoots/2025"], photo = guids["Shoots/2025/c.jpg"];
  EXPECT_TRUE(BRUndoCmdSetFavorite(nullptr, &pane, true, {photo, a, b}).preflight(nullptr));
  EXPECT_TRUE(boxes.told.isEmpty());
  setMark(b, true);
  setMark(shoots, true);
  EXPECT_FALSE(BRUndoCmdSetFavorite(nullptr, &pane, true, {a, b, shoots}).preflight(nullptr));
  EXPECT_EQ(boxes.told, QStringList{"Favorites Error: The folder 2025 is already a favorite."});
  EXPECT_EQ(mark(a), 0);
}

}  // namespace
