// The map page and its controller: positions and widget points agree at every zoom, a drag of
// the marker tells where it was dropped and a drag elsewhere only pans, the page without map data
// says so, the update record in and the four messages out, the controller's update throttle, and
// a dropped marker becomes one position edit of the selection that one undo takes back.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>

#include <memory>

#include "BREditMetaDataMsg.h"
#include "BRGridOnlyController.h"
#include "BRMapCanvas.h"
#include "BRMapView.h"
#include "BRMapViewController.h"
#include "BRMapViewNativeImpl.h"
#include "BRUndoCmdEditMetaData.h"
#include "BrowseFixtures.h"
#include "HMSettings.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"

namespace {

// A whole-world picture of our own: blue sea, a green band, a grid every 30 degrees.
QImage World(int width = 720) {
  QImage world(width, width / 2, QImage::Format_RGB32);
  world.fill(QColor(20, 50, 120));
  QPainter painter(&world);
  painter.fillRect(QRect(0, width / 8, width, width / 4), QColor(40, 120, 50));
  painter.setPen(QColor(200, 200, 200));
  for (int x = 0; x < width; x += width / 12) painter.drawLine(x, 0, x, width / 2);
  for (int y = 0; y < width / 2; y += width / 12) painter.drawLine(0, y, width, y);
  return world;
}

struct Drops {
  QList<QPointF> positions;  // (latitude, longitude)
  QList<int> zooms, layers;
  int loaded = 0;
  BRMapCanvas::Messages messages() {
    BRMapCanvas::Messages m;
    m.zoomLevelChanged = [this](int level) { zooms.append(level); };
    m.userChangedMapLocation = [this](float latitude, float longitude) { positions.append({latitude, longitude}); };
    m.mapLayerChanged = [this](int layer) { layers.append(layer); };
    m.pageLoadFinished = [this] { ++loaded; };
    return m;
  }
};

QByteArray Record(const QJsonObject& members) { return QJsonDocument(members).toJson().toBase64(); }

// A page of 800 x 400 (the world fits it at zoom 1) with the marker at a position.
std::unique_ptr<BRMapCanvas> Page(double latitude, double longitude) {
  auto page = std::make_unique<BRMapCanvas>();
  page->setWorldImage(World());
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
  ASSERT_TRUE(page->hasMapData());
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
  EXPECT_LE(page->zoom(), BRMapCanvas::kMaxZoom);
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
  page->setMessages(drops.messages());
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
  page->setPageText(QStringLiteral("The world map is not installed"));
  EXPECT_FALSE(page->hasMapData());
  EXPECT_FALSE(page->hasMarker());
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
  BRMapViewNativeImpl web(nullptr);
  web.setMapAction(1);
  web.setZoomFactor(5);
  web.setLatitude("48.8566");
  web.setLongitude("2.3522");
  web.setMarkerLatitude("48.8566");
  web.setMarkerLongitude("2.3522");
  web.setPreviousMarkerLatitude("10");
  web.setPreviousMarkerLongitude("20");
  const QByteArray good = web.updateRecord();
  const QJsonObject members = QJsonDocument::fromJson(QByteArray::fromBase64(good)).object();
  for (const char* name : {"mapAction", "showMarker", "zoomFactor", "mapLayer", "latitude", "longitude",
                           "markerLatitude", "markerLongitude", "previousMarkerLatitude", "previousMarkerLongitude"})
    EXPECT_TRUE(members.contains(name)) << name;
  EXPECT_EQ(members.value("markerLatitude").toString(), "48.8566");
  EXPECT_EQ(members.value("previousMarkerLongitude").toString(), "20");
  EXPECT_EQ(members.value("zoomFactor").toInt(), 5);
  ASSERT_EQ(page->doUpdateMap(good), 0);
  EXPECT_TRUE(page->hasMarker());
  EXPECT_NEAR(page->latitude(), 48.8566, 1e-9);
  EXPECT_DOUBLE_EQ(page->zoom(), BRMapCanvas::zoomOfLevel(5));
  EXPECT_EQ(BRMapCanvas::zoomLevelOf(BRMapCanvas::zoomOfLevel(7)), 7);
  const struct {
    const char* name;
    QByteArray record;
  } refused[] = {
      {"over the limit", QByteArray(BRMapCanvas::kMaxUpdateBytes + 4, 'A')},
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
TEST(MapView, ThePagesMessagesReachTheirHandlers) {
  BRMapCanvas page;
  Drops drops;
  page.setMessages(drops.messages());
  page.resize(400, 200);
  page.show();
  EXPECT_EQ(drops.loaded, 0) << "no picture yet: the page has not loaded";
  page.setWorldImage(World());
  QTest::qWait(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(drops.loaded, 1) << "shown with its picture: the page takes updates";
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
  EXPECT_EQ(drops.zooms.last(), BRMapCanvas::zoomLevelOf(page.zoom()));
}

// The controller over the real catalogue, on a map page as the main window holds it: what the
// page receives for the selection, nothing before the page has loaded, the throttle, the page
// without map data, and a dropped marker as one edit of the selection that one undo takes back.
class MapController : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    browsetest::ServicesTest::SetUp();
    ASSERT_TRUE(fPictures.isValid());
    fWorld = fPictures.filePath("world.png");
    ASSERT_TRUE(World().save(fWorld));
    BRMapViewController::setWorldPictureForTesting(fWorld);
  }
  void TearDown() override {
    BRMapViewController::setWorldPictureForTesting({});
    browsetest::ServicesTest::TearDown();
  }
  QTemporaryDir fPictures;
  QString fWorld;
};

struct SelectionController : BRGridOnlyController {
  QList<QVExploreKey> selection;
  QUndoStack history;
  bool refuse = false;
  int asked = 0;
  QVExploreKey mostSelectedKey() const override { return selection.value(0); }
  QList<QVExploreKey> getSelectedKeysForView(bool, bool) override { return selection; }
  bool editMetaDataProperty(BREditMetaDataType type, const QVariant& value, const QList<QVExploreKey>& keys) override {
    ++asked;
    if (refuse) return false;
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

QJsonObject LastRecord(BRMapViewNativeImpl* web) {
  return QJsonDocument::fromJson(QByteArray::fromBase64(web->updateRecord())).object();
}

// The map view as the main window holds it, activated: its widget placed, the page loaded.
struct MapPage {
  BRMapView view;
  std::unique_ptr<BRMapViewController> controller;
  explicit MapPage(IBRController* browse) : controller(std::make_unique<BRMapViewController>(&view, browse)) {
    view.resize(800, 400);
    view.startup(controller.get());
    view.show();
  }
  BRMapCanvas* canvas() const { return controller->webImplementation()->canvas(); }
  bool activateAndLoad() {
    controller->activate();
    return QTest::qWaitFor([this] { return controller->pageLoaded() && controller->updateCount() > 0; }, 5000);
  }
};

TEST_F(MapController, ThePageGetsTheSelectionsPositionOnceItHasLoaded) {
  const QVExploreKey p1 = keyOf(jpeg(1)), p2 = keyOf(jpeg(2));
  BRUndoCmdEditMetaData tag(nullptr, nullptr, {p1}, BREditMetaDataMsg(BREditMetaDataTypeGPS, "48.8566, 2.3522"));
  tag.redo();
  ASSERT_EQ(tag.result(), 0);
  SelectionController browse;
  MapPage map(&browse);
  map.controller->activate();
  EXPECT_EQ(map.controller->pageState(), BRMapViewController::kMapPage);
  EXPECT_EQ(map.controller->updateCount(), 0) << "nothing reaches the page before it has loaded";
  ASSERT_NE(map.canvas(), nullptr);
  EXPECT_EQ(map.view.browserWidget(), map.canvas());
  ASSERT_TRUE(QTest::qWaitFor([&] { return map.controller->updateCount() == 1; }, 5000));
  // Nothing selected: the default centre, no marker.
  QJsonObject record = LastRecord(map.controller->webImplementation());
  EXPECT_EQ(record.value("latitude").toString(), "45.409199");
  EXPECT_EQ(record.value("longitude").toString(), "-122.74753");
  EXPECT_EQ(record.value("mapAction").toInt(), 1);
  EXPECT_EQ(record.value("showMarker").toInt(), 0);
  EXPECT_FALSE(map.canvas()->hasMarker());
  EXPECT_EQ(record.value("zoomFactor").toInt(), HMSettings::sharedInstance()->defaultMapZoomFactor());

  // A photo without a position; then one with: each sent at most once per interval.
  browse.selection = {p2};
  map.controller->selectionDidChange();
  record = LastRecord(map.controller->webImplementation());
  EXPECT_EQ(record.value("mapAction").toInt(), 2);
  EXPECT_EQ(record.value("showMarker").toInt(), 1);
  EXPECT_TRUE(record.value("latitude").toString().isEmpty());
  EXPECT_TRUE(map.controller->updatePending()) << "within 250 ms of the last update: deferred";
  browse.selection = {p1, p2};
  map.controller->selectionDidChange();
  EXPECT_EQ(map.controller->updateCount(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !map.controller->updatePending(); }, 5000));
  EXPECT_EQ(map.controller->updateCount(), 2) << "one update carries the latest selection";
  ASSERT_TRUE(map.canvas()->hasMarker());
  EXPECT_NEAR(map.canvas()->latitude(), 48.8566, 1e-3);
  EXPECT_NEAR(map.canvas()->longitude(), 2.3522, 1e-3);
  EXPECT_EQ(map.canvas()->zoom(), BRMapCanvas::zoomOfLevel(record.value("zoomFactor").toInt()));

  // A second activation reuses the page: no second load.
  map.controller->deactivate();
  map.controller->activate();
  EXPECT_TRUE(map.controller->pageLoaded());
  EXPECT_EQ(map.view.browserWidget(), map.canvas());
}

TEST_F(MapController, ADroppedMarkerGeotagsTheSelectionAsOneUndoStep) {
  const QVExploreKey p1 = keyOf(jpeg(1)), p2 = keyOf(jpeg(2));
  BRUndoCmdEditMetaData tag(nullptr, nullptr, {p1}, BREditMetaDataMsg(BREditMetaDataTypeGPS, "48.8566, 2.3522"));
  tag.redo();
  ASSERT_EQ(tag.result(), 0);
  SelectionController browse;
  browse.selection = {p1, p2};
  MapPage map(&browse);
  ASSERT_TRUE(map.activateAndLoad());
  BRMapCanvas* canvas = map.canvas();
  ASSERT_TRUE(canvas->hasMarker());
  EXPECT_NEAR(canvas->latitude(), 48.8566, 1e-3);

  // The marker dragged on the page: the page's message reaches the controller, which edits the
  // whole selection in one step.
  const QPoint from = canvas->pointOf(48.8566, 2.3522).toPoint();
  const QPoint to = from + QPoint(120, 80);
  double latitude = 0, longitude = 0;
  canvas->positionAt(to, &latitude, &longitude);
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(canvas, from + (to - from) / 2);
  QTest::mouseMove(canvas, to);
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
  ASSERT_EQ(browse.history.count(), 1);
  for (const QVExploreKey& key : {p1, p2}) {
    EXPECT_NEAR(PositionOf(key).x(), latitude, 1e-3);
    EXPECT_NEAR(PositionOf(key).y(), longitude, 1e-3);
  }
  EXPECT_EQ(LastRecord(map.controller->webImplementation()).value("mapAction").toInt(), 3) << "the marker moved";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !map.controller->updatePending(); }, 5000));
  EXPECT_NEAR(canvas->latitude(), latitude, 1e-3) << "the marker follows the edit";

