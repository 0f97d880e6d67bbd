// The widget set's filmstrip: the strip of thumbnails under the preview: its widget, which the
// window puts under the preview, whether it is expanded, and the controller that shows it.
#pragma once

#include <QObject>
#include <QPointer>

#include "ZarvoFilmstripController.h"

class IFilmstripLeader;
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

  // The strip's controller (borrowed); its graphics view goes into the strip's widget.
  void setController(ZarvoFilmstripController* controller);
  ZarvoFilmstripController* controller() const { return fController.data(); }
  // Hands the leader to the controller; nothing without one.
  void setLeader(IFilmstripLeader* leader);

 private:
  QPointer<QWidget> fWidget;
  QPointer<ZarvoFilmstripController> fController;
  bool fExpanded = true;
};
