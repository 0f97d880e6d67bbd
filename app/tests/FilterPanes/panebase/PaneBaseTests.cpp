// The filter pane base: loading a control table (every failure's code, ranges, focus order), the
// binding record's texts and references, and showing a bundle's values in the controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

#include "KTZUndoStack.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVQtCF.h"
#include "QVTheme.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoLabel.h"

using panetest::Key;
using panetest::TablePane;

namespace {

// The shared ground of these tests: each one gets a new document and reaches its tone bundle,
// builds a pane from a control table written as JSON, and compares the load result, the controls
// and the model. Tests write either to a control, to see the model follow, or to the model,
// followed by reload(), to see the controls follow.
class PaneBaseTest : public ::testing::Test {
 protected:
  // Each pointer comes from the one before it, so the order is fixed. The item at index 0 is the
  // one the tables call QVCoreFilterRAWDecodeStage2; the last test compares a binding's stackItem
  // with it.
  void SetUp() override {
    doc = panetest::MakeDoc();
    stack = doc->targetStackCtrlr();
    tone = stack->colorToneBundle();
    raw = tone->stackItemAtIndex(0);
  }
  // A pane of the table, initialised over the tone bundle (one reference, held by the test).
  QVRef<TablePane> Pane(const char* table) {
    // The load's result is not returned from here. Callers read pane->initResult, and a test that
    // goes on to look up controls asserts it is 0 first, because findChild gives null for a
    // control that was not made.
    QVRef<TablePane> pane(new TablePane(QByteArray(table)));
    _QVCoreStackPaneParams params;
    params.bundle = tone;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    pane->initialize(params);
    return pane;
  }
  // The only counted reference the fixture holds. stack, tone and raw are plain pointers reached
  // through the document, so they must not be used once doc is let go.
  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundleColorTone* tone = nullptr;
  QVCoreStackItem* raw = nullptr;
  // Panes get this object's address. A pane held by a test's local variable is released when the
  // test body ends, before the fixture's members are destroyed.
  KTZUndoStack undo;
};

// Every failure condition of a table entry, and the well-formed entry beside them.
TEST_F(PaneBaseTest, EachUnusableEntryHasItsCode) {
  // One table with the code its load must give; what appears in the failure message, since the
  // tables look much alike.
  struct Row {
    const char* what;
    const char* table;
    int code;
  };
  // Text that does not parse gives 1005, while an entry that parses but cannot be used gives 1016.
  // The first row is the control: the failing slider rows are mostly that entry with one part
  // removed or changed. "make":false keeps the test pane from creating the widget, so the name
  // either finds nothing or, in the last row, finds the widget the first entry has already bound.
  const Row rows[] = {
      {"well formed", R"([{"widget":"s","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"Automatic"}])", 0},
      {"not JSON", R"([{"widget":)", 1005},
      {"no item_type", R"([{"widget":"s","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast"}])", 1016},
      {"unknown item_type", R"([{"widget":"s","stack_item":"QVCoreFilterRAWDecodeStage2","item_type":"button"}])", 1016},
      {"no stack_item", R"([{"widget":"s","label":"l","key":"ToneEnhancerContrast","item_type":"sliderFloat"}])", 1016},
      {"stack item the bundle lacks", R"([{"widget":"s","label":"l","stack_item":"QVCoreFilterCrop","key":"ToneEnhancerContrast","item_type":"sliderFloat"}])", 1016},
      {"key the filter lacks", R"([{"widget":"s","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"NoSuchKey","item_type":"sliderFloat"}])", 1016},
      {"empty key", R"([{"widget":"s","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"","item_type":"sliderFloat"}])", 1016},
      {"no widget", R"([{"label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat"}])", 1016},
      {"widget that does not exist", R"([{"widget":"s","make":false,"stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeHighlightRecoveryV2Key","item_type":"checkbox"}])", 1016},
      {"label that does not exist", R"([{"widget":"s","label":"nowhere","make_label":false,"stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeHighlightRecoveryV2Key","item_type":"checkbox"}])", 1016},
      {"slider without a caption", R"([{"widget":"s","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat"}])", 1016},
      {"range on a check box", R"([{"widget":"s","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeHighlightRecoveryV2Key","item_type":"checkbox","range":"Automatic"}])", 1016},
      {"unknown range", R"([{"widget":"s","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"sideways"}])", 1016},
      {"dead range minus150ToPlus150", R"([{"widget":"s","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"minus150ToPlus150"}])", 1016},
      {"dead range plus2000ToPlus50000", R"([{"widget":"s","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"plus2000ToPlus50000"}])", 1016},
      {"gradient on a check box", R"([{"widget":"s","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeHighlightRecoveryV2Key","item_type":"checkbox","gradient_colors":[[0,0,0],[255,255,255]]}])", 1016},
      {"the same widget twice", R"([{"widget":"s","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeHighlightRecoveryV2Key","item_type":"checkbox"},{"widget":"s","make":false,"stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeRemoveHotPixelsKey","item_type":"checkbox"}])", 1016},
  };
  for (const Row& row : rows) {
    QVRef<TablePane> pane = Pane(row.table);
    // EXPECT rather than ASSERT, so one wrong code does not hide the rows after it.
    EXPECT_EQ(pane->initResult, row.code) << row.what;
  }
}

