// Serving the event loop for a fixed time in the widget test binaries (WidgetTestSupport.h).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "WidgetTestSupport.h"

namespace widgettest {

void ServeEventsFor(int ms) {
  QElapsedTimer timer;
  timer.start();
  QTimer wake;
  wake.setTimerType(Qt::PreciseTimer);
  wake.setSingleShot(true);
  for (qint64 left = ms; left > 0; left = ms - timer.elapsed()) {
    wake.start(static_cast<int>(left));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace widgettest
