// The question whether a selected photo is added as new layers to the open photo or opens as a
// new photo.
#pragma once

#include "ZarvoMessageBox.h"

class QPushButton;

class HMImageAlreadyOpenMessageBox : public ZarvoMessageBox {
  Q_OBJECT

 public:
  explicit HMImageAlreadyOpenMessageBox(QWidget* parent);

  bool addButtonClicked() const;
  bool newButtonClicked() const;

 private:
  QPushButton* fAdd = nullptr;
  QPushButton* fNew = nullptr;
};
