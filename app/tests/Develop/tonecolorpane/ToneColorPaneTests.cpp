// The tone and colour pane over a real edit stack: its bindings and the ranges the user sees,
// history names, key steps, slider shortcuts, the white-balance preset rule, Kelvin mode and
// automatic colour.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>

#include "DevelopPaneTestSupport.h"
#include "HMChooser.h"
#include "QVCameraProfileFiles.h"
#include "QVColorProfile.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneColorTone.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneTable.h"
#include "QVQtCF.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoMessageBox.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"

using panetest::Key;

namespace {

// Each test calls Bind itself, so it can first put the bundle into the state the pane should find.
// raw and color are the two filters of the tone bundle that the sliders write to: raw takes the
// tone sliders, temperature, tint and saturation, color takes vibrance and the purity pair.
class ToneColorPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = panetest::MakeDoc();
    stack = doc->targetStackCtrlr();
    tone = stack->colorToneBundle();
    raw = tone->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2"));
    color = tone->stackItemWithClassID(QStringLiteral("QVCoreFilterColorEnhancer"));
  }
  // The pane bound to the tone bundle (Kelvin allowed or not).
  void Bind(bool kelvin = false) {
    // Set before the pane is bound, since the pane goes by it when it shows or hides the Kelvin
    // switch and gives the sliders their keys.
    tone->setSupportsKelvin(kelvin);
    pane = developtest::BindPane<QVCoreStackPaneColorTone>(tone, stack, &undo);
  }
  template <class T>
  T* Child(const char* name) const {
    // findChild searches the whole tree below the pane by object name and gives null if the name
    // or the type does not match, so a control renamed in the pane must be renamed in the tests
    // too.
    return pane->findChild<T*>(QString::fromLatin1(name));
  }
  // The range a slider shows the user: its first and last value.
  static std::pair<double, double> Range(QWidget* widget) {
    // The stepped kind keeps its stops in a list, from which the two ends are read directly.
    if (auto* stepped = qobject_cast<ZarvoSteppedHSliderEditWidgetBase*>(widget))
      return {stepped->steppedValues().first(), stepped->steppedValues().last()};
    if (auto* steppedDouble = qobject_cast<ZarvoSteppedHSliderDoubleEditWidgetBase*>(widget)) {
      // The ends are read by moving the position slider to each of them and asking for the value
      // there. Signals are blocked on all three moves, so that measuring the range does not pass
      // for a user's change and write parameters or record steps. The last move puts the old
      // position back.
      ZarvoHSliderEditWidgetBase* positions = steppedDouble->positions();
      const int now = positions->value();
      positions->setValueAndBlockSignals(positions->minimum());
      const double low = steppedDouble->value();
      positions->setValueAndBlockSignals(positions->maximum());
      const double high = steppedDouble->value();
      positions->setValueAndBlockSignals(now);
      return {low, high};
    }
    if (auto* regular = qobject_cast<ZarvoHSliderEditWidgetBase*>(widget))
      return {regular->minimum(), regular->maximum()};
    // The same pair the bindings table uses for a widget that is no slider.
    return {0, 0};
  }

  // Destroyed from last to first, so the pane goes before the undo stack and the document it was
  // bound to.
  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundleColorTone* tone = nullptr;
  QVCoreStackItem* raw = nullptr;
  QVCoreStackItem* color = nullptr;
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneColorTone> pane;
};

