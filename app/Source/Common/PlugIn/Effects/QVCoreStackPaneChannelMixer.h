// The effects column's "Channel Mixer" pane: one output channel at a time, its red, green and
// blue weights and its constant, each slider gesture one undo step; with its styles.
#pragma once

#include <array>

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneChannelMixer;
}
class QAbstractButton;
class QButtonGroup;
class ZarvoHSliderEditWidget;

class QVCoreStackPaneChannelMixer : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the style row only; the pane binds its channel buttons and sliders itself.
  static const char* const kCtrlsR;
  // The filter key of output channel r's input i (0 red, 1 green, 2 blue, 3 constant).
  static QString mixtureKey(int output, int input);

  explicit QVCoreStackPaneChannelMixer(QWidget* parent = nullptr);
  ~QVCoreStackPaneChannelMixer() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;

  // The output channel shown (0 red, 1 green, 2 blue); 0 without a filter.
  int channel() const;

 private:
  // One step of a gesture on input i's slider: the value in hundredths; a finished step makes the
  // gesture's one undo step, named "<input> in <channel>", when any step changed the mixture.
  void mixtureChanging(int input, int value, bool finished);
  void onChannelSelected(QAbstractButton* button);
  // The slider's identity value: 100 for the shown channel's own input, else 0.
  int resetValue(int input) const;
  QVCoreStackItem* filter() const;

  Ui::QVCoreStackPaneChannelMixer* mUi = nullptr;
  QButtonGroup* mChannels = nullptr;
  std::array<QAbstractButton*, 3> mChannelButtons{};
  std::array<ZarvoHSliderEditWidget*, 4> mSliders{};
  // The gesture under way: the shown row's four values when it began.
  bool mPending = false;
  std::array<float, 4> mStart{};
};
