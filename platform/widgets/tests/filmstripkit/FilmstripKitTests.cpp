// The filmstrip controller: one row whatever the height, the selection centred, the calls it
// makes on its leader (a recording leader) and takes from it as its follower, and a large picture
// from the leader drawn from its scaled copy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QGraphicsScene>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "IFilmstripFollower.h"
#include "IFilmstripLeader.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoFilmstrip.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoFilmstripModel.h"
#include "ZarvoGraphicsView.h"

namespace {

// Identifiers start at 1, so cell 0 holds photo 1 and cell 99 photo 100. The tests turn a cell's
// index into its key through this function alone.
QVExploreKey StripKey(int index) { return QVExploreKey(QVExploreKey::kOriginCatalogue, index + 1); }

// Stands in for a leader and writes down, in order, the name of the calls the tests look at;
// parent, isContainer, isVideo, the path lookups, serial, metadataDelegate and showVideos answer
// without leaving a trace. It is given back with Release, not delete, after the strip has let go
// of it.
class RecordingLeader : public IFilmstripLeader {
 public:
  QStringList calls;
  IFilmstripFollower* follower = nullptr;
  QVExploreKey lastSelected, lastDoubleClicked;
  QList<QVExploreKey> hints;
  QSize pictureSize;  // empty: the size asked for
  QHash<QVExploreKey, QImage> pictures;  // as a leader holds them: one picture per photo

  QVExploreResultView* datasetView() override {
    calls << QStringLiteral("datasetView");
    return nullptr;
  }
  QImage image(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext*, bool, bool& available,
               int& serial) override {
    calls << QStringLiteral("image");
    available = true;
    serial = 1;
    // A set pictureSize wins over the size asked for, and 8 x 8 covers an empty request, so the
    // answer is a real picture in each case. With pictureSize at 3000 x 2000, a request for 100 x
    // 80 still gets 3000 x 2000.
    const QSize made = !pictureSize.isEmpty() ? pictureSize : size.isEmpty() ? QSize(8, 8) : size;
    // A key seen for the first time gets a null image here, whose size differs from made, so it is
    // filled below. Later calls at the same size return the same shared pixels, not a new picture.
    QImage& picture = pictures[key];
    if (picture.size() != made) {
      picture = QImage(made, QImage::Format_RGB32);
      // One flat colour per photo: identifier 1 gives hue 40, 2 gives 80, and 9 wraps round to 0.
      // Neighbours differ, but 1 and 10 look alike.
      picture.fill(QColor::fromHsv(static_cast<int>(key.identifier() * 40 % 360), 200, 200));
    }
    return picture;
  }
  QString label(const QVExploreKey& key, ZarvoBrowserLabelType) override {
    calls << QStringLiteral("label");
    return QStringLiteral("photo %1").arg(key.identifier());
  }
  QVExploreKey parent(const QVExploreKey&) override { return {}; }
  bool isContainer(const QVExploreKey&) override { return false; }
  bool isVideo(const QVExploreKey&) override { return false; }
  QVQtPath getObjectPathByID(const QVExploreKey&) override { return {}; }
  QVExploreKey getObjectIDByPath(const QVQtPath&) override { return {}; }
  int serial(const QVExploreKey&) override { return 0; }
  void setFollower(IFilmstripFollower* f) override {
    calls << QStringLiteral("setFollower");
    // Kept as a plain pointer, null included: setLeader(nullptr) on the strip is expected to clear
    // it.
    follower = f;
  }
  void selectionChanged(const QVExploreKey& key) override {
    calls << QStringLiteral("selectionChanged");
    lastSelected = key;
  }
  void doubleClick(const QVExploreKey& key) override {
    calls << QStringLiteral("doubleClick");
    lastDoubleClicked = key;
  }
  ZarvoBrowserItemEditHandler* editHandler() override {
    calls << QStringLiteral("editHandler");
    return nullptr;
  }
  ZarvoBrowserMetadataDelegate* metadataDelegate() override { return nullptr; }
  void setCacheHints(const QList<QVExploreKey>& keys) override {
    calls << QStringLiteral("setCacheHints");
    hints = keys;
  }
  bool showVideos() override { return false; }
};

// A shown strip with its view, model and controller, with cells of 100 x 80 until a test says
// otherwise. Positions in the tests follow from that width: cell 15 starts at 1500.
struct Strip {
  std::unique_ptr<ZarvoGraphicsView> view = std::make_unique<ZarvoGraphicsView>();
  std::unique_ptr<ZarvoFilmstripModel> model = std::make_unique<ZarvoFilmstripModel>();
  ZarvoFilmstripController* controller;

