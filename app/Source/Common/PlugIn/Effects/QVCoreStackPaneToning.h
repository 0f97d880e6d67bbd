// The base of the panes whose filter tones the photo with a highlight and a shadow colour (black
// and white, antique): their preset list chooses a toning as one step, and shows "Custom" after
// the presets while the toning matches none.
#pragma once

#include "QVCoreStackPaneColorData.h"
#include "QVCoreStackPaneColorWells.h"

class QVCoreStackPaneToning : public QVCoreStackPaneColorWells, public QVCoreStackPaneColorData {
  Q_OBJECT

 public:
  // The list entry shown while the toning matches no preset.
  static const char* const kCustomStr;
  // The filter's toning keys: the balance and the two amounts (floats 0..1), and each colour's
  // three 0..255 keys.
  struct ToningKeys {
    const char* balance;
    const char* hiliteAmount;
    const char* shadowAmount;
    Keys hiliteColour, shadowColour;
  };

  ZarvoComboBox* colorComboBox() const override { return mList; }

 protected:
  // stepFormat names a chosen preset's step ("Toner %1").
  QVCoreStackPaneToning(QWidget* parent, const char* filterID, const ToningKeys& keys, const QString& stepFormat);
  ~QVCoreStackPaneToning() override;
  // Fills the list with the presets and binds it; from the derived pane's constructor, whose
  // destructor releases the list's presets (releaseComboBoxColorData) before its form goes.
  void bindTonerList(ZarvoComboBox* list);
  // The filter's toning as a preset record (amounts and balance to the presets' hundredths).
  ColorData toning() const;
  // Selects the preset the toning matches, or "Custom" when none.
  void updateTonerList();

 private:
  // A preset is taken when chosen; moving through the open list previews nothing, so a list
  // closed without a choice leaves the toning as it was.
  void onTonerChosen(int index);
  QColor colourOf(const Keys& keys) const;
  void writeColour(const Keys& keys, const QColor& colour);

  ToningKeys mKeys;
  QString mStepFormat;
  ZarvoComboBox* mList = nullptr;
};
