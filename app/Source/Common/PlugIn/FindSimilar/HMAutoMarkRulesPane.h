// The Auto Mark page of the preferences: the auto-mark rules in priority order, each switched on
// in "Use" and given its action, moved with "Move Up" and "Move Down"; it stores nothing itself.
#pragma once

#include <QWidget>

#include <vector>

#include "HMAutoMarkRule.h"

class QPushButton;
class QTableWidget;

class HMAutoMarkRulesPane : public QWidget {
 public:
  explicit HMAutoMarkRulesPane(QWidget* parent = nullptr);
  ~HMAutoMarkRulesPane() override;

  // Shows the rules by ascending priority, one row each; a rule of a type the pane has no row
  // for (the retired type 3, one outside the vocabulary) is kept, unseen, in its place.
  void setRules(const std::vector<HMAutoMarkRule>& rules);
  // The rules as the rows stand, each at its place: priorities 1 to n, never fewer rules than
  // setRules was given. An action a type does not offer reads back as the type's first.
  std::vector<HMAutoMarkRule> getRules() const;
  // Move the selected row's rule one place up or down (the selection follows it); nothing at the
  // top or bottom, or with no row selected.
  void onMoveUp();
  void onMoveDown();

  // The item-data role under which "Use" items carry 1 and "Name" items 2.
  static constexpr int kColumnMarkerRole = 796;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // "automark: row <n> <name> on|off X Y W H" per row and "automark: control <name> X Y W H" for
  // the buttons (test tooling, only with the start-up trace).
  void traceRows() const;
  void fill();
  // The shown rules as the user left them (their "Use" and "Rule" read back).
  std::vector<HMAutoMarkRule> shownRules() const;
  void move(int step);
  static bool isShown(const HMAutoMarkRule& rule);

  QTableWidget* fTable = nullptr;
  QPushButton* fMoveUp = nullptr;
  QPushButton* fMoveDown = nullptr;
  // Every rule given, sorted; the shown ones' values are the rows'.
  std::vector<HMAutoMarkRule> fRules;
};
