// The details pane's AI page over a raw chart: its controls with their texts, the five amounts
// bound to the AI bundle's keys, each change (amount, automatic luminance, model, lock) one step,
// the settings read back from the photo's archive, and the render smoother as Luminance rises.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>

#include <cmath>
#include <functional>
#include <vector>

#include "DevelopPaneTestSupport.h"
#include "HMHostConfig.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackBundleDenoiseAIInfo.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneDetails.h"
#include "QVCoreStackPaneItemDesc.h"
#include "ZarvoHSliderEditWidgetBase.h"

using panetest::Key;

namespace {

// Used for both documents of the archive test too, so what the second one shows beyond a plain
// chart can only have come from the archive.
QString ChartRaw() { return developtest::FlatRaw(QStringLiteral("chart"), QStringLiteral("chart")); }

// Each test gets a freshly opened chart and a details pane bound to it. Tests act through the
// pane's widgets, found by object name, and check the result in three places: the filter's
// parameters, the widgets themselves and the undo stack.
class DetailsAIPage : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so tests use stack and pane without
  // checking them. The pane is given the fixture's own undo stack, which is why counts and indexes
  // can be compared step by step.
  void SetUp() override {
    doc = developtest::OpenForEditing(ChartRaw());
    ASSERT_TRUE(doc);
    stack = doc->targetStackCtrlr();
    pane = developtest::BindPane<QVCoreStackPaneDetails>(stack->colorToneBundle(), stack, &undo);
  }
  template <class W>
  W* Child(const char* name) const {
    // Searches the whole widget tree below the pane and gives null when no child has both this
    // name and this type. A renamed widget therefore shows up as a null pointer in the calling
    // test.
    return pane->findChild<W*>(QString::fromLatin1(name));
  }
  ZarvoHSliderEditWidgetBase* Slider(const char* name) const { return Child<ZarvoHSliderEditWidgetBase>(name); }
  QAbstractButton* Button(const char* name) const { return Child<QAbstractButton>(name); }
  // Null until a method with AI has been picked, because the pane has no AI bundle before that.
  // Tests call this anew for each check instead of keeping the pointer, so an undo or redo in
  // between cannot leave them with an outdated item.
  QVCoreStackItem* Filter() const {
    QVCoreStackBundle* denoise = pane->denoiseAIBundle();
    return denoise ? denoise->stackItemWithClassID(QStringLiteral("QVCoreFilterDenoiseAI")) : nullptr;
  }
  // The spread of the chart's noisy patch (second row, fifth column) in a render at full size.
  double PatchSpread() const {
    QVCoreStackCreateImageParams params(QStringLiteral("details test"), 1.0f);
    // The buffer below holds one byte per plane and pixel, so the render has to be 8 bits deep.
    params.outputDepth = 8;
    QVCoreImage* image = nullptr;
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this method
    // returns a double. On failure the caller gets -1, which no real spread can be.
    EXPECT_EQ(stack->createImage(params, image), 0);
    if (!image) return -1;
    QVImageRef pixels = image->image();
    const _QVRect r = QVImageGetBounds(pixels);
    const int planes = int(QVImageGetNumPlanes(pixels));
    std::vector<uint8_t> bytes(size_t(r.width) * size_t(r.height) * size_t(planes));
    // Reads the full bounds into tightly packed rows of width times planes bytes, the layout the
    // index in the loop relies on. The pixels belong to the image, so it is released only after
    // this copy.
    EXPECT_EQ(QVImageRead(pixels, r, 0, -1, bytes.data(), 0), 0);
    image->Release();
    // The chart is taken as 8 columns by 4 rows, and a margin is cut from each side of the patch
    // to keep its edges and neighbours out of the measurement. At 800 by 400 pixels, x runs from
    // 400 + 20 = 420 up to 480 and y from 100 + 25 = 125 up to 175, which gives 3000 samples.
    const int x0 = r.width * 4 / 8 + r.width / 40, x1 = r.width * 5 / 8 - r.width / 40;
    const int y0 = r.height / 4 + r.height / 16, y1 = r.height / 2 - r.height / 16;
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = bytes.data() + (size_t(y) * size_t(r.width) + size_t(x)) * size_t(planes);
        // Averaging the first three planes measures brightness noise; opposite colour deviations
        // partly cancel out here.
        const double v = (p[0] + p[1] + p[2]) / 3.0;
        sum += v;
        squares += v * v;
        ++n;
      }
    const double mean = sum / n;
    // Standard deviation as the root of the mean square less the squared mean. On an even patch
    // rounding can make that difference slightly negative, and without the max the root would be
    // NaN.
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
  }

  // Members are destroyed in reverse order, so the pane goes first, while the undo stack and the
  // document it is bound to still exist. Keep the pane declared last.
  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneDetails> pane;
};

