// The effects column's "Film Grain" pane: the film whose grain picture is used (or the seeded
// grain, "None"), the grain's amount and size, and its row of the program's film-grain styles.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneFilmGrain;
}

class QVCoreStackPaneFilmGrain : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the film, the amount, the size and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneFilmGrain(QWidget* parent = nullptr);
  ~QVCoreStackPaneFilmGrain() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reinitialize(_QVCoreStackPaneParams& params) override;

 protected:
  Ui::QVCoreStackPaneFilmGrain* mUi = nullptr;
};
