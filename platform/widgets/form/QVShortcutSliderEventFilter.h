// Keyboard control of a pane slider called up by a shortcut: while on, the slider holds the focus
// (its arrow keys step it); Escape, Return or the focus moving elsewhere give it back.
#pragma once

#include <QObject>
#include <QPointer>

class QShortcut;
class QWidget;

class QVShortcutSliderEventFilter : public QObject {
  Q_OBJECT

 public:
  // slider: the pane's slider widget (one holding a QSlider); shortcut: the one that called it up
  // (may be null). Owned by parent.
  QVShortcutSliderEventFilter(QWidget* slider, QShortcut* shortcut, QObject* parent);
  ~QVShortcutSliderEventFilter() override;

  // On: the slider takes the focus and the filter watches the application's keys and focus; off:
  // it stops watching. Whether it is on.
  void setFlag(bool on);
  bool flag() const { return fOn; }
  QShortcut* shortcut() const;

 signals:
  // The keyboard control ended (Escape, Return, the focus left the slider).
  void finished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void end();

  QPointer<QWidget> fSlider;
  // The slider's track, held as a widget: a track being destroyed is a widget no longer a slider.
  QPointer<QWidget> fTrack;
  QPointer<QShortcut> fShortcut;
  bool fOn = false;
};
