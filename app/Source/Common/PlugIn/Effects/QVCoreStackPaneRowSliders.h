// The base of the effect panes that show one row of their filter's settings at a time (an
// output channel, a tonal range): row buttons choose the row without a step, and sliders bound
// by the pane itself edit its settings, one undo step per settled gesture; a double-click on a
// caption resets its setting, a press held on it previews the reset.
#pragma once

#include <vector>

#include "QVCoreStackPane.h"

class QAbstractButton;
class QButtonGroup;
class ZarvoHSliderEditWidget;

class QVCoreStackPaneRowSliders : public QVCoreStackPane {
  Q_OBJECT

 public:
  int reload() override;
  // The row shown (clamped to the row buttons); 0 without a filter.
  int row() const;

 protected:
  // One slider of the row: a stored value w shows as w * scale truncated toward zero, a slider
  // value v stores v / scale.
  struct Setting {
    ZarvoHSliderEditWidget* slider;
    float scale;
  };
  // filterID: the bundle's filter; rowKey: its integer key of the row shown.
  QVCoreStackPaneRowSliders(QWidget* parent, const char* filterID, const char* rowKey);
  // Binds the row buttons (button r shows row r) and the settings' sliders (slider s edits
  // setting s); from the derived pane's constructor, after its form is built.
  void bindRows(const std::vector<QAbstractButton*>& rows, const std::vector<Setting>& settings);

  // The filter key of a row's setting.
  virtual QString settingKey(int row, int setting) const = 0;
  // The history name of a step on a row's setting.
  virtual QString stepName(int row, int setting) const = 0;
  // The value a double-click on the setting's caption gives back; 0 unless the pane says.
  virtual float resetValue(int row, int setting) const;
  // After the row's values are shown (a swatch of the row, say).
  virtual void rowShown() {}

  QVCoreStackItem* filter() const;
  QAbstractButton* rowButton(int row) const { return mRows[size_t(row)]; }
  ZarvoHSliderEditWidget* settingSlider(int setting) const { return mSettings[size_t(setting)].slider; }

 private:
  // One step of a gesture on a setting's slider; a finished step makes the gesture's one undo
  // step, named by stepName, when it settles away from where it began.
  void settingChanging(int setting, int value, bool finished);
  void settingReset(int setting);
  // A press held on the setting's caption: the setting at its reset value until released (the
  // framework's hold command undoes it then), no step.
  void settingHoldPressed(int setting);
  void onRowSelected(QAbstractButton* button);
  float stored(int setting, int value) const;

  const char* mFilterID;
  const char* mRowKey;
  QButtonGroup* mRowGroup = nullptr;
  std::vector<QAbstractButton*> mRows;
  std::vector<Setting> mSettings;
  // The gesture under way: the shown row's values when it began.
  bool mPending = false;
  std::vector<float> mStart;
};
