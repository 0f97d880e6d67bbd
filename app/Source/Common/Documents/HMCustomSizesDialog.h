// The dialog that edits the user's custom crop and document-size presets as table rows (name,
// width, height, units), refuses duplicate names and empty values, and on OK hands the whole
// custom list back to the crop presets.
#pragma once

#include <QDialog>
#include <QSet>
#include <QString>
#include <QStringList>
#include <set>
#include <vector>

#include "KTZCropContext.h"

class KTZCropPresets;
class KTZCropToolData;
class HMCustomSizesDialogDelegate;
class QLineEdit;
namespace Ui {
class HMCustomSizesDialog;
}

class HMCustomSizesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit HMCustomSizesDialog(QWidget* parent = nullptr);
  ~HMCustomSizesDialog() override;

  // Shows the presets of the context's kind, runs modally and, on OK, replaces the custom list
  // with the presets set aside followed by the rows in table order. Returns 0.
  int run(KTZCropPresets* presets, const QString& defaultUnits, float defaultWidth, float defaultHeight,
          KTZCropContext context);

  int numRows() const;
  void setUnitsList(const std::vector<QString>& units) { mUnitsList = units; }
  const std::vector<QString>& unitsList() const { return mUnitsList; }
  void setDefaultWidthHeightUnits(float width, float height, const QString& units);

 public slots:
  // Closes with OK only when every value is there and every name is unique.
  void accept() override;

 protected:
  // Asks which unit a units cell takes: a menu at the mouse with one entry per name; the
  // chosen text, or empty when none was chosen.
  virtual QString chooseUnit(const QStringList& names);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void onAddButtonClicked();
  void onRemoveButtonClicked();
  void onDuplicateButtonClicked();
  void onTableWidgetCellClicked(int row, int column);
  void onTableWidgetCellChanged(int row, int column);
  void onTableWidgetCurrentCellChanged(int row, int column, int previousRow, int previousColumn);

 private:
  void addRow(const KTZCropToolData* record);
  KTZCropToolData* createDataForRow(int row) const;
  bool checkForDuplicatePresetName(int row);
  QLineEdit* getNameLineEditWidget(QString& name, bool isNew, bool isCopy);
  QString getPresetName(int row) const;
  void setPresetNameCell(int row, bool edit);
  bool emptyFields() const;
  bool canSave();
  void setPlainCell(int row, int column, const QString& text, bool editable);
  void rebuildNameSet(int exceptRow);
  void placeNameEditor(int row, QLineEdit* editor);

  Ui::HMCustomSizesDialog* mUi;
  float mDefaultWidth = 0;
  float mDefaultHeight = 0;
  QString mDefaultUnits;
  std::vector<QString> mUnitsList;
  std::set<QString> mNameSet;
  int mEditRow = -1;
  std::vector<KTZCropToolData*> mKeptPresets;
  std::set<QString> mKeptNames;
  HMCustomSizesDialogDelegate* mDelegate;
  QString mRatioName;
};
