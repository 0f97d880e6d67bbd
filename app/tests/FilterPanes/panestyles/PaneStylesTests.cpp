// The styles of a filter pane: the kind's category, the styles menu and its order, a style saved,
// listed, applied as one step, updated and deleted, the modified state, a preview of hovered
// styles, and style data from outside refused when damaged.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include "KTZUndoStack.h"
#include "PCStackCtrlr.h"
#include "PaneTestSupport.h"
#include "QVCoreDeleteStyleDialog.h"
#include "QVCoreSaveStyleDialog.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneFactoryStyles.h"
#include "QVCoreStackPaneVignette.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"
#include "WidgetTestSupport.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoMessageBox.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"

using panetest::Key;

namespace {

// Describes a pane with one slider bound to one parameter. The slider counts in hundredths of the
// parameter: setting it to 10 stores 0.1, and a stored 0.5 shows as 50. The tests rely on that
// factor when they compare slider positions with Contrast().
const char* const kPaneStylesTable =
    R"([{"widget":"aSlider","label":"aLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast",)"
    R"("item_type":"sliderFloat","range":"Automatic"}])";

// Fixture for the style tests: a fresh preset service, a document, its tone bundle and one pane
// over that bundle. Tests act through the pane, the slider or a style button and then read the
// bundle, the undo stack or the menu entries. Panes made by MakePane share the one undo stack, so
// its count covers the steps of all of them.
class PaneStylesTest : public ::testing::Test {
 protected:
  // The service is started before the pane is made, because initializing the pane registers its
  // style category there. A fatal failure here makes the test framework skip the test body, but
  // TearDown still runs.
  void SetUp() override {
    // The user's styles live in this test's own settings database.
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation =
        QVQtPath(QString::fromStdString(widgettest::HomePath()) + QStringLiteral("/NDService"));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    doc = panetest::MakeDoc();
    stack = doc->targetStackCtrlr();
    // Both stack and tone are plain pointers into the document, which the fixture does not
    // release; they are valid only while doc holds it.
    tone = stack->colorToneBundle();
    ASSERT_NE(tone, nullptr);
    pane = MakePane(tone, QByteArray(kPaneStylesTable));
    ASSERT_EQ(pane->initResult, 0);
    slider = pane->findChild<ZarvoHSliderEditWidget*>("aSlider");
    ASSERT_NE(slider, nullptr);
  }
  // The responder is cleared first because the tests install lambdas that hold references to their
  // own local lists, which are gone by now. The pane is let go before the service is shut down,
  // and the last reset leaves the singleton ready for the next test.
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    pane = QVRef<panetest::TablePane>();
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  // Makes and initializes a pane over the given bundle. The button row is added before
  // initialize(), which is what ties the buttons to styles by their texts, so a row added
  // afterwards would come too late for it.
  QVRef<panetest::TablePane> MakePane(QVCoreStackBundle* bundle, const QByteArray& table,
                                      const QStringList& buttons = {}) {
    QVRef<panetest::TablePane> made(new panetest::TablePane(table));
    if (!buttons.isEmpty()) {
      // A row of style buttons, the last one with a menu.
      auto* group = new ZarvoToolButtonGroup(made.get());
      made->layout()->addWidget(group);
      for (const QString& text : buttons) {
        ZarvoToolButtonItem* button = group->addButton(text);
        // Compares addresses, not texts, so only the last element gets a menu even if an earlier
        // button has the same text. The list is const, so last() refers to the stored element and
        // does not copy the list.
        if (&text == &buttons.last()) button->setMenu(new QMenu(button));
      }
    }
    _QVCoreStackPaneParams params;
    params.bundle = bundle;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    // The category is derived from the bundle's class, so two panes over the same kind of bundle
    // share their styles, while panes over different kinds keep them apart.
    params.styleCategoryID = QStringLiteral("test-") + bundle->classID();
    params.styleCategoryName = QStringLiteral("Tests");
    params.pluginID = QStringLiteral("com.tesquali.develop");
    // An EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. Callers that depend on success check initResult themselves.
    EXPECT_EQ(made->initialize(params), 0);
    return made;
  }
  // Reads the parameter from the bundle and not from the slider, so it also shows what a hovered
  // preview has done to the settings.
  float Contrast() const {
    return tone->stackItemWithClassID("QVCoreFilterRAWDecodeStage2")->paramFloat(Key("ToneEnhancerContrast"));
  }
  // One of the program's styles holding the settings the pane shows at value.
  QString AddFactoryStyle(const QString& name, int value, bool separatorAfter = false) {
    QVCoreStackItem* item = tone->stackItemWithClassID("QVCoreFilterRAWDecodeStage2");
    // The parameter is changed just long enough to take the style data and is then put back. It is
    // set on the item directly, which adds no undo step, so tests can count steps from zero after
    // calling this. A value of 60 is stored as 0.6.
    const float was = item->paramFloat(Key("ToneEnhancerContrast"));
    item->setParamFloat(Key("ToneEnhancerContrast"), value / 100.0f);
    // Must come between the two setParamFloat calls: taken after the restore, the data would hold
    // the old contrast and not the one asked for.
    QVQtCF::Ref<CFDataRef> data(pane->createCurrentStyleData());
    item->setParamFloat(Key("ToneEnhancerContrast"), was);
    return AddFactoryData(name, QVQtCF::toByteArray(data.get()), separatorAfter);
  }
  // The temporary reference takes over the copy that was found and gives it up at the end of the
  // expression, so nothing is left to release.
  bool Exists(const QString& id) { return QVRef<QVNDPresetWrapper>(pane->findStyleByIDCopy(id)).get() != nullptr; }
  // Takes raw bytes and registers them unchecked, which lets a test plant damaged data as a
  // program style. The id is "factory-" plus the name, so names should differ within a test.
  QString AddFactoryData(const QString& name, const QByteArray& data, bool separatorAfter = false) {
    QVRef<QVNDPresetWrapper> style(new QVNDPresetWrapper(data, QString()));
    style->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    style->setUuid("factory-" + name);
    style->setName(name);
    style->setCategories({pane->styleCategoryID()});
    style->setAddSeparatorAfter(separatorAfter);
    EXPECT_EQ(QVNDService::sharedInstance()->addFactoryPreset(style.get()), 0);
    return style->uuid();
  }
  // Flattens the menu entries to text, with "(off)" added to disabled ones. A separator has no
  // text: the one a style asks for after itself is disabled and reads "(off)", while the one
  // between sections reads as an empty string.
  QStringList MenuTexts() {
    QStringList texts;
    for (const QVCoreStackPaneStyleEntry& entry : pane->createMenuMapForStyles())
      texts << entry.text + (entry.enabled ? "" : "(off)");
    return texts;
  }
  // Imitates a click in the styles menu with an action that carries only the style's id. The
  // result does not tell whether the style was applied: the tests get false both for a style that
  // is applied and for one that is refused.
  bool Choose(const QString& id) {
    QAction action;
    action.setData(id);
    return pane->onStyleMenuTriggered(&action);
  }

