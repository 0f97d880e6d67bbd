// The filter panes' check that a handler runs on the user-interface thread, where everything of
// the panes runs.
#pragma once

#include <QCoreApplication>
#include <QThread>

inline void QVCoreStackPaneAssertMainThread() {
  Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
}
