// The black and white pane's toning and grain over a real stack: a toner preset chosen is one step
// with the preset's values, a hand-moved balance shows "Custom" until the toning matches a preset
// again, the swap and the toner wells are one step each (a cancel restores), a toner's hue slider
// turns its colour round the hue circle (its caption resets it), the film combo's "None" keeps
// the grain's sliders off, and the conversion list switches to the channel mixer as one step.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QMetaObject>
#include <QTemporaryDir>

#include <array>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "KindPaneTestSupport.h"
#include "PCController.h"
#include "PCMagicDropperToolCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "TwoColourPhoto.h"
#include "QVCoreFilterFilmGrain.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneBlackAndWhite.h"
#include "ZarvoAdvancedWidget.h"
#include "ZarvoButton.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoLabel.h"

using panetest::Key;

namespace {

class BlackWhitePaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    QImage grain(8, 8, QImage::Format_Grayscale8);
    for (int i = 0; i < 64; ++i) grain.setPixel(i % 8, i / 8, qRgb(i * 4, 0, 0));
    ASSERT_TRUE(grain.save(grains.filePath(QStringLiteral("Coarse.png"))));
    QVCoreFilterFilmGrain::setFilmGrainPathForTesting(grains.path());
    bundle = Open("effects_black_and_white", new QVCoreStackPaneBlackAndWhite());
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhite"));
    ASSERT_NE(item, nullptr);
    toner = child<ZarvoComboBox>("tonerTypeComboBox");
    ASSERT_NE(toner, nullptr);
  }
  void TearDown() override {
    KindPaneTest::TearDown();
    QVCoreFilterFilmGrain::setFilmGrainPathForTesting({});
  }
  template <class W>
  W* child(const char* name) const {
    return pane->findChild<W*>(QString::fromLatin1(name));
  }
  QVCoreStackPaneBlackAndWhite* bwPane() const { return static_cast<QVCoreStackPaneBlackAndWhite*>(pane.get()); }
  float value(const char* key) const { return item->paramFloat(Key(key)); }
  // Chooses the toner list's entry `text` as a click in the open list does.
  void choose(const QString& text) {
    const int index = toner->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    toner->setCurrentIndex(index);
    emit toner->activated(index);
  }

  QTemporaryDir grains;
  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
  ZarvoComboBox* toner = nullptr;
};

TEST_F(BlackWhitePaneTest, AChosenTonerPresetIsOneStepWithThePresetsValues) {
  ASSERT_EQ(toner->count(), 30);
  EXPECT_EQ(toner->currentText(), "None") << "a new black and white is untoned";
  const int steps = undo.count();
  choose(QStringLiteral("Sepia 2"));
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), "Toner Sepia 2");
  EXPECT_NEAR(value("BlackAndWhiteTonerBalance"), 0.65f, 1e-5);
  EXPECT_NEAR(value("BlackAndWhiteHiliteAmount"), 0.10f, 1e-5);
  EXPECT_NEAR(value("BlackAndWhiteShadowAmount"), 0.10f, 1e-5);
  EXPECT_EQ(bwPane()->color(0), QColor(255, 244, 208));
  EXPECT_EQ(bwPane()->color(1), QColor(182, 78, 5));
  EXPECT_EQ(child<ZarvoColorPickerButton>("shadowColorButton")->color(), QColor(182, 78, 5)) << "the well shows it";
  choose(QStringLiteral("Sepia 2"));
  EXPECT_EQ(undo.count(), steps + 1) << "the same preset again is no step";
  undo.undo();
  bwPane()->reload();
  EXPECT_EQ(toner->currentText(), "None");
  EXPECT_EQ(bwPane()->color(1), QColor(39, 48, 51));
}

