// The transform pane's geometry tools: the level tool's angle (it levels or plumbs the drawn
// line in this renderer's turn), the move tool's units and whole-unit steps, the grid overlay's
// lines and spacing, the keystone's corners, and the pane driven through the edit module's hub
// (one step a drag; the keystone's drags one step an Apply).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <cmath>

#include "DevelopPaneTestSupport.h"
#include "HMGridToolCtrlr.h"
#include "HMGridToolOverlay.h"
#include "HMKeystoneToolCtrlr2.h"
#include "HMLevelToolCtrlr2.h"
#include "HMMoveToolCtrlr2.h"
#include "HMSettings.h"
#include "HMToolManager.h"
#include "KTZPreviewerToolName.h"
#include "KTZToolCtrlrBase.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCToolController.h"
#include "QVCoreStackBundleTransform.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneTransform.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVQtCF.h"
#include "SettingsTestSupport.h"
#include "ZarvoButton.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The render's forward turn by a rotation of degrees (counter-clockwise on the screen, y down).
QPointF Turned(QPointF v, double degrees) {
  const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
  return {v.x() * c + v.y() * s, -v.x() * s + v.y() * c};
}

TEST(LevelTool, TheAngleLevelsOrPlumbsTheDrawnLine) {
  // Lines drawn at an angle (degrees counter-clockwise from the horizontal, on the screen): near
  // the horizontal they come out level, steeper than 30 degrees plumb (the turns a rotation of at
  // most 45 degrees can make; the bounds have their own test).
  const struct {
    double drawn;
    bool plumb;
  } lines[] = {{5, false}, {-5, false}, {0.3, false}, {-12, false}, {29.5, false}, {50, true},
               {60, true}, {85, true},  {90, true},   {95, true},   {-88, true},   {130, true}};
  for (const auto& line : lines) {
    const double a = line.drawn * kPi / 180.0;
    const QPointF from(400, 300), to(400 + 300 * std::cos(a), 300 - 300 * std::sin(a));
    for (bool reversed : {false, true}) {
      const float angle = reversed ? HMLevelToolCtrlr2::calculateAngle(to, from) : HMLevelToolCtrlr2::calculateAngle(from, to);
      const QPointF after = Turned(to - from, angle);
      if (line.plumb)
        EXPECT_NEAR(after.x() / std::hypot(after.x(), after.y()), 0.0, 1e-5) << line.drawn << " plumb";
      else
        EXPECT_NEAR(after.y() / std::hypot(after.x(), after.y()), 0.0, 1e-5) << line.drawn << " level";
      EXPECT_LE(std::fabs(angle), 40.0f + 1e-3f) << line.drawn;
    }
  }
}

TEST(LevelTool, AnglesOfThePointsAndTheirBounds) {
  const struct {
    QPointF from, to;
    float angle;
  } rows[] = {
      {{0, 0}, {100, 10}, 5.71f},    // falling to the right: a counter-clockwise turn levels it
      {{100, 10}, {0, 0}, 5.71f},    // the direction drawn does not matter
      {{0, 0}, {100, -10}, -5.71f},  // rising to the right
      {{0, 0}, {10, 100}, -5.71f},   // steep: against the vertical
      {{0, 0}, {-10, 100}, 5.71f},  {{0, 0}, {100, 57}, 29.68f},  // still within 30 degrees of the horizontal
      {{0, 0}, {100, 58}, -45.0f},                                // 59.9 from the vertical, held at the bound
      {{0, 0}, {100, 100}, -45.0f}, {{0, 0}, {100, 0}, 0.0f},
      {{0, 0}, {0, 100}, 0.0f},     {{5, 5}, {5, 5}, 0.0f},  // no line, no turn
  };
  for (const auto& r : rows)
    EXPECT_NEAR(HMLevelToolCtrlr2::calculateAngle(r.from, r.to), r.angle, 0.01f)
        << r.from.x() << "," << r.from.y() << " " << r.to.x() << "," << r.to.y();
}