  browse.history.undo();
  map.controller->updateMetadata();
  EXPECT_NEAR(PositionOf(p1).x(), 48.8566, 1e-3);
  EXPECT_EQ(PositionOf(p2).x(), 999) << "p2 had no position and has none again";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !map.controller->updatePending(); }, 5000));
  EXPECT_NEAR(canvas->latitude(), 48.8566, 1e-3) << "undo moves the marker back";

  // Refused (the question answered No): nothing changes and the marker stays.
  browse.refuse = true;
  map.controller->userChangedMapLocation(10.0f, 10.0f);
  EXPECT_EQ(browse.asked, 2);
  EXPECT_EQ(browse.history.count(), 1);
  EXPECT_NEAR(PositionOf(p1).x(), 48.8566, 1e-3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !map.controller->updatePending(); }, 5000));
  EXPECT_NEAR(canvas->latitude(), 48.8566, 1e-3);
}

TEST_F(MapController, WithoutTheWorldPictureThePageSaysTheMapIsNotInstalled) {
  BRMapViewController::setWorldPictureForTesting(fPictures.filePath("absent.jpg"));
  SelectionController browse;
  MapPage map(&browse);
  map.controller->activate();
  EXPECT_EQ(map.controller->pageState(), BRMapViewController::kNoMapDataPage);
  ASSERT_NE(map.canvas(), nullptr);
  EXPECT_FALSE(map.canvas()->hasMapData());
  EXPECT_TRUE(map.canvas()->pageText().contains("marble-qt-data")) << map.canvas()->pageText().toStdString();
  QTest::qWait(map.controller->kPageWaitMs + 100);
  EXPECT_EQ(map.controller->updateCount(), 0);

  // A picture that is not a whole world (not two to one) is refused the same way.
  const QString square = fPictures.filePath("square.png");
  ASSERT_TRUE(World().copy(0, 0, 300, 300).save(square));
  BRMapViewController::setWorldPictureForTesting(square);
  map.controller->loadWebPage();
  EXPECT_NE(map.controller->pageState(), BRMapViewController::kMapPage);
  EXPECT_FALSE(map.canvas()->hasMapData());

  // Installed later: the next activation loads the map page.
  BRMapViewController::setWorldPictureForTesting(fWorld);
  map.controller->deactivate();
  ASSERT_TRUE(map.activateAndLoad());
  EXPECT_EQ(map.controller->pageState(), BRMapViewController::kMapPage);
  EXPECT_TRUE(map.canvas()->hasMapData());
}

// The page's zoom and layer become the next update's and the settings'.
TEST_F(MapController, TheZoomAndLayerThePageReportsAreKept) {
  SelectionController browse;
  MapPage map(&browse);
  ASSERT_TRUE(map.activateAndLoad());
  map.canvas()->postMessage({{"zoomLevelChanged", 12}});
  map.canvas()->postMessage({{"mapLayerChanged", "1"}});
  EXPECT_EQ(map.controller->webImplementation()->getZoomFactor(), 12);
  EXPECT_EQ(HMSettings::sharedInstance()->defaultMapZoomFactor(), 12);
  EXPECT_EQ(HMSettings::sharedInstance()->defaultMapLayer(), 1);
  const QJsonObject record = LastRecord(map.controller->webImplementation());
  EXPECT_EQ(record.value("zoomFactor").toInt(), 12);
  EXPECT_EQ(record.value("mapLayer").toInt(), 1);
  HMSettings::sharedInstance()->setDefaultMapZoomFactor(10);
  HMSettings::sharedInstance()->setDefaultMapLayer(0);
}

}  // namespace
