// The auto-mark rules pane: rows by priority read back as 1 to n, actions a type does not offer,
// the rules it shows no row for kept in place, and the moves with the user's changes going along.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "HMAutoMarkRulesPane.h"

namespace {

using Rule = HMAutoMarkRule;

QTableWidget* Table(HMAutoMarkRulesPane& pane) { return pane.findChild<QTableWidget*>("autoMarkTable"); }
QComboBox* Actions(HMAutoMarkRulesPane& pane, int row) { return qobject_cast<QComboBox*>(Table(pane)->cellWidget(row, 3)); }
// Each rule as "priority type enabled action".
std::vector<std::string> Read(const std::vector<Rule>& rules) {
  std::vector<std::string> out;
  for (const Rule& rule : rules)
    out.push_back(std::to_string(rule.priority) + " " + std::to_string(rule.type) + " " + (rule.enabled ? "on" : "off") + " " +
                  std::to_string(rule.action));
  return out;
}
void Press(HMAutoMarkRulesPane& pane, const char* button) { pane.findChild<QPushButton*>(button)->click(); }

TEST(AutoMarkPane, RowsGoByPriorityAndReadBackOneToN) {
  HMAutoMarkRulesPane pane;
  pane.setRules({Rule(5, Rule::Rating, true, Rule::PreferMoreStars), Rule(2, Rule::FileType, false, Rule::PreferJpg),
                 Rule(9, Rule::FileSize, true, Rule::PreferLargest)});
  ASSERT_EQ(Table(pane)->rowCount(), 3);
  EXPECT_EQ(Table(pane)->item(0, 0)->text(), "2");
  EXPECT_EQ(Table(pane)->item(1, 0)->text(), "5");
  EXPECT_EQ(Table(pane)->item(2, 0)->text(), "9");
  EXPECT_EQ(Table(pane)->item(0, 1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Read(pane.getRules()), (std::vector<std::string>{"1 1 off 3", "2 6 on 10", "3 5 on 9"}));
}

TEST(AutoMarkPane, WhatATypeCannotDoAndWhatItHasNoRowFor) {
  const struct {
    const char* what;
    Rule given;
    int rows;
    std::string read;
  } cases[] = {
      // An action the type does not offer: the type's first, shown and read back.
      {"foreign action", Rule(1, Rule::Rating, true, Rule::PreferRaw), 1,
       "1 6 on " + std::to_string(Rule::possibleActions(Rule::Rating).first())},
      {"unknown type", Rule(1, Rule::Unknown, true, Rule::PreferRaw), 1, "1 0 on 0"},
      // No row, but never dropped: it keeps its place and values.
      {"retired type", Rule(1, Rule::RuleType(3), false, Rule::PreferLatest), 0, "1 3 off 8"},
      {"type outside the vocabulary", Rule(1, Rule::RuleType(77), true, Rule::RuleAction(40)), 0, "1 77 on 40"},
  };
  for (const auto& c : cases) {
    HMAutoMarkRulesPane pane;
    pane.setRules({c.given});
    EXPECT_EQ(Table(pane)->rowCount(), c.rows) << c.what;
    const auto read = Read(pane.getRules());
    ASSERT_EQ(read.size(), 1u) << c.what;
    EXPECT_EQ(read[0], c.read) << c.what;
  }
  HMAutoMarkRulesPane pane;
  pane.setRules({Rule(1, Rule::Unknown, true, Rule::PreferRaw)});
  EXPECT_EQ(Table(pane)->item(0, 2)->text(), "Unknown");
  EXPECT_EQ(Actions(pane, 0)->count(), 0);
}

TEST(AutoMarkPane, MovesCarryTheUsersChangesAndTheSelectionFollows) {
  HMAutoMarkRulesPane pane;
  std::vector<Rule> rules = HMAutoMarkRule::defaultRules();
  // A retired rule between the third and fourth keeps its place through every move.
  rules.push_back(Rule(3, Rule::RuleType(3), true, Rule::PreferLatest));
  for (Rule& rule : rules)
    if (rule.type != 3 && rule.priority >= 4) ++rule.priority;
  pane.setRules(rules);
  const int shown = Table(pane)->rowCount();
  ASSERT_EQ(shown, 10);
  // Nothing selected: the buttons do nothing.
  const auto before = Read(pane.getRules());
  Press(pane, "autoMarkMoveUp");
  Press(pane, "autoMarkMoveDown");
  EXPECT_EQ(Read(pane.getRules()), before);

  // Row 0's "Use" switched off, then row 3 moved up: it is row 2, selected; row 0 stays off.
  Table(pane)->item(0, 1)->setCheckState(Qt::Unchecked);
  const QString third = Table(pane)->item(3, 2)->text(), second = Table(pane)->item(2, 2)->text();
  Table(pane)->selectRow(3);
  Press(pane, "autoMarkMoveUp");
  EXPECT_EQ(Table(pane)->item(2, 2)->text(), third);
  EXPECT_EQ(Table(pane)->item(3, 2)->text(), second);
  const QList<QTableWidgetSelectionRange> ranges = Table(pane)->selectedRanges();
  ASSERT_EQ(ranges.size(), 1);
  EXPECT_EQ(ranges[0].topRow(), 2);
  EXPECT_EQ(Table(pane)->item(0, 1)->checkState(), Qt::Unchecked);
  const auto read = pane.getRules();
  ASSERT_EQ(read.size(), 11u) << "no rule is lost";
  EXPECT_EQ(read[3].type, Rule::RuleType(3)) << "the unseen rule keeps its place";
  for (size_t index = 0; index < read.size(); ++index) EXPECT_EQ(read[index].priority, int(index + 1));

  // The top row up and the bottom row down change nothing.
  Table(pane)->selectRow(0);
  Press(pane, "autoMarkMoveUp");
  Table(pane)->selectRow(shown - 1);
  Press(pane, "autoMarkMoveDown");
  EXPECT_EQ(Read(pane.getRules()), Read(read));
  // Down and up again: back where it was.
  Table(pane)->selectRow(2);
  Press(pane, "autoMarkMoveDown");
  Press(pane, "autoMarkMoveUp");
  EXPECT_EQ(Read(pane.getRules()), Read(read));
  // An action chosen goes with its rule.
  QComboBox* actions = Actions(pane, 1);
  ASSERT_GE(actions->count(), 2);
  actions->setCurrentIndex(1);
  const int chosen = actions->currentData().toInt();
  Table(pane)->selectRow(1);
  Press(pane, "autoMarkMoveDown");
  EXPECT_EQ(Actions(pane, 2)->currentData().toInt(), chosen);
}

TEST(AutoMarkPane, AnEmptyListGivesAnEmptyTable) {
  HMAutoMarkRulesPane pane;
  pane.setRules({});
  EXPECT_EQ(Table(pane)->rowCount(), 0);
  Press(pane, "autoMarkMoveUp");
  EXPECT_TRUE(pane.getRules().empty());
}

}  // namespace
