// The pane column: its registrations, making panes for bundles (and refusing what has none), the
// order by pane id, moves, hiding and destroying, bundle inserts and deletes as undo steps that the
// column follows, the placeholder, and a pane whose table fails never shown.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include "EffectsColumnSupport.h"
#include "HMSettings.h"
#include "KTZUndoStack.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStackCmdBundleMove.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackListener.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneEmpty.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStatics.h"
#include "ZarvoPane.h"
#include "ZarvoPanes.h"

using panetest::TablePane;

namespace {

// The edit view's part: each change message of the stack brings the column in step.
class ColumnFollower : public QVCoreStackListener {
 public:
  explicit ColumnFollower(QVCoreStackPaneCtrlr* ctrlr) : fCtrlr(ctrlr) {}
  void stackModelDidChange(QVCoreStackChangeMsg*) override { fCtrlr->syncWithStack(); }

 private:
  QVCoreStackPaneCtrlr* fCtrlr;
};

class PaneColumnTest : public panetest::EffectsColumnTest {
 protected:
  void SetUp() override {
    panetest::EffectsColumnTest::SetUp();
    Wire(ctrlr.get(), "effects");
  }
  // A new bundle of a kind added to the effects group (not through undo).
  QVCoreStackBundle* AddBundle(const QString& classID, int index = -1) {
    QVCoreStackBundle* bundle = nullptr;
    EXPECT_EQ(stack->createBundleInstance(classID, bundle), 0);
    EXPECT_EQ(stack->insertBundleAtIndex(effects, bundle, index), 0);
    bundle->Release();
    return bundle;
  }
  // The frames' panes in column order.
  QList<QVCoreStackPane*> ColumnPanes() const {
    QList<QVCoreStackPane*> panes;
    for (QWidget* frame : column.panes())
      panes.append(qobject_cast<QVCoreStackPane*>(static_cast<ZarvoPane*>(frame)->controlsWidget()));
    return panes;
  }
  QList<QVCoreStackPane*> ListedPanes() const {
    QList<QVCoreStackPane*> panes;
    for (int i = 0; i < ctrlr->panesCount(); ++i) panes.append(ctrlr->paneAtIndex(i));
    return panes;
  }

};

TEST_F(PaneColumnTest, TheDevelopColumnsRows) {
  QVRef<QVCoreStackPaneCtrlr> develop(new QVCoreStackPaneCtrlr());
  Wire(develop.get(), "develop");
  EXPECT_EQ(QVCoreStackPaneRegistrations::registerPanes(develop.get(), QVCoreStackPaneRegistrations::kDevelop), 4);
  EXPECT_TRUE(develop->mOrderByPaneID);
  EXPECT_FALSE(QVCoreStackPaneRegistrations::panesMoveable(QVCoreStackPaneRegistrations::kDevelop));
  for (const QString& kind : {PCModel::kBundleColorTone, PCModel::kBundleTransform, PCModel::kBundleDetails,
                              PCModel::kBundleLensCorrection}) {
    const QVCoreStackPaneInfo* info = develop->paneInfo(kind);
    ASSERT_NE(info, nullptr) << qPrintable(kind);
    EXPECT_FALSE(info->movable);
    EXPECT_FALSE(info->selectable);
  }
  // The tone and colour pane (the empty pane until its own lands) shows under its title.
  ASSERT_EQ(develop->createPane(stack->colorToneBundle(), -1, true), 0);
  ASSERT_EQ(develop->panesCount(), 1);
  EXPECT_EQ(develop->paneAtIndex(0)->headerName(), "Tone & Color");
  develop->destroyPanels();
}

TEST_F(PaneColumnTest, RegisteringAKindTwiceKeepsTheFirst) {
  QVCoreStackPaneInfo* first = ctrlr->registerPane("curves", createPaneInstance<QVCoreStackPaneEmpty>, true, true);
  QVCoreStackPaneInfo* second = ctrlr->registerPane("curves", createPaneInstance<QVCoreStackPaneEmpty>, false, false);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(ctrlr->paneInfo("curves")->movable);
  EXPECT_EQ(ctrlr->paneInfo("curves")->displayName, "Curves");
}

TEST_F(PaneColumnTest, BundlesWithoutAPaneGetNone) {
  EXPECT_EQ(ctrlr->createPane(nullptr, -1, true), 1005);
  // A kind without a registration: logged, no pane.
  EXPECT_EQ(ctrlr->createPane(AddBundle("curves"), -1, true), 1016);
  // A kind whose info has no pane id.
  QVRef<QVCoreStackPaneCtrlr> transform(new QVCoreStackPaneCtrlr());
  Wire(transform.get(), "transform");
  transform->registerPane("crop", createPaneInstance<QVCoreStackPaneEmpty>, false, false);
  EXPECT_EQ(transform->createPane(stack->cropBundle(), -1, true), 0);
  EXPECT_EQ(transform->panesCount(), 0);
  EXPECT_EQ(ctrlr->panesCount(), 0);
  EXPECT_TRUE(column.panes().isEmpty());
  transform->destroyPanels();
}

TEST_F(PaneColumnTest, OrderedByPaneIDANewPaneGoesBeforeItsEquals) {
  ctrlr->mOrderByPaneID = true;
  QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
  ctrlr->mOrderByPaneID = true;
  QVCoreStackBundle* curves = AddBundle("curves");
  QVCoreStackBundle* empty = AddBundle("empty");
  ASSERT_EQ(ctrlr->createPane(curves, -1, true), 0);
  ASSERT_EQ(ctrlr->createPane(empty, -1, true), 0);
  ASSERT_EQ(ctrlr->panesCount(), 2);
  EXPECT_EQ(ctrlr->paneAtIndex(0)->bundle(), empty);
  EXPECT_EQ(ColumnPanes(), ListedPanes());
}

TEST_F(PaneColumnTest, MovesFollowTheListsRule) {
  QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
  QList<QVCoreStackBundle*> bundles;
  for (int i = 0; i < 4; ++i) {
    bundles.append(AddBundle("curves"));
    ASSERT_EQ(ctrlr->createPane(bundles.last(), -1, true), 0);
  }
  QVCoreStackPane* first = ctrlr->paneAtIndex(0);
  ASSERT_EQ(ctrlr->movePane(bundles[0], 2), 0);
  EXPECT_EQ(ctrlr->paneAtIndex(1), first);
  QVCoreStackPane* last = ctrlr->paneAtIndex(3);
  ASSERT_EQ(ctrlr->movePane(last->bundle(), 1), 0);
  EXPECT_EQ(ctrlr->paneAtIndex(1), last);
  QVCoreStackPane* second = ctrlr->paneAtIndex(0);
  ASSERT_EQ(ctrlr->movePane(second->bundle(), 4), 0);
  EXPECT_EQ(ctrlr->paneAtIndex(3), second);
  EXPECT_EQ(ColumnPanes(), ListedPanes());
  EXPECT_EQ(ctrlr->movePane(nullptr, 0), 1005);
  EXPECT_EQ(ctrlr->movePane(stack->colorToneBundle(), 0), 1016);
}

TEST_F(PaneColumnTest, AFixedColumnOverTwoGroupsWithPanesStandingUnbound) {
  QVRef<QVCoreStackPaneCtrlr> develop(new QVCoreStackPaneCtrlr());
  Wire(develop.get(), "develop");
  QVCoreStackPaneRegistrations::registerPanes(develop.get(), QVCoreStackPaneRegistrations::kDevelop);
  QVCoreStackBundle* transform = nullptr;
  ASSERT_EQ(stack->makeTransformBundle(transform), 0);
  ASSERT_NE(transform, nullptr);
  // A kind of another group is refused until the column names that group.
  EXPECT_EQ(develop->createPane(transform, -1, true), 1016);
  develop->mOtherGroupIDs = {PCModel::groupClassID(PCModel::kGroupTransform)};
  ASSERT_EQ(develop->createPane(stack->colorToneBundle(), -1, true), 0);
  // The kinds without a bundle stand unbound under their titles, once each, after the bound ones.
  for (const char* kind : {"transform", "details", "lens_correction", "details"})
    EXPECT_EQ(develop->createUnboundPane(QString::fromLatin1(kind), QString::fromLatin1(kind).toUpper(), true), 0);
  EXPECT_EQ(develop->createUnboundPane(QStringLiteral("curves"), QStringLiteral("Curves"), true), 0);  // not registered
  EXPECT_EQ(develop->paneTitles(), QStringList({"Tone & Color", "TRANSFORM", "DETAILS", "LENS_CORRECTION"}));
  EXPECT_EQ(column.panes().size(), 4);
  QVCoreStackPane* standing = develop->paneWithBundleClassID(PCModel::kBundleTransform);
  ASSERT_NE(standing, nullptr);
  EXPECT_EQ(standing->bundle(), nullptr);
  auto deleteButton = [](QVCoreStackPane* pane) {
    return pane->parentWidget()->findChild<QToolButton*>(QStringLiteral("paneDeleteButton"));
  };
  ASSERT_NE(deleteButton(standing), nullptr);
  EXPECT_TRUE(deleteButton(standing)->isHidden()) << "nothing to delete while unbound";
  EXPECT_EQ(develop->reinitializePanes(), 0);  // the unbound ones are left as they are
  // A bundle that arrives binds the standing pane of its kind.
  ASSERT_EQ(develop->reinitializePane(standing, transform), 0);
  EXPECT_EQ(develop->paneForBundle(transform), standing);
  // Bound, the button shows where the pane offers one (the transform pane does not) and the
  // bundle is not fixed.
  EXPECT_EQ(deleteButton(standing)->isHidden(), transform->fixed() || !standing->hasDeleteButton());
  develop->didChangeTargetBundle(transform);
  EXPECT_EQ(develop->getSelectedPane(), standing);
  develop->didChangeTargetBundle(nullptr);  // no target: no pane marked
  EXPECT_EQ(develop->getSelectedPane(), nullptr);
  // Hidden and shown again, the unbound panes come back too.
  develop->hidePanels();
  develop->showPanels();
  EXPECT_EQ(column.panes().size(), 4);
  develop->destroyPanels();
  EXPECT_EQ(develop->panesCount(), 1);  // the fixed tone pane
}

TEST_F(PaneColumnTest, TheDevelopColumnRebindsToTheNextStackAndTheDetailsViewTheToneBundle) {
  QVRef<QVCoreStackPaneCtrlr> develop(new QVCoreStackPaneCtrlr());
  Wire(develop.get(), "develop");
  QVCoreStackPaneRegistrations::registerPanes(develop.get(), QVCoreStackPaneRegistrations::kDevelop);
  ASSERT_EQ(develop->createPane(stack->colorToneBundle(), -1, true), 0);
  ASSERT_EQ(develop->createUnboundPane(PCModel::kBundleDetails, QStringLiteral("Details"), true), 0);
  ASSERT_EQ(develop->bindViewPane(PCModel::kBundleDetails, stack->colorToneBundle()), 0);
  QVCoreStackPane* tonePane = develop->paneForBundle(stack->colorToneBundle());
  QVCoreStackPane* details = develop->paneWithBundleClassID(PCModel::kBundleDetails);
  ASSERT_NE(details, nullptr);
  ASSERT_NE(tonePane, details);
  EXPECT_EQ(details->bundle(), stack->colorToneBundle());
  EXPECT_EQ(develop->paneTitles(), QStringList({"Tone & Color", "Details"}));
  // The next photo's stack: both panes bind its tone bundle, never the one shown before.
  QVRef<PCStackDocCtrlr> next = panetest::MakeDoc();
  PCStackCtrlr* nextStack = next->targetStackCtrlr();
  develop->mStackCtrlr = nextStack;
  ASSERT_EQ(develop->reinitializePanes(), 0);
  EXPECT_EQ(tonePane->bundle(), nextStack->colorToneBundle());
  EXPECT_EQ(details->bundle(), nextStack->colorToneBundle());
  EXPECT_EQ(develop->paneWithBundleClassID(PCModel::kBundleDetails), details);
  EXPECT_EQ(develop->paneTitles(), QStringList({"Tone & Color", "Details"}));
  // Destroyed, only the tone pane stays for the photo after; the details are made again.
  develop->destroyPanels();
  EXPECT_EQ(develop->panesCount(), 1);
  EXPECT_EQ(develop->paneAtIndex(0), tonePane);
}

TEST_F(PaneColumnTest, HidingAndDestroyingKeepFixedPanes) {
  QVRef<QVCoreStackPaneCtrlr> develop(new QVCoreStackPaneCtrlr());
  Wire(develop.get(), "develop");
  QVCoreStackPaneRegistrations::registerPanes(develop.get(), QVCoreStackPaneRegistrations::kDevelop);
  ASSERT_EQ(develop->createPane(stack->colorToneBundle(), -1, true), 0);
  QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
  ASSERT_EQ(ctrlr->createPane(AddBundle("curves"), -1, true), 0);
  ASSERT_EQ(column.panes().size(), 2);
  ctrlr->hidePanels();
  develop->hidePanels();
  EXPECT_EQ(column.panes().size(), 1);  // the fixed tone pane stays
  EXPECT_EQ(ctrlr->panesCount(), 1);     // hidden, still listed
  ctrlr->showPanels();
  EXPECT_EQ(column.panes().size(), 2);

  develop->destroyPanels();
  EXPECT_EQ(develop->panesCount(), 1);
  EXPECT_NE(develop->paneWithBundleClassID(PCModel::kBundleColorTone), nullptr);
  EXPECT_EQ(develop->paneWithBundleClassID(PCModel::kBundleColorTone)->bundle(), nullptr);  // shut down
  EXPECT_TRUE(develop->registeredPanes().isEmpty());
  ctrlr->destroyPanels();
  EXPECT_EQ(ctrlr->panesCount(), 0);
}

TEST_F(PaneColumnTest, APaneWhoseTableFailsIsNeverListed) {
  const QByteArray table = R"([
    {"widget":"a","label":"al","stack_item":"QVCoreFilterToneEnhancer","item_type":"groupButtons"},
    {"widget":"b","label":"bl","stack_item":"QVCoreFilterToneEnhancer","item_type":"groupButtons"},
    {"widget":"missing","make":false,"stack_item":"QVCoreFilterToneEnhancer","item_type":"groupButtons"}])";
  ctrlr->registerPane("curves", [table] { return new TablePane(table); }, true, true);
  QVCoreStackBundle* curves = AddBundle("curves");
  const int32_t refs = curves->RefCount();
  EXPECT_EQ(ctrlr->createPane(curves, -1, true), 1016);
  EXPECT_EQ(ctrlr->panesCount(), 0);
  EXPECT_TRUE(column.panes().isEmpty());
  EXPECT_EQ(curves->RefCount(), refs);  // the released pane holds the bundle no more
}