TEST_F(ToneColorPaneTest, TheNineteenBindingsAndTheRangesTheUserSees) {
  Bind();
  struct Row {
    const char* widget;
    const char* label;  // the caption's text, empty for check boxes
    const char* item;
    const char* key;  // empty for the combos the pane writes itself
    QVCoreStackPaneItemType type;
    double low, high;  // the slider's range as shown (0, 0: not a slider)
  };
  // The rows stand in the order of the pane's bindings: row i is compared with binding i, so a
  // control added to the pane needs its row at the same place. Ranges are in shown units, not
  // stored ones: contrast shows -100 to 100, and 5 of these are stored as 0.05.
  const Row rows[] = {
      {"exposureSlider", "Exposure", "QVCoreFilterRAWDecodeStage2", "ToneEnhancerExposure",
       kQVPaneItemSliderSteppedDouble, -5, 5},
      {"contrastSlider", "Contrast", "QVCoreFilterRAWDecodeStage2", "ToneEnhancerContrast", kQVPaneItemSliderFloat,
       -100, 100},
      {"highlightsSlider", "Highlights", "QVCoreFilterRAWDecodeStage2", "ToneEnhancerHilites", kQVPaneItemSliderFloat,
       -100, 100},
      {"midtonesSlider", "Midtones", "QVCoreFilterRAWDecodeStage2", "ToneEnhancerMidtones", kQVPaneItemSliderFloat,
       -100, 100},
      {"shadowsSlider", "Shadows", "QVCoreFilterRAWDecodeStage2", "ToneEnhancerShadows", kQVPaneItemSliderFloat, -100,
       100},
      {"whitesSlider", "Whites", "QVCoreFilterRAWDecodeStage2", "ToneEnhancerWhites", kQVPaneItemSliderFloat, -100,
       100},
      {"blacksSlider", "Blacks", "QVCoreFilterRAWDecodeStage2", "ToneEnhancerBlacks", kQVPaneItemSliderFloat, -100,
       100},
      {"cbHighlightRecoveryV2", "", "QVCoreFilterRAWDecodeStage2", "RAWDecodeHighlightRecoveryV2Key",
       kQVPaneItemCheckbox, 0, 0},
      {"sliderClarity", "Structure", "QVCoreFilterRAWDecodeStage2", "ToneEnhancerClarity", kQVPaneItemSliderFloat, -100,
       100},
      {"sliderHaze", "Haze", "QVCoreFilterRAWDecodeStage2", "RAWDecodeDehaze", kQVPaneItemSliderFloat, -100, 100},
      {"temperatureSlider", "Temperature", "QVCoreFilterRAWDecodeStage2", "ColorEnhancerTemp",
       kQVPaneItemSliderSteppedFloat, -400, 400},
      {"tintSlider", "Tint", "QVCoreFilterRAWDecodeStage2", "ColorEnhancerTint", kQVPaneItemSliderSteppedFloat, -400,
       400},
      {"saturationSlider", "Saturation", "QVCoreFilterRAWDecodeStage2", "ColorEnhancerSaturation",
       kQVPaneItemSliderFloat, -100, 100},
      {"vibranceSlider", "Vibrance", "QVCoreFilterColorEnhancer", "ColorEnhancerVibrance", kQVPaneItemSliderFloat, -100,
       100},
      {"purityHighlightsSlider", "Highlights", "QVCoreFilterColorEnhancer", "ColorEnhancerHilites",
       kQVPaneItemSliderFloat, -100, 100},
      {"purityShadowsSlider", "Shadows", "QVCoreFilterColorEnhancer", "ColorEnhancerShadows", kQVPaneItemSliderFloat,
       -100, 100},
      {"cbReduceVibranceOnSkin", "", "QVCoreFilterColorEnhancer", "ColorEnhancerProtectSkin", kQVPaneItemCheckbox, 0,
       0},
      {"whiteBalanceComboBox", "Color:", "QVCoreFilterColorEnhancer", "", kQVPaneItemCombo, 0, 0},
      {"cameraProfileComboBox", "Camera Profile:", "QVCoreFilterColorEnhancer", "", kQVPaneItemCombo, 0, 0},
  };
  const QList<QVCoreStackPaneItemDesc*> bindings = pane->bindings();
  // Fatal, because the loop below indexes both lists with one counter.
  ASSERT_EQ(bindings.size(), qsizetype(std::size(rows)));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    const QVCoreStackPaneItemDesc* desc = bindings[qsizetype(i)];
    SCOPED_TRACE(row.widget);
    ASSERT_TRUE(desc->widget);
    EXPECT_EQ(desc->widget->objectName(), row.widget);
    EXPECT_EQ(desc->stackItemID, row.item);
    // A null key reads as the empty string, which is what the rows of the two combos hold. The
    // label is treated the same way for the check boxes.
    EXPECT_EQ(desc->key ? QVQtCF::toQString(desc->key) : QString(), row.key);
    EXPECT_EQ(desc->itemType, row.type);
    EXPECT_EQ(desc->label ? desc->label->text() : QString(), row.label);
    // Equal ends mark a row without a slider, whose range is not measured.
    if (row.low != row.high) {
      const auto range = Range(desc->widget);
      EXPECT_NEAR(range.first, row.low, 1e-6);
      EXPECT_NEAR(range.second, row.high, 1e-6);
    }
  }
  EXPECT_EQ(pane->windowTitle(), "Tone & Color");
}

