// The portrait pane over a face of a real edit stack: its control table and crossed eye captions,
// the not-available line, the skin details by method, the sections' enabling rules, a section's
// reset as one step, the skin preview kept out of undo records, and the default style through
// "Auto", the header's reset, the styles menu and the deletion of the selected style.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "KTZUndoStack.h"
#include "PaneTestSupport.h"
#include "QVCoreDeleteStyleDialog.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPanePortrait.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"
#include "ZarvoAdvancedWidget.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoLabel.h"
#include "ZarvoMenu.h"
#include "ZelkTestSupport.h"

using panetest::Key;

namespace {

// Each test gets a style store in a temporary home and a document with one face in a portrait
// group. The pane is bound to that face with the same undo stack that the tests count on.
class PortraitPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation = QVQtPath(QString::fromStdString(home.Path()) + QStringLiteral("/NDService"));
    // The style service has to be running before the pane is initialized, as the pane is given a
    // style category and reads its styles from there.
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    doc = panetest::MakeDoc(800, 600);
    stack = doc->targetStackCtrlr();
    QVCoreStackGroup* group = nullptr;
    ASSERT_EQ(stack->makeGroup(QStringLiteral("portrait"), group), 0);
    ASSERT_NE(group, nullptr);
    // The reference that comes with the new bundle stays with the fixture, also after the bundle
    // has been inserted into the group; TearDown gives it back.
    face = QVCoreStackBundlePortrait::createWithFace(QRectF(100, 120, 140, 160));
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(stack->insertBundleAtIndex(group, face, 0), 0);
    pane = QVRef<QVCoreStackPanePortrait>(new QVCoreStackPanePortrait());
    _QVCoreStackPaneParams bind;
    bind.bundle = face;
    bind.stackCtrlr = stack;
    bind.undoStack = &undo;
    bind.styleCategoryID = QStringLiteral("portrait");
    bind.styleCategoryName = QStringLiteral("Portrait");
    ASSERT_EQ(pane->initialize(bind), 0);
  }
  void TearDown() override {
    // The pane goes before the face it is bound to, and both go before the style service is shut
    // down.
    pane = QVRef<QVCoreStackPanePortrait>();
    // gtest runs TearDown even when SetUp stopped at a fatal check, and then the face may still be
    // null.
    if (face) face->Release();
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  template <class W>
  W* Child(const char* name) const {
    // A missing widget is reported by name here, which tells more than the null pointer that the
    // caller is then left with.
    W* w = pane->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  ZarvoHSliderEditWidgetBase* Slider(const char* name) const { return Child<ZarvoHSliderEditWidgetBase>(name); }
  // The index follows the bundle's items, where the face comes last. In the pane's table the face
  // section comes second, so the two orders must not be mixed up.
  QVCoreStackItem* Item(int index) const { return face->stackItemAtIndex(index); }
  float Float(int index, const char* key) const { return Item(index)->paramFloat(Key(key)); }
  bool Bool(int index, const char* key) const { return Item(index)->paramBool(Key(key)); }
  // A slider let go at a position: one committed change.
  void Drag(const char* slider, int position) const {
    emit Slider(slider)->valueChanging(position);
    emit Slider(slider)->valueChanged(position);
  }
  QString AutoText() const { return Child<QPushButton>("btnAutoStyle")->text(); }
  QStringList MenuTexts() const {
    // Runs the handler for the opening of the menu first, since it brings the entries up to date;
    // the texts are read only after that.
    pane->onAboutToShowStylesMenu();
    QStringList texts;
    for (QAction* a : pane->menu()->actions()) texts << a->text();
    return texts;
  }

  // Declared first and so destroyed last: the directory outlasts the document and the pane.
  zelktest::TempHome home{"zelk-portraitpane"};
  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundlePortrait* face = nullptr;  // one reference
  KTZUndoStack undo;
  QVRef<QVCoreStackPanePortrait> pane;
};

TEST_F(PortraitPaneTest, TheTableBindsTheFourEnhancersAndTheEyeCaptionsAreCrossed) {
  const QList<QVCoreStackPaneItemDesc*> bindings = pane->bindings();
  // Fatal, as the rows below reach up to index 27. They are samples taken from each section, not
  // the whole table.
  ASSERT_EQ(bindings.size(), 28);
  const struct {
    int at;
    const char* widget;
    int item;  // skin 0, eyes 1, mouth 2, face 3
    const char* key;
  } rows[] = {{0, "skinCheckBox", 0, "PortraitEnhancerEnabled"},
              {2, "methodComboBox", 0, "PortraitEnhancerMethod"},
              {10, "skinColorRangeSlider", 0, "PortraitEnhancerSkinRange"},
              {11, "faceCheckBox", 3, "FaceEnhancerEnabled"},
              {14, "leftEyeSizeSlider", 3, "FaceEnhancerLeftEyeSize"},
              {22, "redEyeRemovalCheckBox", 1, "EyeEnhancerRedEyeRemoval"},
              {23, "mouthCheckBox", 2, "MouthEnhancerEnabled"},
              {27, "hueSlider", 2, "MouthEnhancerHue"}};
  for (const auto& r : rows) {
    EXPECT_EQ(bindings[r.at]->widget->objectName(), QString::fromLatin1(r.widget)) << r.at;
    EXPECT_EQ(bindings[r.at]->stackItem, Item(r.item)) << r.widget;
    EXPECT_EQ(QVQtCF::toQString(bindings[r.at]->key), QString::fromLatin1(r.key)) << r.widget;
  }
  // The left eye's key is "Right Eye Size" on the screen, and the other way round.
  EXPECT_EQ(Slider("leftEyeSizeSlider")->labelText(), QStringLiteral("Right Eye Size"));
  EXPECT_EQ(Slider("rightEyeSizeSlider")->labelText(), QStringLiteral("Left Eye Size"));
  // "Automatic" ranges: the hue's -1..1 is -100..100, the skin range's 0..2 is 0..200.
  EXPECT_EQ(Slider("hueSlider")->slider()->minimum(), -100);
  // The scale is again 100 to 1, so the skin range's upper end of 2 appears as 200.
  EXPECT_EQ(Slider("skinColorRangeSlider")->slider()->maximum(), 200);
  Drag("amountSlider", 80);
  EXPECT_FLOAT_EQ(Float(0, "PortraitEnhancerAmount"), 0.8f);
  // A drag emits two signals, the moving value and the final one, and still makes a single step.
  EXPECT_EQ(undo.count(), 1);
  // The engine is missing: the pane says so and keeps working on the settings.
  EXPECT_EQ(pane->notice(), QStringLiteral("Portrait retouching is not available in this build."));
  EXPECT_EQ(Child<ZarvoLabel>("noticeLabel")->text(), pane->notice());
  EXPECT_FALSE(Child<ZarvoLabel>("noticeLabel")->isHidden());
}

TEST_F(PortraitPaneTest, TheHeaderShowsTheFacesPictureOnceThereIsOne) {
  // The header widget belongs to the caller, hence the unique_ptr. It is made before the thumbnail
  // label is asked for, since the label is part of it.
  std::unique_ptr<QWidget> header(pane->leftWidget());
  ASSERT_NE(pane->thumbnailLabel(), nullptr);
  EXPECT_TRUE(pane->thumbnailLabel()->isHidden()) << "no picture yet";
  QImage picture(40, 50, QImage::Format_RGB32);
  picture.fill(Qt::darkYellow);
  face->setThumbImage(picture);
  // Setting the picture on the bundle does not go through the pane; the reload makes the label
  // take it up.
  pane->reload();
  EXPECT_FALSE(pane->thumbnailLabel()->isHidden());
  // Measured in device independent pixels, so the result is the same on a screen with a scale
  // factor. The 40 by 50 picture is brought to a height of 20, which makes the width 40 * 20 / 50
  // = 16.
  const QSize shown = pane->thumbnailLabel()->pixmap().deviceIndependentSize().toSize();
  EXPECT_EQ(shown.height(), 20) << "as high as the header's text";
  EXPECT_EQ(shown.width(), 16) << "the face's proportions";
  EXPECT_EQ(pane->thumbnailLabel()->maximumSize(), shown);
}

TEST_F(PortraitPaneTest, TheSkinDetailsShowByTheMethodOnceExpanded) {
  const char* names[] = {"methodComboBox",       "blemishesSlider", "smoothingSlider", "shineSlider",  "evennessSlider",
                         "skinColorRangeSlider", "radiusHiSlider",  "radiusLoSlider",  "textureSlider"};
  // Lists the visible controls in the order of the names above, so the expected lists have to keep
  // that order too.
  auto shown = [&] {
    QStringList out;
    for (const char* n : names)
      if (!Child<QWidget>(n)->isHidden()) out << QString::fromLatin1(n);
    return out;
  };
  EXPECT_TRUE(shown().isEmpty()) << "collapsed: the amount alone";
  EXPECT_FALSE(Slider("amountSlider")->isHidden());
  // Sends the section's own signal instead of clicking it; the pane reacts to that signal by
  // showing the details.
  emit Child<ZarvoAdvancedWidget>("detailsAdvancedWidget")->expandedChanged(true);
  EXPECT_EQ(shown(), QStringList({"methodComboBox", "blemishesSlider", "smoothingSlider", "shineSlider",
                                  "evennessSlider", "skinColorRangeSlider"}));
  // The second method swaps smoothing, evenness and the colour range for the two radii and the
  // texture. The method box, blemishes and shine stay for both.
  Child<QComboBox>("methodComboBox")->setCurrentIndex(1);
  EXPECT_EQ(Item(0)->paramInt(Key("PortraitEnhancerMethod")), 1);
  EXPECT_EQ(shown(), QStringList({"methodComboBox", "blemishesSlider", "shineSlider", "radiusHiSlider",
                                  "radiusLoSlider", "textureSlider"}));
}

TEST_F(PortraitPaneTest, SectionsFollowTheirSwitchesAndThePlacedFeatures) {
  const struct {
    bool faceOn, leftEye, rightEye, mouthOn, closed;
    bool leftSize, rightSize, teeth, lips;
  } cases[] = {
      {true, false, false, true, false, false, false, true, true},
      {true, true, false, true, true, true, false, false, true},
      {false, true, true, false, false, false, false, false, false},
      {true, true, true, true, false, true, true, true, true},
  };
  // An eye's size needs the face section on and that eye placed, so the third case has both eyes
  // and still no size slider. Whitening needs the mouth section on and the mouth open, while the
  // lips need the section alone: in the second case the closed mouth disables the former and keeps
  // the latter.
  for (const auto& c : cases) {
    Item(3)->setParamBool(Key("FaceEnhancerEnabled"), c.faceOn);
    Item(1)->setParamBool(Key("EyeEnhancerLeftEnabled"), c.leftEye);
    Item(1)->setParamBool(Key("EyeEnhancerRightEnabled"), c.rightEye);
    Item(2)->setParamBool(Key("MouthEnhancerEnabled"), c.mouthOn);
    Item(2)->setParamBool(Key("MouthEnhancerMouthClosed"), c.closed);
    // The parameters were set on the items directly, so the pane has to read them again before its
    // enabled states mean anything.
    pane->reload();
    EXPECT_EQ(Slider("leftEyeSizeSlider")->isEnabled(), c.leftSize);
    EXPECT_EQ(Slider("rightEyeSizeSlider")->isEnabled(), c.rightSize);
    // The fill light depends on the face switch alone, whether or not an eye has been placed.
    EXPECT_EQ(Slider("fillLightSlider")->isEnabled(), c.faceOn);
    EXPECT_EQ(Slider("mouthWhiteningSlider")->isEnabled(), c.teeth);
    EXPECT_EQ(Slider("vibranceSlider")->isEnabled(), c.lips);
  }
  // Eyes off by default; the switch writes and enables (no tools here: the Eye button stays up).
  EXPECT_FALSE(Slider("eyeWhiteningSlider")->isEnabled());
  Child<QCheckBox>("eyesCheckBox")->click();
  EXPECT_TRUE(Bool(1, "EyeEnhancerEnabled"));
  EXPECT_TRUE(Slider("eyeWhiteningSlider")->isEnabled());
  EXPECT_FALSE(Child<QToolButton>("eyeToolButton")->isChecked());
  // The skin switch disables its section.
  Child<QCheckBox>("skinCheckBox")->click();
  EXPECT_FALSE(Bool(0, "PortraitEnhancerEnabled"));
  EXPECT_FALSE(Slider("amountSlider")->isEnabled());
}

TEST_F(PortraitPaneTest, ASectionResetIsOneStepAndKeepsTheSwitchAndThePlacedEyes) {
  // Both switches are written straight to the item and add no step, so the two drags below are the
  // first entries on the undo stack.
  Item(1)->setParamBool(Key("EyeEnhancerEnabled"), true);
  Item(1)->setParamBool(Key("EyeEnhancerLeftEnabled"), true);
  pane->reload();
  Drag("eyeWhiteningSlider", 60);
  Drag("amountSlider", 90);
  ASSERT_EQ(undo.count(), 2);
  const struct {
    const char* button;
    const char* text;
  } resets[] = {{"eyesResetButton", "Reset Eyes"}, {"skinResetButton", "Reset Skin"}};
  // The second click finds the section at its defaults and must leave the stack alone; an empty
  // step would make an undo seem to do nothing.
  for (const auto& r : resets) {
    const int before = undo.count();
    Child<QToolButton>(r.button)->click();
    ASSERT_EQ(undo.count(), before + 1) << r.button;
    EXPECT_EQ(undo.undoText(), QString::fromLatin1(r.text));
    Child<QToolButton>(r.button)->click();
    EXPECT_EQ(undo.count(), before + 1) << "already reset: no step";
  }
  EXPECT_FLOAT_EQ(Float(1, "EyeEnhancerWhitening"), 0.0f);
  // The default amount is 0.5 and not zero, so a reset means going back to the defaults and not
  // clearing the values.
  EXPECT_FLOAT_EQ(Float(0, "PortraitEnhancerAmount"), 0.5f);
  EXPECT_TRUE(Bool(1, "EyeEnhancerEnabled")) << "the section stays on";
  EXPECT_TRUE(Bool(1, "EyeEnhancerLeftEnabled")) << "the placed eye stays";
  // The two latest steps are the resets, skin and then eyes. Undoing both leads back to the
  // dragged values, 0.6 and 0.9.
  undo.undo();
  undo.undo();
  EXPECT_FLOAT_EQ(Float(1, "EyeEnhancerWhitening"), 0.6f);
  EXPECT_FLOAT_EQ(Float(0, "PortraitEnhancerAmount"), 0.9f);
}

TEST_F(PortraitPaneTest, HoldingTheRangeShowsTheSkinButNeverInAnUndoRecord) {
  ZarvoHSliderEditWidgetBase* range = Slider("skinColorRangeSlider");
  emit range->sliderPressed();
  EXPECT_TRUE(Bool(0, "PortraitEnhancerShowSkin"));
  // Commits a change while the preview is on, which is the moment when the preview flag could slip
  // into the undo record.
  Drag("skinColorRangeSlider", 150);
  EXPECT_TRUE(Bool(0, "PortraitEnhancerShowSkin")) << "still held";
  emit range->sliderReleased();
  EXPECT_FALSE(Bool(0, "PortraitEnhancerShowSkin"));
  ASSERT_EQ(undo.count(), 1);
  // Turns the preview on again, so that the undo meets a set flag and has to end with it cleared.
  emit range->sliderPressed();
  undo.undo();
  EXPECT_FLOAT_EQ(Float(0, "PortraitEnhancerSkinRange"), 1.0f);
  EXPECT_FALSE(Bool(0, "PortraitEnhancerShowSkin")) << "the record was taken with the preview off";
  undo.redo();
  // The slider's 150 is stored as 1.5, and the redo brings that back without the preview.
  EXPECT_FLOAT_EQ(Float(0, "PortraitEnhancerSkinRange"), 1.5f);
  EXPECT_FALSE(Bool(0, "PortraitEnhancerShowSkin"));
}

TEST_F(PortraitPaneTest, AutoAppliesTheDefaultStyleAsOneStepAndAChangeTurnsItOff) {
  EXPECT_EQ(pane->autoStyleID(), QVCoreStackBundlePortrait::defaultStyleUUID());
  EXPECT_EQ(AutoText(), QStringLiteral("Auto Off"));
  // Moves the amount away from the style's 0.5, so that Auto has something to change and records a
  // step.
  Drag("amountSlider", 70);
  ASSERT_EQ(undo.count(), 1);
  Child<QPushButton>("btnAutoStyle")->click();
  ASSERT_EQ(undo.count(), 2);
  EXPECT_EQ(undo.undoText(), QStringLiteral("Auto"));
  EXPECT_EQ(AutoText(), QStringLiteral("Auto On"));
  EXPECT_TRUE(Child<QPushButton>("btnAutoStyle")->isChecked());
  EXPECT_TRUE(face->autoDefault());
  EXPECT_FLOAT_EQ(Float(0, "PortraitEnhancerAmount"), 0.5f);
  // The face's place is kept in the bundle along with the look, so applying a style has to leave
  // it out. The next line checks the same rectangle as the skin item holds it.
  EXPECT_EQ(face->faceRect(), QRectF(100, 120, 140, 160)) << "a style never moves the face";
  EXPECT_EQ(QVCoreStackBundlePortrait::faceBounds(face->skinEnhancer()), face->faceRect());
  EXPECT_EQ(Child<QPushButton>("styleMenuPopup")->text(), QStringLiteral("Default"));
  // Clicking "Auto On" keeps it on and records nothing.
  Child<QPushButton>("btnAutoStyle")->click();
  EXPECT_EQ(undo.count(), 2);
  EXPECT_EQ(AutoText(), QStringLiteral("Auto On"));
  // Any change away from the style turns it off.
  Drag("shineSlider", 40);
  EXPECT_EQ(AutoText(), QStringLiteral("Auto Off"));
  // The default style stays selected and is marked as modified, just as Auto goes off.
  EXPECT_EQ(Child<QPushButton>("styleMenuPopup")->text(), QStringLiteral("Default*"));
  // The header's reset applies the default style too.
  pane->onResetClicked();
  // The header's reset leads to the same result as Auto but is named differently in the history.
  EXPECT_EQ(undo.undoText(), QStringLiteral("Reset"));
  EXPECT_FLOAT_EQ(Float(0, "PortraitEnhancerShine"), 0.0f);
  EXPECT_EQ(AutoText(), QStringLiteral("Auto On"));
  undo.undo();
  // Refreshes the button and the style text after the undo, before they are read.
  pane->reload();
  EXPECT_FLOAT_EQ(Float(0, "PortraitEnhancerShine"), 0.4f);
  EXPECT_EQ(AutoText(), QStringLiteral("Auto Off"));
}

TEST_F(PortraitPaneTest, TheMenuNamesTheDefaultStyleDefaultAndSkipsHeadings) {
  const QStringList texts = MenuTexts();
  EXPECT_EQ(texts.count(QStringLiteral("Default")), 1);
  // The default style has a name of its own in the store; the menu shows "Default" in its place,
  // and only once.
  EXPECT_FALSE(texts.contains(QVCoreStackBundlePortrait::defaultStyleName()));
  EXPECT_TRUE(texts.contains(QStringLiteral("Natural")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Smooth Skin")));
  // Choosing a style is one step; "Auto" is off with another style.
  QAction* smooth = nullptr;
  for (QAction* a : pane->menu()->actions())
    if (a->text() == QStringLiteral("Smooth Skin")) smooth = a;
  ASSERT_NE(smooth, nullptr);
  // Hands the action to the handler directly, without the menu being open.
  pane->onTriggeredStylesMenu(smooth);
  EXPECT_EQ(undo.count(), 1);
  EXPECT_FLOAT_EQ(Float(0, "PortraitEnhancerAmount"), 0.8f);
  EXPECT_EQ(Child<QPushButton>("styleMenuPopup")->text(), QStringLiteral("Smooth Skin"));
  EXPECT_EQ(AutoText(), QStringLiteral("Auto Off"));
  // A disabled entry is passed over: the next enabled one with a text, wrapping to the top.
  const QList<QAction*> actions = pane->menu()->actions();
  QAction* last = actions.last();
  // Disabling the last entry makes the search start from the end of the list, so the next match
  // can only be found by going round to the top.
  last->setEnabled(false);
  QAction* first = nullptr;
  for (QAction* a : actions)
    if (!first && a->isEnabled() && !a->text().isEmpty()) first = a;
  // The expected entry is worked out by the same rule: the first one that is enabled and has a
  // text, which passes over separators.
  EXPECT_EQ(pane->findNextEnabledAction(last), first);
  // Searching backwards from the first usable entry must go round to the other end and not stop
  // where it began.
  EXPECT_NE(pane->findPrevEnabledAction(first), first);
}

TEST_F(PortraitPaneTest, DeletingTheSelectedStyleGoesBackToTheDefaultStyleAsAReset) {
  // Takes the amount to 0.7, so that the new style differs from the default and going back to the
  // default is a visible change.
  Drag("amountSlider", 70);
  QString id;
  ASSERT_EQ(pane->createStyle(QStringLiteral("Mine"), id), 0);
  ASSERT_TRUE(MenuTexts().contains(QStringLiteral("Mine")));  // opening the menu selects it
  QAction* remove = nullptr;
  for (QAction* a : pane->menu()->actions())
    if (a->data().toString() == QVCoreStackPane::kDeleteStyleCommand) remove = a;
  ASSERT_NE(remove, nullptr);
  // Queued before the command is triggered, because the dialog is modal and holds the handler
  // until it is closed. The timer fires inside the dialog's own event loop, picks the style and
  // presses OK.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QVCoreDeleteStyleDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->styles()->setCurrentIndex(1);
    dialog->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Ok)->click();
  });
  // Counted after the style was created, so the one step expected below belongs to the deletion.
  const int before = undo.count();
  pane->onTriggeredStylesMenu(remove);
  EXPECT_FALSE(MenuTexts().contains(QStringLiteral("Mine")));
  ASSERT_EQ(undo.count(), before + 1);
  EXPECT_EQ(undo.undoText(), QStringLiteral("Reset"));
  // The amount goes from the deleted style's 0.7 to the default style's 0.5, and as the settings
  // now match that style, Auto shows as on.
  EXPECT_FLOAT_EQ(Float(0, "PortraitEnhancerAmount"), 0.5f);
  EXPECT_EQ(AutoText(), QStringLiteral("Auto On"));
}

}  // namespace
