// The widget set's classes that the main window's form is made of: named tabs, stacks that
// take their current page's size, tool wells, panes, and the themed style helpers.
#include <gtest/gtest.h>

#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include "QVTheme.h"
#include "QVWidgetsStyle.h"
#include "ZarvoComboBox.h"
#include "ZarvoFilePathValidator.h"
#include "ZarvoHToolbar.h"
#include "ZarvoNavigatorLoupeHeader.h"
#include "ZarvoPane.h"
#include "ZarvoPaneControlsWidget.h"
#include "ZarvoPanes.h"
#include "ZarvoScrollArea.h"
#include "ZarvoSortComboBox.h"
#include "ZarvoStackedWidget.h"
#include "ZarvoTabbedWidget.h"
#include "ZarvoViewModeWidget.h"

// A folder path longer than the box is shown cut in the middle: its start and its end stay, the
// list cuts the same way; a short one, or a box that does not elide, shows it whole.
TEST(FormWidgets, ComboBoxElidesItsEntryInTheMiddle) {
  const QString longPath = QStringLiteral("/home/someone/Pictures/Holidays/2026/The long journey north/Day three");
  const struct {
    Qt::TextElideMode mode;
    QString text;
    bool cut;
  } cases[] = {{Qt::ElideMiddle, longPath, true}, {Qt::ElideMiddle, QStringLiteral("/tmp"), false},
               {Qt::ElideNone, longPath, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    ZarvoComboBox box;
    box.setTextElideMode(c.mode);
    box.addItem(c.text);
    box.resize(160, 22);
    box.show();
    QCoreApplication::processEvents();
    const QString shown = box.shownText();
    EXPECT_EQ(box.view()->textElideMode(), c.mode);
    if (!c.cut) {
      EXPECT_EQ(shown, c.text);
      continue;
    }
    ASSERT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(c.text.startsWith(shown.section(QChar(0x2026), 0, 0))) << shown.toStdString();
    EXPECT_TRUE(c.text.endsWith(shown.section(QChar(0x2026), 1))) << shown.toStdString();
    EXPECT_LE(box.fontMetrics().horizontalAdvance(shown), 160);
    EXPECT_EQ(box.currentText(), c.text) << "the entry itself keeps the whole path";
    box.grab();  // painted without a fault
  }
}

// A name field takes only what a folder or file name may hold on every file system.
TEST(FormWidgets, FilePathValidatorRefusesWhatNoNameMayHold) {
  ZarvoFilePathValidator validator;
  const struct {
    QString text;
    bool acceptable;
  } cases[] = {{"", true},          {"Trip 2026", true}, {"Été — Île", true}, {"a/b", false},   {"a\\b", false},
               {"C:", false},       {"what?", false},    {"*", false},          {"\"q\"", false}, {"<x>", false},
               {"a|b", false},      {"tab\there", false}};
  for (const auto& c : cases) {
    QString text = c.text;
    int position = 0;
    EXPECT_EQ(validator.validate(text, position) == QValidator::Acceptable, c.acceptable) << c.text.toStdString();
  }
}

namespace {

// Adding, hiding, selecting and removing tabs by name: hiding or removing the selected tab
// selects the first visible one; names are unique; action buttons are never selected.
TEST(FormWidgets, TabbedWidgetKeepsOneVisibleSelection) {
  ZarvoTabbedWidget tabs;
  QSignalSpy selected(&tabs, &ZarvoTabbedWidget::tabSelected);
  auto* catalogs = new QLabel("catalogs");
  EXPECT_TRUE(tabs.addTab("Catalogs", "My Catalogs", catalogs, false));
  EXPECT_TRUE(tabs.addTab("Browse", "Browse", new QLabel("browse"), true));
  // A refused page stays the caller's, and so does a removed tab's page: the test keeps both.
  auto* presets = new QLabel("presets");
  const std::unique_ptr<QLabel> duplicate(new QLabel("dup"));
  EXPECT_TRUE(tabs.addTab("Presets", "Presets", presets, false));
  EXPECT_FALSE(tabs.addTab("Presets", "Again", duplicate.get(), false));
  EXPECT_FALSE(tabs.addTab("Nothing", "Nothing", nullptr, false));
  bool toggled = true;
  QToolButton* action = tabs.addActionButton("Preview", "Show a preview", true, [&](bool on) { toggled = on; });
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->isChecked());
  EXPECT_EQ(tabs.tabNames(), QStringList({"Catalogs", "Browse", "Presets", "Preview"}));
  EXPECT_EQ(tabs.selectedTab(), "Browse");
  EXPECT_EQ(selected.count(), 2);  // the first tab, then "Browse"

  struct Step {
    const char* what;
    std::function<void()> run;
    const char* expected;
  } steps[] = {
      {"select an action button", [&] { tabs.selectTab("Preview"); }, "Browse"},
      {"select an unknown tab", [&] { tabs.selectTab("Unknown"); }, "Browse"},
      {"hide the selected tab", [&] { tabs.setTabVisible("Browse", false); }, "Catalogs"},
      {"select a visible tab", [&] { tabs.selectTab("Presets"); }, "Presets"},
      {"remove the selected tab", [&] { tabs.removeTab("Presets"); }, "Catalogs"},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(tabs.selectedTab(), step.expected) << step.what;
  }
  EXPECT_FALSE(tabs.isTabVisible("Browse"));
  EXPECT_FALSE(tabs.hasTab("Presets"));
  EXPECT_EQ(presets->parent(), nullptr);
  if (!presets->parent()) delete presets;
  EXPECT_EQ(tabs.tabWidget("Catalogs"), catalogs);
  EXPECT_EQ(selected.last().at(0).toString(), "Catalogs");

  action->click();
  EXPECT_FALSE(toggled);
  EXPECT_FALSE(action->isChecked());
  tabs.setTabVisible("Preview", false);
  EXPECT_FALSE(tabs.isTabVisible("Preview"));
}

// A stack that resizes to its current page reports that page's size; otherwise the largest.
TEST(FormWidgets, StackSizeFollowsCurrentPage) {
  ZarvoStackedWidget stack;
  auto* small = new QWidget;
  small->setMinimumSize(30, 20);
  auto* large = new QWidget;
  large->setMinimumSize(300, 200);
  stack.addWidget(small);
  stack.addWidget(large);
  stack.setCurrentIndex(0);
  EXPECT_GE(stack.minimumSizeHint().width(), 300);
  stack.setResizeToCurrentPage(true);
  EXPECT_EQ(stack.minimumSizeHint(), small->minimumSizeHint());
  stack.setCurrentIndex(1);
  EXPECT_EQ(stack.minimumSizeHint(), large->minimumSizeHint());
}

// A bar of controls in a scroll area without scroll bars, beside a footer that has room to spare:
// the area showing its whole width takes it from the footer, and follows its controls when one
// more is shown; a plain area is cut down to its own small hint.
// A footer wanting 280 pixels that can do with 100.
class RoomyFooter : public QWidget {
 public:
  QSize sizeHint() const override { return {280, 20}; }
  QSize minimumSizeHint() const override { return {100, 20}; }
};

TEST(FormWidgets, ScrollAreaShowingItsWholeWidthTakesItFromItsNeighbours) {
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "whole width" : "plain");
    QWidget bar;
    auto* row = new QHBoxLayout(&bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* footer = new RoomyFooter;
    auto* area = new ZarvoScrollArea;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    auto* controls = new QWidget;
    auto* line = new QHBoxLayout(controls);
    line->setContentsMargins(0, 0, 0, 0);
    auto* first = new QWidget;
    first->setMinimumWidth(150);
    auto* second = new QWidget;
    second->setMinimumWidth(50);
    second->hide();
    line->addWidget(first);
    line->addWidget(second);
    area->setWidget(controls);
    area->setShowsWholeWidth(whole);
    row->addWidget(footer, 0);
    row->addWidget(area, 1);
    bar.resize(300, 30);
    bar.show();
    QCoreApplication::processEvents();
    row->activate();
    EXPECT_EQ(area->width() >= controls->minimumSizeHint().width(), whole) << area->width();
    second->show();
    QCoreApplication::processEvents();
    row->activate();
    if (whole) EXPECT_GE(area->width(), 150 + 50);
  }
}