TEST_F(DetailsAIPage, TheMethodRowAndTheAIPageHoldTheirControls) {
  struct Row {
    const char* name;
    const char* kind;
    const char* text;  // null: not checked (no text of its own)
  };
  const QString d = QVCoreStackBundleDenoiseAIInfo::kDenoiseMarketingName;
  const Row rows[] = {
      {"noiseMethodWidget", "QWidget", nullptr},
      {"widget_3", "QWidget", nullptr},
      {"classicButton", "ZarvoButton", "Classic"},
      {"highNoiseButton", "ZarvoButton", "AI Noise Reduction"},
      {"deblurButton", "ZarvoButton", "AI Deblur"},
      {"highNoiseDeblurButton", "ZarvoButton", "Both"},
      {"noiseMethodStackedWidget", "ZarvoStackedWidget", nullptr},
      {"lowNoiseWidget", "QWidget", nullptr},
      {"highNoiseWidget", "QWidget", nullptr},
      {"aiDetailsLock", "QWidget", nullptr},
      {"aiDetailsLockButton", "ZarvoButton", "Adjust"},
      {"aiDenoiseControls", "QWidget", nullptr},
      {"mLabelNoise_2", "ZarvoLabel", "Noise Reduction:"},
      {"aiDenoiseAuto", "ZarvoButton", "Auto On"},
      {"aiDenoiseModelLabel", "ZarvoLabel", "AI Noise Reduction Model"},
      {"aiDenoiseModelCombo", "ZarvoComboBox", nullptr},
      {"aiDenoiseLumaSlider", "ZarvoHSliderEditWidget", "Luminance"},
      {"aiDenoiseDetailSlider", "ZarvoHSliderEditWidget", "Enhance Detail"},
      {"aiDenoiseColorSlider", "ZarvoHSliderEditWidget", "Color"},
      {"aiDenoiseWarning", "QWidget", nullptr},
      {"aiDenoiseWarningIcon", "ZarvoLabel", ""},
      {"mLabel_6", "ZarvoLabel", "Retouching will not be visible while adjusting"},
      {"line3_2", "QFrame", nullptr},
      {"aiDeblurControls", "QWidget", nullptr},
      {"mLabelNoise_3", "ZarvoLabel", "Sharpening:"},
      {"aiDeblurAuto", "ZarvoButton", "Auto On"},
      {"aiDeblurModelLabel", "ZarvoLabel", "Method"},
      {"aiDeblurModelCombo", "ZarvoComboBox", nullptr},
      {"aiDeblurSlider", "ZarvoHSliderEditWidget", "AI Deblur"},
      {"aiDeblurMicroSlider", "ZarvoHSliderEditWidget", "Micro Sharpening "},
      {"aiDenoiseLumaLabel", "QLabel", "Luminance"},
      {"aiDenoiseDetailLabel", "QLabel", "Enhance Detail"},
      {"aiDenoiseColorLabel", "QLabel", "Color"},
      {"aiDeblurLabel", "QLabel", "AI Deblur"},
      {"aiDeblurMicroLabel", "QLabel", "Micro Sharpening "},
  };
  // A missing widget ends the test at once, while a wrong class or text is only recorded and the
  // remaining rows still run.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QWidget* widget = Child<QWidget>(row.name);
    ASSERT_NE(widget, nullptr);
    // inherits goes up the class chain by name, so a row with "QWidget" accepts any widget and
    // only the more specific names pin down the kind.
    EXPECT_TRUE(widget->inherits(row.kind)) << widget->metaObject()->className();
    if (!row.text) continue;
    // Text is compared for buttons, labels and sliders only, each through its own accessor. A new
    // row with a text for another kind of widget needs its own branch here.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
      EXPECT_EQ(button->text(), QString::fromLatin1(row.text));
    else if (auto* label = qobject_cast<QLabel*>(widget))
      EXPECT_EQ(label->text(), QString::fromLatin1(row.text));
    else if (auto* slider = qobject_cast<ZarvoHSliderEditWidgetBase*>(widget))
      EXPECT_EQ(slider->labelText(), QString::fromLatin1(row.text));
  }
  // The models offered, with their ids; the deblur's own choices are not offered.
  auto* models = Child<QComboBox>("aiDenoiseModelCombo");
  // Fatal, because the items are read by index next. Index and model id differ: index 0 is model
  // 2, index 1 is model 1.
  ASSERT_EQ(models->count(), 2);
  EXPECT_EQ(models->itemText(0), "High Detail");
  EXPECT_EQ(models->itemData(0).toInt(), 2);
  EXPECT_EQ(models->itemText(1), "Original");
  EXPECT_EQ(models->itemData(1).toInt(), 1);
  // isHidden reads the widget's own flag, so it gives the right answer even while the pane is not
  // on screen, where isVisible would be false for every child.
  EXPECT_TRUE(Button("aiDeblurAuto")->isHidden());
  EXPECT_TRUE(Child<QWidget>("aiDeblurModelCombo")->isHidden());
  // A new photo shows Classic; no AI bundle yet, the AI amounts unbound.
  EXPECT_TRUE(Button("classicButton")->isChecked());
  EXPECT_EQ(Child<QStackedWidget>("noiseMethodStackedWidget")->currentIndex(), 0);
  EXPECT_EQ(pane->denoiseAIBundle(), nullptr);
}

