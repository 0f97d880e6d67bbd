// The widget set's tool options bar: the row of a tool's settings shown above the preview while
// the tool is current; a module makes one per tool and hands it to the host with the button.
#pragma once

#include <QWidget>

class ZarvoToolOptionsBar : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoToolOptionsBar(QWidget* parent = nullptr);
  ~ZarvoToolOptionsBar() override;

  // The bar's tool became current, or stopped being current; a bar that follows its tool
  // replaces them (nothing by default).
  virtual void orderIn() {}
  virtual void orderOut() {}
  // Shows the tool's values again (nothing by default).
  virtual void updateControls() {}
};
