// The widget set as the filter panes use it: sliders' moving and settled values, stepped sliders
// reporting values, captions' double-click and press-and-hold, the pane header's name and on/off
// switch, panes found, moved and selected in their column, and style buttons wrapped into rows
// that show every text whole.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "ZarvoComboBox.h"
#include "ZarvoDisclosureButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoLabel.h"
#include "ZarvoPane.h"
#include "ZarvoPaneControlsWidget.h"
#include "ZarvoPanes.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"

namespace {

TEST(PaneWidgets, ADragReportsItsStepsThenOneSettledValue) {
  ZarvoHSliderEditWidget slider;
  slider.setRange(-100, 100);
  QSignalSpy changing(&slider, &ZarvoHSliderEditWidgetBase::valueChanging);
  QSignalSpy changed(&slider, &ZarvoHSliderEditWidgetBase::valueChanged);
  slider.slider()->setSliderDown(true);
  for (int v = 10; v <= 50; v += 10) slider.slider()->setValue(v);
  EXPECT_EQ(changing.count(), 5);
  EXPECT_EQ(changed.count(), 0);
  slider.slider()->setSliderDown(false);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toInt(), 50);
  // A press and release without a move settles nothing.
  slider.slider()->setSliderDown(true);
  slider.slider()->setSliderDown(false);
  EXPECT_EQ(changed.count(), 1);
}

TEST(PaneWidgets, KeysTypedValuesAndQuietSetsSettleAsTheyShould) {
  ZarvoHSliderEditWidget slider;
  slider.setRange(0, 100);
  slider.setKeyPressIncrement(5);
  slider.show();
  QSignalSpy changing(&slider, &ZarvoHSliderEditWidgetBase::valueChanging);
  QSignalSpy changed(&slider, &ZarvoHSliderEditWidgetBase::valueChanged);
  // One key press: one settled value.
  QTest::keyClick(slider.slider(), Qt::Key_Right);
  EXPECT_EQ(slider.value(), 5);
  EXPECT_EQ(changed.count(), 1);
  // A held key: moving steps, then one settled value at its release.
  for (int i = 0; i < 3; ++i) {
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(slider.slider(), &repeat);
  }
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(slider.slider(), &release);
  EXPECT_EQ(changing.count(), 3);
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(slider.value(), 20);
  // A typed value.
  slider.lineEdit()->setText("42");
  emit slider.lineEdit()->editingFinished();
  EXPECT_EQ(slider.value(), 42);
  EXPECT_EQ(changed.count(), 3);
  // Set without signals.
  slider.setValueAndBlockSignals(7);
  EXPECT_EQ(slider.value(), 7);
  EXPECT_EQ(slider.lineEdit()->text(), "7");
  EXPECT_EQ(changed.count(), 3);
}

TEST(PaneWidgets, DecimalsShowAndReadHundredths) {
  ZarvoHSliderEditWidget slider;
  slider.setRange(-500, 500);
  slider.setDecimals(2);
  slider.setValue(35);
  EXPECT_EQ(slider.lineEdit()->text(), "0.35");
  slider.lineEdit()->setText("-1.25");
  emit slider.lineEdit()->editingFinished();
  EXPECT_EQ(slider.value(), -125);
}

TEST(PaneWidgets, ASteppedSliderReportsValuesNotPositions) {
  ZarvoSteppedHSliderEditWidgetBase slider;
  slider.setSteppedValues({-50, -10, 0, 25, 100}, 2);
  EXPECT_EQ(slider.value(), 0);
  QSignalSpy changed(&slider, &ZarvoSteppedHSliderEditWidgetBase::valueChanged);
  slider.positions()->setValue(3);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toInt(), 25);
  slider.setValueAndBlockSignals(90);  // the nearest step
  EXPECT_EQ(slider.value(), 100);
  EXPECT_EQ(changed.count(), 1);
  slider.initMinus100toPlus100SteppedValues();
  EXPECT_EQ(slider.steppedValues().size(), 201);
}