  // Declared first and therefore destroyed last, after the undo stack and the pane reference that
  // work on its contents.
  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundle* tone = nullptr;
  KTZUndoStack undo;
  QVRef<panetest::TablePane> pane;
  ZarvoHSliderEditWidget* slider = nullptr;
};

TEST_F(PaneStylesTest, TheCategoryIsMadeOnceAndTheMenuListsUserThenDefaultThenProgramStyles) {
  QVNDPresetCategory* category = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getCategoryCopy(3, pane->styleCategoryID(), QString(), category), 0);
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(category->name(), "Tests");
  EXPECT_EQ(category->pluginIDs(), QStringList({"com.tesquali.develop"}));
  // The program's "Natural" is the category's default.
  category->setDefaultStyleUuid(AddFactoryStyle("Natural", 0));
  // The default was set on the object that getCategoryCopy handed out, so it is written back to
  // the service before that reference is released.
  ASSERT_EQ(QVNDService::sharedInstance()->saveCategory(category, QString()), 0);
  category->Release();
  AddFactoryStyle("Vivid", 60, true);
  AddFactoryStyle("Soft", -30);
  // With no current style there is nothing to update, and with no user style there is nothing to
  // delete, so both commands start out disabled. "Delete a Style..." becomes enabled below once
  // user styles exist.
  const QStringList commands = {"Update Style With Current Settings(off)", "Save New Style...",
                                "Delete a Style...(off)"};
  EXPECT_EQ(MenuTexts(), QStringList({"Natural", "Vivid", "(off)", "Soft", ""}) + commands);
  QString id;
  // The same id variable is reused, so after the three calls it holds the id of "Fish & Chips".
  // That style is also the current one, which the checks on the menu action depend on.
  ASSERT_EQ(pane->createStyle("B", id), 0);
  ASSERT_EQ(pane->createStyle("a", id), 0);
  ASSERT_EQ(pane->createStyle("Fish & Chips", id), 0);
  // User styles are sorted with capitals before small letters, so "a" comes after "Fish" although
  // it was created earlier. The ampersand is doubled because a single one would mark a keyboard
  // shortcut in a Qt menu. Update stays off, since the style just saved matches the settings.
  EXPECT_EQ(MenuTexts(),
            QStringList({"B", "Fish && Chips", "a", "", "Natural", "Vivid", "(off)", "Soft", "",
                         "Update Style With Current Settings(off)", "Save New Style...", "Delete a Style..."}));
  // The menu itself shows the name as it was saved; the current style is checked.
  QMenu menu;
  pane->initStylesMenu(&menu);
  // Positions follow the list checked above: B is 0, Fish & Chips 1, a 2, and the separator before
  // the program's styles 3.
  QAction* fish = menu.actions().at(1);
  EXPECT_EQ(fish->data().toString(), id);
  EXPECT_TRUE(fish->isChecked());
  EXPECT_FALSE(menu.actions().at(0)->isChecked());
  EXPECT_EQ(fish->text(), "Fish && Chips");
  EXPECT_TRUE(menu.actions().at(3)->isSeparator());
  // Another pane of the kind finds the category.
  QVRef<panetest::TablePane> second = MakePane(tone, QByteArray(kPaneStylesTable));
  EXPECT_EQ(second->initResult, 0);
  QList<QPair<QString, QString>> user, factory;
  second->getStylesByType(user, factory);
  ASSERT_EQ(user.size(), 3);
  EXPECT_EQ(user[0].first, "B");
  ASSERT_EQ(factory.size(), 4);  // Vivid is followed by its separator
  // The four entries are Natural, Vivid, the separator and Soft. A separator is a pair of two
  // empty strings, so code that walks this list must not take such a pair for a style.
  EXPECT_EQ(factory[2], (QPair<QString, QString>()));
}