TEST_F(ToneColorPaneTest, HistoryNamesOfTheComboAndThePurityControls) {
  Bind();
  EXPECT_EQ(pane->itemForKey("whiteBalanceComboBox")->historyText(), "WB");
  // The captions Highlights and Shadows each occur twice in the pane, so the purity sliders carry
  // longer names in the history to tell their steps from the tone sliders'. Contrast is recorded
  // under its caption.
  EXPECT_EQ(pane->itemForKey("purityHighlightsSlider")->historyText(), "Purity Highlights");
  EXPECT_EQ(pane->itemForKey("purityShadowsSlider")->historyText(), "Purity Shadows");
  EXPECT_EQ(pane->itemForKey("contrastSlider")->historyText(), "Contrast");
}

TEST_F(ToneColorPaneTest, OneKeyStepWritesTheModelUnitsOfItsSlider) {
  Bind();
  struct Case {
    const char* widget;
    const char* key;
    float written;
  };
  // Contrast and its like move by 5 of 100, exposure by two stops of 0.05.
  for (const Case& c :
       {Case{"contrastSlider", "ToneEnhancerContrast", 0.05f}, Case{"shadowsSlider", "ToneEnhancerShadows", 0.05f},
        Case{"vibranceSlider", "ColorEnhancerVibrance", 0.05f}, Case{"exposureSlider", "ToneEnhancerExposure", 0.1f}}) {
    SCOPED_TRACE(c.widget);
    // Fetched as a plain widget because the cases mix two kinds: ordinary sliders, and the frame
    // of exposure's stepped slider, whose inner position slider is the one to step.
    QWidget* widget = Child<QWidget>(c.widget);
    ZarvoHSliderEditWidgetBase* slider = qobject_cast<ZarvoHSliderEditWidgetBase*>(widget);
    if (auto* frame = qobject_cast<ZarvoSteppedSliderFrame*>(widget)) slider = frame->positions();
    ASSERT_TRUE(slider);
    // Taken anew for each case, since the steps of the earlier cases are still on the stack.
    const int count = undo.count();
    // The action an arrow key would trigger, but without needing the keyboard focus or a shown
    // window.
    slider->slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Of the four keys only vibrance has this prefix; the other three are stored in raw.
    QVCoreStackItem* item = QString(c.key).startsWith("ColorEnhancerV") ? color : raw;
    EXPECT_NEAR(item->paramFloat(Key(c.key)), c.written, 1e-5);
    EXPECT_EQ(undo.count(), count + 1);
  }
}

// A slider shortcut hands the slider the keyboard: its arrow keys step it (one undo step each)
// until Escape gives the keys back; a second shortcut moves them to its own slider.
TEST_F(ToneColorPaneTest, ASliderShortcutHandsTheSliderTheKeys) {
  Bind();
  pane->show();
  pane->activateWindow();
  // A widget gets the keyboard focus only within an active window, so the hasFocus checks below
  // depend on this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
  auto* contrast = Child<ZarvoHSliderEditWidget>("contrastSlider");
  auto* exposure = Child<ZarvoSteppedSliderFrame>("exposureSlider");
  ASSERT_TRUE(contrast && exposure);
  pane->notifyAndActivateSlider(exposure, nullptr);
  // The focus change may need a turn of the event loop, so it is waited for, up to two seconds,
  // and not read at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return exposure->positions()->slider()->hasFocus(); }, 2000));
  pane->notifyAndActivateSlider(contrast, nullptr);
  QSlider* track = contrast->slider();
  ASSERT_TRUE(QTest::qWaitFor([&] { return track->hasFocus(); }, 2000));
  // Two key presses of 5 / 100 make 0.1, with an undo step for each. Exposure, which had the keys
  // before, must stay at 0.
  QTest::keyClick(track, Qt::Key_Right);
  QTest::keyClick(track, Qt::Key_Right);
  EXPECT_NEAR(raw->paramFloat(Key("ToneEnhancerContrast")), 0.1f, 1e-5);
  EXPECT_FLOAT_EQ(raw->paramFloat(Key("ToneEnhancerExposure")), 0.0f);
  EXPECT_EQ(undo.count(), 2);
  QTest::keyClick(track, Qt::Key_Escape);
  EXPECT_FALSE(track->hasFocus());
  // A pane lives inside the window's column; shown here as a window of its own, it closes first.
  pane->hide();
}