// The horizontal well's buttons are exclusive until told otherwise; removing hands the button
// back without a parent.
TEST(FormWidgets, HorizontalWellExclusiveness) {
  ZarvoHToolbar well;
  auto* a = new QToolButton;
  auto* b = new QToolButton;
  a->setCheckable(true);
  b->setCheckable(true);
  well.addButton(b);
  well.insertButton(0, a);
  EXPECT_EQ(well.buttons(), QList<QAbstractButton*>({a, b}));
  a->click();
  b->click();
  EXPECT_FALSE(a->isChecked());
  well.setExclusive(false);
  a->click();
  EXPECT_TRUE(a->isChecked() && b->isChecked());
  well.removeButton(b);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(well.buttons(), QList<QAbstractButton*>({a}));
  delete b;
}

// Panes keep their order, are shown and hidden by the container, and come back unparented.
TEST(FormWidgets, PanesAddShowRemove) {
  ZarvoPanes panes;
  auto* first = new QLabel("first");
  auto* second = new QLabel("second");
  panes.addPane(first);
  panes.addPane(second);
  panes.addPane(first);
  EXPECT_EQ(panes.panes(), QList<QWidget*>({first, second}));
  panes.setPaneVisible(second, false);
  EXPECT_TRUE(second->isHidden());
  panes.removePane(first);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(panes.panes(), QList<QWidget*>({second}));
  delete first;
}