TEST_F(PaneStylesTest, ASavedStyleIsAppliedUpdatedAndDeletedAndTheModifiedStateFollows) {
  slider->setValue(30);
  ASSERT_EQ(undo.count(), 1);
  // Attached before the first save so that it records that selection too. Argument 1 of the signal
  // is the name of the style, and it is empty when no style is selected.
  QSignalSpy selected(pane.get(), &QVCoreStackPane::selectedStyleChanged);
  QString id;
  ASSERT_EQ(pane->createStyle("Punchy", id), 0);
  EXPECT_EQ(tone->presetStyleID(), id);
  EXPECT_EQ(undo.count(), 1);  // saving is no step
  QVRef<QVNDPresetWrapper> saved(pane->findStyleByIDCopy(id));
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->data().contains(id.toUtf8()));  // the saved data holds its own id
  EXPECT_TRUE(saved->data().contains("<key>Version</key>"));
  EXPECT_FALSE(pane->isCurrentStyleModified());
  ASSERT_FALSE(selected.isEmpty());
  EXPECT_EQ(selected.last().at(1).toString(), "Punchy");

  // A committed change makes the style modified; undoing it back to the style does not.
  slider->setValue(50);
  EXPECT_TRUE(pane->isCurrentStyleModified());
  EXPECT_TRUE(MenuTexts().contains("Punchy*"));
  EXPECT_TRUE(MenuTexts().contains("Update Style With Current Settings"));
  // The undo acts on the bundle, and reload() then makes the pane read it again. At 0.3 the
  // settings equal the saved style and the mark goes; after the redo they are at 0.5 and it
  // returns.
  undo.undo();
  pane->reload();
  EXPECT_FALSE(pane->isCurrentStyleModified());
  EXPECT_TRUE(MenuTexts().contains("Punchy"));
  undo.redo();
  pane->reload();
  EXPECT_TRUE(pane->isCurrentStyleModified());

  // Update, answered "Update" in the box.
  QStringList asked;
  // Answers the box with the text of a button, without showing it. Since every question adds four
  // strings to the list, the comparison below also proves that the box came up exactly once.
  ZarvoMessageBox::setResponder([&asked](const ZarvoMessageBoxRecord& record) {
    asked << record.title << record.text << record.informativeText << record.defaultButton;
    return QStringLiteral("Update");
  });
  pane->doUpdateStyle();
  EXPECT_EQ(asked, QStringList({"Update Style", "Update Style?",
                                "Would you like to update the Punchy style with the current settings?", "Update"}));
  // The style now holds 0.5 in place of 0.3, so the unchanged settings match it again.
  EXPECT_FALSE(pane->isCurrentStyleModified());
  EXPECT_TRUE(MenuTexts().contains("Update Style With Current Settings(off)"));

  // Chosen from the menu after another change: one step named after the style.
  slider->setValue(10);
  // Taken after the slider's own step. The next step therefore has the index steps, which is how
  // its text is read below.
  const int steps = undo.count();
  EXPECT_FALSE(Choose(id));
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), "Style Punchy");
  // Applying the style takes the contrast from 0.1 to the updated 0.5 and moves the slider along.
  // One undo returns to 0.1, the value just before the choice.
  EXPECT_NEAR(Contrast(), 0.5f, 1e-6);
  EXPECT_EQ(slider->value(), 50);
  undo.undo();
  EXPECT_NEAR(Contrast(), 0.1f, 1e-6);
  undo.redo();

  // Deleting it through the dialog clears the bundle's style.
  QTimer::singleShot(0, [] {
    // doDeleteStyle() blocks in a modal dialog, so this runs from a timer queued beforehand, which
    // fires inside the dialog's own event loop.
    auto* dialog = qobject_cast<QVCoreDeleteStyleDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // The list holds the prompt at index 0 and Punchy at index 1. OK is enabled only once a real
    // style is chosen.
    EXPECT_EQ(dialog->styles()->count(), 2);
    EXPECT_EQ(dialog->styles()->itemText(0), " - Select Style to Delete - ");
    EXPECT_FALSE(dialog->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    dialog->styles()->setCurrentIndex(1);
    EXPECT_TRUE(dialog->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    dialog->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Ok)->click();
  });
  pane->doDeleteStyle();
  EXPECT_FALSE(Exists(id));
  EXPECT_TRUE(tone->presetStyleID().isEmpty());
  EXPECT_FALSE(pane->isCurrentStyleModified());
  EXPECT_EQ(selected.last().at(1).toString(), QString());
}

