// The dialog that picks one style or preset to delete: a list under a prompt that cannot be
// chosen, and Delete enabled only once a style is; the caller deletes the id it gets back.
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <map>

class QComboBox;
class QLabel;
class QPushButton;
class QVNDPresetWrapper;

class QVCoreDeleteStyleDialog : public QDialog {
  Q_OBJECT

 public:
  // A kind's user styles as (name, id) pairs in their order; a pair with an empty name stands
  // for a separator.
  QVCoreDeleteStyleDialog(QWidget* parent, const QList<QPair<QString, QString>>& userStyles);
  // Presets in their order (not released by the dialog), the word for them ("Preset" ...), and
  // whether the program's own are left out.
  QVCoreDeleteStyleDialog(QWidget* parent, const QList<QVNDPresetWrapper*>* presets, const QString& kindLabel,
                          bool leaveOutFactory);
  // Names to ids, listed in the map's order.
  QVCoreDeleteStyleDialog(QWidget* parent, const std::map<QString, QString>& styles, const QString& kindLabel);
  ~QVCoreDeleteStyleDialog() override;

  // The id chosen once accepted, empty before.
  QString presetStyleID() const { return fChosen; }
  QComboBox* styles() const { return fStyles; }

 public slots:
  void onIndexChanged(int index);
  void onAccepted();
  void onRejected();

 private:
  void setUp();
  void setTexts(const QString& kindLabel);
  void addPrompt(const QString& text);
  void finish();

  QComboBox* fStyles = nullptr;
  QLabel* fLabel = nullptr;
  QPushButton* fDelete = nullptr;
  QString fChosen;
};
