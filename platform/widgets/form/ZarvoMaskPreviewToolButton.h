// The widget set's mask button of the editing footer: shows the mask of the current layer or
// adjustment, checkable.
#pragma once

#include <QToolButton>

class ZarvoMaskPreviewToolButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ZarvoMaskPreviewToolButton(QWidget* parent = nullptr);
  ~ZarvoMaskPreviewToolButton() override;
};
