// A cell's picture: one the cache fitted to the cell is copied pixel for pixel (no resampling
// on every paint); one of another size is scaled into the cell with its aspect kept, and the
// scaled copy it keeps follows the model's picture and the cell's size; fill and fit rectangles;
// a folder's cell without folder previews.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "BItemPixmap.h"
#include "BrowserKitTestSupport.h"
#include "ZarvoBrowserResizer.h"
#include "ZarvoBrowserTheme.h"

using browserkittest::CountingModel;
using browserkittest::Grid;

namespace {

// A checkerboard of single pixels: any resampling mixes its two colours.
QImage Checkerboard(const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, (x + y) % 2 ? 0xff000000u : 0xffffffffu);
  return image;
}

class CheckerboardModel : public CountingModel {
 public:
  bool fitted = true;
  QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                      bool quick) override {
    CountingModel::imageForItem(key, context, size, quick);
    const QSize picture = fitted ? ZarvoBrowserResizer::fittedSize(QSize(400, 300), size) : QSize(97, 61);
    return Checkerboard(picture);
  }
};

TEST(BrowserKitCellPicture, AFittedPictureIsCopiedPixelForPixel) {
  struct Case {
    bool fitted;
    QSize cell;  // of odd and even sides: the picture's centre falls on whole and half pixels
    bool onlyTwoColours;
  };
  const Case cases[] = {{true, {150, 150}, true},
                        {true, {151, 150}, true},
                        {true, {150, 151}, true},
                        {true, {157, 163}, true},
                        {false, {150, 150}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.fitted ? "fitted " : "another size ") << c.cell.width() << "x"
                                    << c.cell.height());
    CheckerboardModel model;
    model.fitted = c.fitted;
    ZarvoGraphicsView view;
    auto* controller =
        new ZarvoBrowserController(ZarvoBrowserController::kGraphicsViewMode, 0, &view, &model, nullptr, false);
    model.controller = controller;
    controller->setCellSize(c.cell);
    view.resize(400, 300);
    view.show();
    ZarvoBrowserControllerScene* scene = browserkittest::MakeScene(4);
    controller->setScene(scene);
    scene->Release();
    Grid::settle();
    const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The middle of the first cell lies inside its picture.
    const QRect cell = controller->cellRect(0);
    QSet<QRgb> colours;
    for (int y = cell.center().y() - 10; y < cell.center().y() + 10; ++y)
      for (int x = cell.center().x() - 10; x < cell.center().x() + 10; ++x) colours.insert(shot.pixel(x, y));
    EXPECT_EQ(colours.size() == 2, c.onlyTwoColours) << colours.size() << " colours";
    controller->Release();
  }
}

// Answers one picture, shared: the same picture until the test sets another.
class OnePictureModel : public CountingModel {
 public:
  QImage picture;
  QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                      bool quick) override {
    CountingModel::imageForItem(key, context, size, quick);
    return picture;
  }
};

