// The effects column's "Black & White" pane: the photo in grey by six colours' responses or a
// channel mixer behind a colour filter, automatic responses and tone, a drag on a colour of the
// photo that lightens or darkens its grey, its brightness, contrast, toning, film grain and styles.
#pragma once

#include <QMap>
#include <QPointF>

#include <array>

#include "QVCoreStackPaneToning.h"

namespace Ui {
class QVCoreStackPaneBlackAndWhite;
}

class QVCoreStackPaneBlackAndWhite : public QVCoreStackPaneToning {
  Q_OBJECT

 public:
  // The control table: the six colour responses, the tone's brightness and contrast, the toner's
  // amounts, balance and preserve, the film grain and the style row; the toner wells are bound by hand.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneBlackAndWhite(QWidget* parent = nullptr);
  ~QVCoreStackPaneBlackAndWhite() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;

  QString resourceUrlPrefix() const override;
  KeyToDisplayNameMap colorKeyToDisplayNameMap() override;
  // Tab walks the table's fields with each toner hue after its place: detail, highlight hue,
  // highlight amount, balance, shadow hue, shadow amount.
  void setTabFocusList(const QList<QWidget*>& list) override;

  // How far a drag's pointer must be from where it last turned for one event to move a response
  // by 1 (its whole range is -1 to 1): in photo pixels at 100 %.
  static constexpr double kTargetDragPixels = 100000.0;
  // The brightness dropper, as the magic dropper reports it: a drag at `current` on a spot of
  // `band` (the six bands; -1 for a spot without colour), `anchor` where its horizontal direction
  // last turned. Each event adds (current.x - anchor.x) / kTargetDragPixels to that band's
  // response, within -1 to 1; the first opens the drag's one step.
  void targetBrightnessChanging(QPointF current, int band, QPointF anchor);
  // The release: the drag's step pushed, named after the slider it moved with its value, and the
  // session ended.
  void targetBrightnessChanged(int band);

 protected:
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;
  // The framework's style, then the conversion in use again: a colour-filter style moves the
  // responses and the channel mixer's filter, never switches between them.
  int applyStyleSettings(QVCoreStackBundle* target, CFDictionaryRef settings) override;

 private:
  // The conversion list's entries: the colour responses, or the channel mixer behind a filter.
  enum BWTypeIndex { kColorResponse = 0, kChannelMixer = 1 };
  int typeIndex() const;
  // The conversion list and the shown conversion's section as the bundle holds them.
  void updatePane();
  // A conversion chosen from the list: one step named after it.
  void onTypeComboBoxCurrentIndexChanged(int index);
  void onSwapColorsButtonClicked();
  // The two Auto toggles: on, the bundle's automatic responses (or tone) replace the user's, which
  // are kept; off, the kept ones come back. One step each; "Auto On" / "Auto Off".
  void onAutoColorResponseButtonClicked();
  void onAutoToneButtonClicked();
  void updateAutoButtons();
  // The brightness dropper's button: checked, the module's magic dropper session in its six-band
  // mode, reading the colour this effect is given; its end unchecks the button.
  void onTargetBrightnessButtonClicked();
  void clearTargetBrightnessButton();
  // The grain's sliders are off while the film is "None".
  void updateFilmGrain();

  Ui::QVCoreStackPaneBlackAndWhite* mUi = nullptr;
  // The brightness drag's step, open from its first event to its release (a session ended
  // without a release leaves it for the next drag), and the slider it moves.
  QVCoreStackCmdBundleChange* mTargetPending = nullptr;
  QWidget* mTargetSlider = nullptr;
  // The user's values that the automatic ones replaced, while each toggle is on: the six
  // responses; brightness, contrast, highlights, shadows, whites, blacks and detail.
  bool mAutoColorResponseSaved = false;
  std::array<float, 6> mSavedResponses{};
  bool mAutoToneSaved = false;
  std::array<float, 7> mSavedTone{};
  QMap<bool, QString> mAutoTexts;
};
