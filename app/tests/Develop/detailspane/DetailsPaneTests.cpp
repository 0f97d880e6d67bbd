// The details pane over a real edit stack: the eight detail keys of the tone bundle's raw decode
// bound with the ranges the user sees, the radius sliders' history names, writes in model units,
// and the reset that puts back the details alone as one step.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QTest>

#include "DevelopPaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneDetails.h"
#include "QVCoreStackPaneItemDesc.h"

using panetest::Key;

namespace {

// Members are destroyed in reverse order of declaration, so the pane goes first, then the undo
// stack, and the document last. The pane is bound to the other two, so keep that order when adding
// members.
class DetailsPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = panetest::MakeDoc();
    // The three plain pointers come out of the document and are not released here; they are good
    // for as long as doc is held.
    stack = doc->targetStackCtrlr();
    tone = stack->colorToneBundle();
    raw = tone->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2"));
    pane = developtest::BindPane<QVCoreStackPaneDetails>(tone, stack, &undo);
  }
  // Looks a slider up by its object name, not by its caption or parameter key. A wrong name gives
  // null, and the tests use the result without checking it.
  ZarvoHSliderEditWidgetBase* Slider(const char* name) const {
    return pane->findChild<ZarvoHSliderEditWidgetBase*>(QString::fromLatin1(name));
  }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundleColorTone* tone = nullptr;
  QVCoreStackItem* raw = nullptr;
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneDetails> pane;
};

TEST_F(DetailsPaneTest, TheEightDetailKeysAreBoundToTheToneBundlesRawDecode) {
  struct Row {
    const char* widget;
    const char* key;
    const char* caption;  // empty: no caption
    int low, high;        // the slider's range as shown (0, 0: not a slider)
  };
  // The rows stand in the pane's binding order, because the loop compares them index by index. A
  // new binding needs its row at the same place.
  const Row rows[] = {
      {"sharpnessSlider", "RAWDecodeSharpnessKey", "Amount", 0, 100},
      {"thresholdSlider", "RAWDecodeMaskingKey", "Threshold", 0, 100},
      {"versionComboBox", "RAWDecodeDenoiseVersionKey", "Version", 0, 0},
      {"lumaNoiseSlider", "RAWDecodeDenoiseLuminanceKey", "Luminance", 0, 100},
      {"lumaNoiseRadiusSlider", "RAWDecodeDenoiseLumaRadiusKey", "Detail", 0, 100},
      {"chromaNoiseSlider", "RAWDecodeDenoiseChromaKey", "Color", 0, 100},
      {"chromaNoiseRadiusSlider", "RAWDecodeDenoiseChromaRadiusKey", "Detail", 0, 100},
      {"cbRemoveHotPixels", "RAWDecodeRemoveHotPixelsKey", "", 0, 0},
  };
  const QList<QVCoreStackPaneItemDesc*> bindings = pane->bindings();
  // A fatal check, since the loop below indexes the bindings by the row count and would run past
  // the end of a shorter list.
  ASSERT_EQ(bindings.size(), qsizetype(std::size(rows)));
  QStringList keys;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    const QVCoreStackPaneItemDesc* desc = bindings[qsizetype(i)];
    SCOPED_TRACE(row.widget);
    EXPECT_EQ(desc->widget->objectName(), row.widget);
    // Compares pointers: the binding must hold this very item, not merely one of the same class.
    EXPECT_EQ(desc->stackItem, raw);
    EXPECT_EQ(QVQtCF::toQString(desc->key), row.key);
    // A binding without a label reads as an empty string here, which is what the empty caption of
    // the hot pixels row expects.
    EXPECT_EQ(desc->label ? desc->label->text() : QString(), row.caption);
    // The combo box and the check box have the range 0, 0 and skip the cast, which would give null
    // for them.
    if (row.high > row.low) {
      auto* slider = qobject_cast<ZarvoHSliderEditWidgetBase*>(desc->widget);
      ASSERT_TRUE(slider);
      EXPECT_EQ(slider->minimum(), row.low);
      EXPECT_EQ(slider->maximum(), row.high);
    }
    // Collected in row order; comparing the lists afterwards therefore checks the order of the
    // bundle's detail keys as well as their names.
    keys << row.key;
  }
  // The pane binds exactly the bundle's detail keys.
  EXPECT_EQ(keys, QVCoreStackBundleColorTone::detailKeys());
  EXPECT_EQ(pane->windowTitle(), "Details");
  EXPECT_FALSE(pane->hasDeleteButton());
  EXPECT_FALSE(pane->containsBundle(tone));  // the tone pane stands for the bundle
  EXPECT_FALSE(pane->onOffVisible());        // and holds its switch
}