TEST(PaneWidgets, ACaptionReportsDoubleClicksAndHolds) {
  ZarvoLabel label;
  label.setText("Exposure");
  label.resize(100, 20);
  label.show();
  QSignalSpy doubled(&label, &ZarvoLabel::doubleClicked);
  QSignalSpy held(&label, &ZarvoLabel::holdLabelPressed);
  QSignalSpy released(&label, &ZarvoLabel::holdLabelReleased);
  QTest::mouseDClick(&label, Qt::LeftButton);
  EXPECT_EQ(doubled.count(), 1);
  // Off by default: a long press is only a press.
  QTest::mousePress(&label, Qt::LeftButton);
  QTest::qWait(ZarvoLabel::kHoldMs + 150);
  QTest::mouseRelease(&label, Qt::LeftButton);
  EXPECT_EQ(held.count(), 0);
  label.setPressHoldEnabled(true);
  // A short press is no hold.
  QTest::mousePress(&label, Qt::LeftButton);
  QTest::mouseRelease(&label, Qt::LeftButton);
  QTest::qWait(ZarvoLabel::kHoldMs + 150);
  EXPECT_EQ(held.count(), 0);
  QTest::mousePress(&label, Qt::LeftButton);
  EXPECT_TRUE(held.wait(5000));
  EXPECT_TRUE(label.isHeld());
  EXPECT_EQ(released.count(), 0);
  QTest::mouseRelease(&label, Qt::LeftButton);
  EXPECT_EQ(released.count(), 1);
}

TEST(PaneWidgets, ASectionHeadingIsBoldAndOtherStylesArePlain) {
  ZarvoLabel label;
  EXPECT_FALSE(label.font().bold());
  // Set from a form, as the pane forms do.
  ASSERT_TRUE(label.setProperty("labelStyle", ZarvoLabel::kSectionHeading));
  EXPECT_TRUE(label.font().bold());
  EXPECT_EQ(label.labelStyle(), 4);
  label.setLabelStyle(0);
  EXPECT_FALSE(label.font().bold());
}

class NamedPanel : public ZarvoPaneControlsWidget {
 public:
  QStringList names;

 protected:
  void onHeaderNameChanged(const QString& name) override { names << name; }
};

TEST(PaneWidgets, TheHeaderSwitchAndName) {
  ZarvoPanes column;
  auto* panel = new NamedPanel;
  panel->setWindowTitle("Vignette");
  auto* frame = new ZarvoPane;
  frame->setControlsWidget(panel);
  column.addPane(frame);
  column.show();
  EXPECT_EQ(frame->heading(), "Vignette");
  EXPECT_EQ(panel->pane(), frame);
  EXPECT_FALSE(panel->onOffButton()->isVisible());
  panel->setOnOffVisible(true);
  EXPECT_TRUE(panel->onOffButton()->isVisible());
  QSignalSpy switched(panel, &ZarvoPaneControlsWidget::onOffChanged);
  panel->setOnOffCheckedAndBlockSignals(false);
  EXPECT_EQ(switched.count(), 0);
  EXPECT_FALSE(panel->onOffChecked());
  QTest::mouseClick(panel->onOffButton(), Qt::LeftButton);
  ASSERT_EQ(switched.count(), 1);
  EXPECT_TRUE(switched.at(0).at(0).toBool());
  // The name: read-only until editable; an edit reaches the panel once.
  panel->setHeaderName("Vignette 2");
  EXPECT_EQ(frame->heading(), "Vignette 2");
  // A field shows the text about its cursor: the name's start reads in a header too narrow for it.
  EXPECT_EQ(panel->headerNameEdit()->cursorPosition(), 0);
  panel->headerNameEdit()->setText("Edge");
  emit panel->headerNameEdit()->editingFinished();
  EXPECT_TRUE(panel->names.isEmpty());
  panel->setHeaderNameEditable(true);
  panel->headerNameEdit()->setText("Edge");
  emit panel->headerNameEdit()->editingFinished();
  EXPECT_EQ(panel->names, QStringList{"Edge"});
  EXPECT_EQ(panel->headerNameEdit()->cursorPosition(), 0);
  // Collapsing through the frame tells the panel.
  frame->setOpen(false);
  EXPECT_FALSE(panel->isExpanded());
}

TEST(PaneWidgets, PanesAreFoundMovedAndSelectedInTheirColumn) {
  ZarvoPanes column;
  QList<ZarvoPane*> frames;
  for (int i = 0; i < 4; ++i) {
    auto* panel = new ZarvoPaneControlsWidget;
    auto* frame = new ZarvoPane;
    frame->setControlsWidget(panel);
    column.addPane(frame);
    frames.append(frame);
  }
  EXPECT_EQ(column.paneWithID(frames[2]->paneID()), frames[2]);
  EXPECT_EQ(column.paneWithID(0), nullptr);
  column.movePane(frames[0], 2, true);
  EXPECT_EQ(column.panes().indexOf(frames[0]), 2);
  column.movePane(frames[1], 99, true);
  EXPECT_EQ(column.panes().last(), frames[1]);
  QSignalSpy selected(&column, &ZarvoPanes::paneSelected);
  column.selectPane(frames[3]);
  EXPECT_EQ(column.selectedPane(), frames[3]);
  EXPECT_TRUE(frames[3]->isSelected());
  column.removePane(frames[3]);
  EXPECT_EQ(column.selectedPane(), nullptr);
  EXPECT_EQ(selected.count(), 2);
  delete frames[3];
}

