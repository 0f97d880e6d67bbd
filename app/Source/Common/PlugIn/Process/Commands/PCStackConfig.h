// The edit module's stack configuration runner: the configuration's operations run on a thread
// of their own while the main thread shows a progress window without Cancel and swallows the
// user's input with a beep.
#pragma once

#include <QThread>

#include "QVCoreStackConfig.h"

class PCStackConfig : public QThread, public QVCoreStackConfig {
  Q_OBJECT

 public:
  PCStackConfig();
  // The caller lets apply return first.
  ~PCStackConfig() override;

  // Runs the operations (main thread) and answers their result; without operations the stored
  // result at once, showing nothing.
  int apply() override;
  // The progress window's handle while apply runs (0 otherwise).
  int progressHandle() const { return fHandle; }

 protected:
  void run() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int fHandle = 0;
};