TEST_F(DetailsAIPage, TheFiveAmountsAreBoundToTheAIBundleAndEachMoveIsOneStep) {
  // "Both" is picked because the deblur sliders are hidden under noise reduction alone. The click
  // also creates the AI bundle that the bindings below point to.
  Button("highNoiseDeblurButton")->click();
  ASSERT_NE(Filter(), nullptr);
  EXPECT_EQ(Child<QStackedWidget>("noiseMethodStackedWidget")->currentIndex(), 1);
  EXPECT_TRUE(pane->containsBundle(pane->denoiseAIBundle()));
  struct Row {
    const char* slider;
    const char* key;
    int moveTo;
  };
  // Each target has to differ from the amount in force, otherwise the checks after the undo could
  // not tell a restored value from an unchanged one.
  const Row rows[] = {{"aiDenoiseLumaSlider", "LumaAmount", 30},
                      {"aiDenoiseDetailSlider", "DetailAmount", 70},
                      {"aiDenoiseColorSlider", "ColorAmount", 40},
                      {"aiDeblurSlider", "DeblurAmount", 80},
                      {"aiDeblurMicroSlider", "MicroSharpenAmount", 60}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.slider);
    ZarvoHSliderEditWidgetBase* slider = Slider(row.slider);
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->isEnabled());
    QVCoreStackPaneItemDesc* desc = nullptr;
    // Finds the binding by its widget, then checks that it leads to the AI filter and the expected
    // key. The key is compared by content with CFEqual, as equal strings may be separate objects.
    for (QVCoreStackPaneItemDesc* binding : pane->bindings())
      if (binding->widget == slider) desc = binding;
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->stackItem, Filter());
    EXPECT_TRUE(CFEqual(desc->key, Key(row.key)));
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 100);
    const int before = undo.count();
    const float was = Filter()->paramFloat(Key(row.key));
    slider->setValue(row.moveTo);
    // Sliders count in whole percent and the filter stores a share of 1, so moving to 30 must
    // store 0.3.
    EXPECT_NEAR(Filter()->paramFloat(Key(row.key)), row.moveTo / 100.0f, 1e-6);
    ASSERT_EQ(undo.count(), before + 1);
    undo.undo();
    EXPECT_NEAR(Filter()->paramFloat(Key(row.key)), was, 1e-6);
    // Rounded and not cut off, since a float such as 0.3 is not exact and its product with 100
    // could fall just below the whole number.
    EXPECT_EQ(slider->value(), int(std::lround(was * 100)));
    // Puts the undone step back in force. Left undone, it would be replaced by the next row's
    // step, and the count would not grow by one.
    undo.redo();
  }
  // The details' own keys stay the tone bundle's.
  EXPECT_EQ(pane->bindings().size(), 8 + 5);
}