TEST(MoveTool, UnitsAreTwoHundredAcrossThePhotoAndUpwards) {
  const QSizeF size(2000, 1000);
  const struct {
    QPointF photo, units;
  } rows[] = {{{0, 0}, {0, 0}}, {{2000, 1000}, {200, -200}}, {{1000, 250}, {100, -50}}, {{10, 0}, {1, 0}}};
  for (const auto& r : rows) EXPECT_EQ(HMMoveToolCtrlr2::moveUnits(r.photo, size), r.units) << r.photo.x();
  EXPECT_EQ(HMMoveToolCtrlr2::moveUnits({10, 10}, QSizeF()), QPointF()) << "no photo, no offset";
}

TEST(MoveTool, ADragReportsWholeUnitsAndTheRestAtTheEnd) {
  // A drag on a photo 2000 pixels wide, 3 photo pixels at a time to the right and 4 down: 0.3 and
  // 0.8 units a step. Whole units only while dragging, what is left on release; the total is the
  // drag itself (to the right and down give negative x and positive y offsets).
  const QSizeF size(2000, 1000);
  QPointF start = HMMoveToolCtrlr2::moveUnits({500, 500}, size);
  QPointF total;
  int reports = 0;
  for (int i = 1; i <= 25; ++i) {
    const QPointF d =
        HMMoveToolCtrlr2::takeWholeUnits(start, HMMoveToolCtrlr2::moveUnits({500.0 + 3 * i, 500.0 + 4 * i}, size));
    EXPECT_EQ(d.x(), std::trunc(d.x()));
    EXPECT_EQ(d.y(), std::trunc(d.y()));
    if (d != QPointF()) ++reports;
    total += d;
  }
  const QPointF end = HMMoveToolCtrlr2::moveUnits({575, 600}, size);
  const QPointF rest = start - end;
  EXPECT_LT(std::fabs(rest.x()), 1.0);
  EXPECT_LT(std::fabs(rest.y()), 1.0);
  total += rest;
  EXPECT_NEAR(total.x(), -7.5, 1e-9);
  EXPECT_NEAR(total.y(), 20.0, 1e-9);
  EXPECT_GT(reports, 10);
  EXPECT_LT(reports, 25) << "no report before a whole unit";
}

TEST(GridTool, LinesEveryStepInsideTheLength) {
  const struct {
    double length, step;
    QVector<double> offsets;
  } rows[] = {{100, 25, {25, 50, 75}},
              {100, 30, {30, 60, 90}},
              {99.9, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
              {100, 100, {}},
              {100, 0, {}},
              {0, 10, {}},
              {100, -5, {}},
              {std::nan(""), 1, {}}};
  for (const auto& r : rows) {
    const QVector<double> got = HMGridToolOverlay::lineOffsets(r.length, r.step);
    ASSERT_EQ(got.size(), r.offsets.size()) << r.length << " " << r.step;
    for (int i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], r.offsets[i]);
  }
  EXPECT_LE(HMGridToolOverlay::lineOffsets(1e9, 1e-3).size(), 10000) << "bounded";
}

TEST(GridTool, TheLinesAreDrawnAtTheSpacingOfTheLongerSide) {
  // A 200 x 100 rectangle at 10 %: a step of 20 points both ways, light lines with a shadow.
  for (double dpr : {1.0, 2.0}) {
    QImage image(240, 140, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(128, 128, 128));
    {
      QPainter painter(&image);
      HMGridToolOverlay::drawGrid(painter, QRectF(20, 20, 200, 100), 0.1f, dpr);
    }
    const QRgb ground = QColor(128, 128, 128).rgb();
    int columns = 0, rows = 0;
    for (int x = 21; x < 220; ++x)
      if (qRed(image.pixel(x, 70)) > 128) ++columns;
    for (int y = 21; y < 120; ++y)
      if (qRed(image.pixel(90, y)) > 128) ++rows;
    EXPECT_EQ(columns, 9) << dpr;
    EXPECT_EQ(rows, 4) << dpr;
    EXPECT_GT(qRed(image.pixel(40, 70)), 128) << "a light line at 20 points";
    EXPECT_LT(qRed(image.pixel(41, 70)), 128) << "its shadow beside it";
    EXPECT_EQ(image.pixel(50, 70), ground) << "nothing between the lines";
    EXPECT_EQ(image.pixel(10, 70), ground) << "nothing outside the rectangle";
    const int light = qRed(image.pixel(40, 70)) - 128;
    EXPECT_NEAR(light, dpr == 1.0 ? 32 : 64, 2) << "stronger on a dense display";
  }
}