// "Channel Mixer" chosen: one step named after it that switches the mixer on and shows its
// filter in place of the six colours; the undo brings the responses back; a bundle stored with
// the mixer on shows it at reload.
TEST_F(BlackWhitePaneTest, TheConversionListSwitchesToTheChannelMixerAsOneStep) {
  auto* conversion = child<ZarvoComboBox>("colorResponseComboBox");
  ASSERT_NE(conversion, nullptr);
  QVCoreStackItem* mixer = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhiteChannelMixer"));
  ASSERT_NE(mixer, nullptr);
  QWidget* responses = child<QWidget>("colorResponseWidget");
  QWidget* filter = child<QWidget>("channelMixerWidget");
  ASSERT_TRUE(responses && filter && child<QWidget>("filterSlider"));
  ASSERT_EQ(conversion->count(), 2);
  EXPECT_EQ(conversion->itemText(0), "Color Response");
  EXPECT_EQ(conversion->itemText(1), "Channel Mixer");
  EXPECT_EQ(conversion->currentIndex(), 0);
  EXPECT_FALSE(responses->isHidden());
  EXPECT_TRUE(filter->isHidden());
  const int steps = undo.count();
  conversion->setCurrentIndex(1);
  emit conversion->activated(1);
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), "Conversion Channel Mixer");
  EXPECT_TRUE(mixer->paramBool(Key("BlackAndWhiteChannelMixerEnabled")));
  EXPECT_TRUE(responses->isHidden());
  EXPECT_FALSE(filter->isHidden());
  emit conversion->activated(1);
  EXPECT_EQ(undo.count(), steps + 1) << "the same conversion again is no step";
  undo.undo();
  bwPane()->reload();
  EXPECT_FALSE(mixer->paramBool(Key("BlackAndWhiteChannelMixerEnabled")));
  EXPECT_EQ(conversion->currentIndex(), 0);
  EXPECT_FALSE(responses->isHidden());
  undo.redo();
  bwPane()->reload();
  EXPECT_EQ(conversion->currentIndex(), 1);
  EXPECT_TRUE(responses->isHidden());
}

TEST_F(BlackWhitePaneTest, AHandMovedBalanceShowsCustomUntilTheToningMatchesAPreset) {
  choose(QStringLiteral("Coffee 1"));
  auto* balance = child<ZarvoHSliderEditWidgetBase>("balanceSlider");
  ASSERT_NE(balance, nullptr);
  const int steps = undo.count();
  balance->setValue(30);
  emit balance->valueChanged(30);
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_TRUE(undo.text(steps).startsWith("Toner Highlights Balance")) << undo.text(steps).toStdString();
  EXPECT_NEAR(value("BlackAndWhiteTonerBalance"), 0.30f, 1e-4);
  EXPECT_EQ(toner->currentText(), "Custom");
  EXPECT_EQ(toner->currentIndex(), 30) << "after the thirty presets";
  choose(QStringLiteral("Custom"));
  EXPECT_EQ(undo.count(), steps + 1) << "Custom holds no preset";
  undo.undo();
  bwPane()->reload();
  EXPECT_EQ(toner->currentText(), "Coffee 1");
  EXPECT_EQ(toner->findText("Custom"), -1) << "Custom goes once the toning matches";
}

TEST_F(BlackWhitePaneTest, TheSwapAndTheTonerWellsAreOneStepEachAndACancelRestores) {
  auto* hilite = child<ZarvoColorPickerButton>("hiliteColorButton");
  auto* swap = child<ZarvoButton>("swapColorsButton");
  ASSERT_NE(hilite, nullptr);
  ASSERT_NE(swap, nullptr);
  const QColor a = bwPane()->color(0), b = bwPane()->color(1);
  const int steps = undo.count();
  swap->click();
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), "Toner Swap Colors");
  EXPECT_EQ(bwPane()->color(0), b);
  EXPECT_EQ(bwPane()->color(1), a);
  swap->click();
  EXPECT_EQ(bwPane()->color(0), a) << "twice: as before";
  emit hilite->colorChanging(QColor(250, 200, 120));
  emit hilite->colorChanged(QColor(250, 210, 130));
  ASSERT_EQ(undo.count(), steps + 3);
  EXPECT_EQ(item->paramInt(Key("BlackAndWhiteHiliteGreen")), 210);
  EXPECT_EQ(toner->currentText(), "Custom");
  emit hilite->colorChanging(QColor(0, 0, 255));
  EXPECT_EQ(item->paramInt(Key("BlackAndWhiteHiliteBlue")), 255) << "previewed";
  emit hilite->colorPickerCanceled();
  EXPECT_EQ(undo.count(), steps + 3);
  EXPECT_EQ(bwPane()->color(0), QColor(250, 210, 130));
}