TEST_F(PaneColumnTest, TheColumnFollowsInsertsDeletesAndMovesThroughUndo) {
  QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
  ColumnFollower follower(ctrlr.get());
  doc->addListener(&follower);
  ASSERT_EQ(ctrlr->insertBundle("curves", nullptr, nullptr), 0);
  ASSERT_EQ(ctrlr->panesCount(), 1);
  ASSERT_EQ(ctrlr->insertBundle("curves", nullptr, nullptr), 0);
  ASSERT_EQ(ctrlr->panesCount(), 2);
  EXPECT_EQ(undo.count(), 2);
  undo.undo();
  EXPECT_EQ(ctrlr->panesCount(), 1);
  undo.redo();
  EXPECT_EQ(ctrlr->panesCount(), 2);
  // The stack's order is the column's.
  auto inStackOrder = [this] {
    for (int i = 0; i < effects->numBundles(); ++i)
      if (ctrlr->paneAtIndex(i)->bundle() != effects->bundleAtIndex(i)) return false;
    return ColumnPanes() == ListedPanes();
  };
  undo.pushCommand(new QVCoreStackCmdBundleMove(stack, effects, 0, 1));
  EXPECT_TRUE(inStackOrder());
  undo.undo();
  EXPECT_TRUE(inStackOrder());
  // The header's delete is one undo step; the column follows it.
  ctrlr->paneAtIndex(0)->onDeleteClicked();
  EXPECT_EQ(ctrlr->panesCount(), 1);
  undo.undo();
  EXPECT_EQ(ctrlr->panesCount(), 2);
  EXPECT_TRUE(inStackOrder());
  doc->removeListener(&follower);
}

