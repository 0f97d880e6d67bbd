// The part chooser of a paste, a sync or a preset's update: one box per part of the settings the
// copy holds, all ticked at first; the chosen parts as a QVCoreStackSettingsFlag mask. Its place on
// the screen is kept between uses ("PasteSettingsDlgGeometry").
#pragma once

#include <QByteArray>
#include <QCheckBox>
#include <QDialog>
#include <QList>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

class PCPasteSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // available: the parts the copy holds (the parts without edits are offered unticked and
  // disabled, so the list always reads the same).
  // With a preset's name the dialog chooses the parts a preset update keeps.
  explicit PCPasteSettingsDialog(int32_t available, QWidget* parent = nullptr, const QString& presetName = QString());
  ~PCPasteSettingsDialog() override;
  int32_t settingsFlags() const;
  // The parts chosen in a dialog over parent, -1 when it was cancelled; a test's hook, when set,
  // answers instead.
  static int askParts(int32_t available, QWidget* parent, const std::function<int(int)>& hook = {},
                      const QString& presetName = QString());
  // The part names in the order shown.
  static QString partName(int32_t flag);

 protected:
  // A chooser whose place is kept by the two (read at once, written when it goes).
  PCPasteSettingsDialog(int32_t available, QWidget* parent, std::function<QByteArray()> readGeometry,
                        std::function<void(const QByteArray&)> writeGeometry, const QString& presetName = QString());
  // Whether OK may be pressed: some part ticked (a form adding fields asks more).
  virtual bool acceptable() const { return settingsFlags() != 0; }
  // OK enabled as acceptable() answers now.
  void updateOk();
  QVBoxLayout* formLayout() const { return fLayout; }

 private:
  QList<std::pair<int32_t, QCheckBox*>> fBoxes;
  QVBoxLayout* fLayout = nullptr;
  QPushButton* fOk = nullptr;
  std::function<void(const QByteArray&)> fWriteGeometry;
};
