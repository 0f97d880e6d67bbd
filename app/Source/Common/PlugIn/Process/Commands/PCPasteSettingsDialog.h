// The part chooser of a paste or sync: one box per part of the settings the copy holds, all
// ticked at first; the chosen parts as a QVCoreStackSettingsFlag mask.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QList>

#include <functional>

class PCPasteSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // available: the parts the copy holds (the parts without edits are offered unticked and
  // disabled, so the list always reads the same).
  explicit PCPasteSettingsDialog(int32_t available, QWidget* parent = nullptr);
  int32_t settingsFlags() const;
  // The parts chosen in a dialog over parent, -1 when it was cancelled; a test's hook, when set,
  // answers instead.
  static int askParts(int32_t available, QWidget* parent, const std::function<int(int)>& hook = {});
  // The part names in the order shown.
  static QString partName(int32_t flag);

 private:
  QList<std::pair<int32_t, QCheckBox*>> fBoxes;
};
