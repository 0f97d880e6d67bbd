// The import dialog's preset box as a menu: the named import presets ("*" after the current one
// while the dialog differs from it) and the commands "Update Preset With Current Settings",
// "Save New Preset..." and "Delete Preset..."; choosing a preset sets every option of the dialog.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class BRImportDlg;
class BRImportParams;
class BRImportPreset;
class ZarvoComboBox;

class BRImportDlgPresetController : public QObject {
  Q_OBJECT

 public:
  // box: the dialog's preset box (its rows are the controller's); placeholder: shown while no
  // preset is chosen.
  BRImportDlgPresetController(BRImportDlg* dialog, ZarvoComboBox* box, const QString& placeholder);
  ~BRImportDlgPresetController() override;

  // The rows refilled: the presets by name, a separator, the three commands (update and delete
  // disabled while there is no preset). The current preset's row is chosen again.
  void populatePresets();
  // The preset of that id chosen as the dialog opens with params (its last settings): the row
  // shows "*" when they differ, and the dialog keeps them. 0; the store's code.
  int setPreset(const QString& id, const BRImportParams* params);
  // The dialog's options changed: the current row's "*" follows them.
  void paramsChanged(const BRImportParams* params);
  // Sets the preset's parameters in the dialog: 0; 1005 for none.
  int applyPreset(const BRImportPreset* preset);
  // The preset chosen (empty: none) and whether the dialog differs from it.
  QString currentPresetId() const { return fCurrentId; }
  bool modified() const { return fModified; }
  // The row of the preset of that id (-1: none).
  int findIndex(const QString& id) const;

  // Test tooling: "import: presets X Y W H" of the box, and "import: preset row NAME X Y W H [*]"
  // for each row of the open list.
  void traceBox() const;
  void traceRows() const;
  // Test tooling: the name "Save New Preset..." gets, or the id "Delete Preset..." deletes, instead
  // of asking ("" cancels).
  static void setAskHook(std::function<QString(const QString& what)> hook);

  // What a preset keeps of the dialog's parameters: all but the source.
  static void stripSource(BRImportParams* params);

 private:
  void onActivated(int row);
  void handleRow(int row);
  void updatePreset();
  // 0 with the new preset's id, 0 with none (cancelled), or the failure's code (said once).
  int savePreset(QString& newId);
  int deletePreset();
  // The row of the id chosen, marked or not; none: the placeholder.
  void setPresetControl(const QString& id, bool modified);
  void setRowDirty(int row, bool modified);
  void clearMarks();
  void enableCommand(int fromEnd, bool enabled);
  void failed(const QString& what, int rc);

  BRImportDlg* fDialog;
  ZarvoComboBox* fBox;
  QString fPlaceholder;
  QString fUpdateText;
  QString fSaveText;
  QString fDeleteText;
  QString fCurrentId;
  bool fModified = false;
};
