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

#include "KindPaneTestSupport.h"
#include "QVCoreFilterFilmGrain.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneBlackAndWhite.h"
#include "ZarvoAdvancedWidget.h"
#include "ZarvoButton.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidgetBase.h"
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

}  // namespace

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