TEST_F(PaneColumnTest, AFilterChosenOnThePlaceholderReplacesIt) {
  QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
  ColumnFollower follower(ctrlr.get());
  doc->addListener(&follower);
  ASSERT_EQ(ctrlr->insertBundle("empty", nullptr, nullptr), 0);
  ASSERT_EQ(effects->numBundles(), 1);
  QVCoreStackBundle* placeholder = effects->bundleAtIndex(0);
  EXPECT_EQ(stack->targetBundle(), placeholder);
  EXPECT_EQ(ctrlr->paneAtIndex(0)->headerName(), "Empty");
  // Another placeholder on the placeholder: nothing.
  EXPECT_EQ(ctrlr->insertBundle("empty", nullptr, nullptr), 0);
  EXPECT_EQ(undo.count(), 1);
  // A filter: the placeholder goes first, the filter takes its place and the target.
  ASSERT_EQ(ctrlr->insertBundle("curves", nullptr, nullptr), 0);
  EXPECT_EQ(undo.count(), 3);
  ASSERT_EQ(effects->numBundles(), 1);
  EXPECT_EQ(effects->bundleAtIndex(0)->classID(), "curves");
  EXPECT_EQ(stack->targetBundle(), effects->bundleAtIndex(0));
  EXPECT_EQ(ctrlr->panesCount(), 1);
  doc->removeListener(&follower);
}

