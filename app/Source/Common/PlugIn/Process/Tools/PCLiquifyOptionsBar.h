// The liquify tools' option bar: the brush's size (across, in the photo's pixels at 100 %) and
// strength (percent), whether a pen's pressure sets either, Show Mesh (the warp drawn as a bent grid over the photo), which strokes' marks
// show (all, or the one picked or under the pointer) and Delete (the stroke picked by its mark
// taken out); it reports changes by signals and shows the values the tool controller sets. While
// the tool is current a key (Shift+O) turns the marks between all strokes and the picked one's.
#pragma once

#include <QPointer>
#include <QShortcut>

#include "ZarvoToolOptionsBar.h"

class QCheckBox;
class QComboBox;
class ZarvoHSliderEditWidget;
class ZarvoToolButton;

class PCLiquifyOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  static constexpr int kMaxSize = 1000;

  explicit PCLiquifyOptionsBar(QWidget* parent = nullptr);
  ~PCLiquifyOptionsBar() override;

  // The brush's values shown without echoing signals.
  void setValues(int size, int strength);
  ZarvoHSliderEditWidget* sizeSlider() const { return fSize; }
  ZarvoHSliderEditWidget* strengthSlider() const { return fStrength; }
  QCheckBox* meshBox() const { return fMesh; }
  ZarvoToolButton* deleteButton() const { return fDelete; }
  QComboBox* overlayList() const { return fOverlay; }
  QCheckBox* penSizeBox() const { return fPenSize; }
  QCheckBox* penStrengthBox() const { return fPenStrength; }
  // The pen-pressure switches shown without echoing their signals.
  void setPenPressure(bool size, bool strength);
  // The overlay's choice shown without echoing its signal: the picked stroke's mark only, or all.
  void setSelectedOnly(bool selectedOnly);
  // Delete is offered while a stroke is picked.
  void setDeleteEnabled(bool enabled);
  // The window whose key turns the marks (the program's main window).
  void setShortcutWindow(QWidget* window) { fShortcutWindow = window; }
  // The tool current: the marks' key made (once); left: taken away.
  void orderIn() override;
  void orderOut() override;
  QShortcut* overlayShortcut() const { return fOverlayKey; }
  // The marks' key pressed: "All Strokes" becomes "Selected Stroke", any other choice "All Strokes".
  void toggleOverlay();

 signals:
  void sizeChanged(int size);
  void strengthChanged(int strength);
  void meshChanged(bool shown);
  void penSizeChanged(bool on);
  void penStrengthChanged(bool on);
  void selectedOnlyChanged(bool selectedOnly);
  void deleteClicked();

 private:
  ZarvoHSliderEditWidget* makeSlider(const QString& name, const QString& label, int low, int high);
  QCheckBox* makeBox(const QString& name, const QString& text);

  ZarvoHSliderEditWidget* fSize = nullptr;
  ZarvoHSliderEditWidget* fStrength = nullptr;
  QCheckBox* fMesh = nullptr;
  QCheckBox* fPenSize = nullptr;
  QCheckBox* fPenStrength = nullptr;
  QComboBox* fOverlay = nullptr;
  ZarvoToolButton* fDelete = nullptr;
  QPointer<QWidget> fShortcutWindow;
  QPointer<QShortcut> fOverlayKey;  // owned by the window while the tool is current
};
