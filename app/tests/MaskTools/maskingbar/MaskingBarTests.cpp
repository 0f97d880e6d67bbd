// The masking brush's bar and the tool controller both ways: each control sets the current
// masking tool's value, a value set on the tool controller shows on the bar without writing
// back, a caption's double click gives its default, the smart brush's switch acts only for
// the masking family; custom tips picked from the extras; brush styles saved, matched, loaded.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUuid>

#include "HMAssetMgr.h"
#include "HMConstants.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCMaskingBrushOptionsBar.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVAssetTreeView.h"
#include "QVQtCF.h"
#include "QVStylesMgr.h"
#include "ZarvoCheckBox.h"
#include "ZarvoLabel.h"
#include "ZarvoMenu.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"

namespace {

// Stands in for the application around the controller: it records which options bar the controller
// hands over and how often the smart brush example is asked for, so tests can check both without a
// window.
class BarHost : public KTZHostTestBase {
 public:
  void setToolOptionsBar(ZarvoToolOptionsBar* bar) override { shown = bar; }
  void showDovraBrushExampleDialogIfAllowed() override { ++examples; }
  // The assets come from the same shared manager whose roots SetUp redirects, so the bar's picker
  // lists the temporary tips rather than installed ones.
  KTZAssetMgr* sharedAssetMgr() override { return HMAssetMgr::sharedInstance(); }
  ZarvoToolOptionsBar* shown = nullptr;
  int examples = 0;
};

// Builds a complete controller with the masking brush current for each test. Tests then drive
// either side, the bar's widgets or the tool controller, and read the result on the other.
class MaskingBar : public testing::Test {
 protected:
  void SetUp() override {
    // The extras: one user category "Shapes" with a tip "star".
    ASSERT_TRUE(extras.isValid());
    // Only the user side gets a folder. Nothing is created under the factory root, so "Shapes"
    // with its one tip is the sole category the picker can show beside the circle.
    ASSERT_TRUE(QDir(extras.path()).mkpath(QStringLiteral("user/Brushes/Shapes")));
    QImage star(16, 16, QImage::Format_Grayscale8);
    star.fill(255);
    ASSERT_TRUE(star.save(extras.filePath(QStringLiteral("user/Brushes/Shapes/star.png"))));
    // The manager is a shared instance, so its roots outlive a single test and each SetUp points
    // them at its own folder. This comes before the controller is created, so that the bar finds
    // the star from the start.
    HMAssetMgr::sharedInstance()->setRootsForTesting(extras.filePath(QStringLiteral("factory")),
                                                     extras.filePath(QStringLiteral("user")));
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    doc = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    tools = controller->pcToolController();
    // The mask brush has to be current before the bar is taken from the host. With another kind of
    // bar shown, or none, the cast below gives null and the test stops there.
    tools->setCurrentTool(PCToolController::kToolMaskBrush, false);
    bar = qobject_cast<PCMaskingBrushOptionsBar*>(host.shown);
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override {
    // googletest runs TearDown even when an ASSERT in SetUp has failed, so the controller may not
    // exist yet.
    if (controller) controller->deactivate(false);
  }
  // The bar's styles menu as it opens: each entry's text, "(off)" after a disabled one.
  QStringList menuTexts() {
    // Emitting the signal stands in for opening the menu: the entries are brought up to date
    // without a popup that would wait for input.
    emit bar->stylesMenu()->aboutToShow();
    QStringList texts;
    for (QAction* action : bar->stylesMenu()->actions())
      if (!action->isSeparator()) texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral("(off)"));
    return texts;
  }
  // Finds an entry by its exact text, null if there is none. A changed current style carries a "*"
  // in its entry, so callers have to ask for the name with the star while it is marked. Separators
  // have no special treatment here, as their text does not match a name.
  QAction* menuEntry(const QString& text) {
    emit bar->stylesMenu()->aboutToShow();
    for (QAction* action : bar->stylesMenu()->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
  // A record's bytes as the bar reads them.
  static QVQtCF::Ref<CFDataRef> record(const QByteArray& json) { return QVQtCF::Ref<CFDataRef>(QVQtCF::createData(json)); }
  QJsonObject current() {
    CFDataRef data = nullptr;
    // The call hands back a new reference through its argument, which the Ref on the next line
    // takes over and releases once the bytes have been copied into the JSON object.
    EXPECT_EQ(bar->createCurrentStyleData(data), 0);
    QVQtCF::Ref<CFDataRef> owned(data);
    return QJsonDocument::fromJson(QVQtCF::toByteArray(data)).object();
  }

  // Members are destroyed in reverse order, so the document and controller go before the undo
  // stack and host they were given, and the folder with the tips is removed last.
  QTemporaryDir extras;
  BarHost host;
  KTZUndoStack stack;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  // The tool controller and the bar are borrowed pointers, valid only while the controller above
  // them lives.
  PCToolController* tools = nullptr;
  PCMaskingBrushOptionsBar* bar = nullptr;
};

constexpr int kBrush = PCToolController::kToolMaskBrush;

TEST_F(MaskingBar, EachControlSetsTheBrushAndTheToolsValuesShowWithoutWritingBack) {
  EXPECT_EQ(bar->objectName(), QStringLiteral("PTm2"));
  struct Number {
    const char* name;
    // Held by the base type so that sliders of different widget classes fit one table.
    ZarvoHSliderEditWidgetBase* slider;
    // The two numbers differ so that the second write is a real change. The last one written also
    // stays on the tool: flow ends at 90, which the check on tool 1 further down relies on.
    int value, again;
    std::function<int()> read;
    std::function<void(int)> write;
  } const numbers[] = {
      {"feather", bar->brushFeatherWidget(), 20, 70, [&] { return tools->toolBrushFeatherSize(kBrush); },
       [&](int v) { tools->setToolBrushFeatherSize(kBrush, v); }},
      {"opacity", bar->brushOpacityWidget(), 60, 35, [&] { return tools->toolBrushOpacity(kBrush); },
       [&](int v) { tools->setToolBrushOpacity(kBrush, v); }},
      {"flow", bar->brushFlowWidget(), 40, 90, [&] { return tools->toolBrushFlow(kBrush); },
       [&](int v) { tools->setToolBrushFlow(kBrush, v); }},
      {"angle", bar->brushAngleWidget(), -45, 120, [&] { return tools->toolBrushAngle(kBrush); },
       [&](int v) { tools->setToolBrushAngle(kBrush, v); }},
      {"spacing", bar->brushSpacingWidget(), 30, 75, [&] { return tools->toolBrushSpacing(kBrush); },
       [&](int v) { tools->setToolBrushSpacing(kBrush, v); }},
      {"smart threshold", bar->dovraBrushThresholdWidget(), 12, 20, [&] { return tools->smartBrushThreshold(); },
       [&](int v) { tools->setSmartBrushThreshold(v); }},
      {"smart transition", bar->dovraBrushTransitionWidget(), 25, 5, [&] { return tools->smartBrushTransition(); },
       [&](int v) { tools->setSmartBrushTransition(v); }},
  };
  for (const Number& n : numbers) {
    SCOPED_TRACE(n.name);
    // From bar to tool: the slider's change has to arrive at the controller at once, with no
    // further commit step.
    n.slider->setValue(n.value);
    EXPECT_EQ(n.read(), n.value);
    // The other way: shown, no change signal.
    QSignalSpy changed(n.slider, &ZarvoHSliderEditWidgetBase::valueChanged);
    // The spy was made after the slider's own setValue, so it counts only what this write causes.
    // For feather, the tool goes from 20 to 70 and the slider must follow silently; a signal here
    // would send the value back to the tool that has just set it.
    n.write(n.again);
    EXPECT_EQ(n.slider->value(), n.again);
    EXPECT_TRUE(changed.isEmpty());
  }
  // Size on its table of steps, both ways.
  bar->brushSizeWidget()->setValue(40);
  // The stepped slider's value is the brush size itself, not the position in its table, so 40
  // arrives as 40 and 350 reads back as 350 in both the value and the edit field.
  EXPECT_EQ(tools->toolBrushSize(kBrush), 40);
  tools->setToolBrushSize(kBrush, 350);
  EXPECT_EQ(bar->brushSizeWidget()->value(), 350);
  EXPECT_EQ(bar->brushSizeWidget()->lineEdit()->text(), QStringLiteral("350"));

  // Switches: spacing (which enables its slider), pen pressure on size and opacity.
  bar->brushSpacingCheckBox()->click();
  EXPECT_TRUE(tools->toolBrushSpacingEnabled(kBrush));
  EXPECT_TRUE(bar->brushSpacingWidget()->isEnabled());
  // Switched off from the controller this time: the box must clear and the slider must be disabled
  // with it, just as a click on the box would do.
  tools->setToolBrushSpacingEnabled(kBrush, false);
  EXPECT_FALSE(bar->brushSpacingCheckBox()->isChecked());
  EXPECT_FALSE(bar->brushSpacingWidget()->isEnabled());
  bar->brushSizeWacomCheckBox()->click();
  EXPECT_TRUE(tools->toolWacomPressureBrushSize(kBrush));
  bar->brushOpacityWacomCheckBox()->click();
  EXPECT_TRUE(tools->toolWacomPressureBrushOpacity(kBrush));
  tools->setToolWacomPressureBrushSize(kBrush, false);
  EXPECT_FALSE(bar->brushSizeWacomCheckBox()->isChecked());
  // The family shares them: the adjustment brush reads what the bar set.
  EXPECT_EQ(tools->toolBrushFlow(1), 90);

  // The mode buttons.
  bar->paintInButton()->click();
  EXPECT_EQ(tools->brushMode(kBrush), kQVBrushModePaintIn);
  tools->setToolBrushMode(kBrush, kQVBrushModePaintOut);
  EXPECT_TRUE(bar->paintOutButton()->isChecked());
  // Erase keeps the last paint mode shown.
  tools->setToolBrushMode(kBrush, kQVBrushModeErase);
  EXPECT_TRUE(bar->paintOutButton()->isChecked());
  EXPECT_FALSE(bar->eraseModeCheckBox()->isEnabled());
}

TEST_F(MaskingBar, ACaptionsDoubleClickGivesItsDefault) {
  struct Default {
    ZarvoPopupSliderEditWidget* slider;
    // Each starting value differs from the default, so a double click that did nothing would fail
    // the check.
    int set, wanted;
  } const defaults[] = {{bar->dovraBrushTransitionWidget(), 50, 10},
                        {bar->dovraBrushThresholdWidget(), 50, 4},
                        {bar->brushSpacingWidget(), 90, 50},
                        {bar->brushFeatherWidget(), 80, 50},
                        {bar->brushFlowWidget(), 10, 100}};
  for (const Default& d : defaults) {
    SCOPED_TRACE(d.slider->objectName().toStdString());
    d.slider->setValue(d.set);
    emit d.slider->label()->doubleClicked();
    EXPECT_EQ(d.slider->value(), d.wanted);
  }
  // The defaults must reach the tool as well as the slider; a reset that only moved the slider
  // silently would pass the loop but fail here.
  EXPECT_EQ(tools->smartBrushTransition(), 10);
  EXPECT_EQ(tools->smartBrushThreshold(), 4);
  EXPECT_EQ(tools->toolBrushSpacing(kBrush), 50);
  tools->setToolBrushSize(kBrush, 30);
  // Size differs from the sliders above: the widget emits its own labelDoubleClicked, and the
  // default is checked on the tool, 30 becoming 200.
  emit bar->brushSizeWidget()->labelDoubleClicked();
  EXPECT_EQ(tools->toolBrushSize(kBrush), 200);
}

TEST_F(MaskingBar, TheSmartBrushActsForTheMaskingFamilyOnly) {
  bar->dovraBrushCheckBox()->click();
  EXPECT_TRUE(tools->smartBrushEnabled());
  EXPECT_EQ(host.examples, 1) << "turned on, the host offers its example";
  bar->dovraBrushCheckBox()->click();
  EXPECT_FALSE(tools->smartBrushEnabled());
  // Still 1 after the second click, so switching off does not ask for the example.
  EXPECT_EQ(host.examples, 1);
  // Left on from here, to show further down that the setting survives a change of tool even though
  // it reads as false in between.
  tools->setSmartBrushEnabled(true);
  EXPECT_TRUE(bar->dovraBrushCheckBox()->isChecked());
  // Another tool current: false and 0, the setters keep nothing.
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  EXPECT_FALSE(tools->smartBrushEnabled());
  EXPECT_EQ(tools->smartBrushThreshold(), 0);
  // Sent while the pan tool is current, so it must be dropped. Were it stored, the last check
  // would read 77 instead of the threshold's default of 4.
  tools->setSmartBrushThreshold(77);
  tools->setCurrentTool(PCToolController::kToolMaskBrush, false);
  EXPECT_TRUE(tools->smartBrushEnabled());
  EXPECT_EQ(tools->smartBrushThreshold(), 4);
}

TEST_F(MaskingBar, ATipPickedFromTheExtrasIsTheToolsAndTheCircleGivesItBack) {
  QVAssetTreeView* picker = bar->brushPicker();
  ASSERT_NE(picker, nullptr);
  QAbstractItemModel* model = picker->model();
  // The circle row first and current, then the user's category holding its tip.
  ASSERT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("circle"));
  EXPECT_EQ(picker->currentIndex(), model->index(0, 0));
  const QModelIndex shapes = model->index(1, 0);
  EXPECT_EQ(shapes.data().toString(), QStringLiteral("Shapes"));
  // Tips are children of their category's row, so the index needs the category as its parent; the
  // circle sits at the top level.
  const QModelIndex star = model->index(0, 0, shapes);
  EXPECT_EQ(star.data().toString(), QStringLiteral("star"));

  QSignalSpy styled(bar, &PCMaskingBrushOptionsBar::brushStyleChanged);
  // A clearly soft value first, so that the drop to 0 on picking the star, and the 25 on returning
  // to the circle, can be told from a value that was simply left alone.
  tools->setToolBrushFeatherSize(kBrush, 70);
  // Making a row current is what picks it; no click or activation is needed. That is why
  // rebuilding the picker, which also sets a current row, has to avoid counting as a pick.
  picker->setCurrentIndex(star);
  EXPECT_EQ(tools->toolBrushCategory(kBrush), QStringLiteral("Shapes"));
  EXPECT_TRUE(tools->toolBrushIsUser(kBrush));
  // The tool keeps the file name with its suffix, while the picker's row and the button's tooltip
  // show it without.
  EXPECT_EQ(tools->toolBrushName(kBrush), QStringLiteral("star.png"));
  EXPECT_EQ(tools->toolBrushFeatherSize(kBrush), 0) << "a tip is drawn hard";
  EXPECT_EQ(bar->customBrushToolButton()->toolTip(), QStringLiteral("star"));
  EXPECT_FALSE(styled.isEmpty());

  // The circle is stored as an empty category and name. The feather becomes 25, not the 70 in use
  // before the star was picked.
  picker->setCurrentIndex(model->index(0, 0));
  EXPECT_TRUE(tools->toolBrushCategory(kBrush).isEmpty());
  EXPECT_TRUE(tools->toolBrushName(kBrush).isEmpty());
  EXPECT_EQ(tools->toolBrushFeatherSize(kBrush), 25);
  EXPECT_EQ(bar->customBrushToolButton()->toolTip(), QStringLiteral("Circle"));

  // The extras changed: the picker is rebuilt with the circle current, and nothing is picked.
  picker->setCurrentIndex(star);
  // Picking the star has just set the feather to 0; 40 is a value neither pick would give. If the
  // rebuild counted as picking the circle, the category would end up empty and the feather 25.
  tools->setToolBrushFeatherSize(kBrush, 40);
  // The picker is asked for again from the bar afterwards, since the earlier pointer and its
  // indexes belong to the picker from before the rebuild.
  HMAssetMgr::sharedInstance()->reloadAssets();
  ASSERT_NE(bar->brushPicker(), nullptr);
  EXPECT_EQ(bar->brushPicker()->currentIndex(), bar->brushPicker()->model()->index(0, 0));
  EXPECT_EQ(tools->toolBrushCategory(kBrush), QStringLiteral("Shapes"));
  EXPECT_EQ(tools->toolBrushFeatherSize(kBrush), 40);
}

TEST_F(MaskingBar, AStyleRecordHoldsEveryBrushSettingAndMatchesWhatItWasMadeFrom) {
  tools->setToolBrushSize(kBrush, 120);
  tools->setToolBrushAngle(kBrush, -30);
  tools->setSmartBrushEnabled(true);
  const QJsonObject made = current();
  // The count makes an added key fail too, which the loop over the names cannot notice.
  EXPECT_EQ(made.size(), 16);
  for (const char* key : {"mode", "size", "feather", "opacity", "flow", "angle", "brush_user", "brush_category",
                          "brush_name", "spacing_enabled", "spacing", "pressure_size", "pressure_opacity",
                          "smart_enablerd", "smart_transition", "smart_threshold"})
    EXPECT_TRUE(made.contains(QLatin1String(key))) << key;
  EXPECT_EQ(made.value(QStringLiteral("size")).toInt(), 120);
  EXPECT_TRUE(made.value(QStringLiteral("smart_enablerd")).toBool());
  const QByteArray bytes = QJsonDocument(made).toJson();
  // The record is a temporary that owns its bytes, and the bar gets a pointer that is good only
  // until the end of this statement.
  EXPECT_TRUE(bar->isEqualWithCurrent(record(bytes).get()));
  tools->setToolBrushSize(kBrush, 130);
  EXPECT_FALSE(bar->isEqualWithCurrent(record(bytes).get()));

  // Values compared as JSON gives them: a whole number only, absent keys skipped, bad bytes equal.
  tools->setToolBrushSize(kBrush, 40);
  // Each row compares a small record with a tool at size 40 and the smart brush on. 40.5 is not
  // cut down to 40, and the text "40" is not read as a number. The key spelled smart_enabled is
  // unknown and so skipped, while smart_enablerd is compared and differs. The record that lacks
  // its closing brace and the one that is an array hold no object, so they count as equal.
  struct Compared {
    const char* json;
    bool equal;
  } const compared[] = {{R"({"size": 40})", true},         {R"({"size": 40.5})", false},
                        {R"({"size": "40"})", false},      {R"({})", true},
                        {R"({"smart_enabled": false})", true}, {R"({"size": 40, "smart_enablerd": false})", false},
                        {R"({"size": 4)", true},           {R"([1, 2])", true}};
  for (const Compared& c : compared) EXPECT_EQ(bar->isEqualWithCurrent(record(c.json).get()), c.equal) << c.json;
}

TEST_F(MaskingBar, LoadingAStyleSetsWhatItHoldsAndFindsItsTipAgain) {
  tools->setToolBrushSize(kBrush, 60);
  tools->setToolBrushOpacity(kBrush, 70);
  // The rows build on each other, as a key that is absent leaves the tool's value alone. The 300
  // set by the second row is still expected in the three after it, so changing the order of rows
  // changes the expected numbers.
  struct Loaded {
    const char* json;
    // The tip is settled before the record's own feather is applied. The star alone gives 0, but
    // with "feather": 60 the result is 60; the missing tip falls back to the circle's 25, which
    // the record's 10 then replaces.
    int size, feather;
    const char* category;
  } const loaded[] = {
      // Nothing held: only the tip changes, to the circle, and the feather with it.
      {R"({})", 60, 25, ""},
      {R"({"size": 300, "brush_user": true, "brush_category": "Shapes", "brush_name": "star.png"})", 300, 0, "Shapes"},
      {R"({"brush_user": true, "brush_category": "Shapes", "brush_name": "star.png", "feather": 60})", 300, 60,
       "Shapes"},
      // A name whose suffix differs is the same tip; one on the program's side is not.
      {R"({"brush_user": true, "brush_category": "Shapes", "brush_name": "star.tif"})", 300, 0, "Shapes"},
      {R"({"brush_user": false, "brush_category": "Shapes", "brush_name": "star.png"})", 300, 25, ""},
      // The tip is gone: the circle, the other values kept.
      {R"({"size": 90, "brush_user": true, "brush_category": "Gone", "brush_name": "x.png", "feather": 10})", 90, 10,
       ""},
  };
  for (const Loaded& l : loaded) {
    SCOPED_TRACE(l.json);
    // Loading reports 0 even when the tip cannot be found; falling back to the circle is not an
    // error.
    EXPECT_EQ(bar->loadStyleData(record(l.json).get()), 0);
    EXPECT_EQ(tools->toolBrushSize(kBrush), l.size);
    EXPECT_EQ(tools->toolBrushFeatherSize(kBrush), l.feather);
    EXPECT_EQ(tools->toolBrushCategory(kBrush), QString::fromLatin1(l.category));
    // No record holds an opacity, so the 70 set at the start must come through every load.
    EXPECT_EQ(tools->toolBrushOpacity(kBrush), 70);
    EXPECT_EQ(bar->brushSizeWidget()->value(), l.size);
  }
  // Bytes that do not parse change nothing.
  tools->setToolBrushFeatherSize(kBrush, 33);
  // The text breaks off after a readable "size": 500, yet the size stays at 90: the record is
  // parsed as a whole before anything is set. The call still returns 0.
  EXPECT_EQ(bar->loadStyleData(record(R"({"size": 500, "feather")").get()), 0);
  EXPECT_EQ(tools->toolBrushSize(kBrush), 90);
  EXPECT_EQ(tools->toolBrushFeatherSize(kBrush), 33);
}

TEST_F(MaskingBar, AStyleSavedFromTheMenuIsMarkedWhenChangedAndLoadedBack) {
  EXPECT_EQ(bar->currentStyleID(), QStringLiteral("fb82ada5-573c-4655-aac7-5a5eed7489ef"));
  EXPECT_EQ(bar->defaultStyleID(), bar->currentStyleID());
  // A name already in use is refused, so a unique part keeps this style from clashing with others
  // the manager may hold.
  const QString name = QStringLiteral("Soft %1").arg(QUuid::createUuid().toString());
  tools->setToolBrushSize(kBrush, 80);
  tools->setToolBrushFeatherSize(kBrush, 90);
  // Saving returns the new style's ID and makes that style current; an empty string means it was
  // refused.
  const QString id = bar->stylesManager()->saveStyle(name);
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(bar->currentStyleID(), id);
  EXPECT_EQ(bar->styleMenuPopup()->text(), name);
  // A second style of the same name (letter case aside) is refused.
  EXPECT_TRUE(bar->stylesManager()->saveStyle(name.toUpper()).isEmpty());
  // Separators are left out of this list, so the three management entries can be checked as its
  // last three texts.
  QStringList texts = menuTexts();
  EXPECT_TRUE(texts.contains(name));
  // Unchanged, the style has nothing to update.
  EXPECT_EQ(texts.mid(texts.size() - 3), QStringList({QStringLiteral("Update Style With Current Settings(off)"),
                                                      QStringLiteral("Save New Style..."),
                                                      QStringLiteral("Delete a Style...")}));

  // The mark comes from comparing values, not from noting that something was touched: 200 against
  // the saved 80 shows the star, and going back to 80 removes it.
  tools->setToolBrushSize(kBrush, 200);
  EXPECT_EQ(bar->styleMenuPopup()->text(), name + QStringLiteral("*"));
  // The mode alone moves no mark.
  tools->setToolBrushSize(kBrush, 80);
  EXPECT_EQ(bar->styleMenuPopup()->text(), name);
  tools->setToolBrushMode(kBrush, kQVBrushModePaintOut);
  tools->setToolBrushMode(kBrush, kQVBrushModePaintIn);
  EXPECT_EQ(bar->styleMenuPopup()->text(), name);

  // Picked from the menu: its settings back, unmarked.
  tools->setToolBrushSize(kBrush, 300);
  tools->setToolBrushFeatherSize(kBrush, 5);
  EXPECT_TRUE(menuTexts().contains(QStringLiteral("Update Style With Current Settings")));
  // The settings now differ from the saved ones, so the entry is listed with its star. Triggering
  // the current style's own entry is the way back to what it holds.
  QAction* entry = menuEntry(name + QStringLiteral("*"));
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  EXPECT_EQ(tools->toolBrushSize(kBrush), 80);
  EXPECT_EQ(tools->toolBrushFeatherSize(kBrush), 90);
  EXPECT_EQ(bar->styleMenuPopup()->text(), name);

  // Updated with the current settings, it holds them.
  tools->setToolBrushSize(kBrush, 150);
  EXPECT_EQ(bar->stylesManager()->updateCurrentStyle(), 0);
  EXPECT_EQ(bar->styleMenuPopup()->text(), name);
  // Moves away from the 150 just stored, so that getting 150 back proves the update replaced the
  // 80 saved at first.
  tools->setToolBrushSize(kBrush, 20);
  menuEntry(name + QStringLiteral("*"))->trigger();
  EXPECT_EQ(tools->toolBrushSize(kBrush), 150);

  // Deleted: gone from the menu; its entry triggered afterwards changes nothing.
  QAction* stale = menuEntry(name);
  ASSERT_NE(stale, nullptr);
  // The ID is copied out while the entry still exists, because deleting the style takes it from
  // the menu and the action must not be used after that.
  const QVariant staleID = stale->data();
  EXPECT_EQ(bar->stylesManager()->deleteStyle(id), 0);
  EXPECT_FALSE(menuTexts().contains(name));
  // The deleted style was the current one, so the bar has to fall back to the default style rather
  // than keep an ID that no longer leads anywhere.
  EXPECT_EQ(bar->currentStyleID(), bar->defaultStyleID());
  EXPECT_TRUE(menuTexts().contains(QStringLiteral("Update Style With Current Settings(off)")));
  tools->setToolBrushSize(kBrush, 20);
  // A bare action with the old ID plays the part of the removed entry and is passed straight to
  // the handler. An ID that is not found must leave the size at 20.
  QAction gone;
  gone.setData(staleID);
  bar->onStyleMenuTriggered(&gone);
  EXPECT_EQ(tools->toolBrushSize(kBrush), 20);
  // A second delete of the same ID finds nothing and returns 1016, where the first returned 0.
  EXPECT_EQ(bar->stylesManager()->deleteStyle(id), 1016);
}

}  // namespace
