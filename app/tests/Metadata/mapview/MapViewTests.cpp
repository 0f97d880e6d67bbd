// The map page and its controller: positions and widget points agree at every zoom, a drag of
// the marker tells where it was dropped and a drag elsewhere only pans, the page without map data
// says so, and a dropped marker becomes one position edit of the selection that one undo takes back.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>

#include <memory>

#include "BREditMetaDataMsg.h"
#include "BRGridOnlyController.h"
#include "BRMapView.h"
#include "BRMapViewController.h"
#include "BRUndoCmdEditMetaData.h"
#include "BrowseFixtures.h"
#include "IBRMapViewToController.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"

namespace {

struct Drops : IBRMapViewToController {
  QList<QPointF> positions;  // (latitude, longitude)
  QList<int> zooms, layers;
  int loaded = 0;
  void markerDropped(double latitude, double longitude) override { positions.append({latitude, longitude}); }
  void zoomLevelChanged(int level) override { zooms.append(level); }
  void mapLayerChanged(int layer) override { layers.append(layer); }
  void pageLoadFinished() override { ++loaded; }
};

QByteArray Record(const QJsonObject& members) { return QJsonDocument(members).toJson().toBase64(); }

// A page of 800 x 400 (the world fits it at zoom 1) with the marker at a position.
std::unique_ptr<BRMapView> Page(double latitude, double longitude) {
  auto page = std::make_unique<BRMapView>();
  page->resize(800, 400);
  page->show();
  page->showPosition(latitude, longitude);
  return page;
}

void Wheel(QWidget* widget, const QPoint& at, int steps) {
  QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(widget, &wheel);
}

TEST(MapView, PositionsAndPointsAgreeAtEveryZoom) {
  auto page = Page(0, 0);
  ASSERT_TRUE(page->hasMapData()) << "the program's world picture";
  const QPointF centre = page->pointOf(0, 0);
  EXPECT_NEAR(centre.x(), 400, 0.5);
  EXPECT_NEAR(centre.y(), 200, 0.5);
  const struct {
    double latitude, longitude;
  } cases[] = {{48.8566, 2.3522}, {-33.8688, 151.2093}, {64.1466, -21.9426}, {-54.8, -68.3}, {10, 179}};
  for (int zoomSteps : {0, 3, 8}) {
    if (zoomSteps) Wheel(page.get(), QPoint(400, 200), zoomSteps);
    for (const auto& c : cases) {
      page->showPosition(c.latitude, c.longitude);
      double latitude = 0, longitude = 0;
      page->positionAt(page->pointOf(c.latitude, c.longitude), &latitude, &longitude);
      EXPECT_NEAR(latitude, c.latitude, 1e-9) << zoomSteps;
      EXPECT_NEAR(longitude, c.longitude, 1e-9) << zoomSteps;
    }
  }
  EXPECT_GT(page->zoom(), 1.0);
  EXPECT_LE(page->zoom(), BRMapView::kMaxZoom);
}

TEST(MapView, TheWheelKeepsThePlaceUnderThePointer) {
  auto page = Page(20, 30);
  const QPoint at(600, 120);
  double latitude = 0, longitude = 0;
  page->positionAt(at, &latitude, &longitude);
  Wheel(page.get(), at, 2);
  const QPointF after = page->pointOf(latitude, longitude);
  EXPECT_NEAR(after.x(), at.x(), 1.0);
  EXPECT_NEAR(after.y(), at.y(), 1.0);
}

TEST(MapView, ADragOfTheMarkerSaysWhereItWasDroppedAndADragElsewherePans) {
  auto page = Page(48.8566, 2.3522);
  Drops drops;
  page->setListener(&drops);
  const QPoint marker = page->pointOf(48.8566, 2.3522).toPoint();
  const QPoint to = marker + QPoint(40, 30);
  double latitude = 0, longitude = 0;
  page->positionAt(to, &latitude, &longitude);
  QTest::mousePress(page.get(), Qt::LeftButton, Qt::NoModifier, marker);
  QTest::mouseMove(page.get(), marker + QPoint(20, 15));
  QTest::mouseMove(page.get(), to);
  QTest::mouseRelease(page.get(), Qt::LeftButton, Qt::NoModifier, to);
  ASSERT_EQ(drops.positions.size(), 1);
  EXPECT_NEAR(drops.positions[0].x(), latitude, 0.5);
  EXPECT_NEAR(drops.positions[0].y(), longitude, 0.5);
  // A click on the marker that does not move it drops nothing.
  QTest::mouseClick(page.get(), Qt::LeftButton, Qt::NoModifier, marker);
  EXPECT_EQ(drops.positions.size(), 1);

  // Zoomed in, a drag away from the marker moves the map under the pointer, and drops nothing.
  Wheel(page.get(), QPoint(400, 200), 4);
  const QPoint from(200, 300);
  double fromLatitude = 0, fromLongitude = 0;
  page->positionAt(from, &fromLatitude, &fromLongitude);
  QTest::mousePress(page.get(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(page.get(), from + QPoint(50, -40));
  QTest::mouseRelease(page.get(), Qt::LeftButton, Qt::NoModifier, from + QPoint(50, -40));
  EXPECT_EQ(drops.positions.size(), 1);
  const QPointF moved = page->pointOf(fromLatitude, fromLongitude);
  EXPECT_NEAR(moved.x(), from.x() + 50, 1.0);
  EXPECT_NEAR(moved.y(), from.y() - 40, 1.0);
}

TEST(MapView, WithoutMapDataThePageSaysSoAndDoesNotPan) {
  auto page = Page(10, 10);
  page->setWorldImage(QImage());
  EXPECT_FALSE(page->hasMapData());
  const QPointF before = page->pointOf(50, 50);
  QTest::mousePress(page.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseMove(page.get(), QPoint(200, 150));
  QTest::mouseRelease(page.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
  Wheel(page.get(), QPoint(100, 100), 3);
  EXPECT_EQ(page->pointOf(50, 50), before);
  EXPECT_DOUBLE_EQ(page->zoom(), 1.0);
  const QImage shown = page->grab().toImage();
  EXPECT_FALSE(shown.isNull());
}

// The update record in: a good one moves the marker; one over the limit, not Base64 JSON, of
// an unknown action or a position out of range is refused and the map keeps its state.
TEST(MapView, TheUpdateRecordIsCheckedBeforeTheMapTakesIt) {
  auto page = Page(10, 20);
  const QByteArray good = BRMapViewController::updateRecord(1, true, 5, 0, "48.8566", "2.3522", "10", "20");
  const QJsonObject members = QJsonDocument::fromJson(QByteArray::fromBase64(good)).object();
  for (const char* name : {"mapAction", "showMarker", "zoomFactor", "mapLayer", "latitude", "longitude",
                           "markerLatitude", "markerLongitude", "previousMarkerLatitude", "previousMarkerLongitude"})
    EXPECT_TRUE(members.contains(name)) << name;
  ASSERT_EQ(page->doUpdateMap(good), 0);
  EXPECT_TRUE(page->hasMarker());
  EXPECT_NEAR(page->latitude(), 48.8566, 1e-9);
  EXPECT_DOUBLE_EQ(page->zoom(), BRMapView::zoomOfLevel(5));
  EXPECT_EQ(BRMapView::zoomLevelOf(BRMapView::zoomOfLevel(7)), 7);
  const struct {
    const char* name;
    QByteArray record;
  } refused[] = {
      {"over the limit", QByteArray(BRMapView::kMaxUpdateBytes + 4, 'A')},
      {"not Base64", "%%%"},
      {"not JSON", QByteArray("{nope").toBase64()},
      {"an array", QByteArray("[1]").toBase64()},
      {"action 0", Record({{"mapAction", 0}, {"markerLatitude", "1"}, {"markerLongitude", "2"}})},
      {"latitude 95", Record({{"mapAction", 1}, {"markerLatitude", "95"}, {"markerLongitude", "2"}})},
      {"longitude nan", Record({{"mapAction", 3}, {"markerLatitude", "5"}, {"markerLongitude", "nan"}})},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(page->doUpdateMap(r.record), 1005) << r.name;
    EXPECT_TRUE(page->hasMarker()) << r.name;
    EXPECT_NEAR(page->latitude(), 48.8566, 1e-9) << r.name;
  }
  EXPECT_EQ(page->doUpdateMap(Record({{"mapAction", 2}})), 0);
  EXPECT_FALSE(page->hasMarker()) << "no position";
  EXPECT_EQ(page->doUpdateMap(
                Record({{"mapAction", 1}, {"showMarker", 0}, {"markerLatitude", "1"}, {"markerLongitude", "2"}})),
            0);
  EXPECT_FALSE(page->hasMarker()) << "nothing selected";
}

// The four messages out, each to its call; other forms are ignored.
TEST(MapView, ThePagesMessagesReachTheController) {
  BRMapView page;
  Drops drops;
  page.setListener(&drops);
  page.resize(400, 200);
  page.show();
  EXPECT_EQ(drops.loaded, 1) << "shown: the page takes updates";
  page.postMessage({{"zoomLevelChanged", 7}});
  page.postMessage({{"zoomLevelChanged", "9 levels"}});
  page.postMessage({{"mapLayerChanged", "0"}});
  page.postMessage({{"userChangedMapLocation", "48.5,2.25"}});
  page.postMessage({{"userChangedMapLocation", "48.5"}});
  page.postMessage({{"userChangedMapLocation", "north,east"}});
  page.postMessage({{"somethingElse", 1}});
  page.postMessage({});
  page.postMessage({{"pageLoadFinished", true}});
  EXPECT_EQ(drops.zooms, (QList<int>{7, 9}));
  EXPECT_EQ(drops.layers, QList<int>{0});
  ASSERT_EQ(drops.positions.size(), 1);
  EXPECT_NEAR(drops.positions[0].x(), 48.5, 1e-6);
  EXPECT_NEAR(drops.positions[0].y(), 2.25, 1e-6);
  EXPECT_EQ(drops.loaded, 2);
  // The wheel says the new zoom level; the map's own zoom follows it.
  Wheel(&page, QPoint(200, 100), 3);
  ASSERT_FALSE(drops.zooms.isEmpty());
  EXPECT_EQ(drops.zooms.last(), BRMapView::zoomLevelOf(page.zoom()));
}

// The controller over the real catalogue: the most selected photo's position shown; a dropped
// marker is one edit of the selection (run as the browse controller runs it, on a history), and
// its undo puts back the position and the marker.
class MapController : public browsetest::ServicesTest {};

struct SelectionController : BRGridOnlyController {
  QList<QVExploreKey> selection;
  QUndoStack history;
  QVExploreKey mostSelectedKey() const override { return selection.value(0); }
  QList<QVExploreKey> getSelectedKeysForView(bool, bool) override { return selection; }
  bool editMetaDataProperty(BREditMetaDataType type, const QVariant& value, const QList<QVExploreKey>& keys) override {
    history.push(new BRUndoCmdEditMetaData(this, nullptr, keys, BREditMetaDataMsg(type, value)));
    return true;
  }
};

QPointF PositionOf(const QVExploreKey& key) {
  int rc = 0;
  QVExploreMetadataProperties* record = BREditMetaDataMsg::itemRecordCopy(QVExploreService::sharedInstance(), key, &rc);
  if (!record) return {};
  QPointF at;
  {
    QVExploreMetadataLocker lock(record);
    at = QPointF(record->hasGPSLatitude() ? record->gpsLatitude() : 999, record->gpsLongitude());
  }
  record->Release();
  return at;
}

TEST_F(MapController, ADroppedMarkerGeotagsTheSelectionAsOneUndoStep) {
  const QVExploreKey p1 = keyOf(jpeg(1)), p2 = keyOf(jpeg(2));
  BRUndoCmdEditMetaData tag(nullptr, nullptr, {p1}, BREditMetaDataMsg(BREditMetaDataTypeGPS, "48.8566, 2.3522"));
  tag.redo();
  ASSERT_EQ(tag.result(), 0);
  SelectionController browse;
  auto page = Page(0, 0);
  BRMapViewController controller(page.get(), &browse);
  browse.selection = {p2};
  controller.activate();
  EXPECT_FALSE(page->hasMarker()) << "p2 has no position";
  browse.selection = {p1, p2};
  controller.refresh();
  ASSERT_TRUE(page->hasMarker());
  EXPECT_NEAR(page->latitude(), 48.8566, 1e-3);

  controller.markerDropped(-33.8688, 151.2093);
  ASSERT_EQ(browse.history.count(), 1);
  for (const QVExploreKey& key : {p1, p2}) {
    EXPECT_NEAR(PositionOf(key).x(), -33.8688, 1e-3);
    EXPECT_NEAR(PositionOf(key).y(), 151.2093, 1e-3);
  }
  EXPECT_NEAR(page->latitude(), -33.8688, 1e-3) << "the marker follows the edit";
  browse.history.undo();
  controller.refresh();
  EXPECT_NEAR(PositionOf(p1).x(), 48.8566, 1e-3);
  EXPECT_EQ(PositionOf(p2).x(), 999) << "p2 had no position and has none again";
  EXPECT_NEAR(page->latitude(), 48.8566, 1e-3);
}

}  // namespace