TEST(GridTool, ItsSpacingIsTheSettingsAndItDrawsOnlyEnabledAndShown) {
  zelktest::TempHome home{"zelk-transformtools"};
  apptest::SettingsWritesDrained drained;
  apptest::ConfigureEdition();
  HMGridToolCtrlr grid;
  const struct { float given, read; } spacings[] = {{0.05f, 0.05f}, {0.015f, 0.01f}, {0.1f, 0.1f}, {0.0f, 0.0f}};
  for (const auto& s : spacings) {
    grid.setGridSpacing(s.given);
    EXPECT_FLOAT_EQ(grid.gridSpacing(), s.read) << s.given;
    EXPECT_FLOAT_EQ(HMSettings::sharedInstance()->transformBundleGridSpacing(), s.read);
  }
  grid.setGridSpacing(0.1f);
  const struct {
    bool enabled, visible, draws;
  } states[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
  for (const auto& st : states) {
    grid.SetEnabled(st.enabled);
    grid.SetVisible(st.visible);
    EXPECT_EQ(grid.drawsLines(), st.draws) << st.enabled << st.visible;
  }
  grid.setGridSpacing(0.0f);
  EXPECT_FALSE(grid.drawsLines()) << "no spacing, no lines";
  grid.setGridRect({0, 0, 300, 200});
  EXPECT_EQ(grid.gridRect().width, 300.0f);
}

// The pane in an edit module: its buttons start the tools' sessions, and what the tools report
// through the hub lands in the bundle as one step a drag.
class TransformToolsPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    doc = developtest::OpenForEditing(developtest::FlatRaw(QStringLiteral("flat"), QStringLiteral("chart")));
    ASSERT_TRUE(doc);
    stack = doc->targetStackCtrlr();
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(stack->makeTransformBundle(made), 0);
    transform = dynamic_cast<QVCoreStackBundleTransform*>(made);
    ASSERT_NE(transform, nullptr);
    controller = QVRef<PCController>(new PCController(undo));
    tools = controller->pcToolController();
    tools->initialize(controller.get());
    pane = QVRef<QVCoreStackPaneTransform>(new QVCoreStackPaneTransform());
    _QVCoreStackPaneParams params;
    params.bundle = transform;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    params.moduleCtrlr = controller.get();
    ASSERT_EQ(pane->initialize(params), 0);
  }
  template <class W>
  W* Child(const char* name) const {
    return pane->findChild<W*>(QString::fromLatin1(name));
  }
  PCEmitter* hub() const { return controller->emitter(); }

  zelktest::TempHome home{"zelk-transformtoolspane"};
  apptest::SettingsWritesDrained drained;
  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundleTransform* transform = nullptr;
  KTZUndoStack undo;
  QVRef<PCController> controller;
  PCToolController* tools = nullptr;
  QVRef<QVCoreStackPaneTransform> pane;
};

TEST_F(TransformToolsPaneTest, ALevelIsOneStepAddedToTheRotation) {
  auto* rotation = Child<ZarvoSteppedHSliderDoubleEditWidgetBase>("rotationSlider");
  rotation->setValue(2.0);
  const int before = undo.index();
  auto* level = Child<QToolButton>("levelToolButton");
  level->click();
  ASSERT_TRUE(level->isChecked());
  EXPECT_TRUE(tools->oneShotSessionRunning());
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolLevel);
  float angle = -4.9f;
  emit hub()->levelAngleChanged(angle);
  EXPECT_NEAR(rotation->value(), -2.9, 1e-4);
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QStringLiteral("RotationAngle")));
  EXPECT_NEAR(transform->stackItemWithClassID(QStringLiteral("QVCoreFilterRotationTransform"))->paramFloat(key.get()),
              -2.9f, 1e-4f);
  EXPECT_EQ(undo.index(), before + 1) << "one step";
  EXPECT_FALSE(tools->oneShotSessionRunning()) << "the level ends the session";
  EXPECT_FALSE(level->isChecked());
  float again = 3.0f;
  emit hub()->levelAngleChanged(again);
  EXPECT_NEAR(rotation->value(), -2.9, 1e-4) << "nothing once the session is over";
  undo.undo();
  EXPECT_NEAR(transform->stackItemWithClassID(QStringLiteral("QVCoreFilterRotationTransform"))->paramFloat(key.get()),
              2.0f, 1e-4f)
      << "the undo takes the level back";
}