TEST_F(DetailsAIPage, AutoLuminanceModelAndLockAreOneStepEach) {
  Button("highNoiseButton")->click();
  ASSERT_NE(Filter(), nullptr);
  QAbstractButton* automatic = Button("aiDenoiseAuto");
  QAbstractButton* lock = Button("aiDetailsLockButton");
  ZarvoHSliderEditWidgetBase* luma = Slider("aiDenoiseLumaSlider");
  // A picked method is open for adjusting, with the automatic luminance.
  EXPECT_EQ(lock->text(), "Apply");
  EXPECT_TRUE(Child<QWidget>("aiDenoiseControls")->isEnabled());
  EXPECT_TRUE(automatic->isChecked());
  EXPECT_EQ(automatic->text(), "Auto On");
  EXPECT_FLOAT_EQ(Filter()->paramFloat(Key("LumaAmount")), QVCoreStackPaneDetails::kAutoLumaAmount);
  EXPECT_TRUE(Child<QWidget>("aiDeblurSlider")->isHidden());
  struct Step {
    const char* what;
    std::function<void()> act;
    bool autoAfter;
    float lumaAfter;
  };
  // The steps form one sequence, each starting from the state the one before it left. Setting 20
  // by hand and then turning automatic on saves 0.2, which is what the next "off" must bring back.
  const Step steps[] = {
      // Off without ever having been turned on here: the amount stays.
      {"auto off", [&] { automatic->click(); }, false, QVCoreStackPaneDetails::kAutoLumaAmount},
      {"luminance by hand", [&] { luma->setValue(20); }, false, 0.2f},
      {"auto on", [&] { automatic->click(); }, true, QVCoreStackPaneDetails::kAutoLumaAmount},
      {"auto off again", [&] { automatic->click(); }, false, 0.2f},
      {"auto on again", [&] { automatic->click(); }, true, QVCoreStackPaneDetails::kAutoLumaAmount},
      // Moving the luminance ends the automatic luminance.
      {"luminance while automatic", [&] { luma->setValue(35); }, false, 0.35f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = undo.count();
    step.act();
    // Holds for the last step as well, where one move of the slider changes both AutoLuma and
    // LumaAmount: the two changes must be undone together.
    EXPECT_EQ(undo.count(), before + 1);
    EXPECT_EQ(Filter()->paramBool(Key("AutoLuma")), step.autoAfter);
    EXPECT_EQ(automatic->isChecked(), step.autoAfter);
    EXPECT_EQ(automatic->text(), step.autoAfter ? "Auto On" : "Auto Off");
    EXPECT_NEAR(Filter()->paramFloat(Key("LumaAmount")), step.lumaAfter, 1e-6);
  }
  // The model: "Original" is model 1, one step; undone, "High Detail" again.
  auto* models = Child<QComboBox>("aiDenoiseModelCombo");
  int before = undo.count();
  models->setCurrentIndex(1);
  // The combo is set by index and the bundle answers with the model id; both happen to be 1 for
  // "Original".
  EXPECT_EQ(QVCoreStackBundleDenoiseAIInfo::denoiseModelID(pane->denoiseAIBundle()), 1);
  EXPECT_EQ(undo.count(), before + 1);
  undo.undo();
  EXPECT_EQ(QVCoreStackBundleDenoiseAIInfo::denoiseModelID(pane->denoiseAIBundle()), 2);
  EXPECT_EQ(models->currentIndex(), 0);
  // Apply locks the amounts, Adjust opens them again; one step each.
  before = undo.index();
  lock->click();
  // The index is compared because the undone model step is still on the stack. With 11 steps of
  // which 10 are in force, the lock replaces the eleventh: the count stays 11 while the index goes
  // from 10 to 11.
  EXPECT_EQ(undo.index(), before + 1);
  // The button names the action it offers, not the state: "Adjust" means the amounts are locked,
  // "Apply" that they are open.
  EXPECT_EQ(lock->text(), "Adjust");
  EXPECT_FALSE(Filter()->paramBool(Key("Adjustable")));
  EXPECT_FALSE(Child<QWidget>("aiDenoiseControls")->isEnabled());
  EXPECT_FALSE(Child<QWidget>("aiDeblurControls")->isEnabled());
  // Locked, the automatic luminance does not change.
  automatic->click();
  EXPECT_EQ(undo.index(), before + 1);
  // The last step of the table left AutoLuma off, so a click that got through the lock would have
  // turned it on.
  EXPECT_FALSE(Filter()->paramBool(Key("AutoLuma")));
  lock->click();
  EXPECT_EQ(undo.index(), before + 2);
  EXPECT_EQ(lock->text(), "Apply");
  EXPECT_TRUE(Child<QWidget>("aiDenoiseControls")->isEnabled());
  undo.undo();
  EXPECT_EQ(lock->text(), "Adjust");
}

TEST_F(DetailsAIPage, TheSettingsReadBackFromThePhotosArchive) {
  Button("highNoiseDeblurButton")->click();
  // Model and amounts all differ from one another, so two settings swapped in the archive would be
  // noticed. The lock comes last, after the amounts are set while still open.
  Child<QComboBox>("aiDenoiseModelCombo")->setCurrentIndex(1);
  Slider("aiDenoiseLumaSlider")->setValue(45);
  Slider("aiDenoiseDetailSlider")->setValue(15);
  Slider("aiDenoiseColorSlider")->setValue(65);
  Slider("aiDeblurSlider")->setValue(25);
  Slider("aiDeblurMicroSlider")->setValue(85);
  Button("aiDetailsLockButton")->click();
  CFDataRef archive = nullptr;
  ASSERT_EQ(doc->createArchive(archive), 0);
  // Takes over the reference, so the archive is released at the end of the test, also when an
  // ASSERT below leaves early.
  QVQtCF::Ref<CFDataRef> keep(archive);

  QVRef<PCStackDocCtrlr> other = developtest::OpenForEditing(ChartRaw());
  ASSERT_TRUE(other);
  // Loaded before the pane is bound, so the pane has to pick up the settings from the stack while
  // binding. Its separate undo stack shows that doing so adds no step.
  ASSERT_EQ(other->loadArchive(archive), 0);
  PCStackCtrlr* otherStack = other->targetStackCtrlr();
  KTZUndoStack otherUndo;
  QVRef<QVCoreStackPaneDetails> read =
      developtest::BindPane<QVCoreStackPaneDetails>(otherStack->colorToneBundle(), otherStack, &otherUndo);
  auto child = [&read](const char* name) { return read->findChild<QWidget*>(QString::fromLatin1(name)); };
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(child("highNoiseDeblurButton"))->isChecked());
  EXPECT_EQ(qobject_cast<QStackedWidget*>(child("noiseMethodStackedWidget"))->currentIndex(), 1);
  EXPECT_EQ(qobject_cast<QComboBox*>(child("aiDenoiseModelCombo"))->currentText(), "Original");
  const struct {
    const char* slider;
    int value;
  } sliders[] = {{"aiDenoiseLumaSlider", 45},
                 {"aiDenoiseDetailSlider", 15},
                 {"aiDenoiseColorSlider", 65},
                 {"aiDeblurSlider", 25},
                 {"aiDeblurMicroSlider", 85}};
  for (const auto& s : sliders)
    EXPECT_EQ(qobject_cast<ZarvoHSliderEditWidgetBase*>(child(s.slider))->value(), s.value) << s.slider;
  EXPECT_EQ(qobject_cast<QAbstractButton*>(child("aiDetailsLockButton"))->text(), "Adjust");
  // Never switched off directly: setting Luminance to 45 ended the automatic luminance, and that
  // has to survive the archive too.
  EXPECT_EQ(qobject_cast<QAbstractButton*>(child("aiDenoiseAuto"))->text(), "Auto Off");
  EXPECT_EQ(otherUndo.count(), 0);  // reading writes nothing
}

