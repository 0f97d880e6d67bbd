// The empty page that stands for a module's environment in the main window's module stack; it
// has no state or behaviour of its own.
#pragma once

#include <QMetaType>
#include <QWidget>

class HMEnvView : public QWidget {
  Q_OBJECT

 public:
  explicit HMEnvView(QWidget* parent = nullptr);
};

Q_DECLARE_METATYPE(HMEnvView*)
