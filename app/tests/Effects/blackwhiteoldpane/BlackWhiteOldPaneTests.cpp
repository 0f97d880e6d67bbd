// The earlier black and white pane, made directly over a black and white bundle (no column
// registers it): the six responses, the style row and the film grain are bound; Auto puts the
// photo's automatic responses in place and, switched off, restores the responses it found, a step
// each; without decoded pixels it stays off; a response moved while Auto is on turns Auto off; a
// dropper drag is one step on the band under the press (band -1 moves nothing), clamped to -1..1;
// a second initialisation does not list the films twice.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMetaObject>

#include <array>
#include <initializer_list>

#include "KindPaneTestSupport.h"
#include "PCController.h"
#include "PCMagicDropperToolCtrlr.h"
#include "PCToolController.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneBlackAndWhiteOld.h"
#include "TwoColourPhoto.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidgetBase.h"

using panetest::Key;

namespace {

const char* const kOldResponseKeys[6] = {"BlackAndWhiteColorResponseRed",  "BlackAndWhiteColorResponseYellow",
                                         "BlackAndWhiteColorResponseGreen", "BlackAndWhiteColorResponseAqua",
                                         "BlackAndWhiteColorResponseBlue",  "BlackAndWhiteColorResponseMagenta"};

class BlackWhiteOldPaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override { open({}); }
  // The pane over a new black and white bundle of `photo` (none: a document without pixels).
  void open(QVRef<PCStackDocCtrlr> photo) {
    controller = QVRef<PCController>(new PCController(undo));
    tools = controller->pcToolController();
    tools->initialize(controller.get());
    magic = tools->magicDropperToolController();
    module = controller.get();
    oldPane = new QVCoreStackPaneBlackAndWhiteOld();
    bw = Open("effects_black_and_white", oldPane, std::move(photo));
    ASSERT_NE(bw, nullptr);
    item = bw->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhiteColorResponse"));
    ASSERT_NE(item, nullptr);
    autoButton = pane->findChild<QAbstractButton*>(QStringLiteral("autoButton"));
    dropButton = pane->findChild<QAbstractButton*>(QStringLiteral("dropButton"));
    ASSERT_NE(autoButton, nullptr);
    ASSERT_NE(dropButton, nullptr);
  }
  void TearDown() override {
    panetest::KindPaneTest::TearDown();
    controller = QVRef<PCController>();
  }
  float response(int band) const { return item->paramFloat(Key(kOldResponseKeys[band])); }
  void setResponse(int band, float value) { item->setParamFloat(Key(kOldResponseKeys[band]), value); }
  bool autoOn() const { return item->paramBool(Key("BlackAndWhiteAutoColorResponse")); }
  // A drag as the dropper reports it: events `dx` photo pixels from the anchor, then the release.
  void dropperDrag(int band, std::initializer_list<double> dx) {
    for (double d : dx) emit magic->colorResponseChangingSignal(QPointF(2000 + d, 50), band, QPointF(2000, 50));
    emit magic->colorResponseChangedSignal(band);
  }

  QVRef<PCController> controller;
  PCToolController* tools = nullptr;
  PCMagicDropperToolCtrlr* magic = nullptr;
  QVCoreStackPaneBlackAndWhiteOld* oldPane = nullptr;
  QVCoreStackBundle* bw = nullptr;
  QVCoreStackItem* item = nullptr;
  QAbstractButton* autoButton = nullptr;
  QAbstractButton* dropButton = nullptr;
};

// Over a photo with pixels to read.
class BlackWhiteOldPhotoTest : public BlackWhiteOldPaneTest {
 protected:
  void SetUp() override {
    open(panetest::TwoColourPhoto({190, 40, 40}, {40, 90, 230}));
    ASSERT_TRUE(stack->hasPixels());
  }
};

