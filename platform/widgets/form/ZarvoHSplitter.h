// The widget set's horizontal splitter between the side panels and the middle panel; its
// children cannot be collapsed away.
#pragma once

#include <QSplitter>

class ZarvoHSplitter : public QSplitter {
  Q_OBJECT

 public:
  explicit ZarvoHSplitter(QWidget* parent = nullptr);
  ~ZarvoHSplitter() override;
};