// A table whose third entry names a widget that does not exist: the first two stay bound, the
// pane gets no focus order.
TEST_F(PaneBaseTest, AFailingEntryKeepsTheEarlierBindings) {
  // Entries are bound in table order, so the faulty one stands last: a and b are complete sliders
  // by the time c fails. A caller that gets 1016 may therefore still find bindings on the pane.
  QVRef<TablePane> pane = Pane(R"([
    {"widget":"a","label":"al","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerExposure","item_type":"sliderFloat","range":"Automatic"},
    {"widget":"b","label":"bl","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"Automatic"},
    {"widget":"c","make":false,"stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeRemoveHotPixelsKey","item_type":"checkbox"}])");
  EXPECT_EQ(pane->initResult, 1016);
  EXPECT_EQ(pane->bindings().size(), 2);
  // Both bound sliders have number fields that would join the list after a complete load, so an
  // empty list shows that a failed load publishes no partial order.
  EXPECT_TRUE(pane->tabFocusList().isEmpty());
}

TEST_F(PaneBaseTest, AnEmptyTableLoadsNothingAndEnablesThePane) {
  // An empty object counts as an empty table just as an empty array does; neither is an error.
  for (const char* table : {"[]", "{}"}) {
    QVRef<TablePane> pane(new TablePane(QByteArray(table)));
    // Disabled beforehand, so that the isEnabled() check below proves a change and not merely the
    // widget's default state.
    pane->setEnabled(false);
    _QVCoreStackPaneParams params;
    params.bundle = tone;
    params.stackCtrlr = stack;
    // The qualified call bypasses TablePane's own initialize, leaving the control table to the
    // explicit initCtrls call, whose return value is then checked directly.
    pane->QVCoreStackPane::initialize(params);
    EXPECT_EQ(pane->initCtrls(tone, table), 0) << table;
    EXPECT_TRUE(pane->bindings().isEmpty());
    EXPECT_TRUE(pane->tabFocusList().isEmpty());
    EXPECT_TRUE(pane->isEnabled());
  }
}

TEST_F(PaneBaseTest, GroupButtonsLoadWithoutKeyAndLabel) {
  QVRef<TablePane> pane = Pane(R"([{"widget":"styles","stack_item":"QVCoreFilterRAWDecodeStage2","item_type":"groupButtons"}])");
  ASSERT_EQ(pane->initResult, 0);
  ASSERT_EQ(pane->bindings().size(), 1);
  // A binding's key can be null after a successful load, so code that walks bindings() has to test
  // it before using it.
  EXPECT_EQ(pane->bindings()[0]->key, nullptr);
}