TEST_F(BlackWhitePaneTest, AHueSliderTurnsItsTonerColourAndItsCaptionResetsIt) {
  auto* hue = child<ZarvoHSliderEditWidgetBase>("hiliteHueSlider");
  auto* shadowHue = child<ZarvoHSliderEditWidgetBase>("shadowHueSlider");
  auto* hilite = child<ZarvoColorPickerButton>("hiliteColorButton");
  ASSERT_NE(hue, nullptr);
  ASSERT_NE(shadowHue, nullptr);
  choose(QStringLiteral("Sepia 2"));
  const QColor sepia(255, 244, 208), sepiaShadow(182, 78, 5);
  EXPECT_EQ(hue->value(), sepia.hsvHue()) << "the slider shows the toner's hue";
  EXPECT_EQ(shadowHue->value(), sepiaShadow.hsvHue());
  // A drag to 200: live, then one step with the hue; saturation and value kept.
  const int steps = undo.count();
  emit hue->valueChanging(100);
  EXPECT_EQ(bwPane()->color(0).rgb(), QColor::fromHsv(100, sepia.hsvSaturation(), sepia.value()).rgb()) << "previewed";
  EXPECT_EQ(undo.count(), steps);
  emit hue->valueChanging(200);
  emit hue->valueChanged(200);
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), "Toner Highlights Hue 200");
  EXPECT_EQ(bwPane()->color(0).rgb(), QColor::fromHsv(200, sepia.hsvSaturation(), sepia.value()).rgb());
  bwPane()->reload();
  EXPECT_NEAR(hue->value(), 200, 1) << "shown again, the slider follows the colour";
  EXPECT_EQ(bwPane()->color(1), sepiaShadow) << "the shadow toner is left";
  EXPECT_EQ(toner->currentText(), "Custom");
  // A grey toner has no hue to turn: the slider moves nothing and makes no step.
  emit hilite->colorChanged(QColor(128, 128, 128));
  const int grey = undo.count();
  emit hue->valueChanging(40);
  emit hue->valueChanged(40);
  EXPECT_EQ(undo.count(), grey);
  EXPECT_EQ(bwPane()->color(0), QColor(128, 128, 128));
  // The caption held shows the default toner until let go, no step; double-clicked, it is one.
  const QColor none(146, 148, 134);
  emit shadowHue->label()->holdLabelPressed();
  EXPECT_EQ(bwPane()->color(1), QColor(39, 48, 51));
  emit shadowHue->label()->holdLabelReleased();
  EXPECT_EQ(bwPane()->color(1), sepiaShadow);
  EXPECT_EQ(undo.count(), grey);
  emit hue->labelDoubleClicked();
  ASSERT_EQ(undo.count(), grey + 1);
  EXPECT_EQ(bwPane()->color(0), none);
  undo.undo();
  EXPECT_EQ(bwPane()->color(0), QColor(128, 128, 128));
}

TEST_F(BlackWhitePaneTest, TheFilmNoneKeepsTheGrainSlidersOffAndAFilmIsOneStep) {
  auto* films = child<ZarvoComboBox>("filmGrainComboBox");
  auto* amount = child<QWidget>("amountSlider");
  auto* size = child<QWidget>("sizeSlider");
  ASSERT_NE(films, nullptr);
  ASSERT_EQ(films->count(), 2);
  EXPECT_EQ(films->currentIndex(), 0);
  EXPECT_FALSE(amount->isEnabled());
  EXPECT_FALSE(size->isEnabled());
  const int steps = undo.count();
  films->setCurrentIndex(1);
  ASSERT_EQ(undo.count(), steps + 1);
  const QVCoreStackItem* grain = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterFilmGrain"));
  ASSERT_NE(grain, nullptr);
  EXPECT_EQ(QVQtCF::toQString(grain->paramCFString(Key("FilmGrainName"))), "Coarse.png");
  EXPECT_TRUE(amount->isEnabled());
  EXPECT_TRUE(size->isEnabled());
  undo.undo();
  bwPane()->reload();
  EXPECT_FALSE(amount->isEnabled());
}


