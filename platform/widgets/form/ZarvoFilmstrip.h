// The widget set's filmstrip: the strip of thumbnails under the preview. An empty skeleton for
// now: its widget, which the window puts under the preview, and whether it is expanded.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class ZarvoFilmstrip : public QObject {
  Q_OBJECT

 public:
  explicit ZarvoFilmstrip(QWidget* parent = nullptr);
  ~ZarvoFilmstrip() override;

  // The strip's widget, made without a parent: whoever shows it becomes its parent (null once
  // that parent destroyed it).
  QWidget* widget() const { return fWidget.data(); }

  bool isExpanded() const { return fExpanded; }
  void setExpanded(bool expanded);

 private:
  QPointer<QWidget> fWidget;
  bool fExpanded = true;
};