TEST_F(PaneStylesTest, HoveringAThenBThenChoosingBLeavesOneStepFromBeforeA) {
  const QString a = AddFactoryStyle("A", 20);
  const QString b = AddFactoryStyle("B", 70);
  slider->setValue(-10);
  // The count already includes the slider's move to -0.1. The two previews that follow must leave
  // it as it is.
  const int steps = undo.count();
  pane->onStyleChanging(a);
  EXPECT_NEAR(Contrast(), 0.2f, 1e-6);
  pane->onStyleChanging(b);
  EXPECT_NEAR(Contrast(), 0.7f, 1e-6);
  EXPECT_EQ(undo.count(), steps);
  // Choosing B after its preview must record the state from before the hovering began. If the step
  // started from what A's preview had left, the undo below would give 0.2 and not -0.1.
  pane->onStyleChanged(b);
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), "Style B");
  EXPECT_EQ(tone->presetStyleID(), b);
  undo.undo();
  EXPECT_NEAR(Contrast(), -0.1f, 1e-6);
  EXPECT_TRUE(tone->presetStyleID().isEmpty());  // undo takes the style's id back too
  // Hovering a command, or closing the menu, drops the preview.
  for (const QString& leave : {QVCoreStackPane::kSaveStyleCommand, QString()}) {
    // Starts a new preview in each round, so that both ways of leaving have something to take
    // back. The empty string in the loop stands for closing the menu.
    pane->onStyleChanging(a);
    if (leave.isEmpty())
      pane->onStyleMenuDismissed();
    else
      pane->onStyleChanging(leave);
    EXPECT_NEAR(Contrast(), -0.1f, 1e-6) << leave.toStdString();
  }
  EXPECT_EQ(undo.count(), steps + 1);
}