TEST_F(PaneColumnTest, TheEmptyPanesHeaderHasDeleteOnly) {
  QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
  ASSERT_EQ(ctrlr->createPane(AddBundle("empty"), -1, true), 0);
  auto* frame = static_cast<ZarvoPane*>(column.panes().at(0));
  ASSERT_NE(frame->rightWidget(), nullptr);
  EXPECT_EQ(frame->rightWidget()->findChild<QToolButton*>("paneResetButton"), nullptr);
  EXPECT_NE(frame->rightWidget()->findChild<QToolButton*>("paneDeleteButton"), nullptr);
  QVCoreStackPane* pane = ctrlr->paneAtIndex(0);
  pane->activate();
  EXPECT_FALSE(pane->showHideButtonEnabled());
}

TEST_F(PaneColumnTest, SelectionMarksThePaneOfTheTarget) {
  QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
  QVCoreStackBundle* a = AddBundle("curves");
  QVCoreStackBundle* b = AddBundle("curves");
  ASSERT_EQ(ctrlr->createPane(a, -1, true), 0);
  ASSERT_EQ(ctrlr->createPane(b, -1, true), 0);
  EXPECT_EQ(ctrlr->getSelectedPane(), nullptr);
  ctrlr->didChangeTargetBundle(b);
  EXPECT_EQ(ctrlr->getSelectedPane(), ctrlr->paneForBundle(b));
  ctrlr->didChangeTargetBundle(stack->colorToneBundle());  // no pane here: nothing changes
  EXPECT_EQ(ctrlr->getSelectedPane(), ctrlr->paneForBundle(b));
}

}  // namespace

