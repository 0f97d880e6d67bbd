// The save-as-preset form: the preset's name over the parts of the settings to keep in it (those
// the photo holds ticked at first); its place on the screen kept ("SavePresetDlgGeometry").
#pragma once

#include <QLineEdit>

#include <functional>

#include "PCPasteSettingsDialog.h"

class PCSavePresetDialog : public PCPasteSettingsDialog {
  Q_OBJECT

 public:
  explicit PCSavePresetDialog(int32_t available, QWidget* parent = nullptr);
  // The name as typed, without leading and trailing blanks.
  QString presetName() const;
  QLineEdit* nameEdit() const { return fName; }

  // The answer of a form over parent: false when cancelled; a test's hook, when set, answers
  // instead (the parts the photo holds given, the name and parts it fills in returned).
  struct Answer {
    QString name;
    int32_t parts = 0;
  };
  using Hook = std::function<bool(int32_t available, Answer& answer)>;
  static bool ask(int32_t available, QWidget* parent, const Hook& hook, Answer& outAnswer);

 protected:
  // A name with a visible character, and some part.
  bool acceptable() const override;

 private:
  QLineEdit* fName = nullptr;
};
