// The progress provider of the browse and edit modules: the application's progress manager over
// the module's window.
#pragma once

#include <QPointer>
#include <QWidget>

#include <atomic>

#include "IQVNDProgressProvider.h"

class PCNDProgressProvider : public IQVNDProgressProvider {
 public:
  explicit PCNDProgressProvider(QWidget* window) : fWindow(window) {}
  QVProgressRef makeProgress(const QString& title, bool cancelEnabled) override;
  void runProgress() override;
  void endProgress() override;

 protected:
  ~PCNDProgressProvider() override;

 private:
  QPointer<QWidget> fWindow;
  std::atomic<int> fHandle{0};        // the current run's handle; set before the worker starts
  QVProgressRef fProgress = nullptr;  // one reference; user-interface thread
};