TEST_F(ToneColorPaneTest, TintMovedAfterAPresetShowsCustomAndUndoBringsThePresetBack) {
  Bind();
  auto* combo = Child<QComboBox>("whiteBalanceComboBox");
  // The preset's enum value serves as the combo's index, so the entries have to stand in the
  // enum's order.
  combo->setCurrentIndex(QVCoreStackBundleColorTone::kWhiteBalanceDaylight);
  ASSERT_EQ(tone->whiteBalance(), QVCoreStackBundleColorTone::kWhiteBalanceDaylight);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "WB Daylight");
  auto* tint = Child<ZarvoSteppedHSliderEditWidgetBase>("tintSlider");
  // The slider shows hundredths of the stored value: 50 is written as 0.5. The change from
  // Daylight to Custom belongs to the same step as the tint, so the count goes from 1 to 2, not to
  // 3.
  tint->setValue(50);
  EXPECT_NEAR(raw->paramFloat(Key("ColorEnhancerTint")), 0.5f, 1e-6);
  EXPECT_EQ(tone->whiteBalance(), QVCoreStackBundleColorTone::kWhiteBalanceCustom);
  EXPECT_EQ(combo->currentText(), "Custom");
  ASSERT_EQ(undo.count(), 2);
  // Custom without a grey point keeps Daylight's white under the moved tint.
  EXPECT_EQ(tone->whiteBalanceBase(), QVCoreStackBundleColorTone::kWhiteBalanceDaylight);
  undo.undo();
  // Undo puts back the model; reload brings the controls in line with it before the combo's text
  // is read.
  pane->reload();
  EXPECT_EQ(tone->whiteBalance(), QVCoreStackBundleColorTone::kWhiteBalanceDaylight);
  EXPECT_FLOAT_EQ(raw->paramFloat(Key("ColorEnhancerTint")), 0.0f);
  EXPECT_EQ(combo->currentText(), "Daylight");
  undo.redo();
  EXPECT_EQ(tone->whiteBalance(), QVCoreStackBundleColorTone::kWhiteBalanceCustom);
}

TEST_F(ToneColorPaneTest, KelvinModeReKeysTheSlidersAsOneStep) {
  Bind(true);
  auto* kelvin = Child<QPushButton>("btnKelvin");
  EXPECT_FALSE(kelvin->isHidden());
  auto* temperature = Child<ZarvoSteppedHSliderEditWidgetBase>("temperatureSlider");
  auto* tint = Child<ZarvoSteppedHSliderEditWidgetBase>("tintSlider");
  kelvin->click();
  EXPECT_TRUE(tone->useKelvin());
  EXPECT_TRUE(kelvin->isChecked());
  ASSERT_EQ(undo.count(), 1);
  // The same descriptor is read again after the switch back: its key is replaced in place, so the
  // pointer stays good and shows the key then in force.
  QVCoreStackPaneItemDesc* desc = pane->itemForKey("temperatureSlider");
  EXPECT_EQ(QVQtCF::toQString(desc->key), "RAWDecodeTempKelvinKey");
  EXPECT_FLOAT_EQ(desc->scale, 1.0f);
  // Eight segments of 40 steps between the model's limits and the fixed stops.
  const QList<int>& values = temperature->steppedValues();
  // Forty steps for each segment plus the very first value make 321 entries. Index 40 closes the
  // first segment and index 7 * 40 = 280 the seventh, so the last segment runs from 25000 to
  // 50000.
  ASSERT_EQ(values.size(), 8 * 40 + 1);
  EXPECT_EQ(values.first(), 2000);
  EXPECT_EQ(values[40], 3500);
  EXPECT_EQ(values[280], 25000);
  EXPECT_EQ(values.last(), 50000);
  // 151 stops over a span of 300 lie two units apart on average.
  EXPECT_EQ(tint->steppedValues().size(), 151);
  EXPECT_EQ(tint->steppedValues().first(), -150);
  EXPECT_EQ(tint->steppedValues().last(), 150);
  // A Kelvin value written as it is shown.
  temperature->setValue(6000);
  EXPECT_FLOAT_EQ(raw->paramFloat(Key("RAWDecodeTempKelvinKey")), 6000.0f);
  // The second click has to undo both halves of the switch, the key and the range, on the same
  // widgets.
  kelvin->click();
  EXPECT_FALSE(tone->useKelvin());
  EXPECT_EQ(QVQtCF::toQString(desc->key), "ColorEnhancerTemp");
  EXPECT_EQ(temperature->steppedValues().first(), -400);
  EXPECT_EQ(temperature->steppedValues().last(), 400);
}

