// The effects column's "Channel Mixer" pane: one output channel at a time, its red, green and
// blue weights and its constant, each slider gesture one undo step; with its styles.
#pragma once

#include "QVCoreStackPaneRowSliders.h"

namespace Ui {
class QVCoreStackPaneChannelMixer;
}

class QVCoreStackPaneChannelMixer : public QVCoreStackPaneRowSliders {
  Q_OBJECT

 public:
  // The control table: the style row only; the pane binds its channel buttons and sliders itself.
  static const char* const kCtrlsR;
  // The filter key of output channel r's input i (0 red, 1 green, 2 blue, 3 constant).
  static QString mixtureKey(int output, int input);

  explicit QVCoreStackPaneChannelMixer(QWidget* parent = nullptr);
  ~QVCoreStackPaneChannelMixer() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  // The output channel shown (0 red, 1 green, 2 blue).
  int channel() const { return row(); }

 protected:
  QString settingKey(int row, int setting) const override { return mixtureKey(row, setting); }
  // "<input> in <channel>", as Red in Green.
  QString stepName(int row, int setting) const override;
  // The identity mix: 1.00 for the channel's own input, 0 for the others and the constant.
  float resetValue(int row, int setting) const override { return row == setting ? 1.0f : 0.0f; }

 private:
  Ui::QVCoreStackPaneChannelMixer* mUi = nullptr;
};
