// The older naming rule's row: its two layouts built in code and the rule kept in step with it.
#include "HMBatchNameEditor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "HMBatchNameRule.h"
#include "ZarvoComboBox.h"
#include "ZarvoFilePathValidator.h"
#include "ZarvoLineEdit.h"
#include "ZarvoToolButton.h"

namespace {

// Builds one row that edits a single naming rule and keeps that rule in step with its fields. A
// new kind in the type list goes through updateControls, which resets the rule and picks the
// fields to show; typed text and a chosen date go straight into the rule. ruleChanged follows each
// of these, after the rule has its new values. load runs the other way, from a given rule into the
// fields and the row's own rule. The signal connections and the order in which the lists are
// filled matter, because setup relies on the first kind's change signal.
QString NameEditorText(const char* text) { return QCoreApplication::translate("HMBatchNameEditor", text); }

// The largest serial number the validator accepts has eight digits, so it fits an int and
// onTextEdited can convert it without overflow.
constexpr int kNameEditorSerialMax = 99999999;

}  // namespace

HMBatchNameEditor::HMBatchNameEditor(QWidget* parent, HMRenameContainerSkin skin)
    : QWidget(parent), fSkin(skin), fRule(new HMBatchNameRule()) {
  fRule->setType(HMBatchNameRule::kText);
  const bool compact = skin == kRenameSkinCompact;
  setObjectName(compact ? QStringLiteral("HMBatchNameEditor2") : QStringLiteral("HMBatchNameEditor"));
  resize(compact ? QSize(519, 32) : QSize(533, 39));
  auto* row = new QHBoxLayout(this);
  auto* buttons = new QWidget(this);
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setSpacing(0);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  buttons->setSizePolicy(QSizePolicy::Fixed, compact ? QSizePolicy::Preferred : QSizePolicy::Fixed);
  fAdd = new ZarvoToolButton(buttons);
  fAdd->setObjectName(QStringLiteral("btnAdd"));
  fAdd->setText(QStringLiteral("+"));
  fRemove = new ZarvoToolButton(buttons);
  fRemove->setObjectName(QStringLiteral("btnRemove"));
  fRemove->setText(QStringLiteral("-"));
  buttonRow->addWidget(fAdd);
  buttonRow->addWidget(fRemove);
  fTypeCombo = new ZarvoComboBox(this);
  fTypeCombo->setObjectName(QStringLiteral("comboBoxType"));
  auto* middle = new QWidget(this);
  auto* middleRow = new QHBoxLayout(middle);
  middleRow->setContentsMargins(0, 0, 0, 0);
  fDateCombo = new ZarvoComboBox(middle);
  fDateCombo->setObjectName(QStringLiteral("dateCombobox"));
  fTextEdit = new ZarvoLineEdit(middle);
  fTextEdit->setObjectName(QStringLiteral("lineEditText"));
  middleRow->addWidget(fDateCombo);
  middleRow->addWidget(fTextEdit);
  if (compact) {
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(4);
    row->setContentsMargins(2, 4, 4, 2);
    buttons->setObjectName(QStringLiteral("widget"));
    middle->setObjectName(QStringLiteral("widget_2"));
    middleRow->setSpacing(0);
    for (QToolButton* button : {fAdd, fRemove}) {
      button->setMaximumWidth(19);
      button->setIconSize(QSize(19, 19));
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
      button->setAutoRaise(false);
    }
    fAdd->setIcon(QIcon(QStringLiteral(":/QVWidgets/Browse/BrowseAdd.png")));
    fRemove->setIcon(QIcon(QStringLiteral(":/QVWidgets/Browse/BrowseDelete.png")));
    fTypeCombo->setFixedWidth(110);
    fTypeCombo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    fDateCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fDateCombo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    fDateCombo->setMinimumContentsLength(10);
    fTextEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Click focus keeps the compact field out of the Tab order; it takes the keyboard when
    // clicked.
    fTextEdit->setFocusPolicy(Qt::ClickFocus);
    row->addWidget(buttons);
    row->addWidget(fTypeCombo);
    row->addWidget(middle);
  } else {
    row->setObjectName(QStringLiteral("horizontalLayout_3"));
    row->setContentsMargins(4, 4, 4, 4);
    buttons->setObjectName(QStringLiteral("widgetButtons"));
    middle->setObjectName(QStringLiteral("widgetLineEdit"));
    for (QToolButton* button : {fAdd, fRemove}) button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(fTypeCombo);
    // The stretch of 100 gives the spare width to the text or date field, while the type list and
    // the buttons have none.
    row->addWidget(middle, 100);
    row->addWidget(buttons);
  }
  connect(fAdd, &QToolButton::clicked, this, [this] { emit insertAfterNameEditor(this); });
  connect(fRemove, &QToolButton::clicked, this, [this] { emit removeNameEditor(this); });
  // Connected before the list is filled: the first entry added becomes current and so runs
  // onTypeChanged, which sets the rule's kind and hides the unused fields. Connected later, a new
  // row would keep the kText kind set above while its list showed another.
  connect(fTypeCombo, &QComboBox::currentIndexChanged, this, &HMBatchNameEditor::onTypeChanged);
  // textEdited comes from the user's typing alone, so clear() and setText() elsewhere in this
  // class do not write back into the rule.
  connect(fTextEdit, &QLineEdit::textEdited, this, &HMBatchNameEditor::onTextEdited);
  // The first entry added becomes current: a new row is a "Current Name" row.
  fTypeCombo->addItem(NameEditorText("Current Name"), HMBatchNameRule::kCurrentName);
  // The entries must stay in the order of the kinds, because load takes the kind minus 1 as the
  // index: kText is 2 and sits at index 1.
  fTypeCombo->addItem(NameEditorText("Text"), HMBatchNameRule::kText);
  fTypeCombo->addItem(NameEditorText("Serial Number"), HMBatchNameRule::kSerialNumber);
  fTypeCombo->addItem(NameEditorText("Date"), HMBatchNameRule::kDate);
  fDateCombo->addItems(HMBatchNameRule::dateOptions());
  // Connected after the options are added, so filling the list does not reach onDateChanged.
  connect(fDateCombo, &QComboBox::currentIndexChanged, this, &HMBatchNameEditor::onDateChanged);
}