TEST_F(ToneColorPaneTest, ABundleWithoutKelvinHidesTheSwitchAndKeepsTheRelativeKeys) {
  tone->setUseKelvin(true);  // stored, but not in force
  Bind(false);
  EXPECT_TRUE(Child<QPushButton>("btnKelvin")->isHidden());
  // The stored flag alone is not enough: the sliders keep the relative keys while the bundle does
  // not support Kelvin.
  EXPECT_EQ(QVQtCF::toQString(pane->itemForKey("temperatureSlider")->key), "ColorEnhancerTemp");
  EXPECT_EQ(QVQtCF::toQString(pane->itemForKey("tintSlider")->key), "ColorEnhancerTint");
}

TEST_F(ToneColorPaneTest, KelvinWithAutomaticColourOnRecordsTwoSteps) {
  Bind(true);
  Child<QPushButton>("btnAutoColor")->click();
  ASSERT_TRUE(tone->autoColor());
  ASSERT_EQ(undo.count(), 1);
  Child<QPushButton>("btnKelvin")->click();
  EXPECT_FALSE(tone->autoColor());
  EXPECT_TRUE(tone->useKelvin());
  // One step came from switching automatic colour on. The Kelvin click adds two, since it both
  // ends automatic colour and changes the mode: 1 + 2 = 3.
  EXPECT_EQ(undo.count(), 3);
}

TEST_F(ToneColorPaneTest, AutomaticColourOnThenOffRestoresTheWhiteBalance) {
  Bind();
  auto* combo = Child<QComboBox>("whiteBalanceComboBox");
  combo->setCurrentIndex(QVCoreStackBundleColorTone::kWhiteBalanceShade);
  // Moving the temperature off the preset gives Custom with 120 / 100 = 1.2. That pair, and not
  // the Shade preset, is what switching automatic colour off has to bring back.
  Child<ZarvoSteppedHSliderEditWidgetBase>("temperatureSlider")->setValue(120);
  ASSERT_EQ(tone->whiteBalance(), QVCoreStackBundleColorTone::kWhiteBalanceCustom);
  auto* button = Child<QPushButton>("btnAutoColor");
  EXPECT_EQ(button->text(), "Auto Off");
  button->click();
  EXPECT_TRUE(tone->autoColor());
  EXPECT_EQ(tone->whiteBalance(), QVCoreStackBundleColorTone::kWhiteBalanceAuto);
  EXPECT_EQ(button->text(), "Auto On");
  EXPECT_EQ(combo->currentText(), "Auto");
  button->click();
  EXPECT_FALSE(tone->autoColor());
  EXPECT_EQ(tone->whiteBalance(), QVCoreStackBundleColorTone::kWhiteBalanceCustom);
  EXPECT_NEAR(raw->paramFloat(Key("ColorEnhancerTemp")), 1.2f, 1e-6);
  EXPECT_EQ(button->text(), "Auto Off");
  // Choosing "Auto" in the combo is automatic colour too.
  combo->setCurrentIndex(QVCoreStackBundleColorTone::kWhiteBalanceAuto);
  EXPECT_TRUE(tone->autoColor());
  EXPECT_TRUE(button->isChecked());
}

// The profile box shows its first entry whole beside its arrow, under a style sheet that draws
// the box; the pane, shown as a window of its own, then goes away cleanly (its combo boxes
// report their popups hidden while the widget's destruction hides them, which once reached the
// half-destroyed pane and aborted).
TEST_F(ToneColorPaneTest, TheCameraProfileBoxShowsItsEntryWholeAndThePaneClosesCleanly) {
  Bind();
  pane->setStyleSheet(QStringLiteral("QComboBox { color: #ddd; background-color: #333; border: 1px solid #555; }"));
  pane->show();
  // The layout settles the combo's width when the window is shown, so it is measured after that.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  auto* combo = Child<QComboBox>("cameraProfileComboBox");
  QStyleOptionComboBox option;
  option.initFrom(combo);
  // Asked of the combo's own style with the style sheet in force, so the arrow's width is that of
  // the box as it is drawn here.
  const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
  const int text = QFontMetrics(combo->font()).horizontalAdvance(combo->itemText(0));
  EXPECT_GE(combo->width(), text + arrow.width() + 4) << "arrow " << arrow.width() << " text " << text;
}