TEST_F(DetailsPaneTest, TheRadiusSlidersCarryTheirOwnHistoryNames) {
  // The lookup takes the widget's object name, although the method speaks of a key. Both radius
  // sliders are captioned "Detail", so the history needs these longer texts to tell their steps
  // apart.
  EXPECT_EQ(pane->itemForKey("lumaNoiseRadiusSlider")->historyText(), "Lumniance Detail");
  EXPECT_EQ(pane->itemForKey("chromaNoiseRadiusSlider")->historyText(), "Color Detail");
  Slider("chromaNoiseRadiusSlider")->setValue(80);
  EXPECT_NEAR(raw->paramFloat(Key("RAWDecodeDenoiseChromaRadiusKey")), 0.8f, 1e-6);
  ASSERT_EQ(undo.count(), 1);
  // The step's text is the history name followed by the slider's position: 80, not the stored 0.8.
  EXPECT_EQ(undo.text(0), "Color Detail 80");
}

TEST_F(DetailsPaneTest, SlidersWriteModelUnits) {
  struct Case {
    const char* widget;
    const char* key;
    int position;
    float written;
  };
  // Position divided by 100 gives the stored value, for example 25 becomes 0.25 and 5 becomes
  // 0.05. Each position differs from the slider's starting value, as a slider set to the value it
  // already has would write nothing.
  for (const Case& c : {Case{"sharpnessSlider", "RAWDecodeSharpnessKey", 50, 0.5f}, Case{"thresholdSlider", "RAWDecodeMaskingKey", 25, 0.25f},
                        Case{"lumaNoiseSlider", "RAWDecodeDenoiseLuminanceKey", 100, 1.0f}, Case{"chromaNoiseSlider", "RAWDecodeDenoiseChromaKey", 5, 0.05f}}) {
    SCOPED_TRACE(c.widget);
    Slider(c.widget)->setValue(c.position);
    EXPECT_NEAR(raw->paramFloat(Key(c.key)), c.written, 1e-6);
  }
  // One step for each of the four sliders: changes of different keys in a row are not merged.
  EXPECT_EQ(undo.count(), 4);
}

// The version row chooses the luminance filter: "2017" is the stored 0, "2020" the 1; one step.
TEST_F(DetailsPaneTest, TheVersionComboChoosesTheLuminanceFilter) {
  auto* combo = pane->findChild<QComboBox*>("versionComboBox");
  ASSERT_TRUE(combo);
  EXPECT_FALSE(combo->isHidden());
  // The row's container is checked too, because isHidden() tells only of a widget's own state: a
  // child of a hidden parent does not report itself hidden.
  EXPECT_FALSE(pane->findChild<QWidget*>("versionWidget")->isHidden());
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), "2017");
  EXPECT_EQ(combo->itemText(1), "2020");
  // Starting at 0 matters: QComboBox signals no change when the index it is given is already the
  // current one.
  EXPECT_EQ(combo->currentIndex(), 0);
  combo->setCurrentIndex(1);
  EXPECT_EQ(raw->paramInt(Key("RAWDecodeDenoiseVersionKey")), 1);
  EXPECT_EQ(undo.count(), 1);
  undo.undo();
  EXPECT_EQ(raw->paramInt(Key("RAWDecodeDenoiseVersionKey")), 0);
}

// "Remove Hot Pixels" is offered for a raw only (the stack controller can mend its mosaic);
// checking it is one step and the photo's decodes follow the setting.
TEST_F(DetailsPaneTest, RemoveHotPixelsIsOfferedForARawAndReachesItsDecodes) {
  EXPECT_FALSE(stack->isRaw());
  EXPECT_TRUE(pane->findChild<QAbstractButton*>("cbRemoveHotPixels")->isHidden());
  // The raw gets a document, undo stack and pane of its own, so the fixture's undo stack takes no
  // part in the counts below.
  QVRef<PCStackDocCtrlr> rawDoc =
      developtest::OpenForEditing(developtest::FlatRaw(QStringLiteral("grey"), QStringLiteral("flat:0.2,0.2,0.2")));
  ASSERT_TRUE(rawDoc);
  PCStackCtrlr* rawStack = rawDoc->targetStackCtrlr();
  ASSERT_TRUE(rawStack->isRaw());
  KTZUndoStack rawUndo;
  QVRef<QVCoreStackPaneDetails> rawPane = developtest::BindPane<QVCoreStackPaneDetails>(rawStack->colorToneBundle(), rawStack, &rawUndo);
  auto* box = rawPane->findChild<QAbstractButton*>("cbRemoveHotPixels");
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->isHidden());
  QVCoreStackItem* rawFilter = rawStack->colorToneBundle()->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2"));
  box->click();
  EXPECT_TRUE(rawFilter->paramBool(Key("RAWDecodeRemoveHotPixelsKey")));
  EXPECT_EQ(rawUndo.count(), 1);
  // Asks the stack controller rather than the filter, which shows that the setting is seen outside
  // the item that stores it.
  EXPECT_TRUE(rawStack->removesHotPixels());
  rawUndo.undo();
  EXPECT_FALSE(rawFilter->paramBool(Key("RAWDecodeRemoveHotPixelsKey")));
}

