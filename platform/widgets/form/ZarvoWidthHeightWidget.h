// The widget set's size fields of an option bar: a width and a height with the button that swaps
// them, the unit they are in, and a resolution with its unit; setters change a field silently.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class ZarvoSwapDimensionsButton;

class ZarvoWidthHeightWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoWidthHeightWidget(QWidget* parent = nullptr);
  ~ZarvoWidthHeightWidget() override;

  // The names of the two unit lists, by position.
  void setUnitNames(const QStringList& names);
  void setResolutionUnitNames(const QStringList& names);
  // Each shows a value without emitting; decimals as the unit wants them.
  void setWidthAndBlockSignals(double value);
  void setHeightAndBlockSignals(double value);
  void setDecimalsAndBlockSignals(int decimals);
  void setUnitsAndBlockSignals(int position);
  void setResolutionAndBlockSignals(int value);
  void setResolutionUnitsAndBlockSignals(int position);
  // The resolution and its unit only matter for units of length.
  void setResolutionVisible(bool visible);
  // The unit list shown or not; the fields, the swap button, the unit list and the resolution
  // taking input or not.
  void setUnitsVisible(bool visible);
  void setWidthHeightEnabled(bool enabled);
  void setSwapEnabled(bool enabled);
  void setUnitsEnabled(bool enabled);
  void setResolutionEnabled(bool enabled);

  QDoubleSpinBox* widthField() const;
  QDoubleSpinBox* heightField() const;
  QComboBox* unitsBox() const;
  QWidget* swapButton() const;

 signals:
  // A value typed and committed (Return or leaving the field), or a position chosen.
  void widthChangedSignal(double value);
  void heightChangedSignal(double value);
  void flipWidthHeightClickedSignal();
  void dimensionUnitsChangedSignal(int position);
  void resolutionChangedSignal(int value);
  void resolutionUnitsChangedSignal(int position);

 private:
  QPointer<QDoubleSpinBox> fWidth;
  QPointer<QDoubleSpinBox> fHeight;
  QPointer<ZarvoSwapDimensionsButton> fSwap;
  QPointer<QComboBox> fUnits;
  QPointer<QLabel> fAt;
  QPointer<QDoubleSpinBox> fResolution;
  QPointer<QComboBox> fResolutionUnits;
};