TEST_F(TransformToolsPaneTest, AMoveDragIsOneStepWithTheGridShownWhileItLasts) {
  HMSettings::sharedInstance()->setTransformBundleGridSpacing(0.1f);
  HMGridToolCtrlr* grid = tools->gridToolController();
  ASSERT_NE(grid, nullptr);
  auto* move = Child<QToolButton>("moveToolButton");
  move->click();
  ASSERT_TRUE(move->isChecked());
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolMove);
  const int before = undo.index();
  // To the right and up, in whole units, then the rest on release.
  for (int i = 0; i < 4; ++i) {
    emit hub()->movePositionChanging(-5.0f, -2.0f);
    EXPECT_TRUE(grid->drawsLines()) << "the grid shows while the picture moves";
  }
  emit hub()->movePositionChanged(-0.5f, 0.0f);
  EXPECT_FALSE(grid->IsEnabled());
  EXPECT_FALSE(grid->IsVisible());
  EXPECT_EQ(QVCoreStackPaneTransform::sliderOfAmount(transform->shiftRiseAmount().x), 20) << "int(20 + 0.5)";
  EXPECT_EQ(QVCoreStackPaneTransform::sliderOfAmount(transform->shiftRiseAmount().y), 8);
  EXPECT_EQ(Child<ZarvoHSliderEditWidgetBase>("shiftSlider")->value(), 20);
  EXPECT_EQ(undo.index(), before + 1) << "one step for the drag";
  EXPECT_EQ(undo.undoText(), QStringLiteral("Transform Move"));
  EXPECT_FALSE(tools->oneShotSessionRunning());
  EXPECT_FALSE(move->isChecked());
  undo.undo();
  EXPECT_EQ(transform->shiftRiseAmount().x, 0.0f);
  EXPECT_EQ(transform->shiftRiseAmount().y, 0.0f);
}

TEST_F(TransformToolsPaneTest, AClickMovesNothingAndADragCutShortIsStillOneStep) {
  auto* move = Child<QToolButton>("moveToolButton");
  HMGridToolCtrlr* grid = tools->gridToolController();
  // A click: the release reports no offset; the session ends without a step.
  move->click();
  emit hub()->movePositionChanged(0.0f, 0.0f);
  EXPECT_EQ(undo.count(), 0);
  EXPECT_FALSE(tools->oneShotSessionRunning());
  EXPECT_FALSE(move->isChecked());
  // A drag that Escape ends before its release: the picture stays where it was moved, as one step
  // Undo takes back, and the grid goes away.
  move->click();
  emit hub()->movePositionChanging(-6.0f, 3.0f);
  emit hub()->movePositionChanging(-4.0f, 1.0f);
  EXPECT_TRUE(grid->IsEnabled());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QObject target;
  QCoreApplication::sendEvent(&target, &escape);
  EXPECT_FALSE(tools->oneShotSessionRunning());
  EXPECT_FALSE(move->isChecked());
  EXPECT_FALSE(grid->IsEnabled());
  EXPECT_EQ(QVCoreStackPaneTransform::sliderOfAmount(transform->shiftRiseAmount().x), 10);
  EXPECT_EQ(QVCoreStackPaneTransform::sliderOfAmount(transform->shiftRiseAmount().y), -4);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.undoText(), QStringLiteral("Transform Move"));
  // The next hand change is a step of its own.
  emit Child<ZarvoHSliderEditWidgetBase>("scaleSlider")->valueChanged(20);
  EXPECT_EQ(undo.count(), 2);
  EXPECT_EQ(undo.undoText(), QStringLiteral("Transform Scale"));
  undo.undo();
  undo.undo();
  EXPECT_EQ(transform->shiftRiseAmount().x, 0.0f);
}

