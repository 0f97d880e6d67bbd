// The dialog that asks for the name, print-size preset, size with its unit, resolution,
// colour profile and bit depth of a new blank image and builds the document from them.
#pragma once

#include <QDialog>
#include <QString>

struct __QVDoc;
namespace Ui {
class HMNewFileDialog;
}

class HMNewFileDialog : public QDialog {
  Q_OBJECT

 public:
  explicit HMNewFileDialog(QWidget* parent = nullptr);
  ~HMNewFileDialog() override;

  // Builds the document from the fields (replacing one built before); 0.
  int createDoc();
  // The document built, without a new reference; valid while the dialog lives.
  __QVDoc* getDoc() const { return mNewDoc; }
  // The size in whole pixels the fields ask for (a float, plus 0.5, truncated).
  int pixelWidth() const;
  int pixelHeight() const;
  // Why the name is refused, or empty when it is not (only where the name becomes a file name).
  QString nameProblem() const;

 public slots:
  // Closes with OK only when the name is usable and the size within the pixel limits.
  void accept() override;
  virtual void onAccepted();
  void onPresetIndexChanged(int index);
  void onSizeUnitChanged(char unit);
  void onSwapWidthAndHeightClicked();
  void onDensityUnitChanged(char unit);
  void onWidthChanged(double value);
  void onHeightChanged(double value);
  void onResolutionChanged(double value);
  void setCustomPreset();

 protected:
  // The name becomes a file name: refused names keep OK disabled, with a hint under the field.
  void setNameIsFileName(bool fileName);
  void updateWidthAndHeightEditControls(char unit);
  bool isPreset(int index) const;
  double sizeUnitValueToPixels(char unit, double value) const;
  void onNameEdited();

  Ui::HMNewFileDialog* mUi;
  __QVDoc* mNewDoc = nullptr;
  double mWidthInPixels = -1;
  double mHeightInPixels = -1;
  double mResolution = 300;
  bool mNameIsFileName = false;
};