// The tone section's sliders are their keys, one step each named after the slider; the three
// sections start collapsed, each header shows and hides its own, and a reload keeps that.
TEST_F(BlackWhitePaneTest, TheToneSlidersAreTheirKeysAndTheSectionsCollapse) {
  const struct {
    const char* slider;
    const char* key;
    const char* history;
  } rows[] = {{"highlightsSlider", "BlackAndWhiteHilites", "Highlights"},
              {"shadowsSlider", "BlackAndWhiteShadows", "Shadows"},
              {"whitesSlider", "BlackAndWhiteWhites", "Whites"},
              {"blacksSlider", "BlackAndWhiteBlacks", "Blacks"},
              {"detailSlider", "BlackAndWhiteDetail", "Detail"}};
  for (const auto& r : rows) {
    QWidget* slider = child<QWidget>(r.slider);
    ASSERT_NE(slider, nullptr) << r.slider;
    const int steps = undo.count();
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, -30)));
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanged", Q_ARG(int, -30)));
    EXPECT_FLOAT_EQ(value(r.key), -0.3f) << r.slider;
    ASSERT_EQ(undo.count(), steps + 1) << r.slider;
    EXPECT_TRUE(undo.text(steps).startsWith(r.history)) << qPrintable(undo.text(steps));
  }
  const struct {
    const char* header;
    const char* section;
  } sections[] = {{"toneAdv", "toneWidget"}, {"tonerAdv", "tonerWidget"}, {"filmGrainAdv", "filmGrainWidget"}};
  for (const auto& s : sections) {
    auto* header = child<ZarvoAdvancedWidget>(s.header);
    QWidget* section = child<QWidget>(s.section);
    ASSERT_TRUE(header && section) << s.header;
    EXPECT_FALSE(header->isExpanded()) << s.header;
    EXPECT_TRUE(section->isHidden()) << s.section;
    header->setExpanded(true);
    EXPECT_FALSE(section->isHidden()) << s.section;
    bwPane()->reload();
    EXPECT_FALSE(section->isHidden()) << s.section << " after a reload";
    header->setExpanded(false);
    EXPECT_TRUE(section->isHidden()) << s.section;
  }
}

// The colour-filter styles are filters in both conversions: with the channel mixer on, each
// style's button turns the mixer's filter to its own colour and leaves the mixer on (one step);
// with the responses on, a style leaves them on.
TEST_F(BlackWhitePaneTest, TheStyleButtonsSetTheChannelMixersFilterToo) {
  QVCoreStackItem* mixer = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhiteChannelMixer"));
  ASSERT_NE(mixer, nullptr);
  mixer->setParamBool(Key("BlackAndWhiteChannelMixerEnabled"), true);
  bwPane()->reload();
  const struct {
    const char* button;
    int hue;
  } rows[] = {{"greenButton", 120}, {"yellowButton", 60}, {"infraredButton", 90}, {"redButton", 0}};
  for (const auto& r : rows) {
    auto* button = child<QAbstractButton>(r.button);
    ASSERT_NE(button, nullptr) << r.button;
    const int steps = undo.count();
    button->click();
    EXPECT_EQ(undo.count(), steps + 1) << r.button;
    EXPECT_EQ(mixer->paramInt(Key("BlackAndWhiteChannelMixerFilter")), r.hue) << r.button;
    EXPECT_TRUE(mixer->paramBool(Key("BlackAndWhiteChannelMixerEnabled"))) << r.button;
  }
  undo.undo();
  EXPECT_EQ(mixer->paramInt(Key("BlackAndWhiteChannelMixerFilter")), 90) << "the undo gives the infrared filter back";
  EXPECT_TRUE(mixer->paramBool(Key("BlackAndWhiteChannelMixerEnabled")));
  mixer->setParamBool(Key("BlackAndWhiteChannelMixerEnabled"), false);
  bwPane()->reload();
  child<QAbstractButton>("greenButton")->click();
  EXPECT_FALSE(mixer->paramBool(Key("BlackAndWhiteChannelMixerEnabled"))) << "the responses stay on";
}

// The photo's size (panetest::TwoColourPhoto's).
constexpr int kPhotoW = 96, kPhotoH = 64;
using panetest::TwoColourPhoto;

const char* const kResponseKeys[6] = {"BlackAndWhiteColorResponseRed",  "BlackAndWhiteColorResponseYellow",
                                      "BlackAndWhiteColorResponseGreen", "BlackAndWhiteColorResponseAqua",
                                      "BlackAndWhiteColorResponseBlue",  "BlackAndWhiteColorResponseMagenta"};

// Without decoded pixels there is nothing to read: both toggles read "Auto Off" and a click leaves
// them off with no step.
TEST_F(BlackWhitePaneTest, TheAutoTogglesStayOffWithNothingToRead) {
  for (const char* name : {"autoColorResponseButton", "autoToneButton"}) {
    auto* toggle = child<QAbstractButton>(name);
    ASSERT_NE(toggle, nullptr) << name;
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_EQ(toggle->text(), "Auto Off") << name;
    const int steps = undo.count();
    toggle->click();
    EXPECT_FALSE(toggle->isChecked()) << name;
    EXPECT_EQ(toggle->text(), "Auto Off") << name;
    EXPECT_EQ(undo.count(), steps) << name;
  }
}