QImage Solid(QColor colour, const QSize& size = QSize(97, 61)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A grid of four cells over model at cell size, shown; the caller releases the controller.
ZarvoBrowserController* ShowGrid(ZarvoGraphicsView& view, OnePictureModel& model, const QSize& cell) {
  auto* controller =
      new ZarvoBrowserController(ZarvoBrowserController::kGraphicsViewMode, 0, &view, &model, nullptr, false);
  model.controller = controller;
  controller->setCellSize(cell);
  view.resize(600, 400);
  view.show();
  ZarvoBrowserControllerScene* scene = browserkittest::MakeScene(4);
  controller->setScene(scene);
  scene->Release();
  Grid::settle();
  return controller;
}

// The first cell as the view shows it now.
QImage FirstCell(ZarvoGraphicsView& view, ZarvoBrowserController* controller) {
  return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(controller->cellRect(0));
}

TEST(BrowserKitCellPicture, TheScaledCopyFollowsThePictureAndTheCellSize) {
  // Each change to a grid painted before it, against a grid painted first in the changed state.
  struct Case {
    const char* what;
    QColor before, after;
    QSize cellBefore, cellAfter;
    QSize pictureAfter;
  };
  const Case cases[] = {
      {"another picture", Qt::red, Qt::blue, {150, 150}, {150, 150}, {97, 61}},
      {"a larger cell", Qt::red, Qt::red, {150, 150}, {220, 220}, {97, 61}},
      {"a smaller cell", Qt::red, Qt::red, {220, 220}, {120, 120}, {97, 61}},
      {"another shape", Qt::red, Qt::green, {150, 150}, {150, 150}, {40, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnePictureModel model;
    model.picture = Solid(c.before);
    ZarvoGraphicsView view;
    ZarvoBrowserController* controller = ShowGrid(view, model, c.cellBefore);
    const QImage first = FirstCell(view, controller);
    // Painted again with nothing changed: the same pixels.
    controller->updateView();
    view.viewport()->repaint();
    Grid::settle();
    EXPECT_EQ(FirstCell(view, controller), first);
    model.picture = Solid(c.after, c.pictureAfter);
    controller->setCellSize(c.cellAfter);
    controller->updateView();
    view.viewport()->update();
    Grid::settle();
    const QImage changed = FirstCell(view, controller);
    controller->Release();

    OnePictureModel fresh;
    fresh.picture = Solid(c.after, c.pictureAfter);
    ZarvoGraphicsView freshView;
    ZarvoBrowserController* freshController = ShowGrid(freshView, fresh, c.cellAfter);
    const QImage expected = FirstCell(freshView, freshController);
    freshController->Release();
    EXPECT_EQ(changed.size(), expected.size());
    EXPECT_EQ(changed, expected);
    EXPECT_NE(changed, first);
  }
}

// At every size a cell's 3:2 picture covers at least half of it and its middle, the labels and
// badges included while they leave the picture that room; a smaller cell shows its picture alone
// (the preset browser's theme keeps its labels whatever the size).
TEST(BrowserKitCellPicture, EverySizeShowsAPictureFillingItsCellsMiddle) {
  for (const int side : {40, 50, 64, 90, 110, 150, 240}) {
    SCOPED_TRACE(testing::Message() << side << " px");
    OnePictureModel model;
    model.picture = Solid(Qt::red, QSize(300, 200));
    ZarvoGraphicsView view;
    ZarvoBrowserController* controller = ShowGrid(view, model, QSize(side, side));
    controller->setLabelOptions(-1, 0, -1, -1);  // a bottom label's line
    controller->updateGrid(false);
    Grid::settle();
    const QImage cell = FirstCell(view, controller);
    int red = 0;
    for (int y = 0; y < cell.height(); ++y)
      for (int x = 0; x < cell.width(); ++x) {
        const QColor c(cell.pixel(x, y));
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
      }
    EXPECT_GE(2 * red, side * side) << red << " picture pixels";
    EXPECT_EQ(QColor(cell.pixel(side / 2, side / 2)), QColor(Qt::red)) << "the cell's middle";
    controller->Release();
  }
  OnePictureModel model;
  model.picture = Solid(Qt::red, QSize(300, 200));
  ZarvoGraphicsView view;
  ZarvoBrowserController* controller = ShowGrid(view, model, QSize(64, 64));
  controller->setTheme(ZarvoBrowserTheme::createPresetBrowserDefaultTheme());
  controller->setLabelOptions(-1, 0, -1, -1);
  controller->updateGrid(false);
  Grid::settle();
  const QImage cell = FirstCell(view, controller);
  int red = 0;
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x) red += QColor(cell.pixel(x, y)) == QColor(Qt::red);
  EXPECT_LT(2 * red, 64 * 64) << "a preset cell keeps the room of its name";
  controller->Release();
}

}  // namespace

// Without folder previews a folder's cell shows its placeholder; photos keep their pictures.
TEST(BrowserKitCellPicture, FolderPreviewsOffLeaveFoldersTheirPlaceholder) {
  browserkittest::Grid grid({600, 200}, {140, 140});
  grid.setKeys(3);  // the first key is a folder
  auto middle = [&](int index) {
    const QImage shot = grid.view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return QColor(shot.pixel(grid.controller->cellRect(index).center()));
  };
  const QColor folderShown = middle(0), photoShown = middle(1);
  ZarvoBrowserTheme theme = grid.controller->theme();
  theme.showFolderPreviews = false;
  grid.controller->setTheme(theme);
  browserkittest::Grid::settle();
  EXPECT_NE(middle(0), folderShown) << "the folder's picture is gone";
  EXPECT_EQ(middle(0), theme.placeholder);
  EXPECT_EQ(middle(1), photoShown) << "a photo keeps its picture";
}

// A folder's or album's cell shows the picture of the photo standing for it, which the model
// answers apart from the cell's own picture; without one, the cell's own (a folder's icon).
class ContainerPictureModel : public OnePictureModel {
 public:
  QImage standing;
  QImage previewForFolder(const QVExploreKey&, ZarvoBrowserRenderContext*, const QSize&, int) override {
    ++containerAsks;
    return standing;
  }
  int containerAsks = 0;
};

TEST(BrowserKitCellPicture, AFolderCellDrawsThePhotoStandingForIt) {
  struct Case {
    const char* what;
    QColor standing;  // invalid: no photo stands for the folder
    QColor folderShown;
  };
  const Case cases[] = {{"a photo stands for the folder", Qt::red, Qt::red},
                        {"none: the cell's own picture", QColor(), Qt::blue}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContainerPictureModel model;
    model.picture = Solid(Qt::blue);
    if (c.standing.isValid()) model.standing = Solid(c.standing);
    ZarvoGraphicsView view;
    ZarvoBrowserController* controller = ShowGrid(view, model, QSize(150, 150));
    const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(shot.pixel(controller->cellRect(0).center())), c.folderShown) << "the folder (key 1)";
    EXPECT_EQ(QColor(shot.pixel(controller->cellRect(1).center())), QColor(Qt::blue)) << "a photo";
    EXPECT_GT(model.containerAsks, 0);
    controller->Release();
  }
}