// Automatic ranges follow the filter's description at the entry's scale (read before the range).
TEST_F(PaneBaseTest, AutomaticRangesFollowTheFilter) {
  struct Row {
    const char* entry;
    int minimum;
    int maximum;
  };
  // Worked through: bounds of -5 and 5 at scale 10 give -50 and 50, and -1 and 1 at 99.9 give
  // -99.9 and 99.9, which are cut to -99 and 99 and not rounded to 100.
  const Row rows[] = {
      {R"("key":"ToneEnhancerContrast","item_type":"sliderFloat")", -100, 100},          // -1 ... 1, scale 100
      {R"("key":"RAWDecodeDenoiseVersionKey","item_type":"sliderInt")", 0, 2},           // an integer keeps its bounds
      {R"("key":"ToneEnhancerExposure","item_type":"sliderFloat","scale":10)", -50, 50},  // -5 ... 5 at scale 10
      {R"("key":"ToneEnhancerContrast","item_type":"sliderFloat","scale":99.9)", -99, 99},  // toward zero
  };
  for (const Row& row : rows) {
    // The shared start of the entry ends in a comma, so each row supplies just the members that
    // differ, and the closing brackets are added after it.
    const QByteArray table = QByteArray(R"([{"widget":"s","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","range":"Automatic",)") +
                             row.entry + "}]";
    QVRef<TablePane> pane = Pane(table.constData());
    ASSERT_EQ(pane->initResult, 0) << row.entry;
    auto* slider = pane->findChild<ZarvoHSliderEditWidgetBase*>("s");
    EXPECT_EQ(slider->minimum(), row.minimum) << row.entry;
    EXPECT_EQ(slider->maximum(), row.maximum) << row.entry;
  }
}

TEST_F(PaneBaseTest, AScaledAutomaticSliderWritesPositionOverScale) {
  QVRef<TablePane> pane = Pane(R"([{"widget":"s","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerExposure","item_type":"sliderFloat","range":"Automatic","scale":10}])");
  ASSERT_EQ(pane->initResult, 0);
  auto* slider = pane->findChild<ZarvoHSliderEditWidgetBase*>("s");
  // Moving the control alone must reach the model, with no reload or explicit store: position 25
  // divided by scale 10 is 2.5.
  slider->setValue(25);
  EXPECT_FLOAT_EQ(raw->paramFloat(Key("ToneEnhancerExposure")), 2.5f);
}

TEST_F(PaneBaseTest, RangesThatDoNotApplyLeaveTheFormsRange) {
  // A range can be a known word and still not suit the kind of slider. Automatic does not fill a
  // stepped slider, and minus100ToPlus100 does not act on a plain one; in both cases the load
  // still returns 0, unlike an unknown range word.
  QVRef<TablePane> pane = Pane(R"([
    {"widget":"stepped","label":"l1","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderSteppedFloat","range":"Automatic"},
    {"widget":"plain","label":"l2","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerHilites","item_type":"sliderFloat","range":"minus100ToPlus100"}])");
  ASSERT_EQ(pane->initResult, 0);
  // One value means the stepped table was not filled from the filter's bounds.
  EXPECT_EQ(pane->findChild<ZarvoSteppedHSliderEditWidgetBase*>("stepped")->steppedValues().size(), 1);
  auto* plain = pane->findChild<ZarvoHSliderEditWidgetBase*>("plain");
  EXPECT_EQ(plain->minimum(), -100);  // the form's
  EXPECT_EQ(plain->maximum(), 100);
  // Each slider's number field joins the focus order, in table order.
  ASSERT_EQ(pane->tabFocusList().size(), 2);
  EXPECT_EQ(pane->tabFocusList()[1], static_cast<QWidget*>(plain->lineEdit()));
}