// Tab runs from the detail field to the highlight hue's, then its amount and the balance, then
// the shadow hue's and its amount.
TEST_F(BlackWhitePaneTest, TabPutsEachTonerHueAfterItsPlace) {
  const QList<QWidget*> order = pane->tabFocusList();
  const auto field = [&](const char* name) -> QWidget* {
    auto* slider = child<ZarvoHSliderEditWidgetBase>(name);
    return slider ? static_cast<QWidget*>(slider->lineEdit()) : nullptr;
  };
  const char* const run[] = {"detailSlider", "hiliteHueSlider", "hiliteAmountSlider",
                             "balanceSlider", "shadowHueSlider", "shadowAmountSlider"};
  const int first = order.indexOf(field(run[0]));
  ASSERT_GE(first, 0);
  for (int i = 1; i < int(std::size(run)); ++i) {
    ASSERT_NE(field(run[i]), nullptr) << run[i];
    EXPECT_EQ(order.indexOf(field(run[i])), first + i) << run[i];
  }
}

// The same pane over a photo of red and blue halves, of dim greys, or either; its edit module's
// tool controller runs the magic dropper.
class BlackWhitePhotoTest : public BlackWhitePaneTest {
 protected:
  void SetUp() override {}
  void openPhoto(std::array<int, 3> left, std::array<int, 3> right) {
    controller = QVRef<PCController>(new PCController(undo));
    tools = controller->pcToolController();
    tools->initialize(controller.get());
    magic = tools->magicDropperToolController();
    module = controller.get();
    bundle = Open("effects_black_and_white", new QVCoreStackPaneBlackAndWhite(), TwoColourPhoto(left, right));
    ASSERT_NE(bundle, nullptr);
    ASSERT_TRUE(stack->hasPixels());
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhite"));
    response = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhiteColorResponse"));
    ASSERT_TRUE(item && response && magic);
  }
  float responseOf(size_t band) const { return response->paramFloat(Key(kResponseKeys[band])); }
  // A slider's gesture as its widget reports it.
  void slide(const char* name, int value) {
    QWidget* slider = child<QWidget>(name);
    ASSERT_NE(slider, nullptr) << name;
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, value)));
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanged", Q_ARG(int, value)));
  }
  void TearDown() override {
    BlackWhitePaneTest::TearDown();
    controller = QVRef<PCController>();
  }

  QVRef<PCController> controller;
  PCToolController* tools = nullptr;
  PCMagicDropperToolCtrlr* magic = nullptr;
  QVCoreStackItem* response = nullptr;
};

// Auto on: one step, the automatic responses in place of the user's; a response moved by hand
// ends it and keeps the moved value; on again, then off: the user's values come back exactly.
TEST_F(BlackWhitePhotoTest, AutoColourResponseKeepsTheUsersValuesUntilItIsSwitchedOff) {
  openPhoto({190, 40, 40}, {40, 90, 230});
  auto* toggle = child<QAbstractButton>("autoColorResponseButton");
  ASSERT_NE(toggle, nullptr);
  slide("redSlider", 30);
  ASSERT_FLOAT_EQ(responseOf(0), 0.3f);
  std::array<float, 6> automatic{};
  ASSERT_EQ(stack->computeAutoColorResponse(bundle, automatic), 0);
  int steps = undo.count();
  toggle->click();
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_EQ(toggle->text(), "Auto On");
  for (size_t b = 0; b < 6; ++b) EXPECT_FLOAT_EQ(responseOf(b), automatic[b]) << b;
  slide("magentaSlider", -20);
  EXPECT_FALSE(toggle->isChecked()) << "a hand-moved response ends the automatic ones";
  EXPECT_EQ(toggle->text(), "Auto Off");
  EXPECT_FLOAT_EQ(responseOf(5), -0.2f);
  toggle->click();
  EXPECT_EQ(toggle->text(), "Auto On");
  steps = undo.count();
  toggle->click();
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(toggle->text(), "Auto Off");
  EXPECT_FLOAT_EQ(responseOf(0), automatic[0]) << "what the second switch-on replaced comes back";
  EXPECT_FLOAT_EQ(responseOf(5), -0.2f);
  undo.undo();
  bwPane()->reload();
  EXPECT_EQ(toggle->text(), "Auto On") << "the undo gives the automatic responses back";
}

