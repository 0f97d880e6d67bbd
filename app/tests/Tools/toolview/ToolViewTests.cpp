// The tool well's controller: each button selects the tool its name codes, a click shows its
// bar (a bar already shown is refreshed), a quiet check keeps the bar shown, a tool without a
// button changes nothing; a nested group's button in the well picks its sub-tool and shows the
// group's row of tool buttons, which a tool of the well hides again; the group remembers the
// sub-tool picked last, falling back to its first tool when the one stored is not in the group.
#include <gtest/gtest.h>

#include <QStackedWidget>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMToolViewCtrlr.h"
#include "ZarvoVToolbar.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"

namespace {

class Bar : public ZarvoToolOptionsBar {
 public:
  int refreshed = 0;
  void updateControls() override { ++refreshed; }
};

struct Rig {
  ZarvoVToolbar well;
  QStackedWidget nested;
  QStackedWidget options;
  HMToolViewCtrlr controller{&well, &nested, &options, nullptr};
  std::vector<std::unique_ptr<ZarvoToolButton>> buttons;
  std::vector<std::unique_ptr<Bar>> bars;

  KTZToolList tools(std::initializer_list<const char*> codes) {
    KTZToolList list;
    for (const char* code : codes) {
      buttons.push_back(std::make_unique<ZarvoToolButton>());
      buttons.back()->setObjectName(QString::fromLatin1(code));
      buttons.back()->setCheckable(true);
      bars.push_back(std::make_unique<Bar>());
      list.append({buttons.back().get(), bars.back().get()});
    }
    return list;
  }
};

TEST(ToolView, AButtonShowsItsBarAndTellsTheToolItSelects) {
  Rig rig;
  KTZToolList crop = rig.tools({"P2cr"});
  KTZToolList view = rig.tools({"PTpz"});
  rig.controller.addTool(crop[0].first, crop[0].second);
  rig.controller.addTool(view[0].first, view[0].second);
  EXPECT_EQ(HMToolViewCtrlr::toolOfButton(crop[0].first), kKTZPreviewerToolCrop2);
  EXPECT_EQ(rig.controller.indexOfEntryWithToolName(kKTZPreviewerToolPanZoom), 1);
  EXPECT_EQ(rig.controller.entryWithToolName(kKTZPreviewerToolChiselBrush2), nullptr);

  view[0].first->click();
  EXPECT_EQ(rig.options.currentWidget(), view[0].second);
  auto* viewBar = static_cast<Bar*>(view[0].second);
  const int before = viewBar->refreshed;
  view[0].first->click();  // shown already: refreshed
  EXPECT_EQ(viewBar->refreshed, before + 1);

  rig.controller.setCurrentTool(kKTZPreviewerToolCrop2);
  EXPECT_TRUE(crop[0].first->isChecked());
  EXPECT_EQ(rig.options.currentWidget(), crop[0].second);
  // A tool without a button changes nothing.
  rig.controller.setCurrentTool(kKTZPreviewerToolChiselBrush2);
  EXPECT_EQ(rig.options.currentWidget(), crop[0].second);
  // A quiet check keeps the bar shown through the next request.
  rig.controller.setCurrentToolButton(view[0].first, true);
  EXPECT_TRUE(view[0].first->isChecked());
  rig.controller.setCurrentToolOptions(view[0].second);
  EXPECT_EQ(rig.options.currentWidget(), crop[0].second);
  rig.controller.setCurrentToolOptions(view[0].second);
  EXPECT_EQ(rig.options.currentWidget(), view[0].second);
}

TEST(ToolView, ANestedGroupRemembersTheSubToolPickedLast) {
  // The settings' store is the edition's (the test's fresh ZELK_HOME).
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  HMSettings* settings = HMSettings::sharedInstance();
  const KTZPreviewerToolName was = settings->currentNestedTool(QStringLiteral("Retouch"));
  struct Case {
    KTZPreviewerToolName stored;
    KTZPreviewerToolName current;
  } cases[] = {{kKTZPreviewerToolUnknown, kKTZPreviewerToolDovraEraser2},
               {kKTZPreviewerToolCloneStamp2, kKTZPreviewerToolCloneStamp2},
               {kKTZPreviewerToolLiquify, kKTZPreviewerToolDovraEraser2}};  // not in the group: the first
  for (const Case& c : cases) {
    settings->setCurrentNestedTool(QStringLiteral("Retouch"), c.stored);
    Rig rig;
    KTZToolList retouch = rig.tools({"P2pe", "P2bl", "P2cs"});
    rig.controller.addNestedTool(&retouch, QStringLiteral("Retouch"));
    ZarvoToolButton* opener = rig.controller.nestedButtonFor(retouch[0].first);
    ASSERT_NE(opener, nullptr);
    const HMToolViewEntry* entry = rig.controller.entryWithButton(opener);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->tool, c.current) << c.stored;
    // A pick from the row is remembered at once and through the group's removal.
    retouch[1].first->click();
    EXPECT_EQ(settings->currentNestedTool(QStringLiteral("Retouch")), kKTZPreviewerToolBlemishBrush2);
    EXPECT_EQ(rig.options.currentWidget(), retouch[1].second);
    EXPECT_EQ(rig.controller.entryWithButton(opener)->tool, kKTZPreviewerToolBlemishBrush2);
    rig.controller.removeNestedTool(&retouch);
    EXPECT_EQ(settings->currentNestedTool(QStringLiteral("Retouch")), kKTZPreviewerToolBlemishBrush2);
  }
  settings->setCurrentNestedTool(QStringLiteral("Retouch"), was);
}

