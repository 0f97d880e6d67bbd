// Whether the calling thread is the one the model is changed on (the application's main thread;
// any thread while no application object exists, as in a tool or a test without one).
#pragma once

#include <QCoreApplication>
#include <QThread>

inline bool QVStackOnMainThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}