// The drop-down list widens to the longest entry, its icon included, and never below the box.
TEST(PaneWidgets, TheComboListWidensToItsLongestEntry) {
  ZarvoComboBox combo;
  combo.resize(60, 24);
  combo.setIconSize(QSize(16, 16));
  const QString longest = QStringLiteral("Antique Lavender Cream with a longer name");
  QPixmap swatch(16, 16);
  swatch.fill(Qt::red);
  combo.addItem(QStringLiteral("A"));
  combo.addItem(QIcon(swatch), longest);
  combo.adjustMinimumViewWidth();
  const int text = QFontMetrics(combo.view()->font()).horizontalAdvance(longest);
  EXPECT_GE(combo.view()->minimumWidth(), text + 16);
  ZarvoComboBox shortOnes;
  shortOnes.resize(300, 24);
  shortOnes.addItem(QStringLiteral("A"));
  shortOnes.adjustMinimumViewWidth();
  EXPECT_EQ(shortOnes.view()->minimumWidth(), 300);
}

// A slider whose track is a gradient has a handle where its value is, and a press on that handle
// drags the value with the mouse (a gradient style sheet once left no handle at all, so a
// press paged the value and a drag changed nothing until the release).
TEST(PaneWidgets, AGradientSliderShowsAHandleThatDragsTheValue) {
  ZarvoHSliderEditWidget widget;
  widget.setGradientColors({Qt::black, Qt::white});
  QSlider* track = widget.slider();
  track->setRange(-500, 500);
  track->setValue(0);
  widget.resize(240, 24);
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  QStyleOptionSlider option;
  option.initFrom(track);
  option.orientation = track->orientation();
  option.minimum = track->minimum();
  option.maximum = track->maximum();
  option.sliderPosition = track->sliderPosition();
  option.sliderValue = track->value();
  const QRect handle = track->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, track);
  ASSERT_GE(handle.width(), 4);
  ASSERT_GE(handle.height(), 8);
  QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, handle.center());
  EXPECT_TRUE(track->isSliderDown());
  EXPECT_EQ(track->value(), 0);
  QMouseEvent move(QEvent::MouseMove, QPointF(handle.center() + QPoint(12, 0)),
                   track->mapToGlobal(QPointF(handle.center() + QPoint(12, 0))), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(track, &move);
  EXPECT_GT(track->value(), 0);
  QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, handle.center() + QPoint(12, 0));
  EXPECT_FALSE(track->isSliderDown());
}

TEST(PaneWidgets, StyleButtonsWrapIntoEvenRowsSoEveryTextShowsWhole) {
  // A pane's column: the group over the whole width, as high as it asks.
  QWidget pane;
  auto* column = new QVBoxLayout(&pane);
  column->setContentsMargins(0, 0, 0, 0);
  auto* group = new ZarvoToolButtonGroup(&pane);
  group->layout()->setSpacing(0);
  group->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  column->addWidget(group);
  column->addStretch(1);
  for (const char* text : {"Night", "Storm", "Clouds", "Sunset", "Vodivara"})
    group->addButton(text)->setMinimumWidth(1);
  ZarvoToolButtonItem* more = group->addButton("More");
  more->setMinimumWidth(1);
  more->setMenuProvider([](QMenu*) {});
  int widest = 0;
  for (ZarvoToolButtonItem* button : group->toolButtons()) widest = std::max(widest, button->wholeTextWidth());
  ASSERT_GT(more->wholeTextWidth(), more->sizeHint().width()) << "the menu's arrow has room of its own";
  const int oneRow = group->sizeHint().width();
  ASSERT_EQ(oneRow, 6 * widest);
  const struct {
    const char* name;
    int width;
    int rows;
  } cases[] = {{"room for one row", oneRow, 1},
               {"a pixel less", oneRow - 1, 2},
               {"two of the widest", 2 * widest, 3},
               {"the widest alone", widest, 6},
               {"room to spare", 3 * oneRow, 1}};
  pane.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pane.resize(c.width, 600);
    // The group's new height is laid out after the resize that set its columns.
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      pane.layout()->activate();
    }
    EXPECT_EQ(group->rows(), c.rows);
    EXPECT_GE(group->height(), c.rows * more->sizeHint().height());
    const QList<ZarvoToolButtonItem*> buttons = group->toolButtons();
    for (int i = 0; i < int(buttons.size()); ++i) {
      ZarvoToolButtonItem* button = buttons[i];
      EXPECT_GE(button->width(), button->wholeTextWidth()) << button->baseText().toStdString();
      EXPECT_TRUE(group->rect().contains(button->geometry())) << button->baseText().toStdString();
      for (int j = 0; j < i; ++j) EXPECT_FALSE(button->geometry().intersects(buttons[j]->geometry()));
    }
  }
}

