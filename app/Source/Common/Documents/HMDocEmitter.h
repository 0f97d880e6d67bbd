// The signal object each layered document owns: it carries the plug-in framework's draw
// messages to the views.
#pragma once

#include <QObject>

#include "KTZDoc.h"

class HMDocEmitter : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  void emitDrawMsg(KTZDrawMsg& msg) { emit drawMsg(msg); }

 signals:
  void drawMsg(const KTZDrawMsg& msg);
};
