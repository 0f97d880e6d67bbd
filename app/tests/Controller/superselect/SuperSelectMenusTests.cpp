// Super select's filter menu: the local adjustment first, a separator, then the edition's effect
// filters by name, each with a submenu of its styles read on first opening ("&" shown as itself,
// numbers by value, the user's after the program's); a style or a bare filter chosen is what Add
// adds, as one step named after it, masked to the parts picked, at the effects column's place; a
// click on an entry that holds a submenu chooses the bare filter and closes the menu.
#include <gtest/gtest.h>

#include <QCollator>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "HMSuperSelectFilterMenu.h"
#include "HMSuperSelectItemData.h"
#include "HMSuperSelectToolCtrlr.h"
#include "KTZUndoStack.h"
#include "SuperSelectFixture.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStackPane.h"
#include "QVCoreStatics.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVStylesMgr.h"

namespace {

const QString kVignette = QStringLiteral("vignette");

class SuperSelectMenus : public superselecttest::Halves {
 protected:
  void SetUp() override {
    Halves::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(tool.start(), 0);
  }
  int Bundles(int group) const {
    const QVCoreStackGroup* found = Stack()->groupWithClassID(group);
    return found ? found->numBundles() : 0;
  }
  static QAction* Entry(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
  // A user style of Vignette under the name: its uuid.
  static QString UserStyle(const QString& name) {
    const QVCoreStackBundleInfo info =
        QVCoreStackCtrlr::bundleInfoWithClassIDStatic(PCModel::groupClassID(PCModel::kGroupEffects), kVignette);
    QVStylesMgr styles;
    QVStyleMgrSetupInfo setup;
    setup.categoryKey = info.styleCategoryID;
    setup.categoryName = info.styleCategoryName.isEmpty() ? info.displayName : info.styleCategoryName;
    setup.pluginID = HMConstants::kQVKTZPluginIDDovraEffects;
    EXPECT_EQ(styles.initialize(nullptr, setup), 0);
    QVRef<QVCoreStackBundle> bundle(QVCoreStackBundle::createWithClassID(kVignette));
    QVQtCF::Ref<CFDataRef> data(QVCoreStackPane::createStyleData(bundle.get()));
    QVRef<QVNDPresetWrapper> made(styles.createNewUserStyle(name, data.get()));
    EXPECT_TRUE(made);
    return made ? made->uuid() : QString();
  }

};

TEST_F(SuperSelectMenus, TheLocalAdjustmentComesFirstThenTheEffectsByName) {
  HMSuperSelectFilterMenu* menu = tool.makeFilterMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(tool.filterMenu(), menu);
  const QList<QAction*> actions = menu->actions();
  ASSERT_GE(actions.size(), 3);
  const QVCoreStackBundleInfo adjustment = QVCoreStackCtrlr::bundleInfoWithClassIDStatic(
      PCModel::groupClassID(PCModel::kGroupAdjustment), PCModel::kBundleAdjustmentNew);
  EXPECT_EQ(actions[0]->text(), QString(adjustment.displayName).replace("&", "&&"));
  EXPECT_TRUE(actions[1]->isSeparator());
  QStringList names;
  for (int i = 2; i < actions.size(); ++i) {
    EXPECT_NE(actions[i]->menu(), nullptr) << "each effect holds its styles: " << actions[i]->text().toStdString();
    names << actions[i]->text();
  }
  QCollator collator;
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  for (int i = 1; i < names.size(); ++i)
    EXPECT_LE(collator.compare(names[i - 1], names[i]), 0) << names[i - 1].toStdString() << " " << names[i].toStdString();
  EXPECT_TRUE(names.contains(QStringLiteral("Vignette")));
  // Only the effects the model can mask: the others could not be limited to the parts.
  for (const QVCoreStackBundleInfo& info : tool.sortedBundleInfos()) {
    QVRef<QVCoreStackBundle> kind(QVCoreStackBundle::createWithClassID(info.classID));
    EXPECT_TRUE(kind && kind->supportsMask()) << info.classID.toStdString();
  }
  EXPECT_EQ(Entry(menu, QStringLiteral("Black && White")), nullptr) << "no mask in the model: not offered";
  EXPECT_EQ(names.size(), int(tool.sortedBundleInfos().size()));
  // Its styles are read when the submenu first opens, and only then.
  QMenu* styles = Entry(menu, QStringLiteral("Vignette"))->menu();
  EXPECT_TRUE(styles->actions().isEmpty());
  const QString id = UserStyle(QStringLiteral("Red & Grey"));
  emit styles->aboutToShow();
  ASSERT_NE(Entry(styles, QStringLiteral("Red && Grey")), nullptr);
  const int count = int(styles->actions().size());
  UserStyle(QStringLiteral("Later"));
  emit styles->aboutToShow();
  EXPECT_EQ(int(styles->actions().size()), count) << "filled once";
  (void)id;
}

TEST_F(SuperSelectMenus, UserStylesFollowTheProgramsInNaturalOrder) {
  const QString nine = UserStyle(QStringLiteral("tone 9"));
  const QString ten = UserStyle(QStringLiteral("Tone 10"));
  QMenu styles;
  HMSuperSelectItemData item;
  item.group = PCModel::kGroupEffects;
  item.classID = kVignette;
  const QVCoreStackBundleInfo info =
      QVCoreStackCtrlr::bundleInfoWithClassIDStatic(PCModel::groupClassID(PCModel::kGroupEffects), kVignette);
  item.styleCategoryID = info.styleCategoryID;
  item.styleCategoryName = info.displayName;
  item.pluginID = HMConstants::kQVKTZPluginIDDovraEffects;
  ASSERT_EQ(tool.fillStyleMenu(item, &styles), 0);
  QStringList texts;
  int separators = 0, factory = 0;
  bool userSeen = false;
  for (QAction* action : styles.actions()) {
    if (action->isSeparator()) {
      ++separators;
      continue;
    }
    const HMSuperSelectItemData data = action->data().value<HMSuperSelectItemData>();
    QVNDPresetWrapper* found = nullptr;
    ASSERT_EQ(QVNDService::sharedInstance()->getPresetCopy(data.presetID, found), 0);
    const QVRef<QVNDPresetWrapper> style(found);
    ASSERT_TRUE(style);
    const bool user = !style->factory();
    EXPECT_FALSE(userSeen && !user) << "a program style after the user's";
    userSeen = userSeen || user;
    factory += user ? 0 : 1;
    if (data.presetID == nine || data.presetID == ten) texts << action->text();
  }
  EXPECT_EQ(texts, (QStringList{"tone 9", "Tone 10"})) << "numbers by value, letter case aside";
  EXPECT_EQ(separators, factory > 0 ? 1 : 0) << "the user's styles beyond a separator";
  EXPECT_GE(texts.size(), 2);
  // A category with no styles: one "None" entry that chooses nothing.
  QMenu empty;
  item.styleCategoryID = QStringLiteral("super select test empty category");
  item.styleCategoryName = QStringLiteral("Empty");
  ASSERT_EQ(tool.fillStyleMenu(item, &empty), 0);
  ASSERT_EQ(empty.actions().size(), 1);
  EXPECT_EQ(empty.actions()[0]->text(), QStringLiteral("None"));
  empty.actions()[0]->trigger();
  EXPECT_EQ(tool.applyInfo().applyMode, 0);
  EXPECT_EQ(tool.applyInfo().classID, PCModel::kBundleAdjustmentNew);
}

// A style chosen in the bar's menu is recorded (the button names the filter) and Add puts that
// filter, with the style's settings, masked to the parts picked, into the effects as one step.
TEST_F(SuperSelectMenus, AStyleChosenIsAddedMaskedAsOneStep) {
  KTZUndoStack& document = edit.stack;
  const int first = document.count();
  const QString id = UserStyle(QStringLiteral("Grey & Cold"));
  HMSuperSelectFilterMenu* menu = tool.makeFilterMenu();
  QMenu* styles = Entry(menu, QStringLiteral("Vignette"))->menu();
  emit styles->aboutToShow();
  QAction* style = Entry(styles, QStringLiteral("Grey && Cold"));
  ASSERT_NE(style, nullptr);
  const QVCoreStackBundleInfo adjustment = QVCoreStackCtrlr::bundleInfoWithClassIDStatic(
      PCModel::groupClassID(PCModel::kGroupAdjustment), PCModel::kBundleAdjustmentNew);
  ASSERT_TRUE(adjustment.valid);
  EXPECT_EQ(tool.applyText(), adjustment.displayName) << "before any choice: the new local adjustment";
  style->trigger();
  EXPECT_EQ(tool.applyInfo().group, int(PCModel::kGroupEffects));
  EXPECT_EQ(tool.applyInfo().classID, kVignette);
  EXPECT_EQ(tool.applyInfo().presetID, id);
  EXPECT_EQ(tool.applyInfo().applyMode, 2);
  EXPECT_EQ(tool.applyText(), QStringLiteral("Vignette")) << "the filter's name, not the style's";
  EXPECT_FALSE(tool.canAdd()) << "nothing picked";
  ASSERT_TRUE(tool.clickAt(At(0.2, 0.5)));
  tool.add();
  ASSERT_EQ(document.count(), first + 1);
  EXPECT_EQ(document.text(document.count() - 1), QStringLiteral("Vignette - Grey & Cold"));
  QVCoreStackGroup* effects = Stack()->groupWithClassID(int(PCModel::kGroupEffects));
  ASSERT_NE(effects, nullptr);
  ASSERT_EQ(effects->numBundles(), 1);
  QVCoreStackBundle* added = effects->bundleAtIndex(0);
  EXPECT_EQ(added->classID(), kVignette);
  EXPECT_EQ(Stack()->targetBundle(), added);
  ASSERT_TRUE(added->maskGroup() && added->maskGroup()->hasPixels());
  const QImage mask = added->maskGroup()->pixels().convertToFormat(QImage::Format_Grayscale8);
  EXPECT_GT(qGray(mask.pixel(mask.width() / 5, mask.height() / 2)), 200);
  EXPECT_LT(qGray(mask.pixel(mask.width() * 4 / 5, mask.height() / 2)), 50);
  EXPECT_EQ(tool.applyInfo().classID, PCModel::kBundleAdjustmentNew) << "a fresh selection adds an adjustment";
  document.undo();
  EXPECT_EQ(effects->numBundles(), 0);
  document.redo();
  ASSERT_EQ(Stack()->groupWithClassID(int(PCModel::kGroupEffects))->numBundles(), 1);
}

// A click on an effect's entry (which holds the styles' submenu) chooses the bare filter and
// closes the menu; Add then adds it, named "Add NAME"; the local adjustment entry chooses it again.
TEST_F(SuperSelectMenus, AClickOnAnEntryWithStylesChoosesTheBareFilter) {
  HMSuperSelectFilterMenu* menu = tool.makeFilterMenu();
  QAction* entry = Entry(menu, QStringLiteral("Vignette"));
  ASSERT_NE(entry, nullptr);
  menu->popup(QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  menu->setActiveAction(entry);
  QTest::mousePress(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
  EXPECT_EQ(tool.applyInfo().classID, kVignette);
  EXPECT_TRUE(tool.applyInfo().presetID.isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000)) << "the menu closes";
  ASSERT_TRUE(tool.clickAt(At(0.8, 0.5)));
  tool.add();
  ASSERT_GE(edit.stack.count(), 1);
  EXPECT_EQ(edit.stack.text(edit.stack.count() - 1), QStringLiteral("Add Vignette"));
  menu = tool.makeFilterMenu();
  Entry(menu, QStringLiteral("Vignette"))->trigger();
  menu->actions()[0]->trigger();
  EXPECT_EQ(tool.applyInfo().group, int(PCModel::kGroupAdjustment));
  EXPECT_EQ(tool.applyInfo().classID, PCModel::kBundleAdjustmentNew);
}

}  // namespace

namespace {

QByteArray LayerArchive(PCStackDocCtrlr* doc) {
  CFDataRef data = nullptr;
  EXPECT_EQ(doc->createPresetArchive(doc->targetLayerIndex(), data), 0);
  const QVQtCF::Ref<CFDataRef> held(data);
  return data ? QVQtCF::toByteArray(data) : QByteArray();
}

// While a filter menu is open, the entry the pointer rests on is shown on the parts picked (only
// the last of quick moves), never as a step; closed, the layer is exactly as before; a picture
// ended with a preview shown takes it out.
TEST_F(SuperSelectMenus, ThePreviewLastsWhileTheMenuIsOpenAndLeavesTheStackAsItWas) {
  KTZUndoStack& document = edit.stack;
  ASSERT_TRUE(tool.clickAt(At(0.2, 0.5)));
  const QByteArray before = LayerArchive(edit.doc.get());
  const int steps = tool.undoStack()->count();
  const int first = document.count();
  HMSuperSelectFilterMenu* menu = tool.makeFilterMenu();
  QAction* adjustment = menu->actions()[0];
  QAction* vignette = Entry(menu, QStringLiteral("Vignette"));
  ASSERT_NE(vignette, nullptr);
  emit menu->aboutToShow();
  EXPECT_TRUE(tool.previewing());
  EXPECT_FALSE(tool.clickAt(At(0.8, 0.5))) << "no picking while the preview shows";
  emit menu->hovered(adjustment);
  emit menu->hovered(vignette);
  EXPECT_FALSE(edit.controller->superSelectPreviewShown()) << "not before the pointer rests";
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit.controller->superSelectPreviewShown(); }, 2000));
  QVCoreStackGroup* effects = Stack()->groupWithClassID(int(PCModel::kGroupEffects));
  ASSERT_NE(effects, nullptr);
  ASSERT_EQ(effects->numBundles(), 1);
  EXPECT_EQ(effects->bundleAtIndex(0)->classID(), kVignette) << "the entry hovered last";
  EXPECT_TRUE(effects->bundleAtIndex(0)->maskGroup()->hasPixels());
  EXPECT_EQ(Bundles(PCModel::kGroupAdjustment), 0);
  // Another entry: the one shown before gives way.
  emit menu->hovered(adjustment);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Bundles(PCModel::kGroupAdjustment) == 1; }, 2000));
  EXPECT_EQ(Bundles(PCModel::kGroupEffects), 0);
  emit menu->aboutToHide();
  EXPECT_FALSE(tool.previewing());
  EXPECT_FALSE(edit.controller->superSelectPreviewShown());
  EXPECT_EQ(LayerArchive(edit.doc.get()), before) << "the layer as it was";
  EXPECT_EQ(document.count(), first);
  EXPECT_EQ(tool.undoStack()->count(), steps);
  EXPECT_EQ(tool.picked().size(), 1u) << "the selection kept";

  // Shown when the picture ends (the document going away): taken out with it.
  emit menu->aboutToShow();
  emit menu->hovered(vignette);
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit.controller->superSelectPreviewShown(); }, 2000));
  edit.controller->endQuickMaskStrokes();
  EXPECT_FALSE(edit.controller->superSelectPreviewShown());
  EXPECT_EQ(Bundles(PCModel::kGroupEffects), 0);
  emit menu->aboutToHide();
}

}  // namespace
