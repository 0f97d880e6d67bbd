// The widget set's filmstrip: the strip of thumbnails under the preview: its widget, which the
// window puts under the preview, whether it is expanded, and the controller that shows it.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "ZarvoFilmstripController.h"

class IFilmstripLeader;
class QWidget;
class ZarvoBrowserModel;
class ZarvoFilmstripModel;
class ZarvoGraphicsView;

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

  // Makes the strip's controller over a graphics view and an empty filmstrip model of the strip's
  // own; the strip becomes its parent.
  using ControllerFactory =
      std::function<ZarvoFilmstripController*(ZarvoGraphicsView* view, ZarvoBrowserModel* model, QObject* parent)>;
  // Makes the view, the model and, through factory, the controller, initialises the controller and
  // shows it. 0; 1026 when a controller exists already, 1002 when the factory made none.
  int initController(const ControllerFactory& factory);
  // The same with the plain controller of a strip.
  int initDefaultController();
  ZarvoFilmstripModel* model() const { return fModel; }

  // The strip's controller (borrowed); its graphics view goes into the strip's widget.
  void setController(ZarvoFilmstripController* controller);
  ZarvoFilmstripController* controller() const { return fController.data(); }
  // Hands the leader to the controller; nothing without one.
  void setLeader(IFilmstripLeader* leader);

 private:
  QPointer<QWidget> fWidget;
  QPointer<ZarvoFilmstripController> fController;
  ZarvoFilmstripModel* fModel = nullptr;
  bool fExpanded = true;
};