TEST_F(PaneStylesTest, StyleDataThatIsDamagedOrOfAnotherVersionOrKindIsRefused) {
  // The cases are made by altering data the pane itself wrote, so each differs from good data in
  // one respect.
  QVQtCF::Ref<CFDataRef> good(pane->createCurrentStyleData());
  const QByteArray data = QVQtCF::toByteArray(good.get());
  QByteArray version10 = data;
  version10.replace("<integer>11</integer>", "<integer>10</integer>");
  // A replacement that finds no match leaves the bytes unchanged, and the case would then test
  // good data. This check, like those after the other replacements, rules that out.
  ASSERT_NE(version10, data);
  QByteArray otherKind = data;
  otherKind.replace("<string>color_tone</string>", "<string>curves</string>");
  ASSERT_NE(otherKind, data);
  QByteArray entity = data;
  entity.replace(".dtd\">", ".dtd\" [<!ENTITY x \"y\">]>");
  ASSERT_NE(entity, data);
  QVQtCF::Ref<CFPropertyListRef> root(QVQtCF::createPropertyList(data, 1 << 20));
  // Holds the same contents as the good data in the binary property list format, so the format
  // alone is the reason for refusing it.
  QVQtCF::Ref<CFDataRef> binary(
      CFPropertyListCreateData(nullptr, root.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
  QString text = QString::fromUtf8(data);
  // Turns a true value under the key "enabled" into a string. The captured group puts the key and
  // its white space back, so the text stays a well-formed property list and only the type is
  // wrong.
  text.replace(QRegularExpression("(<key>enabled</key>\\s*)<true/>"), "\\1<string>yes</string>");
  const QByteArray wrongValue = text.toUtf8();
  ASSERT_NE(wrongValue, data);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {{"version 10", version10},
               {"another kind", otherKind},
               {"damaged", data.left(data.size() / 2)},
               {"entity declaration", entity},
               {"binary", QVQtCF::toByteArray(binary.get())},
               {"a value of the wrong type", wrongValue},
               {"empty", QByteArray()}};
  const float before = Contrast();
  for (const auto& c : cases) {
    const QString id = AddFactoryData(c.name, c.bytes);
    // The preset itself is found even when its data is damaged. The refusal happens when the data
    // is read, so callers have to expect a style that exists but yields no settings.
    QVRef<QVNDPresetWrapper> style(pane->findStyleByIDCopy(id));
    ASSERT_TRUE(style) << c.name;
    QVQtCF::Ref<CFDictionaryRef> settings(pane->createStyleFromPreset(style.get()));
    EXPECT_EQ(settings.get(), nullptr) << c.name;
    // Besides direct reading, the data is tried by menu choice, by hovering and by final
    // selection. None of them may change the contrast or add a step; the count stays at 0 because
    // this test moves no slider.
    EXPECT_FALSE(Choose(id)) << c.name;
    pane->onStyleChanging(id);
    pane->onStyleChanged(id);
    EXPECT_EQ(undo.count(), 0) << c.name;
    EXPECT_FLOAT_EQ(Contrast(), before) << c.name;
  }
  // The good data reads.
  const QString id = AddFactoryData("good", data);
  // The unaltered bytes go in through the same helper and are accepted, which shows that the
  // refusals came from the alterations and not from the way the styles were added.
  QVRef<QVNDPresetWrapper> style(pane->findStyleByIDCopy(id));
  QVQtCF::Ref<CFDictionaryRef> settings(pane->createStyleFromPreset(style.get()));
  EXPECT_NE(settings.get(), nullptr);
}

TEST_F(PaneStylesTest, ADevelopPanesStyleComesWithoutBlendingOptionsAndAnEffectsPanesWithThem) {
  // Style data that carries a blending-options item, as a style of another group would.
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVCoreStackBundle* curves = nullptr;
  ASSERT_EQ(stack->createBundleInstance("curves", curves), 0);
  ASSERT_EQ(stack->insertBundleAtIndex(effects, curves, -1), 0);
  // Gives up the reference from createBundleInstance. The bundle is still used below, which relies
  // on the group keeping it after the insertion.
  curves->Release();
  // An empty table gives a pane without controls. Its style data still holds the bundle's items,
  // since they come from the settings and not from the widgets.
  QVRef<panetest::TablePane> effectsPane = MakePane(curves, QByteArray("[]"));
  QVQtCF::Ref<CFDataRef> curvesData(effectsPane->createCurrentStyleData());
  QVQtCF::Ref<CFDataRef> toneData(pane->createCurrentStyleData());
  // The tone bundle's data with the curves' blending options added.
  QVQtCF::Ref<CFPropertyListRef> curvesRoot(QVQtCF::createPropertyList(QVQtCF::toByteArray(curvesData.get()), 1 << 20));
  QVQtCF::Ref<CFPropertyListRef> toneRoot(QVQtCF::createPropertyList(QVQtCF::toByteArray(toneData.get()), 1 << 20));
  // Returns a borrowed dictionary that belongs to the given root, following Core Foundation's rule
  // for Get functions. It must not be released, and the root has to outlive it.
  auto items = [](CFPropertyListRef root) {
    return static_cast<CFDictionaryRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(root), CFSTR("items")));
  };
  CFTypeRef blending = CFDictionaryGetValue(items(curvesRoot.get()), CFSTR("blending_options"));
  ASSERT_NE(blending, nullptr);
  // The item has to be added one level down, so both the items and the root dictionary are copied
  // into mutable ones. The copies are shallow, which is enough because only these two levels
  // change.
  CFMutableDictionaryRef toneItems = CFDictionaryCreateMutableCopy(nullptr, 0, items(toneRoot.get()));
  CFDictionarySetValue(toneItems, CFSTR("blending_options"), blending);
  CFMutableDictionaryRef withBlending =
      CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(toneRoot.get()));
  CFDictionarySetValue(withBlending, CFSTR("items"), toneItems);
  QVQtCF::Ref<CFDataRef> written(
      CFPropertyListCreateData(nullptr, withBlending, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
  // The copies come from Create functions and so must be released here. The data has been written
  // by now, and the outer dictionary holds its own reference to the items.
  CFRelease(toneItems);
  CFRelease(withBlending);
  const QString id = AddFactoryData("Blended", QVQtCF::toByteArray(written.get()));
  QVQtCF::Ref<CFDictionaryRef> developSettings(pane->createStyleFromStyleID(id));
  ASSERT_NE(developSettings.get(), nullptr);
  // The foreign item is dropped and the rest of the style is still used; it does not cause a
  // refusal. The version number is taken out as well, so the result holds settings only.
  EXPECT_FALSE(CFDictionaryContainsKey(items(developSettings.get()), CFSTR("blending_options")));
  EXPECT_FALSE(CFDictionaryContainsKey(developSettings.get(), CFSTR("Version")));
  // The curves pane's own data keeps its blending options.
  const QString curvesID = AddFactoryData("Curves", QVQtCF::toByteArray(curvesData.get()));
  QVRef<QVNDPresetWrapper> curvesStyle(effectsPane->findStyleByIDCopy(curvesID));
  ASSERT_TRUE(curvesStyle);
  QVQtCF::Ref<CFDictionaryRef> effectsSettings(effectsPane->createStyleFromPreset(curvesStyle.get()));
  ASSERT_NE(effectsSettings.get(), nullptr);
  EXPECT_TRUE(CFDictionaryContainsKey(items(effectsSettings.get()), CFSTR("blending_options")));
}

TEST_F(PaneStylesTest, TheSaveDialogRefusesBadAndTakenNamesAndTheProgramsStylesStay) {
  const QString vivid = AddFactoryStyle("Vivid", 40);
  QString id;
  ASSERT_EQ(pane->createStyle("Punchy", id), 0);
  // This dialog is not shown; its refusal() is called directly to go through the names. An empty
  // result means that the name is accepted.
  QVCoreSaveStyleDialog dialog;
  // Answers true when the name is free, so the result of isStyleExists() is inverted.
  dialog.nameTest = [this](const QString& name) { return !pane->isStyleExists(name); };
  const QString invalid = "This name is not valid. Please enter another name.";
  // Any text is a name a style may have; only an empty one and a taken one are refused.
  const struct {
    const char* name;
    QString why;
  } cases[] = {{"a/b", QString()},
               {"   ", invalid},
               {"", invalid},
               {"punchy", "Style 'punchy' already exists. Please enter another name."},
               {"VIVID", "Style 'VIVID' already exists. Please enter another name."},
               {"Fresh", QString()}};
  // Blank names count as empty. Taken names are matched without regard to letter case and against
  // user and program styles alike: "punchy" collides with Punchy and "VIVID" with Vivid. The
  // message repeats the name as typed.
  for (const auto& c : cases) EXPECT_EQ(dialog.refusal(c.name), c.why) << c.name;
  // The dialog run: a taken name keeps it open, a free one saves.
  QStringList warned;
  ZarvoMessageBox::setResponder([&warned](const ZarvoMessageBoxRecord& record) {
    warned << record.text;
    return QStringLiteral("OK");
  });
  // Queued before doSaveStyle(), which does not return until its modal dialog closes; the steps
  // inside run in that dialog's event loop.
  QTimer::singleShot(0, [] {
    auto* shown = qobject_cast<QVCoreSaveStyleDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    auto* name = shown->findChild<QLineEdit*>("mStyleEditField");
    auto* save = shown->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Save);
    EXPECT_FALSE(save->isEnabled());
    // The surrounding spaces are trimmed before the name is tested, so the warning recorded below
    // quotes 'Punchy' without them.
    name->setText(" Punchy ");
    save->click();
    EXPECT_TRUE(shown->isVisible());
    name->setText("Fresh");
    save->click();
    // If the free name were refused, the dialog would stay open and doSaveStyle() would not
    // return. Closing it lets the test go on and fail at the checks below.
    if (shown->isVisible()) shown->reject();
  });
  pane->doSaveStyle();
  EXPECT_EQ(warned, QStringList({"Style 'Punchy' already exists. Please enter another name."}));
  QVRef<QVNDPresetWrapper> fresh(pane->findStyleByNameCopy("fresh", false));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(tone->presetStyleID(), fresh->uuid());
  // The program's style is not the user's to delete.
  EXPECT_FALSE(pane->deleteUserStyle(vivid));
  EXPECT_TRUE(Exists(vivid));
}

