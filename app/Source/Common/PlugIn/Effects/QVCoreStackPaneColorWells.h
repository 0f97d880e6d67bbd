// The base of the effect panes with colour wells bound by hand to three 0..255 keys of a filter
// (red, green, blue) or to one key of three shares 0..1: a pick previews live and is one step when
// accepted, a cancel restores; a well's hue slider turns its colour round the hue circle.
#pragma once

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <array>
#include <vector>

#include "QVCoreStackPane.h"

class QAbstractButton;
class QVColor;
class QVCoreStackItem;
class ZarvoColorPickerButton;
class ZarvoHSliderEditWidget;

class QVCoreStackPaneColorWells : public QVCoreStackPane {
  Q_OBJECT

 public:
  using Keys = std::array<const char*, 3>;

  QVCoreStackPaneColorWells(QWidget* parent, const char* filterID);
  ~QVCoreStackPaneColorWells() override;

  // Well `which`'s colour as the filter holds it (invalid without a filter).
  QColor color(int which) const;
  int reload() override;

 protected:
  // Binds the next well (its index is the order of binding) to the filter's keys; `step` names
  // its undo step.
  void bindColorWell(ZarvoColorPickerButton* well, const Keys& keys, const QString& step);
  // The same for a key of three shares 0..1 (red, green, blue; a share c shows as the level
  // trunc(c 255 + 0.5)).
  void bindColorWellShares(ZarvoColorPickerButton* well, const char* key, const QString& step);
  // A hue slider (0 to 359 degrees) of well `which`, bound after it: it shows the well colour's
  // hue (a grey keeps the slider where it is); moved, the well takes the colour of that hue at
  // its own saturation and value, live, one step named `step` with the hue; a double-click on its
  // caption gives the well the filter's default colour back, one step; a press held on the caption
  // shows that default until released, no step.
  void bindHueSlider(int which, ZarvoHSliderEditWidget* slider, const QString& step);
  // A dropper button of well `which`: checked, a one-shot eyedropper session in which the well
  // follows the colour under the pointer and the colour where it is released is the well's, one
  // step (the photo stays as it was while the pointer moves, so the dropper keeps sampling the
  // photo's own colours, not the ones the effect would make); the session's end unchecks it.
  // `composite`: the composite eyedropper, which samples the picture as shown, effects and all.
  void bindWellDropper(int which, QAbstractButton* dropper, bool composite = false);
  // The colours of a hue track, round the circle from red to red.
  static QList<QColor> hueTrack();
  QVCoreStackItem* filter() const;
  // A filter key's value, read or written by its name, no step.
  static int intParam(const QVCoreStackItem* item, const char* key);
  static float floatParam(const QVCoreStackItem* item, const char* key);
  static void setIntParam(QVCoreStackItem* item, const char* key, int value);
  static void setFloatParam(QVCoreStackItem* item, const char* key, float value);
  // Writes the colour to well `which`'s keys, no step.
  void writeColor(int which, const QColor& color);
  // The first two wells' colours traded as one step named `step` (none when they are alike),
  // then the pane shown anew.
  void swapColors(const QString& step);

  // A live colour of well `which` (the first opens the gesture), its settled colour (one step,
  // or none when it settles where it began) and a cancel (the colour from before, no step): what
  // the well's own picker reports, and what the pane's other colour controls report too.
  void onColorChanging(int which, const QColor& color);
  void onColorChanged(int which, const QColor& color);
  // The same, the step named `step` with `value`.
  void onColorChanged(int which, const QColor& color, const QString& step, const QString& value);
  void onColorCanceled(int which);
  // The colour the dropper was let go on, for well `which`: that well's colour as one step, unless
  // the pane says otherwise.
  virtual void dropperPicked(int which, const QColor& color);

 private:
  struct Well {
    ZarvoColorPickerButton* button = nullptr;
    Keys keys{};
    bool shares = false;  // keys[0] holds the three shares
    QString step;
    ZarvoHSliderEditWidget* hue = nullptr;
  };
  // Well `which`'s colour turned to hue h; its default colour (the filter's, no step).
  QColor colorWithHue(int which, int h) const;
  void resetColor(int which);
  void hueHoldPressed(int which);
  void onDropperClicked(bool checked);
  void onDropperColorChanging(const QVColor& color);
  void onDropperColorChanged(const QVColor& color);
  void onDropperCleared();

  QAbstractButton* mDropper = nullptr;
  int mDropperWell = 0;
  bool mDropperComposite = false;
  QList<QMetaObject::Connection> mDropperConnections;

  // Off while a hue slider's own step is shown: the slider keeps the hue it was let go at.
  bool mHueFollows = true;

  const char* mFilterID;
  std::vector<Well> mWells;
  // A pick under way: the colour it began from.
  bool mColorPending = false;
  QColor mColorStart;
};
