// The widget set's search field: a line edit with a search placeholder and a clear button.
#pragma once

#include <QLineEdit>

class ZarvoSearchEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit ZarvoSearchEdit(QWidget* parent = nullptr);
  ~ZarvoSearchEdit() override;
};