TEST(ToolView, TheGroupsButtonPicksItsSubToolAndShowsTheGroupsRowUntilAToolOfTheWellIsPicked) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  HMSettings* settings = HMSettings::sharedInstance();
  const KTZPreviewerToolName was = settings->currentNestedTool(QStringLiteral("Mask"));
  settings->setCurrentNestedTool(QStringLiteral("Mask"), kKTZPreviewerToolMaskBug2);
  Rig rig;
  KTZToolList crop = rig.tools({"P2cr"});
  KTZToolList mask = rig.tools({"PTm2", "PTb2", "PTq2"});
  rig.controller.addTool(crop[0].first, crop[0].second);
  rig.controller.addNestedTool(&mask, QStringLiteral("Mask"));
  ZarvoToolButton* opener = rig.controller.nestedButtonFor(mask[0].first);
  ASSERT_NE(opener, nullptr);
  ZarvoVToolbar* row = rig.controller.rowFor(opener);
  ASSERT_NE(row, nullptr);
  // The well holds the crop and the group's button; the row the group's tools, in order.
  EXPECT_EQ(rig.well.buttons(), (QList<QAbstractButton*>{crop[0].first, opener}));
  EXPECT_EQ(row->buttons(), (QList<QAbstractButton*>{mask[0].first, mask[1].first, mask[2].first}));
  EXPECT_GE(rig.nested.indexOf(row), 0);
  struct Case {
    const char* what;
    bool bugEnabled;
    ZarvoToolButton* picked;
  } cases[] = {{"the sub-tool picked last", true, mask[1].first},
               {"that one off: the first that is on", false, mask[0].first}};
  for (const Case& c : cases) {
    for (auto& tool : mask) tool.first->setChecked(false);
    mask[1].first->setEnabled(c.bugEnabled);
    int clicks = 0;
    QObject::connect(c.picked, &ZarvoToolButton::clicked, &rig.controller, [&clicks] { ++clicks; });
    rig.nested.hide();
    opener->click();
    EXPECT_EQ(clicks, 1) << c.what;
    EXPECT_TRUE(c.picked->isChecked()) << c.what;
    EXPECT_TRUE(opener->isChecked()) << "checked while one of its tools is";
    EXPECT_EQ(rig.nested.currentWidget(), row);
    EXPECT_FALSE(rig.nested.isHidden());
    EXPECT_EQ(rig.options.currentWidget(), c.picked == mask[0].first ? mask[0].second : mask[1].second);
    QObject::disconnect(c.picked, nullptr, &rig.controller, nullptr);
  }
  // Another tool of the row, then a tool of the well: the row goes, the group's button is off.
  mask[2].first->click();
  EXPECT_EQ(rig.options.currentWidget(), mask[2].second);
  EXPECT_FALSE(rig.nested.isHidden());
  mask[0].first->setChecked(false);
  mask[2].first->setChecked(false);
  crop[0].first->click();
  EXPECT_TRUE(rig.nested.isHidden());
  EXPECT_FALSE(opener->isChecked());
  EXPECT_EQ(settings->currentNestedTool(QStringLiteral("Mask")), kKTZPreviewerToolQuickMask2);
  // Taken away, the row gives its buttons back to their maker.
  rig.controller.removeNestedTool(&mask);
  EXPECT_EQ(mask[0].first->parentWidget(), nullptr);
  EXPECT_LT(rig.nested.indexOf(row), 0);
  settings->setCurrentNestedTool(QStringLiteral("Mask"), was);
}

}  // namespace
