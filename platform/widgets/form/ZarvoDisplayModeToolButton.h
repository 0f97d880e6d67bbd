// The widget set's display-mode button of the editing footer: single, split or side-by-side
// preview, chosen from its menu.
#pragma once

#include <QToolButton>

class ZarvoDisplayModeToolButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ZarvoDisplayModeToolButton(QWidget* parent = nullptr);
  ~ZarvoDisplayModeToolButton() override;
};
