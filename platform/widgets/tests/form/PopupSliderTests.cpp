// The popup sliders: the slider lives in a popup opened by the arrow button, a caption's double
// click gives back the default value as one settled change, and the stepped kind drops the
// values below its minimum.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>

#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoLabel.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSliderPopup.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"

TEST(PopupSlider, TheSliderOpensInAPopupAndADoubleClickGivesTheDefault) {
  ZarvoPopupSliderEditWidget slider;
  slider.setRange(0, 100);
  slider.setValue(30);
  EXPECT_EQ(slider.slider()->parentWidget(), slider.popup()->frame());
  EXPECT_FALSE(slider.popup()->frame()->isVisible());
  slider.show();
  slider.popup()->button()->click();
  EXPECT_TRUE(slider.popup()->frame()->isVisible());
  // The slider in the popup moves the value; the settled value is reported once.
  slider.slider()->setValue(55);
  EXPECT_EQ(slider.value(), 55);
  EXPECT_EQ(slider.lineEdit()->text(), QStringLiteral("55"));
  QSignalSpy changed(&slider, &ZarvoHSliderEditWidgetBase::valueChanged);
  // No default set: the minimum; with one: that value.
  emit slider.label()->doubleClicked();
  EXPECT_EQ(slider.value(), 0);
  slider.setDefaultValue(42);
  emit slider.label()->doubleClicked();
  EXPECT_EQ(slider.value(), 42);
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(changed.last().at(0).toInt(), 42);
  // Shown without a signal.
  changed.clear();
  slider.setValueAndBlockSignals(7);
  EXPECT_TRUE(changed.isEmpty());
}

TEST(SteppedPopupSlider, TheMinimumDropsSmallerStepsAndTheDefaultIsTheNearestStep) {
  ZarvoSteppedPopupSliderEditWidget slider;
  slider.setSteppedValues({1, 2, 5, 10, 20, 50}, 1);
  EXPECT_EQ(slider.value(), 2);
  slider.setMinimum(5);
  EXPECT_EQ(slider.steppedValues(), (QList<int>{5, 10, 20, 50}));
  EXPECT_EQ(slider.value(), 5) << "the value shown moved up";
  QSignalSpy changed(&slider, &ZarvoSteppedHSliderEditWidgetBase::valueChanged);
  slider.setDefaultValue(18);
  slider.setValue(50);
  emit slider.labelDoubleClicked();
  EXPECT_EQ(slider.value(), 20);
  EXPECT_FALSE(changed.isEmpty());
  EXPECT_EQ(changed.last().at(0).toInt(), 20);
  // A minimum above every step keeps the minimum alone.
  slider.setMinimum(100);
  EXPECT_EQ(slider.steppedValues(), (QList<int>{100}));
}