TEST_F(PaneStylesTest, StyleButtonsStandForTheProgramsStylesAndShowTheSelection) {
  // The program's styles are added before the pane is made, because its buttons look up their
  // styles by name during initialization.
  const QString vivid = AddFactoryStyle("Vivid", 60);
  AddFactoryStyle("Soft", -30);
  QVRef<panetest::TablePane> styled =
      MakePane(tone, QByteArray(kPaneStylesTable), {"vivid", "Soft", "Missing", "More"});
  ASSERT_EQ(styled->initResult, 0);
  ZarvoToolButtonGroup* group = styled->styleButtonGroup();
  ASSERT_NE(group, nullptr);
  const QList<ZarvoToolButtonItem*> buttons = group->toolButtons();
  ASSERT_EQ(buttons.size(), 4);
  EXPECT_EQ(buttons[0]->value(), vivid);  // the name is matched without letter case
  EXPECT_FALSE(buttons[1]->value().isEmpty());
  EXPECT_FALSE(buttons[2]->isEnabled());  // no style of that name, no menu
  EXPECT_TRUE(buttons[3]->hasMenuProvider());
  // Hovered and left: the preview goes; clicked: one step, the button selected.
  auto* sliderOfStyled = styled->findChild<ZarvoHSliderEditWidget*>("aSlider");
  // The hover signals are emitted by hand in place of mouse movement. The preview takes the bundle
  // to 0.6, and leaving the button returns it to 0.0 without a step.
  emit buttons[0]->valueChanging(vivid);
  EXPECT_NEAR(Contrast(), 0.6f, 1e-6);
  emit buttons[0]->dismissMenu(vivid);
  EXPECT_NEAR(Contrast(), 0.0f, 1e-6);
  EXPECT_EQ(undo.count(), 0);
  buttons[0]->click();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Style Vivid");
  EXPECT_EQ(sliderOfStyled->value(), 60);
  EXPECT_TRUE(buttons[0]->isChecked());
  // The button keeps its own spelling, "vivid", while the undo step uses the style's name,
  // "Vivid".
  EXPECT_EQ(buttons[0]->text(), "vivid");
  // A committed change marks the selected button modified.
  sliderOfStyled->setValue(20);
  EXPECT_EQ(buttons[0]->text(), "vivid*");
  undo.undo();
  styled->reload();
  EXPECT_EQ(buttons[0]->text(), "vivid");
  // The menu button opens the styles menu.
  emit buttons[3]->popupMenu()->aboutToShow();
  QStringList texts;
  for (QAction* action : buttons[3]->popupMenu()->actions())
    if (!action->isSeparator()) texts << action->text();
  EXPECT_EQ(texts, QStringList({"Vivid", "Soft", "Update Style With Current Settings", "Save New Style...",
                                "Delete a Style..."}));
}

}  // namespace

