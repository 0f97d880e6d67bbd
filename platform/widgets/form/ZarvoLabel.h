// The widget set's label: a Qt label in the theme's text colour (the application's name in
// the left panel's header).
#pragma once

#include <QLabel>

class ZarvoLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ZarvoLabel(QWidget* parent = nullptr);
  ~ZarvoLabel() override;
};