  explicit Strip(const QSize& size) {
    controller = new ZarvoFilmstripController(view.get(), model.get(), nullptr, false);
    controller->initController();
    controller->setCellSize({100, 80});
    view->resize(size);
    view->show();
    settle();
  }
  ~Strip() {
    // The controller was built on the view's and the model's plain pointers, so it is released
    // first, while both still exist. The view goes next, and the model last, when the members are
    // destroyed.
    controller->Release();
    view.reset();
  }
  void setKeys(int n) {
    auto* scene = new ZarvoBrowserControllerScene();
    for (int i = 0; i < n; ++i) {
      auto* item = new ZarvoBrowserModelItemFile();
      item->setKey(StripKey(i));
      scene->push_back(item);
      // The test gives up its own reference once the scene has the item; the scene itself is
      // handed to the controller the same way below.
      item->Release();
    }
    controller->setScene(scene);
    scene->Release();
    settle();
  }
  static void settle() {
    // Several rounds, because handling one event can queue further layout or paint work that only
    // a later round picks up.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

TEST(FilmstripKit, OneRowWhateverTheHeight) {
  for (int height : {90, 400, 900}) {
    SCOPED_TRACE(height);
    Strip strip({800, height});
    strip.setKeys(50);
    EXPECT_EQ(strip.controller->numRows(), 1);
    EXPECT_EQ(strip.controller->numColumns(), 50);
    const ZarvoBrowserLayout::Range range = strip.controller->visibleRange();
    EXPECT_EQ(range.first, 0);
    // About eight cells of 100 fit in 800; seven leaves room for a frame around the viewport.
    EXPECT_GE(range.count(), 7);
    // The range includes its last index, hence the <=.
    for (int i = range.first; i <= range.last; ++i) EXPECT_EQ(strip.controller->layout().cellRect(i).y(), 0);
    // The scene keeps the cell height of 80 even in a strip 900 tall: the spare height makes no
    // second row.
    EXPECT_EQ(strip.view->scene()->sceneRect().height(), 80);
    // Up and down do nothing in a strip; right moves along it.
    strip.controller->selectKeys({StripKey(3)});
    QTest::keyClick(strip.view.get(), Qt::Key_Down);
    EXPECT_EQ(strip.controller->mostSelectedKey(), StripKey(3));
    QTest::keyClick(strip.view.get(), Qt::Key_Right);
    EXPECT_EQ(strip.controller->mostSelectedKey(), StripKey(4));
  }
}

// A strip whose cells fill its height: square cells as tall as its viewport, following a resize.
TEST(FilmstripKit, CellsFillingTheHeightFollowTheStrip) {
  Strip strip({800, 90});
  strip.controller->setCellsFillHeight(true);
  strip.setKeys(50);
  for (int height : {90, 160, 42}) {
    SCOPED_TRACE(height);
    strip.view->resize(800, height);
    Strip::settle();
    // Read from the viewport, not taken from the height asked for, since a frame may take part of
    // it. With a side of 160, cell 3 starts at 480.
    const int side = strip.view->viewport()->height();
    EXPECT_EQ(strip.controller->layout().cellRect(3), QRect(3 * side, 0, side, side));
    EXPECT_EQ(strip.view->scene()->sceneRect().height(), side);
    EXPECT_EQ(strip.controller->numRows(), 1);
  }
}

TEST(FilmstripKit, CentresTheSelection) {
  Strip strip({800, 120});
  strip.setKeys(200);
  strip.controller->selectKeys({StripKey(100)});
  strip.controller->horizontallyCenterSelection();
  Strip::settle();
  const int middle = strip.view->viewport()->width() / 2;
  // cellRect on the controller is in viewport coordinates, unlike the layout's, which do not move
  // with scrolling. The tolerance of 1 covers rounding: the centre of an even width falls between
  // two pixels. Cell 100 lies near 10000 of 20000, far from both ends, so nothing limits the
  // scroll.
  EXPECT_NEAR(strip.controller->cellRect(100).center().x(), middle, 1);
  EXPECT_TRUE(strip.controller->visibleRange().contains(100));
  // At the start the strip cannot scroll further: the first cell stays at the left edge.
  strip.controller->selectKeys({StripKey(0)});
  strip.controller->horizontallyCenterSelection();
  EXPECT_EQ(strip.controller->cellRect(0).x(), 0);
  // The strip's widget shows the controller's view.
  ZarvoFilmstrip filmstrip;
  filmstrip.setController(strip.controller);
  EXPECT_EQ(strip.view->parentWidget(), filmstrip.widget());
  EXPECT_EQ(filmstrip.controller(), strip.controller);
  // The filmstrip is declared after the strip and so is destroyed first, and a Qt parent deletes
  // its children. Without this the view would be deleted there and again by the strip's
  // unique_ptr.
  strip.view->setParent(nullptr);
}

TEST(FilmstripKit, LeaderIsCalledAndFollowed) {
  Strip strip({800, 120});
  auto* leader = new RecordingLeader();
  strip.controller->setLeader(leader);
  ASSERT_FALSE(leader->calls.isEmpty());
  // The leader must know its follower before it is asked for anything else.
  EXPECT_EQ(leader->calls.first(), QStringLiteral("setFollower"));
  EXPECT_EQ(leader->follower, static_cast<IFilmstripFollower*>(strip.controller));
  strip.setKeys(40);
  EXPECT_TRUE(leader->calls.contains(QStringLiteral("label")));
  EXPECT_TRUE(leader->calls.contains(QStringLiteral("setCacheHints")));
  // The hints are the keys in view, in the same order, not all 40.
  EXPECT_EQ(leader->hints, strip.controller->visibleKeys());
  // A paint asks the leader for the pictures.
  leader->calls.clear();
  (void)strip.view->viewport()->grab();
  EXPECT_TRUE(leader->calls.contains(QStringLiteral("image")));
  // A click selects and tells the leader; a double click too.
  QTest::mouseClick(strip.view->viewport(), Qt::LeftButton, Qt::NoModifier, strip.controller->cellRect(2).center());
  EXPECT_EQ(leader->lastSelected, StripKey(2));
  // On another cell than the click before, so that the key recorded can only come from this double
  // click.
  QTest::mouseDClick(strip.view->viewport(), Qt::LeftButton, Qt::NoModifier, strip.controller->cellRect(3).center());
  EXPECT_EQ(leader->lastDoubleClicked, StripKey(3));
  // Scrolling sends new hints.
  strip.view->horizontalScrollBar()->setValue(1500);
  Strip::settle();
  // Cells are 100 wide, so a scroll of 1500 puts cell 15 at the left edge.
  EXPECT_EQ(leader->hints.first(), StripKey(15));
  // As the follower: a replaced key and a changed data set.
  QSignalSpy reloads(strip.controller, &ZarvoFilmstripController::leaderDatasetChanged);
  // Called through the pointer the leader was given, the way a real leader reaches the strip.
  leader->follower->rekey(StripKey(5), QVExploreKey(QVExploreKey::kOriginCatalogue, 9000));
  EXPECT_EQ(strip.controller->keyAt(5), QVExploreKey(QVExploreKey::kOriginCatalogue, 9000));
  leader->follower->datasetChanged();
  EXPECT_EQ(reloads.count(), 1);
  // The strip lets go of its leader.
  strip.controller->setLeader(nullptr);
  // Reads the leader after the strip has dropped it, so the test's own reference must last until
  // the Release below.
  EXPECT_EQ(leader->follower, nullptr);
  leader->Release();
}

TEST(FilmstripKit, ACellGivenALargePictureDrawsItsScaledCopyOnceMade) {
  // The leader hands the single-photo view's 3000 x 2000 preview: the cells paint again by
  // themselves when the reducer's copies are ready, and show them.
  Strip strip({400, 90});
  auto* leader = new RecordingLeader();
  leader->pictureSize = QSize(3000, 2000);
  // The spy is in place before the leader and the keys are, so no finished copy is missed.
  QSignalSpy reduced(strip.model->reducer(), &ZarvoFilmstripReducer::pictureReduced);
  strip.controller->setLeader(leader);
  // Three cells of 100 fit in the 400 wide strip, so each photo is in view and gets its copy made.
  strip.setKeys(3);
  // Each wait ends at the next copy or after 100 ms, which bounds the whole at about ten seconds.
  for (int i = 0; i < 100 && strip.model->reducer()->waitingForTesting() > 0; ++i) reduced.wait(100);
  ASSERT_EQ(reduced.count(), 3);
  const int asked = static_cast<int>(leader->calls.count(QStringLiteral("image")));
  // Nothing here asks for a paint; qWait only runs the event loop, for about a second at most. A
  // further image call therefore comes from the strip repainting by itself.
  for (int i = 0; i < 50 && leader->calls.count(QStringLiteral("image")) == asked; ++i) QTest::qWait(20);
  EXPECT_GT(leader->calls.count(QStringLiteral("image")), asked) << "no cell was painted again";
  const QColor colour = QColor::fromHsv(static_cast<int>(StripKey(0).identifier() * 40 % 360), 200, 200);
  const QPoint centre = strip.controller->cellRect(0).center();
  // The picture is one flat colour, so scaling leaves its centre unchanged and an exact comparison
  // holds; cell 0 has hue 40.
  EXPECT_EQ(strip.view->viewport()->grab().toImage().pixelColor(centre).rgb(), colour.rgb());
  // Painting with the copies at hand must not queue them again.
  EXPECT_EQ(strip.model->reducer()->waitingForTesting(), 0);
  strip.controller->setLeader(nullptr);
  leader->Release();
}

}  // namespace
