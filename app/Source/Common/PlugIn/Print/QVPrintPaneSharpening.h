// The print window's output sharpening pane: on or off and the sharpening style the printed
// pixels get after their conversion to the printer; each change handed to the print controller.
#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QVPrintController;

class QVPrintPaneSharpening : public QWidget {
  Q_OBJECT

 public:
  QVPrintPaneSharpening(QVPrintController* controller, QWidget* parent);

  // The chosen style's id (an unknown or empty one in the controller selects the first style).
  QString currentPreset() const;
  bool isOnOffChecked() const;
  void updateUI();

 signals:
  void sharpeningChanged();

 private:
  void changed();

  QVPrintController* fController;
  QCheckBox* fOnOff;
  QComboBox* fStyles;
  QStringList fIds;
  bool fFilling = false;
};
