// The pane column tests' base: a document of one empty layer with its effects group, an undo
// stack, a column of panes and a pane controller that Wire() sets to a group over that column.
#pragma once

#include <gtest/gtest.h>

#include "KTZUndoStack.h"
#include "PaneTestSupport.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackPaneCtrlr.h"
#include "ZarvoPanes.h"

namespace panetest {

class EffectsColumnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = MakeDoc();
    stack = doc->targetStackCtrlr();
    ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
    ctrlr = QVRef<QVCoreStackPaneCtrlr>(new QVCoreStackPaneCtrlr());
  }
  void TearDown() override {
    if (ctrlr) ctrlr->destroyPanels();
  }
  // The controller over the stack, the undo stack and the column, for the group given.
  void Wire(QVCoreStackPaneCtrlr* c, const QString& group) {
    c->mStackCtrlr = stack;
    c->mUndoStack = &undo;
    c->mGroupID = group;
    c->mPanes = &column;
  }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackGroup* effects = nullptr;
  KTZUndoStack undo;
  ZarvoPanes column;
  QVRef<QVCoreStackPaneCtrlr> ctrlr;
};

}  // namespace panetest
