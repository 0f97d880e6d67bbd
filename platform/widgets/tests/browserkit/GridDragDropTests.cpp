// Drag data and drops: the key list round trip, reordering drops with target and side, key lists
// from elsewhere, and file drops of which only local files become sources.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <memory>

#include "BrowserKitTestSupport.h"
#include "ZarvoKeyMimeType.h"

using browserkittest::Grid;
using browserkittest::KeyOf;

namespace {

// A drop as a drag delivers it: enter, move, then the drop (Qt hands a drop only to a widget that
// accepted the drag). True when the drop was accepted.
bool DropOn(QWidget* viewport, const QPoint& at, QMimeData* data, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(at, actions, data, Qt::LeftButton, modifiers);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, actions, data, Qt::LeftButton, modifiers);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, modifiers);
  QApplication::sendEvent(viewport, &drop);
  return drop.isAccepted();
}

TEST(BrowserKitDragDrop, KeyListRoundTrip) {
  Grid grid({600, 400}, {100, 100});
  grid.setKeys(20);
  const QList<QVExploreKey> keys = {KeyOf(3), KeyOf(0), KeyOf(17)};
  std::unique_ptr<QMimeData> data(grid.controller->mimeDataForDrag(keys));
  QList<QVExploreKey> back;
  ASSERT_TRUE(ZarvoKeyMimeType::parseMimePayload(data.get(), back));
  EXPECT_EQ(back, keys);
}

TEST(BrowserKitDragDrop, ReorderingDropsGiveTargetAndSide) {
  Grid grid({600, 400}, {100, 100});
  grid.controller->setNumColumns(5);
  grid.setKeys(20);
  QSignalSpy orders(grid.controller, &ZarvoBrowserController::browserItemOrderChange);
  QWidget* viewport = grid.view->viewport();
  const QList<QVExploreKey> dragged = {KeyOf(1), KeyOf(2)};
  struct Case {
    QPoint at;
    QVExploreKey target;
    bool before;
  };
  const QRect cell = grid.controller->cellRect(8);
  const Case cases[] = {
      {cell.center() - QPoint(20, 0), KeyOf(8), true},
      {cell.center() + QPoint(20, 0), KeyOf(8), false},
      {QPoint(550, 50), KeyOf(19), false},  // beside every cell: after the last
  };
  for (const Case& c : cases) {
    orders.clear();
    std::unique_ptr<QMimeData> data(grid.controller->mimeDataForDrag(dragged));
    EXPECT_TRUE(DropOn(viewport, c.at, data.get()));
    ASSERT_EQ(orders.count(), 1);
    EXPECT_EQ(orders.at(0).at(0).value<QList<QVExploreKey>>(), dragged);
    EXPECT_EQ(orders.at(0).at(1).value<QVExploreKey>(), c.target);
    EXPECT_EQ(orders.at(0).at(2).toBool(), c.before);
  }
  orders.clear();
  // A key list from elsewhere, one that is malformed, or reordering switched off: no reordering.
  std::unique_ptr<QMimeData> foreign(ZarvoBrowserController::mimeDataForKeys(dragged));
  DropOn(viewport, cell.center(), foreign.get());
  std::unique_ptr<QMimeData> malformed(grid.controller->mimeDataForDrag(dragged));
  QByteArray payload = malformed->data(QString::fromLatin1(kZarvoMimeTypeId));
  payload[4] = static_cast<char>(200);  // a key count beyond the bytes
  malformed->setData(QString::fromLatin1(kZarvoMimeTypeId), payload);
  DropOn(viewport, cell.center(), malformed.get());
  grid.controller->setReorderEnabled(false);
  std::unique_ptr<QMimeData> off(grid.controller->mimeDataForDrag(dragged));
  DropOn(viewport, cell.center(), off.get());
  EXPECT_EQ(orders.count(), 0);
}

