// The modal dialog that reports an error code, above all when a document cannot be opened:
// titled after the active module, with an explanation for an unsupported graphics card.
#pragma once

#include "ZarvoErrorDialog.h"

class HMErrorDialog : public ZarvoErrorDialog {
  Q_OBJECT

 public:
  // The graphics card configuration is not supported.
  static constexpr int kUnsupportedVideoCard = 1018;

  // Over the active main window; the caller shows it.
  HMErrorDialog(const QString& message, int code);
  ~HMErrorDialog() override;
};
