// The dialog that names a new style or preset (or gives one a new name): an empty name, or one
// the caller's name test says is taken, is refused with a message and the dialog stays open.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QDialogButtonBox;
class QLineEdit;

class QVCoreSaveStyleDialog : public QDialog {
  Q_OBJECT

 public:
  explicit QVCoreSaveStyleDialog(QWidget* parent = nullptr);
  ~QVCoreSaveStyleDialog() override;

  // The word for what is named ("Style", "Preset" ...), the window's title and the field's
  // placeholder.
  void configureUI(const QString& kindLabel, const QString& title, const QString& placeholder);
  // Puts a name in the field, all of it selected (a rename).
  void setName(const QString& name);
  // The typed name without its leading and trailing white space.
  QString getName() const;
  // Whether the name is taken: the negation of the name test (false without one).
  bool isStyleExists(const QString& name) const;
  // The message a name is refused with, empty when it may be kept.
  QString refusal(const QString& name) const;

  // True while a name is still free; the caller assigns it before exec().
  std::function<bool(const QString&)> nameTest;

 public slots:
  // Save: enabled for any typed text (white space too).
  void onTextChanged(const QString& text);
  // Closes accepted for a name that may be kept; otherwise shows why and stays open.
  void onAccepted();
  void onRejected();

 private:
  QLineEdit* fName;
  QDialogButtonBox* fButtons;
  QString fKindLabel;
};
