// The token editor of a naming template: its fields shown as boxes, an Add Token menu of the
// naming fields (and a box's own menu to swap its field), the example it gives for the export's
// first photo, the first number, and the naming presets of its kind (chosen, updated, renamed,
// saved and deleted from their combo box).
#pragma once

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "CBaseCore.h"
#include "HMRenameEngine.h"
#include "HMRenameRules.h"
#include "QVQtPath.h"
#include "ZarvoTokenField.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

class HMRenameWidget : public QWidget {
  Q_OBJECT

 public:
  // What the example is made from: the output's extension (without the dot), the number of
  // files the export writes, the photo the example names (its record and size) and the folder
  // the names go into.
  struct ExampleContext_t {
    QString extension;
    int totalCount = 0;
    HMRenameEngine::RenameEngineContext photo;
    QVQtPath folder;
  };

  // The presets of styleCategory are the ones this editor's style id names.
  HMRenameWidget(const std::string& styleCategory, QWidget* parent);
  ~HMRenameWidget() override;

  // The extension's case box (a folder path has none).
  void showExtensionControls(bool show);
  // True: the template gives folder levels below the destination, not a file name.
  void setPathMode(bool on);
  bool pathMode() const { return fPathMode; }
  void setPlaceholderText(const QString& text);
  // Keys the Add Token menu and a box's menu leave out.
  void setDisabledFields(const std::vector<QString>& keys);

  // Shows the rules without reporting a change; rules of a naming preset make it the current
  // preset (its entry chosen, "*" before it when the rules differ from what is stored).
  void fillParams(HMRenameRules* rules);
  // Writes template, extension case and first number back, marking the rules changed only for
  // values that differ.
  void getParams(HMRenameRules* rules);
  // The current naming preset's id (empty without one).
  std::string styleGuid() const;
  const std::string& styleCategory() const { return fStyleCategory; }
  QString getRenameText() const;

  void setContext(const ExampleContext_t& context);
  // The example for the context: the folder path with the levels the template gives, or the
  // file name with its extension. A template the fields cannot fill is shown as typed. A
  // context without a photo names the sample photo instead.
  void updateExample();
  // A photo made for examples only, when a host has none to show: "_DSC0001.JPG" taken now,
  // five stars and liked, 6000 x 4000, with a camera, an author and a place, so that every
  // common field gives a value.
  static HMRenameEngine::RenameEngineContext sampleContext();
  QString exampleText() const { return fExample; }

  ZarvoTokenField* templateEdit() const { return fTemplate; }
  QLabel* startNumberLabel() const { return fStartLabel; }
  QToolButton* addTokenButton() const { return fAddToken; }
  QSpinBox* startNumberBox() const { return fStart; }
  QCheckBox* extensionBox() const { return fUppercase; }
  QLabel* exampleLabel() const { return fExampleLabel; }
  QComboBox* presetsBox() const { return fPresets; }

 signals:
  void paramsChanged();

 private:
  void insertToken(const QString& key);
  // The Add Token menu, rebuilt for the disabled keys.
  void rebuildTokenMenu();
  // A box's arrow clicked: the field menu at point, the chosen field taking the box's place.
  void onTokenMenuClicked(const QPoint& point, int position);
  // The first number is shown only for a template with a sequence field.
  void updateStartNumberState();
  // An entry of the presets box chosen: a preset shown, or a command carried out.
  void onStylesChanged(int index);
  // The current preset's entry marked "*" when the shown rules differ from the stored ones.
  void updateStyleState();
  // The entry of the preset chosen without a signal, marked or not.
  void setStyleControl(const std::string& guid, bool modified);
  void refillPresets();
  void enableCommand(const QString& text, bool enabled);
  void updateCurrentStyle();
  void renameCurrentStyle();
  void deletePreset();
  // Every edit: the mark, the example, the signal.
  void edited();

  std::string fStyleCategory;
  bool fPathMode = false;
  bool fShowExtension = true;
  ExampleContext_t fContext;
  QString fExample;
  std::vector<QString> fDisabledFields;
  // Holds the Add Token menu and its submenus.
  QWidget* fTokenMenus = nullptr;
  ZarvoTokenField* fTemplate;
  QToolButton* fAddToken;
  QLabel* fStartLabel;
  QSpinBox* fStart;
  QCheckBox* fUppercase;
  QLabel* fExampleLabel;
  QComboBox* fPresets;
  // The naming preset the editor shows (null: none).
  QVRef<HMRenameRules> fCurrent;
};
