// Widget ancestry: found by walking up from the widget's parent; a widget is not its own
// ancestor, and a sibling or a missing widget is none.
#include <gtest/gtest.h>

#include <QWidget>

#include "HMUtils.h"

namespace {

TEST(UtilsWidgets, AncestorWalksUpFromTheParent) {
  QWidget window;
  auto* panel = new QWidget(&window);
  auto* button = new QWidget(panel);
  auto* sibling = new QWidget(&window);
  struct Row {
    QWidget* widget;
    QWidget* ancestor;
    bool want;
  };
  const Row rows[] = {{button, panel, true},   {button, &window, true},  {button, button, false},
                      {panel, button, false},  {button, sibling, false}, {nullptr, &window, false},
                      {button, nullptr, false}};
  for (const Row& row : rows) EXPECT_EQ(HMUtils::isAncestorWidget(row.widget, row.ancestor), row.want);
}

}  // namespace