TEST_F(TransformToolsPaneTest, TheComboSetsTheGridsSpacingAndShowsIt) {
  auto* combo = Child<QComboBox>("gridOverlayComboBox");
  HMGridToolCtrlr* grid = tools->gridToolController();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid, tools->localToolManager()->GetTool(kKTZPreviewerToolGrid)) << "the tool manager's grid";
  const float spacings[] = {0.0f, 0.1f, 0.05f, 0.01f};
  for (int i = 0; i < 4; ++i) {
    combo->setCurrentIndex(i);
    EXPECT_FLOAT_EQ(grid->gridSpacing(), spacings[i]) << i;
  }
  grid->setGridSpacing(0.05f);
  pane->reload();
  EXPECT_EQ(combo->currentText(), QStringLiteral("5% Grid"));
  // A table slider's drag shows the grid over the photo as it comes out of the transform.
  auto* vertical = Child<ZarvoHSliderEditWidgetBase>("verticalSlider");
  emit vertical->valueChanging(10);
  EXPECT_TRUE(grid->drawsLines());
  const _QVRectF rect = stack->filteredImageRectAt100();
  EXPECT_EQ(grid->gridRect().width, rect.width);
  EXPECT_EQ(grid->gridRect().height, rect.height);
  emit vertical->valueChanged(10);
  EXPECT_FALSE(grid->drawsLines());
}

TEST(KeystoneTool, CornersStayOnThePictureAndStartAtItsCorners) {
  const _QVRectF r{0, 0, 600, 400};
  const struct {
    _QVPointF given, kept;
  } rows[] = {{{10, 20}, {10, 20}},     {{-0.5f, 400.5f}, {-0.5f, 400.5f}},  // half a pixel out stays
              {{-3, 50}, {0, 50}},      {{700, -20}, {600, 0}},
              {{300, 401}, {300, 400}}, {{-0.6f, 200}, {0, 200}}};
  for (const auto& row : rows) {
    const _QVPointF got = HMKeystoneToolCtrlr2::constrainPos(row.given, r);
    EXPECT_EQ(got.x, row.kept.x) << row.given.x << "," << row.given.y;
    EXPECT_EQ(got.y, row.kept.y) << row.given.x << "," << row.given.y;
  }
  HMKeystoneToolCtrlr2 tool;
  tool.setImageBounds(r);
  const _QVPointF none{-1, -1};
  tool.InitializeOverlay(none, none, none, none);
  EXPECT_FALSE(tool.isKeystoneDefined()) << "no corners: the picture's own, nothing to apply";
  EXPECT_EQ(tool.bottomRight().x, 600.0f);
  EXPECT_EQ(tool.bottomRight().y, 400.0f);
  tool.InitializeOverlay({40, 10}, none, none, none);
  EXPECT_TRUE(tool.isKeystoneDefined());
  EXPECT_EQ(tool.topLeft().x, 40.0f);
  EXPECT_EQ(tool.topRight().x, 600.0f);
  tool.ResetState();
  EXPECT_FALSE(tool.isKeystoneDefined());
  EXPECT_EQ(tool.topLeft().x, 0.0f);
}

// The keystone over a preview of the photo: the button starts the tool over the picture without
// the corners, a corner dragged on the view and applied is one step, Undo takes it back.
class KeystonePaneTest : public TransformToolsPaneTest {
 protected:
  void SetUp() override {
    TransformToolsPaneTest::SetUp();
    if (HasFatalFailure()) return;
    window.resize(700, 500);
    view = new QVCoreView(&window);
    view->setGeometry(0, 0, 700, 500);
    viewCtrlr.setView(view);
    ASSERT_EQ(viewCtrlr.setDataProvider(doc.get()), 0);
    tools->setPreviewForTesting(view);
    window.show();
    ASSERT_TRUE(view->controller()->photoRectInView().width() > 0);
  }
  void TearDown() override {
    if (tools) tools->setPreviewForTesting(nullptr);
    TransformToolsPaneTest::TearDown();
  }
  void Send(QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  }
  // A drag on the view from a photo point (at 100 %) by view points.
  void Drag(_QVPointF from, QPointF by) {
    const QPointF start = view->controller()->world100ToLocal(QPointF(from.x, from.y));
    Send(QEvent::MouseButtonPress, start);
    Send(QEvent::MouseMove, start + by / 2);
    Send(QEvent::MouseMove, start + by);
    Send(QEvent::MouseButtonRelease, start + by);
  }
  QWidget window;
  QVCoreView* view = nullptr;
  QVCoreViewController viewCtrlr;
};