// Fill covers the whole area with the picture's proportions, centred; fit stays inside it.
TEST(BrowserKitCellPicture, FillCoversTheAreaAndFitStaysInside) {
  struct Case {
    QSizeF picture;
    QRectF area;
    QRectF filled;
    QRectF fitted;
  };
  const Case cases[] = {
      {{64, 48}, {0, 0, 100, 100}, {-(400.0 / 3 - 100) / 2, 0, 400.0 / 3, 100}, {0, 12.5, 100, 75}},
      {{48, 64}, {10, 10, 100, 50}, {10, 35 - 200.0 / 3, 100, 400.0 / 3}, {60 - 18.75, 10, 37.5, 50}},
      {{50, 50}, {0, 0, 80, 80}, {0, 0, 80, 80}, {0, 0, 80, 80}},
  };
  for (const Case& c : cases) {
    const QRectF filled = BItemPixmap::filledRect(c.picture, c.area);
    const QRectF fitted = BItemPixmap::fittedRect(c.picture, c.area);
    for (auto [got, want] : {std::pair{filled, c.filled}, std::pair{fitted, c.fitted}}) {
      EXPECT_NEAR(got.x(), want.x(), 1e-9);
      EXPECT_NEAR(got.y(), want.y(), 1e-9);
      EXPECT_NEAR(got.width(), want.width(), 1e-9);
      EXPECT_NEAR(got.height(), want.height(), 1e-9);
    }
    EXPECT_TRUE(filled.contains(c.area) || filled == c.area);
  }
  EXPECT_TRUE(BItemPixmap::filledRect({}, {0, 0, 10, 10}).isNull());
}
