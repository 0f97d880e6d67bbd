// The widget set's soft-proof button of the editing footer: turns the printer simulation on and
// off, checkable.
#pragma once

#include <QToolButton>

class ZarvoSoftProofToolButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ZarvoSoftProofToolButton(QWidget* parent = nullptr);
  ~ZarvoSoftProofToolButton() override;
};