TEST_F(DetailsAIPage, TheNoisyPatchGetsSmootherAsLuminanceRises) {
  const double classic = PatchSpread();
  // Makes sure there is noise to remove, in levels of 0 to 255. It also stops the test when the
  // render failed and gave -1.
  ASSERT_GT(classic, 2.0) << "no noise where the chart's noisy patch should be";
  Button("highNoiseButton")->click();
  // Keeps colour noise reduction out of the way, so that Luminance is the only amount that varies
  // within a model.
  Slider("aiDenoiseColorSlider")->setValue(0);
  // The combo's index: 0 "High Detail", 1 "Original".
  for (int model : {0, 1}) {
    Child<QComboBox>("aiDenoiseModelCombo")->setCurrentIndex(model);
    // Starts over for each model, so spreads are compared within a model and never between the
    // two.
    double last = -1;
    for (int luma : {0, 50, 100}) {
      Slider("aiDenoiseLumaSlider")->setValue(luma);
      const double spread = PatchSpread();
      // Every rise must take off more than a tenth: from a spread of 10, the next has to be below
      // 9.
      if (last >= 0) EXPECT_LT(spread, last * 0.9) << "model " << model << " luminance " << luma;
      last = spread;
    }
  }
  // Classic again: the render the photo had.
  Button("classicButton")->click();
  // With a tolerance this small, the patch in practice has to come out with the same pixel values
  // as before.
  EXPECT_NEAR(PatchSpread(), classic, 1e-9);
}