// Alt held while a slider moves previews what it works on (one preview at a time); without Alt
// none; letting the slider go ends the preview.
TEST_F(DetailsPaneTest, AltWhileASliderMovesPreviewsWhatItWorksOn) {
  // The key events below are sent to the pane's window handle, which exists only once the native
  // window has been made.
  pane->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  using Shown = bool (QVCoreStackBundleColorTone::*)() const;
  struct Case {
    const char* slider;
    Shown shown;
  };
  const Case cases[] = {{"sharpnessSlider", &QVCoreStackBundleColorTone::showLumaOnly},
                        {"lumaNoiseRadiusSlider", &QVCoreStackBundleColorTone::showLumaOnly},
                        {"chromaNoiseSlider", &QVCoreStackBundleColorTone::showChromaOnly},
                        {"thresholdSlider", &QVCoreStackBundleColorTone::showEdgesOnly}};
  // Looks at all three previews, so one left on by an earlier slider fails the next round as well.
  auto anyShown = [&] { return tone->showLumaOnly() || tone->showChromaOnly() || tone->showEdgesOnly(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    ZarvoHSliderEditWidgetBase* slider = Slider(c.slider);
    emit slider->valueChanging(30);
    EXPECT_FALSE(anyShown());
    // Sent to the window rather than to a widget, so that it passes through the application's
    // input handling, which updates keyboardModifiers(). The assertion that follows makes sure it
    // did before the preview is judged.
    QTest::keyPress(pane->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
    emit slider->valueChanging(40);
    EXPECT_TRUE((tone->*c.shown)());
    // Alt has to be up again before the next round, which begins by expecting no preview without
    // it.
    QTest::keyRelease(pane->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    emit slider->sliderReleased();
    EXPECT_FALSE(anyShown());
    emit slider->valueChanged(40);
  }
  pane->hide();
}

TEST_F(DetailsPaneTest, ResetPutsBackTheDetailsAloneAsOneStep) {
  // Moves two details off their defaults, to 0.6 and 0.1, so that the reset has more than one
  // value to gather into its single step.
  Slider("sharpnessSlider")->setValue(60);
  Slider("lumaNoiseRadiusSlider")->setValue(10);
  // Exposure is the control value: it belongs to the same bundle but is not a detail.
  ASSERT_TRUE(tone->setExposure(1.25f));
  // Counted after the exposure is set, so it makes no difference whether that call records a step
  // itself.
  const int before = undo.count();
  pane->onResetClicked();
  ASSERT_EQ(undo.count(), before + 1);
  // Steps are indexed from zero, so the old count is the index of the step just added.
  EXPECT_EQ(undo.text(before), "Reset Details");
  EXPECT_FLOAT_EQ(raw->paramFloat(Key("RAWDecodeSharpnessKey")), 0.0f);
  EXPECT_FLOAT_EQ(raw->paramFloat(Key("RAWDecodeDenoiseLumaRadiusKey")), 0.5f);  // its default
  EXPECT_EQ(Slider("sharpnessSlider")->value(), 0);
  EXPECT_FLOAT_EQ(tone->exposure(), 1.25f);  // the tone values stay
  undo.undo();
  EXPECT_NEAR(raw->paramFloat(Key("RAWDecodeSharpnessKey")), 0.6f, 1e-6);
  EXPECT_NEAR(raw->paramFloat(Key("RAWDecodeDenoiseLumaRadiusKey")), 0.1f, 1e-6);
  // Nothing to put back: no step.
  undo.redo();
  // The redo above has brought back the reset state without changing the count; the next reset
  // therefore finds the defaults in place.
  const int count = undo.count();
  pane->onResetClicked();
  EXPECT_EQ(undo.count(), count);
}

}  // namespace
