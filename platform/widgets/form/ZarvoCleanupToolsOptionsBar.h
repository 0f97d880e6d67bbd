// The widget set's bar of the mask clean-up brushes (chisel, blur): a mode combo box, a size and
// an amount slider, and a reset button; changes are signalled, values shown without signals.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "ZarvoToolOptionsBar.h"

class QComboBox;
class ZarvoPopupSliderEditWidget;
class ZarvoSteppedPopupSliderEditWidget;
class ZarvoToolButton;

class ZarvoCleanupToolsOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // modes: the combo box's entries in index order, each with its mode's four-character code;
  // prefix names the controls (prefix + "Mode", "Size", "SizeEdit", "Amount", "AmountEdit",
  // "Reset").
  ZarvoCleanupToolsOptionsBar(const QList<QPair<QString, quint32>>& modes, const QString& prefix,
                              QWidget* parent = nullptr);
  ~ZarvoCleanupToolsOptionsBar() override;

  // The first entry of the mode's code (0 for a code not among them), and the code of an entry
  // (the first entry's for an index out of range).
  int modeToIndex(quint32 mode) const;
  quint32 indexToMode(int index) const;

  void setBrushModeIndexAndBlockSignals(int index);
  void setBrushSizeAndBlockSignals(int value);
  void setAmountAndBlockSignals(int value);
  void setResetVisible(bool visible);

  QComboBox* modeComboBox() const { return fMode; }
  ZarvoSteppedPopupSliderEditWidget* brushSizeWidget() const { return fSize; }
  ZarvoPopupSliderEditWidget* amountWidget() const { return fAmount; }
  ZarvoToolButton* resetButton() const { return fReset; }

 signals:
  void modeChanged(int index);
  void brushSizeChanging(int value);
  void brushSizeChanged(int value);
  void amountChanging(int value);
  void amountChanged(int value);
  void resetClicked();

 private:
  QList<quint32> fModeCodes;
  QComboBox* fMode;
  ZarvoSteppedPopupSliderEditWidget* fSize;
  ZarvoPopupSliderEditWidget* fAmount;
  ZarvoToolButton* fReset;
};
