// The dialog that asks for a new canvas size of the document open for editing: width and
// height in inches, centimetres or pixels, the resolution per inch or per centimetre, locked
// proportions; Apply remembers the size unit in the settings.
#pragma once

#include <QDialog>

#include "QVGeometry.h"

class HMDoc;
struct __QVDoc;
namespace Ui {
class HMCanvasSizeDialog;
}

class HMCanvasSizeDialog : public QDialog {
  Q_OBJECT

 public:
  // The document and the current canvas rectangle (may be null) stay the caller's.
  HMCanvasSizeDialog(QWidget* parent, HMDoc* doc, const _QVRectF* canvasRect);
  ~HMCanvasSizeDialog() override;

  // Fills the dialog from the document; 0, or 1005 without a document (the fields stay empty).
  int initialize();
  // The new size in whole pixels (width, height).
  _QVSize canvasSize() const;

  // The resolution in pixels per inch and the density unit last shown: the document's before
  // the run, the new ones after an Apply.
  double mResolution = 72;
  int mDensityUnit = 1;

 public slots:
  void onAccepted();
  void onSizeUnitChanged(char unit);
  void onDensityUnitChanged(char unit);
  void onWidthChanged(double value);
  void onHeightChanged(double value);
  void onResolutionChanged(double value);
  void onResetButtonPressed();

 private:
  void updateWidthAndHeightEditControls(char unit);
  double sizeUnitValueToPixels(char unit, double value) const;
  _QVSize ReferenceSize() const;

  Ui::HMCanvasSizeDialog* mUi;
  HMDoc* mDoc;
  __QVDoc* mNativeDoc = nullptr;
  float mCanvasRect[4] = {0, 0, 0, 0};  // x, y, width, height in pixels
  int mOriginalSize[2] = {0, 0};
  const _QVRectF* mInitialRect;
  bool mWidthEdited = false;
  bool mHeightEdited = false;
};