TEST_F(PaneBaseTest, SteppedTablesAreFilledEvenly) {
  ZarvoSteppedHSliderDoubleEditWidgetBase doubles;
  // Both ends are included: (60 - 0.1) / 0.1 + 1 = 600 values. The bounds are passed as floats,
  // and 0.1f is not exactly 0.1, hence the tolerances in the checks.
  QVCoreStackPane::populateSliderRange(&doubles, 0.1f, 60.0f, 0.1);
  ASSERT_EQ(doubles.steppedValues().size(), 600);
  EXPECT_NEAR(doubles.steppedValues().first(), 0.1, 1e-6);
  EXPECT_NEAR(doubles.steppedValues().last(), 60.0, 1e-5);
  EXPECT_EQ(doubles.decimals(), 1);

  ZarvoSteppedHSliderEditWidgetBase kelvin;
  // Each gap between neighbouring stops is cut into 40 equal steps, and the stop they share is
  // stored once: 2 * 40 + 1 = 81 values. The first gap moves by 1000 / 40 = 25, the second by 1500
  // / 40 = 37.5, so index 79 is 5962.5, stored as 5963.
  QVCoreStackPane::populateSteppedSliderRanges(&kelvin, {3500, 4500, 6000}, 40);
  const QList<int>& values = kelvin.steppedValues();
  ASSERT_EQ(values.size(), 81);
  EXPECT_EQ(values[0], 3500);
  EXPECT_EQ(values[1], 3525);
  EXPECT_EQ(values[40], 4500);
  EXPECT_EQ(values[41], 4538);  // 4537.5 away from zero
  EXPECT_EQ(values[79], 5963);
  EXPECT_EQ(values[80], 6000);
}

// --- The binding record ---

TEST_F(PaneBaseTest, TheRecordNamesItsControl) {
  // The doubled ampersand is Qt's way to write a literal one in a label, where a single one marks
  // a shortcut letter. The record must give back the text as the user sees it, with one ampersand.
  QVRef<TablePane> pane = Pane(R"([
    {"widget":"s","label":"sl","text":"Black && White","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"Automatic"},
    {"widget":"box","text":"Protect:","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeRemoveHotPixelsKey","item_type":"checkbox"},
    {"widget":"combo","items":["Off","Fast"],"stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeDenoiseVersionKey","item_type":"combo"}])");
  ASSERT_EQ(pane->initResult, 0);
  QString name;
  QString value;
  QVCoreStackPaneItemDesc* slider = pane->itemForKey("s");
  slider->itemText(name, value);
  EXPECT_EQ(name, "Black & White");
  // A history name set on the record wins over the label's text; the value part is still taken
  // from the control.
  slider->historyName = "Film Grain Amount";
  slider->itemText(name, value);
  EXPECT_EQ(name, "Film Grain Amount");
  EXPECT_EQ(value, "0");

  pane->itemForKey("box")->itemText(name, value);
  // The check box supplies its own text, with the trailing colon dropped, and its state is put
  // into words as the value.
  EXPECT_EQ(name, "Protect");
  EXPECT_EQ(value, "Off");

  auto* combo = pane->findChild<QComboBox*>("combo");
  // This combo has no label in the table, so its window title serves as the name, and the value is
  // the text of the current item.
  combo->setWindowTitle("Noise Model");
  pane->itemForKey("combo")->itemText(name, value);
  EXPECT_EQ(name, "Noise Model");
  EXPECT_EQ(value, "Off");

  // A copy refers to the same stack item and widget but starts without the label and the history
  // name, so code that needs those has to set them again.
  QVCoreStackPaneItemDesc copy(*slider);
  EXPECT_EQ(copy.label, nullptr);
  EXPECT_TRUE(copy.historyName.isEmpty());
  EXPECT_EQ(copy.stackItem, slider->stackItem);
  EXPECT_EQ(copy.widget, slider->widget);
}

TEST_F(PaneBaseTest, SettingTheSameStackItemKeepsItAlive) {
  QVCoreStackItem* item = tone->stackItemAtIndex(1);
  const int32_t before = item->RefCount();
  // The record takes one reference of its own when constructed, which is the + 1 expected below.
  QVCoreStackPaneItemDesc desc(item, Key("ColorEnhancerVibrance"), kQVPaneItemSliderFloat);
  // Passing the item already held must leave the count unchanged. Were the old item released
  // before the new one is retained, an item with no other owner would be destroyed in between.
  desc.setStackItem(desc.stackItem);
  EXPECT_EQ(item->RefCount(), before + 1);
  // Null is accepted and gives up the record's reference at once, while the record itself lives
  // on.
  desc.setStackItem(nullptr);
  EXPECT_EQ(item->RefCount(), before);
}