// The rule is reference counted and its destructor is protected, so the row gives up its reference
// instead of deleting it.
HMBatchNameEditor::~HMBatchNameEditor() { fRule->Release(); }

// An index of -1 has no item data and gives 0, which is none of the kinds.
int HMBatchNameEditor::ruleTypeAtIndex(int index) const { return fTypeCombo->itemData(index, Qt::UserRole).toInt(); }

int HMBatchNameEditor::ruleType() const { return ruleTypeAtIndex(fTypeCombo->currentIndex()); }

void HMBatchNameEditor::updateControls(int index) {
  fTextEdit->clear();
  const int type = ruleTypeAtIndex(index);
  // The kind must be set before the switch: setSerialNumber reformats the text only for a rule
  // that is already a serial number.
  fRule->setType(type);
  const auto textShown = [this](bool shown) {
    fTextEdit->setVisible(shown);
    fTextEdit->setEnabled(shown);
  };
  const auto datesShown = [this](bool shown) {
    fDateCombo->setVisible(shown);
    fDateCombo->setEnabled(shown);
  };
  switch (type) {
    case HMBatchNameRule::kCurrentName:
      textShown(false);
      fTextEdit->setValidator(nullptr);
      datesShown(false);
      break;
    case HMBatchNameRule::kText:
      textShown(true);
      // The field is the validator's parent and frees it when the field itself is destroyed.
      fTextEdit->setValidator(new ZarvoFilePathValidator(fTextEdit));
      datesShown(false);
      break;
    case HMBatchNameRule::kSerialNumber:
      fRule->setSerialNumber(0);
      textShown(true);
      fTextEdit->setValidator(new QIntValidator(0, kNameEditorSerialMax, fTextEdit));
      datesShown(false);
      break;
    case HMBatchNameRule::kDate: {
      textShown(false);
      datesShown(true);
      // The blocker keeps the list from calling onDateChanged, which would announce a change in
      // the middle of the update. The rule's text is therefore set by hand below.
      const QSignalBlocker quiet(fDateCombo);
      fDateCombo->setCurrentText(QStringLiteral("MMDDYYYY"));
      fRule->setText(QStringLiteral("MMDDYYYY"));
      break;
    }
    // Reached for a kind of 0, as with no current entry; the fields keep their present visibility.
    default:
      fTextEdit->setValidator(nullptr);
      break;
  }
}

void HMBatchNameEditor::onTypeChanged(int index) {
  updateControls(index);
  emit ruleChanged();
}

void HMBatchNameEditor::onTextEdited(const QString& text) {
  if (fRule->type() == HMBatchNameRule::kText) {
    fRule->setText(text);
  } else if (fRule->type() == HMBatchNameRule::kSerialNumber) {
    bool ok = false;
    // An empty field does not convert, so ok is false and the number becomes 0.
    const int number = text.toInt(&ok, 10);
    fRule->setSerialNumber(ok ? number : 0);
    // The typed text is put back because setSerialNumber has just padded it to the old width. With
    // "001" cut to "01", the number 1 is first written as "001"; this line restores "01", and the
    // width becomes 2.
    fRule->setText(text);
  }
  emit ruleChanged();
}

void HMBatchNameEditor::onDateChanged(int) {
  if (fRule->type() == HMBatchNameRule::kDate) fRule->setText(fDateCombo->currentText());
  emit ruleChanged();
}

void HMBatchNameEditor::load(HMBatchNameRule* rule) {
  if (!rule) return;
  // A change of kind here runs onTypeChanged, which resets the fields and may reset the rule, so
  // the values are copied after it.
  fTypeCombo->setCurrentIndex(rule->type() - 1);
  fRule->setText(rule->text());
  fRule->setType(rule->type());
  fRule->setSerialNumber(rule->serialNumber());
  // Set a second time because setSerialNumber may have rewritten it. Text "007" with number 12
  // becomes "012" for a moment, then "007" again.
  fRule->setText(rule->text());
  if (rule->type() == HMBatchNameRule::kText || rule->type() == HMBatchNameRule::kSerialNumber) {
    fTextEdit->setText(rule->text());
  } else if (rule->type() == HMBatchNameRule::kDate) {
    const QSignalBlocker quiet(fDateCombo);
    fDateCombo->setCurrentText(rule->text());
  }
}

void HMBatchNameEditor::enableDateOptions(bool enable) {
  // The entry is found by its translated label, which must be the same string the constructor
  // added.
  const int index = fTypeCombo->findText(NameEditorText("Date"));
  if (index < 0) return;
  // A disabled item cannot be picked by the user, but load can still select it from code.
  if (auto* model = qobject_cast<QStandardItemModel*>(fTypeCombo->model()))
    if (QStandardItem* item = model->item(index)) item->setEnabled(enable);
}

void HMBatchNameEditor::setAddButtonEnabled(bool enable) { fAdd->setEnabled(enable); }
