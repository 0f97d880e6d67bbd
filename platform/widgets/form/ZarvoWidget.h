// The widget set's base of panels with a keyboard order of their own: the widgets that Tab
// walks through, in the order a panel gives them.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class ZarvoWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoWidget(QWidget* parent = nullptr);
  ~ZarvoWidget() override;

  // Tab moves through the widgets in this order (each after the one before it).
  virtual void setTabFocusList(const QList<QWidget*>& widgets);
  QList<QWidget*> tabFocusList() const;
  // An id no other widget of the set has in this process (the frames of a column find their
  // panels by it).
  int widgetID() const { return fWidgetID; }

 private:
  QList<QPointer<QWidget>> fTabFocus;
  int fWidgetID;
};