TEST_F(KeystonePaneTest, TheCornersStayInsideThePictureAsItIsAfterACropMadeWhileTheToolIsUp) {
  const _QVRectF picture = stack->filteredImageRectAt100();
  HMKeystoneToolCtrlr2 keystone;
  keystone.setStackCtrlr(stack);
  EXPECT_EQ(keystone.imageBounds().width, picture.width);
  // The picture cropped to its top-left quarter while the tool is up (heard through the
  // document): the bounds the corners are kept in follow.
  QVCoreStackCropInfo crop;
  crop.applied = true;
  crop.rect = {0, 0, picture.width / 2, picture.height / 2};
  ASSERT_EQ(stack->setCropInfo(crop), 0);
  const _QVRectF cropped = stack->filteredImageRectAt100();
  ASSERT_LT(cropped.width, picture.width);
  EXPECT_EQ(keystone.imageBounds().width, cropped.width);
  EXPECT_EQ(keystone.imageBounds().height, cropped.height);
  // Let go, the tool hears no more.
  keystone.setStackCtrlr(nullptr);
  crop.applied = false;
  ASSERT_EQ(stack->setCropInfo(crop), 0);
  EXPECT_EQ(keystone.imageBounds().width, cropped.width);
}

TEST_F(KeystonePaneTest, ACornerDraggedAndAppliedIsOneStep) {
  const _QVRectF picture = stack->filteredImageRectAt100();
  const double mag = view->controller()->effectiveMag();
  auto* button = Child<QToolButton>("keystoneToolButton");
  button->click();
  ASSERT_TRUE(button->isChecked());
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolKeystone);
  HMKeystoneToolCtrlr2* keystone = tools->keystoneToolController();
  ASSERT_NE(keystone, nullptr);
  EXPECT_TRUE(keystone->IsVisible());
  ASSERT_NE(keystone->applyButton(), nullptr);
  EXPECT_FALSE(keystone->applyButton()->isVisible()) << "nothing placed, nothing to apply";
  // The top-left corner 40 points right and 20 down.
  Drag({picture.x, picture.y}, {40, 20});
  EXPECT_NEAR(keystone->topLeft().x, picture.x + 40 / mag, 1.0);
  EXPECT_NEAR(keystone->topLeft().y, picture.y + 20 / mag, 1.0);
  EXPECT_EQ(keystone->topRight().x, picture.x + picture.width) << "the others stay";
  EXPECT_TRUE(keystone->applyButton()->isVisible());
  EXPECT_TRUE(keystone->applyButton()->isEnabled());
  EXPECT_EQ(undo.count(), 0) << "a drag is no step until it is applied";
  // A press away from every corner moves none.
  Drag({picture.x + picture.width / 2, picture.y + picture.height / 2}, {30, 30});
  EXPECT_EQ(keystone->bottomRight().x, picture.x + picture.width);
  keystone->applyButton()->click();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.undoText(), QStringLiteral("Apply Keystone"));
  EXPECT_TRUE(transform->isKeystoneDefined());
  EXPECT_NEAR(transform->topLeft().x, picture.x + 40 / mag, 1.0);
  EXPECT_EQ(transform->bottomRight().x, picture.x + picture.width);
  EXPECT_EQ(transform->bottomLeft().y, picture.y + picture.height);
  EXPECT_FALSE(tools->oneShotSessionRunning());
  EXPECT_FALSE(button->isChecked());
  EXPECT_FALSE(keystone->IsVisible());
  undo.undo();
  EXPECT_FALSE(transform->isKeystoneDefined());
  undo.redo();
  EXPECT_TRUE(transform->isKeystoneDefined());

  // Again over the stored corners: they are cleared while the tool runs and the handles start on
  // them; Escape puts them back and leaves no step.
  const _QVPointF stored = transform->topLeft();
  button->click();
  EXPECT_FALSE(transform->isKeystoneDefined()) << "the picture is shown without them";
  EXPECT_EQ(keystone->topLeft().x, stored.x);
  EXPECT_TRUE(keystone->applyButton()->isVisible()) << "placed corners can be applied at once";
  Drag(stored, {10, 0});
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QObject target;
  QCoreApplication::sendEvent(&target, &escape);
  EXPECT_FALSE(button->isChecked());
  ASSERT_TRUE(transform->isKeystoneDefined());
  EXPECT_EQ(transform->topLeft().x, stored.x);
  EXPECT_EQ(undo.count(), 1);
  // Applied over stored corners, Undo gives the stored ones back.
  button->click();
  Drag(stored, {10, 0});
  keystone->applyButton()->click();
  ASSERT_EQ(undo.count(), 2);
  EXPECT_GT(transform->topLeft().x, stored.x + 1);
  undo.undo();
  EXPECT_EQ(transform->topLeft().x, stored.x);
  // Reset takes the corners away as one step.
  pane->onResetClicked();
  EXPECT_FALSE(transform->isKeystoneDefined());
  undo.undo();
  EXPECT_TRUE(transform->isKeystoneDefined());
}