TEST_F(ToneColorPaneTest, CameraProfileListChoosesTheLinearRendering) {
  Bind();
  auto* combo = Child<QComboBox>("cameraProfileComboBox");
  // No generic, matching or imported profiles: standard, a separator, "Import...", a separator
  // and the linear rendering.
  ASSERT_EQ(combo->count(), 5);
  EXPECT_EQ(combo->itemText(0), "Zelk Standard");
  EXPECT_TRUE(combo->itemText(1).isEmpty());
  EXPECT_EQ(combo->itemText(2), "Import...");
  EXPECT_TRUE(combo->itemText(3).isEmpty());
  EXPECT_EQ(combo->itemText(4), "Linear Raw");
  // Picking the entry stores the constant's name in the bundle, while the history shows the
  // entry's text.
  combo->setCurrentIndex(4);
  EXPECT_EQ(tone->cameraProfile(), kLinearRawProfile);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Camera Profile Linear Raw");
  undo.undo();
  EXPECT_TRUE(tone->cameraProfile().isEmpty());
  // A stored name the list does not hold: entry 0 shown, the name kept.
  tone->setCameraProfile(CFSTR("Some Camera Look"));
  pane->reload();
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(tone->cameraProfile(), "Some Camera Look");
}

// The built-in sRGB's ICC bytes (a display profile) with its class, colour space or length changed.
QByteArray ProfileBytes(const char* kind = "mntr", const char* space = "RGB ", int keep = -1) {
  // Both the profile and its ICC data come from create functions and are released here; by then
  // the byte array has its own copy.
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  CFDataRef data = QVColorProfileCreateICCData(srgb);
  QByteArray bytes = QVQtCF::toByteArray(data);
  CFRelease(data);
  QVColorProfileRelease(srgb);
  // In an ICC header the profile class is the four bytes at offset 12 and the colour space the
  // four at offset 16. Both arguments must be four characters long, or everything after them would
  // shift.
  bytes.replace(12, 4, kind);
  bytes.replace(16, 4, space);
  // A negative keep gives the whole profile. Cut to 200 bytes, it still has the full 128-byte
  // header, so its class and colour space can be read while the data behind them is gone.
  return keep < 0 ? bytes : bytes.left(keep);
}

// The pane with a folder of imported profiles of its own, files to choose from, the chooser
// answering with chosen and every box recorded (and answered "OK").
class CameraProfileImportTest : public ToneColorPaneTest {
 protected:
  // The folder, the chooser and the message boxes are replaced before Bind, so the pane starts
  // over a folder without imported profiles, and questions are answered by the test instead of
  // waiting for a user.
  void SetUp() override {
    ToneColorPaneTest::SetUp();
    QVCameraProfileFiles::setFolder(dir.path() + QStringLiteral("/CameraProfiles"));
    QDir().mkpath(dir.path() + QStringLiteral("/chosen"));
    // Captures nothing and reaches the test through the static members: it notes the filter it was
    // called with and returns the path put in sChosen, which is empty for a cancelled choice.
    HMChooser::setFunctions({[](QWidget*, const QString&, const QString&, const QString& filter) {
                               sFilter = filter;
                               return sChosen;
                             },
                             nullptr, nullptr});
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      // Title and text become one string, so a test can compare a box with a single literal.
      boxes << box.title + QStringLiteral(": ") + box.text;
      return QStringLiteral("OK");
    });
    Bind();
    combo = Child<QComboBox>("cameraProfileComboBox");
  }
  // The replacements outlive a fixture unless they are taken back, and the responder holds this
  // fixture's address, so it must be gone before the fixture is destroyed. sChosen is static and
  // would carry its path over into the next test.
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    HMChooser::resetFunctions();
    QVCameraProfileFiles::setFolder(QString());
    sChosen.clear();
  }
  // Writes the bytes under chosen, apart from the folder the imports go to, and returns the path
  // for sChosen. EXPECT is used because a fatal assertion cannot stand in a function that returns
  // a value. The file is closed, and so flushed, when it goes out of scope.
  QString Offer(const QString& name, const QByteArray& bytes) {
    const QString path = dir.path() + QStringLiteral("/chosen/") + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return path;
  }
  // "Import..." chosen as the user does: the popup shown, the entry highlighted, then taken.
  void ChooseImport() {
    // Invoked by name through Qt's meta-object system, so the method need not be public and no
    // popup has to open on the screen.
    QMetaObject::invokeMethod(pane.get(), "aboutToShowCameraProfilePopup");
    combo->setCurrentIndex(combo->findText(QStringLiteral("Import...")));
  }
  static inline QString sChosen;
  static inline QString sFilter;
  QTemporaryDir dir;
  QStringList boxes;
  // Owned by the pane, and so fetched in SetUp only after Bind.
  QComboBox* combo = nullptr;
};