// Theme placeholders become the theme's colours (the longer name is not eaten by the shorter);
// an unreadable sheet gives nothing; the icon carries its ratio and is not empty.
TEST(FormWidgets, ThemedStyleSheetAndIcon) {
  const QString background = QVTheme::color(QVTheme::BACKGROUND_COLOR).name();
  const QString text = QVTheme::color(QVTheme::TEXT_COLOR).name();
  const QString themed = QVWidgetsReplaceThemedProperties(
      "QWidget { background: THEME_BACKGROUND_COLOR; color: THEME_TEXT_COLOR; } "
      "QLabel { background: THEME_HEADER_BACKGROUND_COLOR; }");
  EXPECT_FALSE(themed.contains("THEME_"));
  EXPECT_TRUE(themed.contains("background: " + background + ";"));
  EXPECT_TRUE(themed.contains("color: " + text + ";"));
  EXPECT_FALSE(themed.contains("QLabel { background: " + background));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile sheet(dir.filePath("sheet.qss"));
  ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
  sheet.write("QWidget { color: THEME_ACCENT_COLOR; }");
  sheet.close();
  EXPECT_EQ(QVWidgetsGetThemedStyleSheet(sheet.fileName()),
            "QWidget { color: " + QVTheme::color(QVTheme::ACCENT_COLOR).name() + "; }");
  EXPECT_TRUE(QVWidgetsGetThemedStyleSheet(dir.filePath("missing.qss")).isEmpty());

  const QImage icon = QVWidgetsGetAppIconAsImage(24, 2);
  EXPECT_EQ(icon.size(), QSize(48, 48));
  EXPECT_EQ(icon.devicePixelRatio(), 2.0);
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
  EXPECT_GT(qAlpha(icon.pixel(24, 24)), 0);
}

}  // namespace

TEST(FormWidgets, ViewModeButtonsCarryTheirPicturesAndAnnounceTheirMode) {
  ZarvoViewModeWidget modes;
  QSignalSpy clicked(&modes, &ZarvoViewModeWidget::viewModeButtonClicked);
  for (int mode = 0; mode < ZarvoViewModeWidget::kModeCount; ++mode) {
    QToolButton* button = modes.button(mode);
    ASSERT_TRUE(button) << mode;
    const QImage picture = button->icon().pixmap(16, 16).toImage();
    EXPECT_FALSE(picture.isNull()) << "mode " << mode << " has no picture";
    // Something drawn on transparency, not an empty square.
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) opaque += qAlpha(picture.pixel(x, y)) > 128;
    EXPECT_GT(opaque, 10) << "mode " << mode;
    EXPECT_LT(opaque, 16 * 16) << "mode " << mode;
    button->click();
    ASSERT_EQ(clicked.count(), mode + 1);
    EXPECT_EQ(clicked.last().at(0).toInt(), mode);
    EXPECT_EQ(modes.viewMode(), mode);
  }
  EXPECT_FALSE(QIcon(":/QVWidgets/ViewModes/DualMode.png").pixmap(16, 16).isNull());
}

