// The widget set's scroll area: a Qt scroll area without a frame, around the panes and the
// tool option bars.
#pragma once

#include <QScrollArea>

class ZarvoScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit ZarvoScrollArea(QWidget* parent = nullptr);
  ~ZarvoScrollArea() override;
};