TEST_F(KeystonePaneTest, TheToolManagerMakesAndHoldsTheToolAndMovesItOntoAnotherPreview) {
  HMToolManager* manager = tools->localToolManager();
  ASSERT_NE(manager, nullptr);
  KTZToolCtrlrBase* held = manager->GetTool(kKTZPreviewerToolKeystone2);
  auto* keystone = qobject_cast<HMKeystoneToolCtrlr2*>(held);
  ASSERT_NE(keystone, nullptr) << "the manager's tool under its code is the keystone itself";
  EXPECT_EQ(tools->keystoneToolController(), keystone);
  EXPECT_EQ(keystone->objectName(), QStringLiteral("Keystone Tool"));
  EXPECT_EQ(keystone->Name(), kKTZPreviewerToolKeystone2);
  EXPECT_EQ(manager->ReleaseToolInstance(kKTZPreviewerToolKeystone2), -1) << "kept for the module's life";
  EXPECT_EQ(manager->GetTool(kKTZPreviewerToolKeystone2), held);
  // Current in the manager, shown wherever the pointer is; another tool hides it.
  Child<QToolButton>("keystoneToolButton")->click();
  EXPECT_EQ(manager->currentTool(), kKTZPreviewerToolKeystone2);
  EXPECT_TRUE(keystone->IsVisible());
  EXPECT_TRUE(keystone->IsEnabled());
  EXPECT_FALSE(keystone->ShouldShowOnEnter());
  EXPECT_FALSE(keystone->ShouldHideOnLeave());
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  EXPECT_FALSE(keystone->IsVisible());
  EXPECT_FALSE(keystone->IsEnabled());
  // The manager on another preview: the tool's layer and Apply button go there, hidden.
  QWidget other;
  auto* otherView = new QVCoreView(&other);
  QVCoreViewController otherCtrlr;
  otherCtrlr.setView(otherView);
  manager->setViewController(&otherCtrlr);
  EXPECT_EQ(keystone->viewController(), &otherCtrlr);
  ASSERT_NE(keystone->applyButton(), nullptr);
  EXPECT_EQ(keystone->applyButton()->parentWidget(), &other);
  EXPECT_FALSE(keystone->IsVisible());
  manager->setViewController(&viewCtrlr);
  EXPECT_EQ(keystone->applyButton()->parentWidget(), &window);
  // The manager's is the one reference: the tool goes with it.
  EXPECT_EQ(held->RefCount(), 1);
}

TEST_F(KeystonePaneTest, CornersThatCrossAreNotApplied) {
  const _QVRectF picture = stack->filteredImageRectAt100();
  auto* button = Child<QToolButton>("keystoneToolButton");
  button->click();
  HMKeystoneToolCtrlr2* keystone = tools->keystoneToolController();
  // The top-left corner dragged past the top-right one.
  const QPointF tr = view->controller()->world100ToLocal(QPointF(picture.x + picture.width, picture.y));
  const QPointF tl = view->controller()->world100ToLocal(QPointF(picture.x, picture.y));
  Drag({picture.x, picture.y}, QPointF(tr.x() - tl.x() + 30, 10));
  EXPECT_TRUE(keystone->isKeystoneDefined());
  EXPECT_TRUE(keystone->applyButton()->isVisible());
  EXPECT_FALSE(keystone->applyButton()->isEnabled()) << "crossed corners are refused";
  keystone->onApplyButtonClicked();  // as Return would
  EXPECT_EQ(undo.count(), 0);
  EXPECT_FALSE(transform->isKeystoneDefined());
}

}  // namespace
