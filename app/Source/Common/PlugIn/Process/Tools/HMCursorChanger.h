// Placeholder for the tool framework's cursor changer: sets the zoom-in, pan or arrow cursor on
// the widget it is bound to.
#pragma once

#include <QPointer>
#include <QWidget>

class HMCursorChanger {
 public:
  HMCursorChanger() = default;
  // Binds it to a widget (null unbinds); the cursor calls do nothing while unbound.
  void init(QWidget* widget) { fWidget = widget; }
  QWidget* widget() const { return fWidget.data(); }
  void setZoomInCursor();
  void setPanCursor();
  void setArrowCursor();

 private:
  QPointer<QWidget> fWidget;
};
