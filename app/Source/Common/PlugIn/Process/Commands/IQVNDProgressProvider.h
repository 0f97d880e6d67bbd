// The progress window a multi-photo settings command runs its passes under: opened with a title,
// run modally on the user-interface thread, ended from either thread (twice per pass is fine).
#pragma once

#include <QString>

#include "CBaseCore.h"
#include "QVProgress.h"

class IQVNDProgressProvider : public CBaseCore {
 public:
  // Titles and opens the window (Cancel offered or not); the run's progress object, lent until
  // the next makeProgress.
  virtual QVProgressRef makeProgress(const QString& title, bool cancelEnabled) = 0;
  // The modal run; returns once the progress has ended.
  virtual void runProgress() = 0;
  // Ends the progress and closes the window; ending an ended progress does nothing.
  virtual void endProgress() = 0;

 protected:
  ~IQVNDProgressProvider() override = default;
};
