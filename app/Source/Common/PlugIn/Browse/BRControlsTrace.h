// The start-up trace's lines of the window's controls ("browse: control NAME X Y W H enabled|disabled")
// for the program tests, written again whenever a control's box on the screen or its state changes.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class QEvent;

class BRControlsTrace : public QObject {
  Q_OBJECT

 public:
  using Sink = std::function<void(const QString&)>;
  using Control = QPair<QString, QWidget*>;
  // Lines go to sink (the start-up trace).
  BRControlsTrace(QObject* parent, Sink sink);

  // Follows controls (trace name, widget; a null widget is left out) and writes every one's line
  // now. A layout settles after the events that ask for it: a control moved or resized later,
  // directly or by any widget it lies in, shown, hidden, enabled or disabled gets its line again,
  // so that the last line of each name is where it is. Called again, it follows the new list.
  void follow(const QList<Control>& controls);

  // "browse: control NAME X Y W H enabled|disabled": its box in global coordinates; a control
  // that is hidden or cannot be used says disabled.
  static QString line(const QString& name, const QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watchUpTo(QWidget* widget);
  // The lines that changed since they were last written (all when everything).
  void write(bool everything);
  Sink mSink;
  QList<QPair<QString, QPointer<QWidget>>> mControls;
  QHash<QString, QString> mWritten;
  QSet<QObject*> mWatched;
  bool mQueued = false;
};
