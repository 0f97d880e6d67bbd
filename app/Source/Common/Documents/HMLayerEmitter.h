// The signal object every layer owns; it declares no signals yet.
#pragma once

#include <QObject>

class HMLayerEmitter : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
};