namespace {

// Panes shown for the first time with "DevelopPanesFirstShow" on: all closed but the first.
TEST_F(PaneColumnTest, TheFirstShowClosesAllButTheFirstPane) {
  ASSERT_TRUE(HMSettings::sharedInstance()->developPanesFirstShow());
  QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(ctrlr->createPane(AddBundle("curves"), -1, false), 0);
  EXPECT_TRUE(column.panes().isEmpty());  // listed, not framed
  ctrlr->showPanels();
  ASSERT_EQ(column.panes().size(), 3);
  EXPECT_TRUE(static_cast<ZarvoPane*>(column.panes()[0])->isOpen());
  EXPECT_FALSE(static_cast<ZarvoPane*>(column.panes()[1])->isOpen());
  EXPECT_FALSE(static_cast<ZarvoPane*>(column.panes()[2])->isOpen());
  EXPECT_EQ(ColumnPanes(), ListedPanes());
}

}  // namespace

namespace {

// The header's delete button ends its own pane through the stack's message while its click is
// still running: the pane and its frame go once control is back in the event loop.
TEST_F(PaneColumnTest, ThePaneItsOwnDeleteButtonRemovesEndsSafely) {
  QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
  ColumnFollower follower(ctrlr.get());
  doc->addListener(&follower);
  ASSERT_EQ(ctrlr->insertBundle("curves", nullptr, nullptr), 0);
  ASSERT_EQ(column.panes().size(), 1);
  QPointer<QWidget> frame = column.panes().at(0);
  auto* remove = frame->findChild<QToolButton*>("paneDeleteButton");
  ASSERT_NE(remove, nullptr);
  remove->click();
  EXPECT_EQ(ctrlr->panesCount(), 0);
  EXPECT_TRUE(column.panes().isEmpty());
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame.isNull());
  undo.undo();
  EXPECT_EQ(ctrlr->panesCount(), 1);
  doc->removeListener(&follower);
}

}  // namespace