TEST_F(PaneBaseTest, TheTypeAndRangeVocabulary) {
  EXPECT_EQ(QVCoreStackPaneItemDesc::stringToItemType("sliderSteppedDouble"), 1);
  EXPECT_EQ(QVCoreStackPaneItemDesc::stringToItemType("groupButtons"), 8);
  // 0 stands for a word that is not known, for item types and for ranges alike; the loader answers
  // such an entry with 1016.
  EXPECT_EQ(QVCoreStackPaneItemDesc::stringToItemType("button"), 0);
  EXPECT_EQ(QVCoreStackPaneItemDesc::stringToRangeType("0To64"), 5);
  EXPECT_EQ(QVCoreStackPaneItemDesc::stringToRangeType("point1To60"), 7);
  EXPECT_EQ(QVCoreStackPaneItemDesc::stringToRangeType("Automatic"), 9);
  // Matching is case sensitive.
  EXPECT_EQ(QVCoreStackPaneItemDesc::stringToRangeType("automatic"), 0);
}

// --- Showing the bundle's values ---

TEST_F(PaneBaseTest, ReloadShowsScaledValuesHalfAwayFromZero) {
  QVRef<TablePane> pane = Pane(R"([
    {"widget":"stepped","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"}])");
  ASSERT_EQ(pane->initResult, 0);
  // -0.375 is exact in binary, so at scale 100 the value is exactly -37.5, a true half. Away from
  // zero gives -38, whereas cutting the fraction or rounding halves upward would give -37.
  raw->setParamFloat(Key("ToneEnhancerContrast"), -0.375f);
  pane->reload();
  EXPECT_EQ(pane->findChild<ZarvoSteppedHSliderEditWidgetBase*>("stepped")->value(), -38);
}

