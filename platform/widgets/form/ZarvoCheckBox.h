// The widget set's check box: a Qt check box in the theme's colours (the compare view's
// lock of pan and zoom).
#pragma once

#include <QCheckBox>

class ZarvoCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit ZarvoCheckBox(QWidget* parent = nullptr);
  ~ZarvoCheckBox() override;
};