// The grid's own cells dropped on one of its folder cells go into it (a move; Ctrl a copy), with
// reordering on or off; a folder dropped on itself, or cells from another grid, do not.
TEST(BrowserKitDragDrop, CellsDroppedOnAFolderCellGoIntoIt) {
  Grid grid({600, 400}, {100, 100});
  grid.controller->setNumColumns(5);
  grid.setKeys(20);
  QSignalSpy ops(grid.controller, &ZarvoBrowserController::fileOperationRequested);
  QSignalSpy orders(grid.controller, &ZarvoBrowserController::browserItemOrderChange);
  QWidget* viewport = grid.view->viewport();
  const QPoint folder = grid.controller->cellRect(0).center();  // key 1, a container
  const QList<QVExploreKey> dragged = {KeyOf(6), KeyOf(7)};
  const struct {
    bool reorder;
    Qt::KeyboardModifiers modifiers;
    int operation;
  } rows[] = {{true, Qt::NoModifier, ZarvoFileOpMsg::kMove},
              {false, Qt::NoModifier, ZarvoFileOpMsg::kMove},
              {true, Qt::ControlModifier, ZarvoFileOpMsg::kCopy}};
  for (const auto& row : rows) {
    grid.controller->setReorderEnabled(row.reorder);
    std::unique_ptr<QMimeData> data(grid.controller->mimeDataForDrag(dragged));
    const qsizetype before = ops.count();
    EXPECT_TRUE(DropOn(viewport, folder, data.get(), row.modifiers));
    ASSERT_EQ(ops.count(), before + 1);
    const auto message = ops.last().at(0).value<ZarvoFileOpMsg>();
    EXPECT_EQ(message.keys, dragged);
    EXPECT_TRUE(message.sources.isEmpty());
    EXPECT_EQ(message.target, KeyOf(0));
    EXPECT_EQ(message.operation, row.operation);
  }
  EXPECT_EQ(orders.count(), 0) << "no reorder";
  grid.controller->setReorderEnabled(true);
  std::unique_ptr<QMimeData> itself(grid.controller->mimeDataForDrag({KeyOf(0), KeyOf(6)}));
  DropOn(viewport, folder, itself.get());
  std::unique_ptr<QMimeData> foreign(ZarvoBrowserController::mimeDataForKeys(dragged));
  DropOn(viewport, folder, foreign.get());
  EXPECT_EQ(ops.count(), 3);
}

TEST(BrowserKitDragDrop, OnlyLocalFilesBecomeSources) {
  Grid grid({600, 400}, {100, 100});
  grid.controller->setNumColumns(5);
  grid.setKeys(20);
  grid.controller->setCurrentContainerKey(QVExploreKey(QVExploreKey::kOriginCatalogue, 5000));
  QSignalSpy ops(grid.controller, &ZarvoBrowserController::fileOperationRequested);
  QWidget* viewport = grid.view->viewport();
  QMimeData data;
  data.setUrls(
      {QUrl::fromLocalFile(QStringLiteral("/tmp/a photo.jpg")), QUrl(QStringLiteral("https://example.com/b.jpg"))});
  // On a photo cell: into the grid's container; from another application: a copy.
  EXPECT_TRUE(DropOn(viewport, grid.controller->cellRect(6).center(), &data));
  ASSERT_EQ(ops.count(), 1);
  auto message = ops.at(0).at(0).value<ZarvoFileOpMsg>();
  EXPECT_EQ(message.sources, QStringList{QStringLiteral("/tmp/a photo.jpg")});
  EXPECT_EQ(message.target, QVExploreKey(QVExploreKey::kOriginCatalogue, 5000));
  EXPECT_EQ(message.operation, ZarvoFileOpMsg::kCopy);
  // On a container cell (key 1, the first): into it.
  EXPECT_TRUE(DropOn(viewport, grid.controller->cellRect(0).center(), &data));
  ASSERT_EQ(ops.count(), 2);
  EXPECT_EQ(ops.at(1).at(0).value<ZarvoFileOpMsg>().target, KeyOf(0));
  // Only remote URLs: nothing.
  QMimeData remote;
  remote.setUrls({QUrl(QStringLiteral("https://example.com/c.jpg"))});
  EXPECT_FALSE(DropOn(viewport, grid.controller->cellRect(6).center(), &remote));
  EXPECT_EQ(ops.count(), 2);
}

}  // namespace
