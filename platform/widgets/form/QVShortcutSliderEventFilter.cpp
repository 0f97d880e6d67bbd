// The slider's keyboard control: focus given to its track, the application's key presses and
// focus changes watched while it lasts.
#include "QVShortcutSliderEventFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QSlider>
#include <QWidget>

// Filters the whole application's events while switched on, but acts only on those sent to the
// track. setFlag installs the filter and moves the focus; a closing key or a lost focus goes
// through end, which switches off and emits finished, whereas setFlag(false) alone emits nothing.
QVShortcutSliderEventFilter::QVShortcutSliderEventFilter(QWidget* slider, QShortcut* shortcut, QObject* parent)
    : QObject(parent), fSlider(slider), fShortcut(shortcut) {
  if (slider) fTrack = qobject_cast<QSlider*>(slider) ? slider : static_cast<QWidget*>(slider->findChild<QSlider*>());
}

QVShortcutSliderEventFilter::~QVShortcutSliderEventFilter() {
  if (fOn && qApp) qApp->removeEventFilter(this);
}

QShortcut* QVShortcutSliderEventFilter::shortcut() const { return fShortcut.data(); }

void QVShortcutSliderEventFilter::setFlag(bool on) {
  if (on == fOn) return;
  fOn = on;
  if (!qApp) return;
  if (on) {
    qApp->installEventFilter(this);
    if (fTrack && fTrack->isEnabled()) fTrack->setFocus(Qt::ShortcutFocusReason);
  } else {
    qApp->removeEventFilter(this);
  }
}

void QVShortcutSliderEventFilter::end() {
  if (!fOn) return;
  // Switching off comes first: clearFocus sends the track a FocusOut, which would otherwise enter
  // end again and emit finished twice.
  setFlag(false);
  if (fTrack && fTrack->hasFocus()) fTrack->clearFocus();
  emit finished();
}

bool QVShortcutSliderEventFilter::eventFilter(QObject* watched, QEvent* event) {
  if (!fOn || !fTrack) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
      if (watched == fTrack) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
          end();
          // Consumed, so the closing key goes no further: an Escape the slider ignores would
          // otherwise pass to its parents and could close a dialog.
          return true;
        }
      }
      break;
    case QEvent::FocusOut:
      if (watched == fTrack) end();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
