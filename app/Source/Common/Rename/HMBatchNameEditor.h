// One row that edits one older naming rule: its kind, its text or serial number, its date option,
// and the buttons that add a row after it or take it away; in a full or a compact layout.
#pragma once

#include <QString>
#include <QWidget>

class HMBatchNameRule;
class QComboBox;
class QLineEdit;
class QToolButton;

// The layout of a row: 0 the full one, 1 the compact one.
enum HMRenameContainerSkin { kRenameSkinFull = 0, kRenameSkinCompact = 1 };

class HMBatchNameEditor : public QWidget {
  Q_OBJECT

 public:
  HMBatchNameEditor(QWidget* parent, HMRenameContainerSkin skin);
  ~HMBatchNameEditor() override;

  // The row's own rule (owned; others read it).
  HMBatchNameRule* rule() const { return fRule; }
  HMRenameContainerSkin skin() const { return fSkin; }
  // The kind the type list's entry stands for (its item data).
  int ruleTypeAtIndex(int index) const;
  int ruleType() const;
  // The row for the kind at index: the text field or the date list shown as it needs.
  void updateControls(int index);
  // Shows the given rule; the row's own rule takes its values.
  void load(HMBatchNameRule* rule);
  void enableDateOptions(bool enable);
  void setAddButtonEnabled(bool enable);
  QComboBox* typeCombo() const { return fTypeCombo; }
  QLineEdit* textEdit() const { return fTextEdit; }
  QComboBox* dateCombo() const { return fDateCombo; }
  QToolButton* addButton() const { return fAdd; }
  QToolButton* removeButton() const { return fRemove; }

 signals:
  void insertAfterNameEditor(HMBatchNameEditor* editor);
  void removeNameEditor(HMBatchNameEditor* editor);
  void ruleChanged();

 private:
  void onTypeChanged(int index);
  void onTextEdited(const QString& text);
  void onDateChanged(int index);
  HMRenameContainerSkin fSkin;
  HMBatchNameRule* fRule = nullptr;
  QComboBox* fTypeCombo = nullptr;
  QLineEdit* fTextEdit = nullptr;
  QComboBox* fDateCombo = nullptr;
  QToolButton* fAdd = nullptr;
  QToolButton* fRemove = nullptr;
};
