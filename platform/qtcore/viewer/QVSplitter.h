// The framework's splitter: a Qt splitter whose handle is drawn in the window's background, so
// the panels it divides read as separate areas.
#pragma once

#include <QSplitter>

class QVSplitter : public QSplitter {
  Q_OBJECT

 public:
  explicit QVSplitter(QWidget* parent = nullptr);
  explicit QVSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);
  ~QVSplitter() override;
};
