// The slider interface of the widget set's pane sliders: the track's gradient colours, the
// activation look and the caption, whatever kind of slider carries them.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

class IQVSliderWidget {
 public:
  virtual ~IQVSliderWidget() = default;
  // Colour stops of the track, left to right; an empty list draws the plain track.
  virtual void setGradientColors(const QList<QColor>& colors) = 0;
  virtual QList<QColor> gradientColors() const = 0;
  virtual void setActivated(bool activated) = 0;
  virtual void setSliderLabelText(const QString& text) = 0;
  virtual QString sliderLabelText() const = 0;
};
