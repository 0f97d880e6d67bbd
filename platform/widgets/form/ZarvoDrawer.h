// The widget set's drawer: the narrow bumper columns at the window's sides that hold tool
// wells and utility buttons.
#pragma once

#include <QWidget>

class ZarvoDrawer : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoDrawer(QWidget* parent = nullptr);
  ~ZarvoDrawer() override;
};