TEST(FormWidgets, EveryWindowTakesTheThemesDarkPalette) {
  // Dialogs and message boxes take the application's palette: the theme's, dark, with readable
  // text and a disabled group that differs from the live one.
  const QPalette palette = QVWidgetsThemePalette();
  EXPECT_EQ(palette.color(QPalette::Active, QPalette::Window), QVTheme::color(QVTheme::BACKGROUND_COLOR));
  EXPECT_EQ(palette.color(QPalette::Active, QPalette::WindowText), QVTheme::color(QVTheme::TEXT_COLOR));
  EXPECT_LT(palette.color(QPalette::Active, QPalette::Window).lightness(), 100);
  EXPECT_GT(palette.color(QPalette::Active, QPalette::WindowText).lightness() -
                palette.color(QPalette::Active, QPalette::Window).lightness(),
            100);
  EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText), QVWidgetsDisabledColor());
  EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText), palette.color(QPalette::Active, QPalette::ButtonText));
  const QPalette before = QApplication::palette();
  QVWidgetsApplyThemeToApplication();
  QDialog dialog;
  EXPECT_EQ(dialog.palette().color(QPalette::Window), QVTheme::color(QVTheme::BACKGROUND_COLOR));
  QApplication::setPalette(before);
}

TEST(FormWidgets, NavigatorHeaderLabelsAreNeverCut) {
  // Given less width than its labels need in the normal type (the pane beside the window's edge),
  // the header draws them smaller, each whole within its button ("Navigator" was cut to "lavigato").
  QWidget pane;
  pane.resize(900, 40);
  auto* header = new ZarvoNavigatorLoupeHeader(&pane);
  header->setGeometry(0, 0, 800, 24);
  pane.show();
  QCoreApplication::processEvents();
  const qreal normal = header->labelPointSize();
  const QList<QToolButton*> buttons = header->findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 5);
  header->setGeometry(0, 0, 230, 24);
  QCoreApplication::processEvents();
  EXPECT_LT(header->labelPointSize(), normal) << "the labels did not fit the narrow header";
  for (QToolButton* button : buttons) {
    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
        << button->text().toStdString() << " in " << button->width() << " px";
    EXPECT_LE(button->geometry().right(), header->width()) << button->text().toStdString();
  }
  header->setGeometry(0, 0, 800, 24);
  QCoreApplication::processEvents();
  EXPECT_EQ(header->labelPointSize(), normal) << "a wide header takes the normal type again";
}

TEST(FormWidgets, SortMenuShowsEveryOrderWhole) {
  // Squeezed by its neighbours in the footer, the sort box keeps a text field that holds each
  // order whole ("Modification Date" was cut to "Modification Dat").
  QWidget footer;
  auto* row = new QHBoxLayout(&footer);
  auto* slider = new QLabel(QString(60, QLatin1Char('x')));
  slider->setMinimumWidth(10);
  auto* box = new ZarvoSortComboBox;
  row->addWidget(slider, 1);
  row->addWidget(box);
  // The footer's theme, as in the program; the application's palette is put back at the end.
  const QPalette before = QApplication::palette();
  QVWidgetsApplyThemeToApplication();
  footer.resize(200, 30);
  footer.show();
  QCoreApplication::processEvents();
  for (int entry = 0; entry < box->count(); ++entry) {
    const QString text = box->itemText(entry);
    if (text.isEmpty()) continue;  // the separator
    box->setCurrentIndex(entry);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.rect = box->rect();
    option.currentText = text;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(text)) << text.toStdString() << " in " << field.width() << " px";
  }
  QApplication::setPalette(before);
}

TEST(FormWidgets, PaneHeaderNameReadsWhole) {
  // A local adjustment's pane in the develop column: its header holds the on/off button, the
  // name, the blend menu and two tool buttons; the name is never cut ("Adjustmen").
  QWidget column;
  auto* stack = new QVBoxLayout(&column);
  auto* pane = new ZarvoPane;
  stack->addWidget(pane);
  auto* controls = new ZarvoPaneControlsWidget;
  controls->setOnOffVisible(true);
  controls->setHeaderName(QStringLiteral("Adjustment"));
  pane->setControlsWidget(controls);
  auto* right = new QWidget;
  auto* buttons = new QHBoxLayout(right);
  buttons->setContentsMargins(0, 0, 0, 0);
  for (const char* text : {"Blend", "Reset", "Delete"}) {
    auto* button = new QToolButton(right);
    button->setText(QString::fromLatin1(text));
    buttons->addWidget(button);
  }
  pane->setRightWidget(right);
  column.resize(260, 300);
  column.show();
  QCoreApplication::processEvents();
  QLineEdit* name = controls->headerNameEdit();
  QFont bold = name->font();
  bold.setBold(true);
  EXPECT_GE(name->width(), QFontMetrics(bold).horizontalAdvance(name->text()) + 4)
      << name->text().toStdString() << " in " << name->width() << " px";
  EXPECT_EQ(name->cursorPosition(), 0);
}