// The program's own styles: a listing's good entries become factory styles of their kind's
// category whose data loads into a bundle of the kind; every bad entry is left out alone.
TEST_F(PaneStylesTest, TheProgramsStylesAreMadeFromTheListingAndBadEntriesAreLeftOut) {
  // Only "Dark" is complete. The others have, in turn, an unknown bundle, an unknown key, text
  // where a number belongs, an item the bundle does not have, an empty name, and a group the
  // bundle does not belong to.
  const QByteArray listing = R"({"styles": [
    {"group": "effects", "bundle": "vignette", "name": "Dark", "uuid": "u-dark", "separator_after": true,
     "items": {"QVCoreFilterVignette": {"VignetteBrightness": -0.75, "VignetteMidpoint": 0.5}}},
    {"group": "effects", "bundle": "no_such_kind", "name": "A", "uuid": "u-a", "items": {}},
    {"group": "effects", "bundle": "vignette", "name": "B", "uuid": "u-b",
     "items": {"QVCoreFilterVignette": {"NoSuchKey": 1}}},
    {"group": "effects", "bundle": "vignette", "name": "C", "uuid": "u-c",
     "items": {"QVCoreFilterVignette": {"VignetteBrightness": "dark"}}},
    {"group": "effects", "bundle": "vignette", "name": "D", "uuid": "u-d", "items": {"QVCoreFilterRAWDecodeStage2": {}}},
    {"group": "effects", "bundle": "vignette", "name": "", "uuid": "u-e", "items": {}},
    {"group": "develop", "bundle": "vignette", "name": "F", "uuid": "u-f", "items": {}}
  ]})";
  // Starts at a value other than 0, so the check for 0 proves that load() wrote a result.
  int error = -1;
  EXPECT_EQ(QVCoreStackPaneFactoryStyles::load(listing, &error), 1);
  EXPECT_EQ(error, 0);
  QVNDPresetWrapper* found = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getPresetCopy("u-dark", found), 0);
  QVRef<QVNDPresetWrapper> dark(found);
  ASSERT_NE(dark.get(), nullptr);
  EXPECT_TRUE(dark->factory());
  EXPECT_TRUE(dark->addSeparatorAfter());
  EXPECT_EQ(dark->categories(), QStringList({"vignette"}));
  for (const char* missing : {"u-a", "u-b", "u-c", "u-d", "u-e", "u-f"}) {
    QVNDPresetWrapper* none = nullptr;
    // The return value is ignored on purpose: what counts is that no preset is handed out.
    QVNDService::sharedInstance()->getPresetCopy(missing, none);
    EXPECT_EQ(none, nullptr) << missing;
    if (none) none->Release();
  }
  // The data is a bundle's settings of version 11 that a vignette bundle takes.
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVCoreStackBundle* vignette = nullptr;
  ASSERT_EQ(stack->createBundleInstance("vignette", vignette), 0);
  ASSERT_EQ(stack->insertBundleAtIndex(effects, vignette, -1), 0);
  vignette->Release();
  QVRef<panetest::TablePane> vignettePane = MakePane(vignette, "[]");
  QVQtCF::Ref<CFDictionaryRef> settings(vignettePane->createStyleFromPreset(dark.get()));
  ASSERT_TRUE(settings);
  // Loads the settings into the bundle itself, which tests more than reading them: the values from
  // the listing must arrive in the item's parameters.
  ASSERT_EQ(vignette->reloadInfo(settings.get()), 0);
  QVCoreStackItem* item = vignette->stackItemWithClassID("QVCoreFilterVignette");
  EXPECT_NEAR(item->paramFloat(Key("VignetteBrightness")), -0.75f, 1e-6);
  EXPECT_NEAR(item->paramFloat(Key("VignetteMidpoint")), 0.5f, 1e-6);
  // Text that is not a listing: nothing, 1005.
  for (const char* text : {"", "[]", "{\"styles\": {}}"}) {
    // The three texts are empty, have an array at the top level, and have an object where the
    // array of styles belongs. In the first round error is still 0 from the good listing, so 1005
    // must come from this call.
    EXPECT_EQ(QVCoreStackPaneFactoryStyles::load(text, &error), 0);
    EXPECT_EQ(error, 1005) << text;
  }
}

