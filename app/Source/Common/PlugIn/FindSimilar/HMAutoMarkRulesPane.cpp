// The auto-mark rules pane: its table of rules, the rows read back in place, and the moves.
#include "HMAutoMarkRulesPane.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "HMUtils.h"

// Shows the auto-mark rules as table rows and reads them back from the cells. fRules holds the
// full list in priority order, including rules that get no row, while the user's edits live only
// in the table. shownRules() collects those edits, and getRules() and move() lay them over fRules
// from there. fill() rebuilds the rows from fRules, so edits that are to survive must be read
// first, as move() does.
HMAutoMarkRulesPane::HMAutoMarkRulesPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("HMAutoMarkRulesPane"));
  resize(537, 569);
  setMinimumHeight(400);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  auto* intro = new QLabel(tr("These rules are used to select which photos to prefer when you have Auto Mark enabled in the "
                              "Vized Uzodeziv Dialog in Browse."),
                           this);
  intro->setObjectName(QStringLiteral("label_4"));
  intro->setMinimumHeight(40);
  intro->setWordWrap(true);
  intro->setMargin(0);
  layout->addWidget(intro);
  fTable = new QTableWidget(0, 4, this);
  fTable->setObjectName(QStringLiteral("autoMarkTable"));
  fTable->setHorizontalHeaderLabels({tr("Priority"), tr("Use"), tr("Name"), tr("Rule")});
  fTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  fTable->setSelectionMode(QAbstractItemView::SingleSelection);
  fTable->verticalHeader()->hide();
  layout->addWidget(fTable, 1);
  auto* buttons = new QWidget(this);
  buttons->setObjectName(QStringLiteral("widget_7"));
  buttons->setMinimumHeight(30);
  auto* row = new QHBoxLayout(buttons);
  row->setObjectName(QStringLiteral("horizontalLayout_10"));
  row->setContentsMargins(0, 2, 0, 2);
  fMoveUp = new QPushButton(tr("Move Up"), buttons);
  fMoveUp->setObjectName(QStringLiteral("autoMarkMoveUp"));
  fMoveDown = new QPushButton(tr("Move Down"), buttons);
  fMoveDown->setObjectName(QStringLiteral("autoMarkMoveDown"));
  // Return in the preferences is their OK, never a second move.
  fMoveUp->setAutoDefault(false);
  fMoveDown->setAutoDefault(false);
  row->addWidget(fMoveUp);
  row->addWidget(fMoveDown);
  row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  layout->addWidget(buttons);
  connect(fMoveUp, &QPushButton::clicked, this, [this] { onMoveUp(); });
  connect(fMoveDown, &QPushButton::clicked, this, [this] { onMoveDown(); });
}

HMAutoMarkRulesPane::~HMAutoMarkRulesPane() = default;

// A type that is neither Unknown nor named gets no row. fill(), getRules() and move() must share
// this test, since they match rows to rules by counting the shown ones.
bool HMAutoMarkRulesPane::isShown(const HMAutoMarkRule& rule) {
  return rule.type == HMAutoMarkRule::Unknown || !HMAutoMarkRule::ruleName(rule.type).isEmpty();
}

void HMAutoMarkRulesPane::setRules(const std::vector<HMAutoMarkRule>& rules) {
  fRules = rules;
  // Rules of equal priority keep the order they were given in.
  std::stable_sort(fRules.begin(), fRules.end(),
                   [](const HMAutoMarkRule& a, const HMAutoMarkRule& b) { return a.priority < b.priority; });
  fill();
}

void HMAutoMarkRulesPane::fill() {
  fTable->clearContents();
  // Counted beforehand because rows are numbered by shown rules: with three rules and the second
  // hidden, the third goes to row 1.
  const int shown = int(std::count_if(fRules.begin(), fRules.end(), isShown));
  fTable->setRowCount(shown);
  int row = 0;
  for (const HMAutoMarkRule& rule : fRules) {
    if (!isShown(rule)) continue;
    auto* priority = new QTableWidgetItem(QString::number(rule.priority));
    priority->setTextAlignment(Qt::AlignCenter);
    // Without the editable flag the number cannot be typed over; the order changes through the
    // move buttons.
    priority->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    fTable->setItem(row, 0, priority);
    auto* use = new QTableWidgetItem();
    use->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    use->setCheckState(rule.enabled ? Qt::Checked : Qt::Unchecked);
    use->setTextAlignment(Qt::AlignCenter);
    use->setData(kColumnMarkerRole, 1);
    fTable->setItem(row, 1, use);
    const QString name = HMAutoMarkRule::ruleName(rule.type);
    auto* title = new QTableWidgetItem(name.isEmpty() ? tr("Unknown") : name);
    title->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The type travels with the cell because the text is translated and could not be turned back
    // into a type.
    title->setData(Qt::UserRole, int(rule.type));
    // Marks this as the name cell, which move() looks for in the selection.
    title->setData(kColumnMarkerRole, 2);
    fTable->setItem(row, 2, title);
    auto* actions = new QComboBox(fTable);
    actions->setFocusPolicy(Qt::StrongFocus);
    for (HMAutoMarkRule::RuleAction action : HMAutoMarkRule::possibleActions(rule.type))
      actions->addItem(HMAutoMarkRule::actionName(action), int(action));
    // An action the type does not offer shows (and reads back as) the type's first.
    actions->setCurrentIndex(std::max(0, actions->findData(int(rule.action))));
    fTable->setCellWidget(row, 3, actions);
    ++row;
  }
  fTable->resizeColumnsToContents();
  // The rule column takes the remaining width, so this follows the fitting of the others to their
  // contents.
  fTable->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  // A hidden table has no useful positions to trace; showEvent() does it once the pane appears.
  if (isVisible()) QTimer::singleShot(0, this, [this] { traceRows(); });
}

void HMAutoMarkRulesPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QTimer::singleShot(0, this, [this] { traceRows(); });
}

void HMAutoMarkRulesPane::traceRows() const {
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  const auto place = [](const QWidget* widget, const QRect& rect) {
    const QPoint at = widget->mapToGlobal(rect.topLeft());
    return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(rect.width()).arg(rect.height());
  };
  for (int row = 0; row < fTable->rowCount(); ++row) {
    const QTableWidgetItem* use = fTable->item(row, 1);
    const QTableWidgetItem* title = fTable->item(row, 2);
    if (!use || !title) continue;
    // Blanks in the name become underscores, so a name stays one word in the blank-separated trace
    // line.
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("automark: row %1 %2 %3 %4")
                                             .arg(row)
                                             .arg(title->text().replace(QLatin1Char(' '), QLatin1Char('_')))
                                             .arg(use->checkState() == Qt::Checked ? "on" : "off")
                                             .arg(place(fTable->viewport(), fTable->visualItemRect(title))));
  }
  for (const QPushButton* button : {fMoveUp, fMoveDown})
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("automark: control %1 %2").arg(button->objectName(), place(button, button->rect())));
}

// Reads type, use and action from the cells. Priority is not read, so both callers have to set it.
std::vector<HMAutoMarkRule> HMAutoMarkRulesPane::shownRules() const {
  std::vector<HMAutoMarkRule> rules;
  for (int row = 0; row < fTable->rowCount(); ++row) {
    const QTableWidgetItem* use = fTable->item(row, 1);
    const QTableWidgetItem* title = fTable->item(row, 2);
    if (!use || !title) continue;
    const auto* actions = qobject_cast<const QComboBox*>(fTable->cellWidget(row, 3));
    HMAutoMarkRule rule;
    rule.type = HMAutoMarkRule::RuleType(title->data(Qt::UserRole).toInt());
    rule.enabled = use->checkState() == Qt::Checked;
    // A type that offers no action has an empty combo and reads back as action 0.
    rule.action = HMAutoMarkRule::RuleAction(actions && actions->count() > 0 ? actions->currentData().toInt() : 0);
    rules.push_back(rule);
  }
  return rules;
}

// Changes neither the table nor fRules, so it can be called repeatedly while the user edits.
std::vector<HMAutoMarkRule> HMAutoMarkRulesPane::getRules() const {
  // The rows fill the places of the shown rules in order; the others stay where they were.
  const std::vector<HMAutoMarkRule> rows = shownRules();
  std::vector<HMAutoMarkRule> rules;
  size_t next = 0;
  for (const HMAutoMarkRule& rule : fRules) {
    if (isShown(rule)) {
      if (next < rows.size()) rules.push_back(rows[next++]);
    } else {
      rules.push_back(rule);
    }
  }
  // Numbers by place, hidden rules included: priorities 2, 5 and 9 come out as 1, 2 and 3.
  for (size_t index = 0; index < rules.size(); ++index) rules[index].priority = int32_t(index + 1);
  return rules;
}

void HMAutoMarkRulesPane::move(int step) {
  const QList<QTableWidgetItem*> selected = fTable->selectedItems();
  int row = -1;
  // A selected row yields several items, and the name cell stands for the row.
  for (const QTableWidgetItem* item : selected)
    if (item->data(kColumnMarkerRole).toInt() == 2) {
      row = item->row();
      break;
    }
  const int target = row + step;
  // The test of row is needed on its own: with nothing selected row is -1, and Move Down would
  // give target 0, which looks valid.
  if (row < 0 || target < 0 || target >= fTable->rowCount()) return;
  // The user's "Use" and "Rule" go with the rules; only the two rows' places change.
  std::vector<HMAutoMarkRule> rows = shownRules();
  // Relies on list index and table row being equal, which holds because fill() gives every row its
  // use and name cells.
  std::swap(rows[size_t(row)], rows[size_t(target)]);
  size_t next = 0;
  for (HMAutoMarkRule& rule : fRules)
    if (isShown(rule) && next < rows.size()) {
      // The priority stays with the place, so fRules remains sorted. With A at 1 and B at 4,
      // moving B up gives B at 1 and A at 4.
      const int32_t priority = rule.priority;
      rule = rows[next++];
      rule.priority = priority;
    }
  fill();
  fTable->clearSelection();
  // The selection follows the moved rule, so pressing the button again moves the same one further.
  fTable->selectRow(target);
}

void HMAutoMarkRulesPane::onMoveUp() { move(-1); }

void HMAutoMarkRulesPane::onMoveDown() { move(1); }