TEST_F(PaneBaseTest, AStringValueNoItemNamesSelectsNothing) {
  // The stack item named here is the bundle itself, whose values live in its stateItem(). With
  // item_value_type "string" the stored text is compared with the items' texts, not with their
  // indexes.
  QVRef<TablePane> pane = Pane(R"([
    {"widget":"profile","items":["Standard","Vivid"],"stack_item":"QVCoreStackBundleColorTone","key":"CameraProfile","item_type":"combo","item_value_type":"string"}])");
  ASSERT_EQ(pane->initResult, 0);
  auto* combo = pane->findChild<QComboBox*>("profile");
  QVQtCF::Ref<CFStringRef> vivid(QVQtCF::createString("Vivid"));
  tone->stateItem()->setParamCFString(Key("CameraProfile"), vivid.get());
  // The value was written straight to the model, so the combo follows only through this call.
  pane->reload();
  EXPECT_EQ(combo->currentIndex(), 1);
  QVQtCF::Ref<CFStringRef> other(QVQtCF::createString("Portrait"));
  tone->stateItem()->setParamCFString(Key("CameraProfile"), other.get());
  pane->reload();
  // Vivid was selected just before, so -1 shows that reload clears an old choice rather than
  // leaving it displayed for a value it does not match.
  EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(PaneBaseTest, AnIntegerValueNoPropertyNamesSelectsNothing) {
  QVRef<TablePane> pane = Pane(R"([
    {"widget":"wb","items":["a","b","c","d","e","f","g","h","i","j"],"stack_item":"QVCoreStackBundleColorTone","key":"WhiteBalance","item_type":"combo"}])");
  ASSERT_EQ(pane->initResult, 0);
  auto* combo = pane->findChild<QComboBox*>("wb");
  // Without value properties an item stands for its index.
  tone->stateItem()->setParamInt(Key("WhiteBalance"), 7);
  pane->reload();
  EXPECT_EQ(combo->currentIndex(), 7);
  // MenuEntryN gives the value that item N stands for. The properties are set after the load, and
  // the next reload already goes by them: value 4 is held by MenuEntry1, so index 1 is selected.
  combo->setProperty("MenuEntry0", 2);
  combo->setProperty("MenuEntry1", 4);
  combo->setProperty("MenuEntry2", 8);
  tone->stateItem()->setParamInt(Key("WhiteBalance"), 4);
  pane->reload();
  EXPECT_EQ(combo->currentIndex(), 1);
  tone->stateItem()->setParamInt(Key("WhiteBalance"), 7);
  pane->reload();
  // An item with index 7 exists and was selected by the same value earlier, but once value
  // properties are present there is no falling back to the index.
  EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(PaneBaseTest, ADisabledBundleShowsItsValuesOnDisabledControls) {
  QVRef<TablePane> pane = Pane(R"([
    {"widget":"s","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"Automatic"}])");
  ASSERT_EQ(pane->initResult, 0);
  EXPECT_TRUE(pane->onOffVisible());
  // Attached before the reload, so it catches any signal that showing the state would send.
  // Displaying a disabled bundle must not look like the user throwing the switch.
  QSignalSpy switched(pane.get(), &ZarvoPaneControlsWidget::onOffChanged);
  raw->setParamFloat(Key("ToneEnhancerContrast"), 0.4f);
  tone->setEnabled(false);
  pane->reload();
  auto* slider = pane->findChild<ZarvoHSliderEditWidgetBase*>("s");
  // Disabling does not blank the control or freeze its old value: 0.4 at scale 100 is still shown
  // as 40.
  EXPECT_EQ(slider->value(), 40);
  EXPECT_FALSE(slider->isEnabled());
  EXPECT_FALSE(pane->onOffChecked());
  EXPECT_EQ(switched.count(), 0);
}

// The pane colours its form's plain containers itself, without a style sheet over the controls.
TEST_F(PaneBaseTest, PlainContainersTakeThePaneColourWithoutAStyleSheet) {
  // Built by hand and not through Pane(), because the child widgets have to exist before
  // initialize() goes over them.
  QVRef<TablePane> pane(new TablePane(QByteArray("[]")));
  auto* container = new QWidget(pane.get());
  // Nested one level down, to show that the colouring reaches containers inside containers and not
  // only the pane's direct children.
  auto* inner = new QWidget(container);
  auto* label = new ZarvoLabel(container);
  auto* own = new QWidget(pane.get());  // a container that fills itself keeps its colour
  // This flag marks a widget that paints its own background. Without it the red set below would be
  // replaced by the pane's colour.
  own->setAutoFillBackground(true);
  QPalette red = own->palette();
  red.setColor(QPalette::Window, Qt::red);
  own->setPalette(red);
  _QVCoreStackPaneParams params;
  params.bundle = tone;
  params.stackCtrlr = stack;
  params.undoStack = &undo;
  ASSERT_EQ(pane->initialize(params), 0);
  const QColor colour = QVTheme::color(QVTheme::PANE_BACKGROUND_COLOR);
  for (QWidget* plain : {container, inner}) {
    EXPECT_TRUE(plain->autoFillBackground());
    EXPECT_EQ(plain->palette().color(QPalette::Window), colour);
  }
  // A label is a QWidget too, but not a plain container, so it is left alone.
  EXPECT_FALSE(label->autoFillBackground());
  EXPECT_EQ(own->palette().color(QPalette::Window), QColor(Qt::red));
  EXPECT_TRUE(pane->styleSheet().isEmpty());
}

TEST_F(PaneBaseTest, RebindingKeepsABindingWhoseFilterTheNewBundleLacks) {
  QVRef<TablePane> pane = Pane(R"([
    {"widget":"s","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"Automatic"}])");
  ASSERT_EQ(pane->initResult, 0);
  QVCoreStackBundle* curves = nullptr;
  ASSERT_EQ(stack->createBundleInstance("curves", curves), 0);
  // createBundleInstance hands its reference to the caller; this holder takes it over and releases
  // it when the test ends.
  QVRef<QVCoreStackBundle> held(curves);
  _QVCoreStackPaneParams params;
  params.bundle = curves;
  params.stackCtrlr = stack;
  // Rebinding succeeds although the curves bundle has no item for the table's entry, whereas on a
  // first load a stack item the bundle lacks gives 1016.
  EXPECT_EQ(pane->reinitialize(params), 0);
  EXPECT_EQ(pane->bundle(), curves);
  // bundle() and the binding now differ: the pane reports the curves bundle, while this slider's
  // record still refers to the tone bundle's item. Code must not assume that each binding's item
  // belongs to the current bundle.
  EXPECT_EQ(pane->bindings()[0]->stackItem, raw);
}

}  // namespace
