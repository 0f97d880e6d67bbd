// The super select tool's option bar: what Add adds (a button whose menu is the tool's filter
// menu), the mode (the new filter's mask the parts picked, or all but them), the feather of the
// filter last added, Add (the parts picked as the chosen filter's mask), Done, and a line that says
// how many parts are picked or why the tool cannot work. It tells its clicks by signals; the tool
// controller binds them to the tool and shows its state.
#pragma once

#include "ZarvoToolOptionsBar.h"

class QLabel;
class QMenu;
class ZarvoComboBox;
class ZarvoHSliderEditWidget;
class ZarvoToolButton;

class PCSuperSelectOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The bar "P2ss"; its controls "superSelect…".
  explicit PCSuperSelectOptionsBar(QWidget* parent = nullptr);
  ~PCSuperSelectOptionsBar() override;

  // The tool's state shown (note empty: the count of the parts picked is shown instead).
  // The feather control is enabled only when feather is 0 or more.
  void updateSuperSelectControls(bool running, bool canAdd, int picked, bool paintOut, int feather,
                                 const QString& note);
  // The filter button: its menu (not owned; null: none) and the name of what Add adds.
  void setFilterMenu(QMenu* menu);
  void setApplyText(const QString& text);
  ZarvoToolButton* filterButton() const { return fFilter; }
  // The developer's controls: shown only while the segment-info switch is on (Rebuild Mask, the
  // two dumps), with the segment under the pointer and the last one's outcome; Dump Refine only
  // when Add could add.
  void setDiagnostics(bool shown, bool canDumpMask, const QString& segment, const QString& note);
  ZarvoToolButton* dumpSegmentsButton() const { return fDumpSegments; }
  ZarvoToolButton* dumpMaskButton() const { return fDumpMask; }
  ZarvoToolButton* rebuildMaskButton() const { return fRebuildMask; }
  QLabel* segmentLabel() const { return fSegment; }

  ZarvoToolButton* addButton() const { return fAdd; }
  ZarvoToolButton* doneButton() const { return fDone; }
  ZarvoComboBox* modeCombo() const { return fMode; }
  ZarvoHSliderEditWidget* featherSlider() const { return fFeather; }
  QLabel* noteLabel() const { return fNote; }

 signals:
  void dumpSegmentsClicked();
  void dumpMaskClicked();
  void rebuildMaskClicked();
  void addClicked();
  void paintOutChosen(bool paintOut);
  void doneClicked();
  // The feather moving (each step of a drag) and settled.
  void featherChanging(int value);
  void featherChanged(int value);

 private:
  ZarvoToolButton* makeButton(const QString& name, const QString& text);

  ZarvoToolButton* fFilter = nullptr;
  ZarvoToolButton* fDumpSegments = nullptr;
  ZarvoToolButton* fDumpMask = nullptr;
  ZarvoToolButton* fRebuildMask = nullptr;
  QLabel* fSegment = nullptr;
  ZarvoToolButton* fAdd = nullptr;
  ZarvoToolButton* fDone = nullptr;
  ZarvoComboBox* fMode = nullptr;
  ZarvoHSliderEditWidget* fFeather = nullptr;
  QLabel* fNote = nullptr;
};
