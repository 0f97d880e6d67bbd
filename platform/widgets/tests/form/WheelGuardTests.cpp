// The wheel over a slider, spin box or combo box: refused (left to the column that holds it)
// until a click gives the control the focus (or opened the popup it lies in), then it changes
// the control; scroll bars keep it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <functional>

#include "ZarvoWheelGuard.h"

namespace {

// One notch towards the top at the middle of widget; whether the widget took it.
bool WheelGuardNotch(QWidget* widget) {
  const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
  QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &wheel);
  return wheel.isAccepted();
}

struct WheelGuardCase {
  const char* name;
  std::function<QWidget*()> make;
  std::function<int(QWidget*)> value;
};

}  // namespace

TEST(WheelGuard, AValueControlTakesTheWheelOnlyOnceAClickHasGivenItTheFocus) {
  ZarvoWheelGuard* guard = ZarvoWheelGuard::install(qApp);
  ASSERT_TRUE(guard);
  EXPECT_EQ(ZarvoWheelGuard::install(qApp), guard) << "one guard for the application";
  const WheelGuardCase cases[] = {
      {"slider",
       [] {
         auto* s = new QSlider(Qt::Horizontal);
         s->setRange(-100, 100);
         s->setValue(0);
         return s;
       },
       [](QWidget* w) { return static_cast<QSlider*>(w)->value(); }},
      {"spin box",
       [] {
         auto* s = new QSpinBox();
         s->setRange(-100, 100);
         s->setValue(0);
         return s;
       },
       [](QWidget* w) { return static_cast<QSpinBox*>(w)->value(); }},
      {"combo box",
       [] {
         auto* c = new QComboBox();
         c->addItems({"sRGB", "Display P3", "ProPhoto RGB"});
         c->setCurrentIndex(1);
         return c;
       },
       [](QWidget* w) { return static_cast<QComboBox*>(w)->currentIndex(); }},
      {"editable combo box",
       [] {
         auto* c = new QComboBox();
         c->setEditable(true);
         c->addItems({"10", "20", "30"});
         c->setCurrentIndex(1);
         return c;
       },
       [](QWidget* w) { return static_cast<QComboBox*>(w)->currentIndex(); }},
  };
  for (const WheelGuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QSpinBox();
    QWidget* control = c.make();
    layout->addWidget(other);
    layout->addWidget(control);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }, 2000));
    // Polished: no wheel focus (the wheel itself never gives the focus), click focus kept.
    EXPECT_NE(control->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);
    EXPECT_EQ(control->focusPolicy() & Qt::ClickFocus, Qt::ClickFocus);
    const int before = c.value(control);
    EXPECT_TRUE(ZarvoWheelGuard::holdsWheelBack(control));
    EXPECT_FALSE(WheelGuardNotch(control)) << "refused, so it goes on to the parents";
    EXPECT_EQ(c.value(control), before);
    EXPECT_TRUE(other->hasFocus());
    // A click gives the focus; the wheel then changes the control.
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(4, control->height() / 2));
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ZarvoWheelGuard::holdsWheelBack(control); }, 2000));
    const int clicked = c.value(control);
    WheelGuardNotch(control);
    EXPECT_NE(c.value(control), clicked);
    // The focus elsewhere again: refused again.
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }, 2000));
    const int left = c.value(control);
    EXPECT_FALSE(WheelGuardNotch(control));
    EXPECT_EQ(c.value(control), left);
  }
}

TEST(WheelGuard, ScrollBarsAndOtherWidgetsKeepTheWheel) {
  ZarvoWheelGuard::install(qApp);
  QScrollArea area;
  auto* column = new QWidget();
  column->setMinimumHeight(2000);
  area.setWidget(column);
  area.resize(200, 200);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  QScrollBar* bar = area.verticalScrollBar();
  bar->setValue(500);
  EXPECT_FALSE(ZarvoWheelGuard::holdsWheelBack(bar));
  EXPECT_FALSE(ZarvoWheelGuard::holdsWheelBack(column));
  EXPECT_FALSE(ZarvoWheelGuard::holdsWheelBack(nullptr));
  EXPECT_TRUE(WheelGuardNotch(bar));
  EXPECT_LT(bar->value(), 500) << "the scroll bar without the focus still scrolls";
}

TEST(WheelGuard, AControlInThePopupAClickOpenedTakesTheWheel) {
  ZarvoWheelGuard::install(qApp);
  QWidget window;
  auto* other = new QSpinBox(&window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  other->setFocus();
  QWidget popup(&window, Qt::Popup);
  auto* slider = new QSlider(Qt::Horizontal, &popup);
  slider->setRange(0, 100);
  slider->setValue(50);
  slider->resize(120, 20);
  popup.resize(140, 30);
  popup.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &popup; }, 2000));
  EXPECT_FALSE(ZarvoWheelGuard::holdsWheelBack(slider));
  WheelGuardNotch(slider);
  EXPECT_NE(slider->value(), 50);
  popup.close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 2000));
  // Out of the popup and without the focus, the same rule as everywhere.
  slider->setParent(&window);
  EXPECT_TRUE(ZarvoWheelGuard::holdsWheelBack(slider));
}