// Auto tone on a dim photo: one step that brightens it and keeps the detail; off gives the seven
// values back; a tone slider moved by hand ends it.
TEST_F(BlackWhitePhotoTest, AutoToneBrightensADimPhotoAndGivesTheToneBackWhenOff) {
  openPhoto({20, 18, 16}, {40, 38, 36});
  auto* toggle = child<QAbstractButton>("autoToneButton");
  ASSERT_NE(toggle, nullptr);
  slide("detailSlider", 40);
  slide("contrastSlider", 10);
  const float detail = value("BlackAndWhiteDetail"), contrast = value("BlackAndWhiteContrast");
  int steps = undo.count();
  toggle->click();
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(toggle->text(), "Auto On");
  EXPECT_GT(value("BlackAndWhiteBrightness"), 0.5f);
  EXPECT_FLOAT_EQ(value("BlackAndWhiteContrast"), 0.0f);
  EXPECT_FLOAT_EQ(value("BlackAndWhiteDetail"), detail) << "the detail stays the user's";
  steps = undo.count();
  toggle->click();
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(toggle->text(), "Auto Off");
  EXPECT_FLOAT_EQ(value("BlackAndWhiteBrightness"), 0.0f);
  EXPECT_FLOAT_EQ(value("BlackAndWhiteContrast"), contrast);
  toggle->click();
  slide("whitesSlider", 25);
  EXPECT_EQ(toggle->text(), "Auto Off") << "a hand-moved tone ends the automatic one";
  EXPECT_FLOAT_EQ(value("BlackAndWhiteWhites"), 0.25f);
}

// The brightness dropper: its button begins the magic dropper in its six bands; the press reads
// the colour this effect is given (the photo's red and blue, though the render shows grey); a
// drag moves that band's response by its distance from where it turned, within -1 to 1, as one
// step named after the slider; a spot without colour changes nothing.
TEST_F(BlackWhitePhotoTest, TheBrightnessDropperDragsTheResponseOfTheColourUnderThePointer) {
  openPhoto({200, 30, 30}, {30, 60, 200});
  auto* dropper = child<QAbstractButton>("dropButton");
  ASSERT_NE(dropper, nullptr);
  dropper->click();
  ASSERT_TRUE(dropper->isChecked());
  EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolMagicDropper);
  EXPECT_FALSE(magic->tuneColors);
  magic->HandleMagicDropperMouseDown(QPointF(kPhotoW / 4.0, kPhotoH / 2.0));
  EXPECT_EQ(magic->selectedBand(), 0) << "the red half, read before the effect";
  magic->HandleMagicDropperMouseDown(QPointF(3 * kPhotoW / 4.0, kPhotoH / 2.0));
  EXPECT_EQ(magic->selectedBand(), 4) << "the blue half";
  const struct {
    int band;
    std::initializer_list<double> dx;
    size_t key;
    float value;
    const char* step;
  } drags[] = {
      {4, {-20000, -20000, -20000}, 4, -0.6f, "Blue -60"},
      {0, {500}, 0, 0.005f, "Red 0"},
      {2, {90000, 90000, 90000}, 2, 1.0f, "Green 100"},
  };
  for (const auto& d : drags) {
    if (!dropper->isChecked()) dropper->click();
    const int steps = undo.count();
    for (double x : d.dx) emit magic->colorResponseChangingSignal(QPointF(2000 + x, 50), d.band, QPointF(2000, 50));
    emit magic->colorResponseChangedSignal(d.band);
    EXPECT_NEAR(responseOf(d.key), d.value, 1e-5) << d.step;
    ASSERT_EQ(undo.count(), steps + 1) << d.step;
    EXPECT_EQ(undo.text(steps).simplified(), QString::fromLatin1(d.step)) << qPrintable(undo.text(steps));
    EXPECT_FALSE(dropper->isChecked()) << "the release ends the session";
  }
  dropper->click();
  const int steps = undo.count();
  emit magic->colorResponseChangingSignal(QPointF(9000, 50), -1, QPointF(2000, 50));
  emit magic->colorResponseChangedSignal(-1);
  EXPECT_EQ(undo.count(), steps) << "a spot without colour is no step";
  EXPECT_FALSE(dropper->isChecked());
  undo.undo();
  EXPECT_FLOAT_EQ(responseOf(2), 0.0f);
}

}  // namespace