// The edition decides the methods offered: noise reduction alone (AI only) has no Classic
// button, the HDR edition (classic only) no method row and no model choice; the full one both.
TEST(DetailsAIPageEditions, TheEditionDecidesTheMethodsOffered) {
  // One instance shared by the whole process, so the product key set here would reach later tests
  // if it were not put back at the end.
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  ASSERT_EQ(edition->initialize(), 0);
  // A copy, so the key to restore does not depend on the string the configuration holds while it
  // is being replaced.
  QVQtCF::Ref<CFStringRef> before(CFStringCreateCopy(nullptr, edition->productKey()));
  const struct {
    CFStringRef product;
    bool classic, methods, models;
  } rows[] = {{kQVProductStelvo, false, true, true},
              {kQVProductHDR, true, false, false},
              {kQVProductDovraPhotoPellora, true, true, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(QVQtCF::toQString(row.product).toStdString());
    edition->setProductKey(row.product);
    // Built anew in each round, after the key is set, and never bound to a photo: the choice of
    // methods has to be made during construction.
    QVCoreStackPaneDetails pane;
    // Checks the button's own flag only. In the classic-only row the button counts as offered
    // although the method row is hidden.
    EXPECT_EQ(!pane.findChild<QWidget*>(QStringLiteral("classicButton"))->isHidden(), row.classic);
    EXPECT_EQ(!pane.findChild<QWidget*>(QStringLiteral("noiseMethodWidget"))->isHidden(), row.methods);
    EXPECT_EQ(!pane.findChild<QWidget*>(QStringLiteral("aiDenoiseModelCombo"))->isHidden(), row.models);
    EXPECT_EQ(!pane.findChild<QWidget*>(QStringLiteral("aiDenoiseModelLabel"))->isHidden(), row.models);
  }
  // Reached even when a row fails, because the loop uses only EXPECT. An ASSERT there would return
  // early and leave the changed key in place.
  edition->setProductKey(before.get());
}

}  // namespace