TEST_F(CameraProfileImportTest, AnImportedProfileIsListedChosenAndOneStep) {
  // scnr is the ICC class of input devices, one of the two kinds the import accepts; the other is
  // display, the class the sRGB bytes start with.
  sChosen = Offer(QStringLiteral("My Camera.icc"), ProfileBytes("scnr"));
  ChooseImport();
  EXPECT_EQ(sFilter, "Color Profiles (*.icc *.icm)");
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
  EXPECT_EQ(tone->cameraProfile(), "My Camera.icc");
  EXPECT_EQ(combo->currentText(), "My Camera.icc");
  // Standard, separator, the imported profile, "Import...", separator, "Linear Raw".
  ASSERT_EQ(combo->count(), 6);
  EXPECT_EQ(combo->itemText(2), "My Camera.icc");
  EXPECT_EQ(combo->itemText(3), "Import...");
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Camera Profile My Camera.icc");
  undo.undo();
  EXPECT_TRUE(tone->cameraProfile().isEmpty());
  undo.redo();
  EXPECT_EQ(tone->cameraProfile(), "My Camera.icc");
}

TEST_F(CameraProfileImportTest, ACancelledOrRefusedImportLeavesTheProfileInForceAndNoStep) {
  // The profile in force: the linear rendering, chosen first (one step).
  combo->setCurrentIndex(combo->findText(QStringLiteral("Linear Raw")));
  ASSERT_EQ(undo.count(), 1);
  sChosen = Offer(QStringLiteral("taken.icc"), ProfileBytes("scnr"));
  ChooseImport();
  ASSERT_EQ(undo.count(), 2);
  // The undo takes back the choice but not the imported file, which stays in the folder; that
  // makes the last case below a clash of names. It also leaves one undone step behind, which the
  // loop uses as its check.
  undo.undo();
  ASSERT_EQ(tone->cameraProfile(), kLinearRawProfile);
  QDir().mkpath(dir.path() + QStringLiteral("/chosen/again"));
  // The same file name in another folder: the clash comes from the name, not from the path it is
  // chosen by.
  const QString again = dir.path() + QStringLiteral("/chosen/again/taken.icc");
  QFile::copy(sChosen, again);
  // Offer runs while this array is built, so the files exist before the first case starts.
  struct Case {
    const char* what;
    QString chosen;
    const char* box;  // empty: none
  } cases[] = {
      {"cancelled", QString(), ""},
      {"a printer profile", Offer(QStringLiteral("printer.icc"), ProfileBytes("prtr")),
       "Import...: The color profile is not for input or display."},
      {"a CMYK profile", Offer(QStringLiteral("cmyk.icc"), ProfileBytes("scnr", "CMYK")),
       "Import...: The color profile is not valid (it is not in an RGB color space, or it is damaged)."},
      {"a damaged profile", Offer(QStringLiteral("cut.icc"), ProfileBytes("scnr", "RGB ", 200)),
       "Import...: The color profile is not valid (it is not in an RGB color space, or it is damaged)."},
      {"a name already imported", again, "Import...: The error 17 occurred while importing the color profile."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so the joined text is this case's box alone and stays empty for the
    // cancelled one.
    boxes.clear();
    sChosen = c.chosen;
    ChooseImport();
    EXPECT_EQ(boxes.join('\n'), QString::fromLatin1(c.box));
    EXPECT_EQ(tone->cameraProfile(), kLinearRawProfile);
    EXPECT_EQ(combo->currentText(), "Linear Raw");
    // Two steps with the index at 1: the undone import is still there to redo. A newly recorded
    // step would have taken its place and moved the index to 2.
    EXPECT_EQ(undo.count(), 2);
    EXPECT_EQ(undo.index(), 1);
  }
  // The one file is from the successful import at the start: the refused profiles left nothing in
  // the folder.
  EXPECT_EQ(QDir(dir.path() + QStringLiteral("/CameraProfiles")).entryList(QDir::Files), QStringList({"taken.icc"}));
}

}  // namespace
