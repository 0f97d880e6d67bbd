// Stand-in of Find similar's auto-mark rules pane until that module is built: it keeps the
// rules it is given and hands them back.
#pragma once

#include <QWidget>

#include <vector>

#include "HMAutoMarkRule.h"

class HMAutoMarkRulesPane : public QWidget {
 public:
  explicit HMAutoMarkRulesPane(QWidget* parent = nullptr) : QWidget(parent) {}
  void setRules(const std::vector<HMAutoMarkRule>& rules) {
    fRules = rules;
    ++setRulesCount;
  }
  std::vector<HMAutoMarkRule> getRules() const { return fRules; }
  int setRulesCount = 0;

 private:
  std::vector<HMAutoMarkRule> fRules;
};