TEST(PaneWidgets, StyleButtonsPreviewOnHoverChooseOnClickAndMarkTheSelection) {
  ZarvoToolButtonGroup group;
  ZarvoToolButtonItem* vivid = group.addButton("Vivid");
  ZarvoToolButtonItem* soft = group.addButton("Soft");
  vivid->setValue("v");
  soft->setValue("s");
  ASSERT_EQ(group.toolButtons().size(), 2);
  QSignalSpy changing(vivid, &ZarvoToolButtonItem::valueChanging);
  QSignalSpy changed(vivid, &ZarvoToolButtonItem::valueChanged);
  QSignalSpy dismissed(vivid, &ZarvoToolButtonItem::dismissMenu);
  auto enter = [](QWidget* widget) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(widget, &event);
  };
  auto leave = [](QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
  };
  // Hovered and left: a preview, then its end.
  enter(vivid);
  leave(vivid);
  ASSERT_EQ(changing.size(), 1);
  EXPECT_EQ(changing.at(0).at(0).toString(), "v");
  EXPECT_EQ(dismissed.size(), 1);
  // Hovered and clicked: chosen, and leaving after it ends nothing.
  enter(vivid);
  vivid->click();
  leave(vivid);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), "v");
  EXPECT_EQ(dismissed.size(), 1);
  EXPECT_TRUE(vivid->isChecked());
  // The owner's selection, modified, marks the button; another selection clears the mark.
  group.setSelectedID("v", true);
  EXPECT_EQ(vivid->text(), "Vivid*");
  EXPECT_FALSE(soft->isChecked());
  group.setSelectedID("s", false);
  EXPECT_EQ(vivid->text(), "Vivid");
  EXPECT_FALSE(vivid->isChecked());
  EXPECT_TRUE(soft->isChecked());
  group.setSelectedID(QString(), false);
  EXPECT_FALSE(soft->isChecked());
  // The menu button's menu is filled by its provider each time it opens.
  ZarvoToolButtonItem* more = group.addButton("More");
  int filled = 0;
  more->setMenuProvider([&filled](QMenu* menu) {
    ++filled;
    menu->addAction("Entry")->setData("e");
  });
  ASSERT_NE(more->popupMenu(), nullptr);
  QSignalSpy menuChanging(more, &ZarvoToolButtonItem::valueChanging);
  QSignalSpy closed(more, &ZarvoToolButtonItem::dismissMenu);
  QSignalSpy triggered(more, &ZarvoToolButtonItem::triggerMenu);
  for (int round = 0; round < 2; ++round) {
    emit more->popupMenu()->aboutToShow();
    ASSERT_EQ(more->popupMenu()->actions().size(), 1);
  }
  EXPECT_EQ(filled, 2);
  QAction* entry = more->popupMenu()->actions().at(0);
  emit more->popupMenu()->hovered(entry);
  entry->trigger();
  emit more->popupMenu()->aboutToHide();
  ASSERT_EQ(menuChanging.size(), 1);
  EXPECT_EQ(menuChanging.at(0).at(0).toString(), "e");
  EXPECT_EQ(triggered.size(), 1);
  EXPECT_EQ(closed.size(), 1);
  group.setSelectedID("v", true);
  EXPECT_EQ(more->text(), "More");  // the menu button is never marked
}

TEST(PaneWidgets, ADisclosureButtonsArrowFollowsItsStateFromAClickOrFromCode) {
  ZarvoDisclosureButton button;
  button.show();
  EXPECT_TRUE(button.isCheckable());
  EXPECT_FALSE(button.isChecked());
  EXPECT_EQ(button.arrowType(), Qt::RightArrow);
  EXPECT_EQ(button.toolTip(), "Show");
  QSignalSpy clicked(&button, &QToolButton::clicked);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_TRUE(button.isChecked());
  EXPECT_EQ(button.arrowType(), Qt::DownArrow);
  EXPECT_EQ(button.toolTip(), "Hide");
  EXPECT_EQ(clicked.size(), 1);
  // Set quietly, as a pane shows a stored state: the arrow turns, nothing is clicked.
  {
    const QSignalBlocker blocked(&button);
    button.setChecked(false);
  }
  EXPECT_EQ(button.arrowType(), Qt::RightArrow);
  EXPECT_EQ(button.toolTip(), "Show");
  {
    const QSignalBlocker blocked(&button);
    button.setChecked(true);
  }
  EXPECT_EQ(button.arrowType(), Qt::DownArrow);
  EXPECT_EQ(clicked.size(), 1);
}

}  // namespace
