// A slider called up for the keyboard by a shortcut: it takes the focus and its arrow keys step
// it; Escape, Return or the focus moving elsewhere end it once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "QVShortcutSliderEventFilter.h"
#include "ZarvoHSliderEditWidget.h"

namespace {

struct Window {
  QWidget window;
  ZarvoHSliderEditWidget* slider = new ZarvoHSliderEditWidget();
  QLineEdit* other = new QLineEdit();
  QSlider* track = nullptr;
  Window() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(slider);
    layout->addWidget(other);
    slider->setRange(-100, 100);
    slider->setValue(0);
    track = slider->findChild<QSlider*>();
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
  }
};

TEST(ShortcutSlider, TheSliderTakesTheKeysUntilEscapeOrReturnOrTheFocusMoves) {
  enum class End { kEscape, kReturn, kFocus };
  for (End end : {End::kEscape, End::kReturn, End::kFocus}) {
    SCOPED_TRACE(int(end));
    Window w;
    ASSERT_TRUE(w.track);
    QObject owner;
    auto* filter = new QVShortcutSliderEventFilter(w.slider, nullptr, &owner);
    QSignalSpy finished(filter, &QVShortcutSliderEventFilter::finished);
    filter->setFlag(true);
    EXPECT_TRUE(filter->flag());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.track->hasFocus(); }, 2000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_GT(w.slider->value(), 0);
    switch (end) {
      case End::kEscape: QTest::keyClick(w.track, Qt::Key_Escape); break;
      case End::kReturn: QTest::keyClick(w.track, Qt::Key_Return); break;
      case End::kFocus: w.other->setFocus(); break;
    }
    EXPECT_FALSE(filter->flag());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(w.track->hasFocus());
    // Once ended it watches nothing: the next keys are the field's.
    w.other->setFocus();
    const int value = w.slider->value();
    QTest::keyClick(w.other, Qt::Key_Right);
    EXPECT_EQ(w.slider->value(), value);
    EXPECT_EQ(finished.count(), 1);
  }
}

}  // namespace