TEST_F(BlackWhiteOldPaneTest, ItsControlsAreBoundAndNoColumnRegistersIt) {
  const struct {
    const char* slider;
    int value;
    const char* item;
    const char* key;
    float stored;
  } rows[] = {
      {"redSlider", 40, "QVCoreFilterBlackAndWhiteColorResponse", "BlackAndWhiteColorResponseRed", 0.4f},
      {"magentaSlider", -30, "QVCoreFilterBlackAndWhiteColorResponse", "BlackAndWhiteColorResponseMagenta", -0.3f},
      {"amountSlider", 60, "QVCoreFilterFilmGrain", "FilmGrainAmount", 0.6f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.slider);
    auto* slider = pane->findChild<ZarvoHSliderEditWidgetBase*>(QString::fromLatin1(r.slider));
    QObject* target = slider ? static_cast<QObject*>(slider)
                             : pane->findChild<QWidget*>(QString::fromLatin1(r.slider));
    ASSERT_NE(target, nullptr);
    const int steps = undo.count();
    ASSERT_TRUE(QMetaObject::invokeMethod(target, "valueChanging", Q_ARG(int, r.value)));
    ASSERT_TRUE(QMetaObject::invokeMethod(target, "valueChanged", Q_ARG(int, r.value)));
    EXPECT_EQ(undo.count(), steps + 1);
    EXPECT_NEAR(bw->stackItemWithClassID(QString::fromLatin1(r.item))->paramFloat(Key(r.key)), r.stored, 1e-4f);
  }
  // The film list holds "None" and the grains (here none); a second initialisation (which the
  // framework refuses, the controls being bound already) lists them once.
  auto* films = pane->findChild<ZarvoComboBox*>(QStringLiteral("filmGrainComboBox"));
  ASSERT_NE(films, nullptr);
  const int listed = films->count();
  EXPECT_GE(listed, 1);
  _QVCoreStackPaneParams again;
  again.bundle = bw;
  again.stackCtrlr = stack;
  again.undoStack = &undo;
  again.moduleCtrlr = module;
  oldPane->initialize(again);
  EXPECT_EQ(films->count(), listed);
  EXPECT_EQ(films->itemText(0), "None");
  // The column's registrations name the newer pane for the black and white bundles, this one never.
  EXPECT_EQ(columnPaneClass(bw), "QVCoreStackPaneBlackAndWhite");
}

TEST_F(BlackWhiteOldPaneTest, WithNothingToReadAutoStaysOff) {
  autoButton->click();
  EXPECT_FALSE(autoButton->isChecked());
  EXPECT_FALSE(autoOn());
  EXPECT_EQ(undo.count(), 0);
}

TEST_F(BlackWhiteOldPhotoTest, AutoOnThenOffRestoresTheResponsesAStepEach) {
  const float before[6] = {0.3f, -0.2f, 0.1f, 0.5f, -0.6f, 0.25f};
  for (int band = 0; band < 6; ++band) setResponse(band, before[band]);
  std::array<float, 6> automatic{};
  ASSERT_EQ(stack->computeAutoColorResponse(bw, automatic), 0);
  autoButton->click();
  ASSERT_TRUE(autoButton->isChecked());
  EXPECT_TRUE(autoOn());
  EXPECT_EQ(undo.count(), 1);
  for (int band = 0; band < 6; ++band) EXPECT_FLOAT_EQ(response(band), automatic[size_t(band)]) << band;
  autoButton->click();
  EXPECT_FALSE(autoOn());
  EXPECT_EQ(undo.count(), 2);
  for (int band = 0; band < 6; ++band) EXPECT_FLOAT_EQ(response(band), before[band]);
  // Undone: Auto on again, its responses back.
  undo.undo();
  EXPECT_TRUE(autoOn());
  oldPane->reload();
  EXPECT_TRUE(autoButton->isChecked());
  EXPECT_FLOAT_EQ(response(0), automatic[0]);
}

TEST_F(BlackWhiteOldPhotoTest, MovingAResponseWhileAutoIsOnTurnsAutoOff) {
  autoButton->click();
  ASSERT_TRUE(autoOn());
  auto* red = pane->findChild<QWidget*>(QStringLiteral("redSlider"));
  ASSERT_NE(red, nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(red, "valueChanging", Q_ARG(int, 20)));
  ASSERT_TRUE(QMetaObject::invokeMethod(red, "valueChanged", Q_ARG(int, 20)));
  EXPECT_FALSE(autoOn());
  EXPECT_FALSE(autoButton->isChecked());
  EXPECT_NEAR(response(0), 0.2f, 1e-4f);
}

TEST_F(BlackWhiteOldPaneTest, ADropperDragIsOneStepOnItsBandClamped) {
  dropButton->click();
  ASSERT_TRUE(dropButton->isChecked());
  EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolMagicDropper);
  // Band 2 (green): 50,000 pixels from the anchor raise it by 0.5, over two events.
  dropperDrag(2, {20000, 50000});
  EXPECT_EQ(undo.count(), 1) << "one drag, one step";
  EXPECT_NEAR(response(2), 0.7f, 1e-4f) << "0.2 then 0.5 more";
  EXPECT_EQ(item->paramInt(Key("BlackAndWhiteColorResponseIndex")), 2);
  EXPECT_FALSE(dropButton->isChecked());
  EXPECT_FALSE(tools->oneShotSessionRunning());
  // Clamped at 1; a grey spot (band -1) moves nothing and makes no step.
  dropButton->click();
  dropperDrag(2, {90000});
  EXPECT_FLOAT_EQ(response(2), 1.0f);
  EXPECT_EQ(undo.count(), 2);
  dropButton->click();
  dropperDrag(-1, {40000});
  EXPECT_EQ(undo.count(), 2);
  EXPECT_FALSE(tools->oneShotSessionRunning());
  undo.undo();
  undo.undo();
  EXPECT_FLOAT_EQ(response(2), 0.0f);
}

}  // namespace
