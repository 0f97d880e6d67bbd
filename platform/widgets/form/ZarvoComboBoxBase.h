// The widget set's combo box base: a Qt combo box that the application's unit and option lists
// derive from; it adds nothing of its own but the widget set's look.
#pragma once

#include <QComboBox>

class ZarvoComboBoxBase : public QComboBox {
  Q_OBJECT

 public:
  explicit ZarvoComboBoxBase(QWidget* parent = nullptr);
  ~ZarvoComboBoxBase() override;
};
