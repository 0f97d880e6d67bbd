// The resize module's Film Grain pane and its reduced form for an image-editor host.
#include "GDPaneFilmGrain.h"

#include "QVLog.h"

GDPaneFilmGrain::GDPaneFilmGrain(QWidget* parent) : QVCoreStackPaneFilmGrain(parent) {}

int GDPaneFilmGrain::configureForPhotoshop() {
  if (!mUi) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  for (const char* name : {"styleGroupWidget", "filmGrainComboBox", "filmLabel", "sizeSlider", "line"})
    if (QWidget* widget = findChild<QWidget*>(QString::fromLatin1(name))) widget->hide();
  return 0;
}