// The vignette pane's style row stands for the program's vignette styles from the resource, even
// after the service started anew; a click is one step, undone by one undo.
TEST_F(PaneStylesTest, TheVignettePanesButtonsAreTheProgramsVignetteStyles) {
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVCoreStackBundle* vignette = nullptr;
  ASSERT_EQ(stack->createBundleInstance("vignette", vignette), 0);
  ASSERT_EQ(stack->insertBundleAtIndex(effects, vignette, -1), 0);
  vignette->Release();
  // Takes the category from the program's own bundle table and not from the fixture's "test-"
  // names, because the buttons can only find the program's styles in the category where those are
  // kept.
  const QVCoreStackBundleInfo info = PCStackCtrlr::bundleInfoWithClassIDStatic("effects", "vignette");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {  // a service started anew has lost them: the next pane gives them again
      QVNDService::shutdown();
      QVNDService::sharedInstance()->resetForTesting();
      // The second round uses a different folder, so nothing stored in the first can supply the
      // styles.
      QVRef<QVNDServiceParams> params(new QVNDServiceParams());
      params->fDatastoreLocation =
          QVQtPath(QString::fromStdString(widgettest::HomePath()) + QStringLiteral("/NDService2"));
      ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    }
    QVRef<QVCoreStackPaneVignette> made(new QVCoreStackPaneVignette());
    _QVCoreStackPaneParams params;
    params.bundle = vignette;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    params.styleCategoryID = info.styleCategoryID;
    params.styleCategoryName = info.styleCategoryName;
    ASSERT_EQ(made->initialize(params), 0);
    ZarvoToolButtonGroup* group = made->styleButtonGroup();
    ASSERT_NE(group, nullptr);
    QStringList texts;
    for (ZarvoToolButtonItem* button : group->toolButtons()) {
      texts << button->baseText();
      EXPECT_TRUE(button->isEnabled()) << qPrintable(button->baseText());
      // "More" only opens the menu and stands for no style, so it is exempt; the other four must
      // have found theirs.
      if (!button->hasMenuProvider()) EXPECT_FALSE(button->value().isEmpty()) << qPrintable(button->baseText());
    }
    EXPECT_EQ(texts, QStringList({"Subtle", "Strong", "Big Softy", "Edges", "More"}));
    // The second round only has to show that the row is complete again after the restart; applying
    // a style was covered in the first.
    if (round == 1) break;
    const int before = undo.count();
    group->toolButtons()[1]->click();
    ASSERT_EQ(undo.count(), before + 1);
    EXPECT_EQ(undo.text(undo.count() - 1), "Style Strong");
    QVCoreStackItem* item = vignette->stackItemWithClassID("QVCoreFilterVignette");
    EXPECT_NEAR(item->paramFloat(Key("VignetteBrightness")), -0.8f, 1e-6);
    EXPECT_TRUE(group->toolButtons()[1]->isChecked());
    undo.undo();
    // The test sets no brightness before the click, so -0.5 is the value the bundle started with.
    // A single undo must take it from Strong's -0.8 back to that.
    EXPECT_NEAR(item->paramFloat(Key("VignetteBrightness")), -0.5f, 1e-6);
  }
}
