// A stroke on a view drawn by a pen (the tablet events Qt sends before the mouse events it makes
// of them) or by the mouse alone, and a host without option bars, for the brushes' pen tests.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QWidget>

#include <vector>

#include "KTZHostTestBase.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

namespace penstroke {

// A host that shows no option bar.
class PenHost : public KTZHostTestBase {
 public:
  void setToolOptionsBar(ZarvoToolOptionsBar*) override {}
};

// A 600 x 400 view of a document, handed to the tools as their preview; the tools let go of it
// before the controller and then the view go, whatever failed.
class ToolView {
 public:
  QVCoreView view;
  QVCoreViewController controller;

  ToolView() = default;
  ToolView(const ToolView&) = delete;
  ToolView& operator=(const ToolView&) = delete;
  ~ToolView() {
    if (tools_) tools_->setPreviewForTesting(nullptr);
  }

  // False where the window never showed or the controller refused the document.
  bool open(QVCoreViewDataProvider* doc, PCToolController* tools) {
    controller.setView(&view);
    view.resize(600, 400);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) return false;
    if (controller.setDataProvider(doc, false) != 0) return false;
    tools->setPreviewForTesting(&view);
    tools_ = tools;
    return true;
  }

 private:
  PCToolController* tools_ = nullptr;
};

inline const QPointingDevice* Pen() {
  static const QPointingDevice pen(QStringLiteral("test pen"), 7, QInputDevice::DeviceType::Stylus,
                                   QPointingDevice::PointerType::Pen,
                                   QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  return &pen;
}

// A stroke through the view's points, by the pen (pressures: one a point, the release's none) or
// by the mouse (pressures unused).
inline void Stroke(QWidget* view, const std::vector<QPointF>& points, bool pen, const std::vector<double>& pressures) {
  const auto tablet = [&](QEvent::Type type, QPointF at, double p, Qt::MouseButtons buttons) {
    QTabletEvent event(type, Pen(), at, view->mapToGlobal(at), p, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                       buttons);
    QCoreApplication::sendEvent(view, &event);
  };
  const auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
  };
  for (size_t i = 0; i < points.size(); ++i) {
    if (pen) tablet(i == 0 ? QEvent::TabletPress : QEvent::TabletMove, points[i], pressures[i], Qt::LeftButton);
    mouse(i == 0 ? QEvent::MouseButtonPress : QEvent::MouseMove, points[i], Qt::LeftButton);
  }
  if (pen) tablet(QEvent::TabletRelease, points.back(), 0.0, Qt::NoButton);
  mouse(QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
}

// From one point to another through their middle, the pen's pressure there given (0.3 at the
// press, 0.2 at the end).
inline void Stroke(QWidget* view, QPointF from, QPointF to, bool pen, double pressure) {
  Stroke(view, {from, (from + to) / 2, to}, pen, {0.3, pressure, 0.2});
}

}  // namespace penstroke
