// The print window's print area pane: sizes in inches and centimetres, a typed size taking the
// standard style it is, sizes kept within the page's printable area, and the styles the user
// saves, applies, updates and deletes under "More", with the "*" of a changed style.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QDoubleSpinBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <memory>

#include "CBaseCore.h"
#include "PresetServiceSupport.h"
#include "QVNDPresetWrapper.h"
#include "QVPrintAreaPreset.h"
#include "QVPrintController.h"
#include "QVPrintPanePrintArea.h"
#include "QVQtCF.h"
#include "QVStylesMgr.h"

namespace {

// A page of 7.5 x 10 inches printed to its edges: the printable area is the page.
std::unique_ptr<QVPrintController> Controller() {
  auto controller = std::make_unique<QVPrintController>(nullptr, nullptr);
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setPageLayout(QPageLayout(QPageSize(QSizeF(7.5, 10), QPageSize::Inch, "test", QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
  controller->setPrinter(std::move(printer));
  return controller;
}

void Type(QDoubleSpinBox* box, double value) {
  box->setValue(value);
  emit box->editingFinished();
}

TEST(PrintAreaPane, SizesInInchesAndCentimetres) {
  auto controller = Controller();
  QVPrintPanePrintArea pane(controller.get(), nullptr);
  auto* width = pane.findChild<QDoubleSpinBox*>("widthSpinBox");
  auto* height = pane.findChild<QDoubleSpinBox*>("heightSpinBox");
  auto* unit = pane.findChild<QComboBox*>("unitsComboBox");
  pane.applyStyle("5 x 7");
  EXPECT_EQ(width->text(), "5.00");
  EXPECT_EQ(height->text(), "7.00");
  unit->setCurrentIndex(1);
  emit unit->activated(1);
  EXPECT_NEAR(width->value(), 12.7, 0.005);
  EXPECT_NEAR(height->value(), 17.78, 0.005);
  EXPECT_EQ(controller->printAreaSettings().sizeUnit, kQVPrintAreaUnitCentimeters);
  EXPECT_EQ(pane.currentStyle().toStdString(), "5 x 7");
  unit->setCurrentIndex(0);
  emit unit->activated(0);
  EXPECT_NEAR(width->value(), 5, 0.005);
}

TEST(PrintAreaPane, ATypedSizeTakesTheStyleItIs) {
  auto controller = Controller();
  QVPrintPanePrintArea pane(controller.get(), nullptr);
  auto* width = pane.findChild<QDoubleSpinBox*>("widthSpinBox");
  auto* height = pane.findChild<QDoubleSpinBox*>("heightSpinBox");
  const struct {
    double w, h;
    const char* style;
  } cases[] = {{7, 5, "5 x 7"}, {6, 6, "Custom"}, {5, 5, "Custom"}, {4, 5, "4 x 5"}};
  pane.applyStyle("Custom");
  for (const auto& c : cases) {
    Type(width, c.w);
    Type(height, c.h);
    EXPECT_EQ(pane.currentStyle().toStdString(), c.style) << c.w << " x " << c.h;
    EXPECT_EQ(controller->printAreaSettings().size, QSizeF(c.w, c.h));
  }
  EXPECT_EQ(QVPrintPanePrintArea::styleForSize({10, 8}).toStdString(), "8 x 10");
}

TEST(PrintAreaPane, SizesStayWithinThePrintableArea) {
  auto controller = Controller();
  QVPrintPanePrintArea pane(controller.get(), nullptr);
  EXPECT_EQ(pane.printableArea(kQVPrintAreaUnitInches), QSizeF(7.5, 10));
  const struct {
    QSizeF asked, saved;
  } cases[] = {{{5, 7}, {5, 7}},     {{10, 7}, {7, 10}},   {{12, 12}, {10, 7.5}},
               {{12, 8}, {10, 7.5}}, {{8, 12}, {7.5, 10}}, {{9, 9.5}, {7.5, 9.5}}};
  for (const auto& c : cases)
    EXPECT_EQ(pane.clampToPrintable(c.asked, kQVPrintAreaUnitInches), c.saved) << c.asked.width() << " x " << c.asked.height();
  // Typed, the size saved is the one kept, and the fields show it.
  pane.applyStyle("Custom");
  auto* width = pane.findChild<QDoubleSpinBox*>("widthSpinBox");
  auto* height = pane.findChild<QDoubleSpinBox*>("heightSpinBox");
  Type(width, 12);
  Type(height, 12);
  EXPECT_EQ(controller->printAreaSettings().size, QSizeF(10, 7.5));
  EXPECT_EQ(width->value(), 10);
  EXPECT_EQ(height->value(), 7.5);
  // Fit takes the printable area itself.
  pane.applyStyle("Fit");
  EXPECT_EQ(controller->printAreaSettings().size, QSizeF(7.5, 10));
}

class PrintAreaStyles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(presettest::StartPresetService(), 0); }
  void TearDown() override { presettest::StopPresetService(); }

  // The menu of "More" as it opens: each entry's text and data.
  static QList<QPair<QString, QString>> Menu(QVPrintPanePrintArea& pane) {
    emit pane.stylesMenu()->aboutToShow();
    QList<QPair<QString, QString>> entries;
    for (QAction* action : pane.stylesMenu()->actions())
      if (!action->isSeparator()) entries.append({action->text(), action->data().toString()});
    return entries;
  }
  static QAction* Entry(QVPrintPanePrintArea& pane, const QString& text) {
    emit pane.stylesMenu()->aboutToShow();
    for (QAction* action : pane.stylesMenu()->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
};

TEST_F(PrintAreaStyles, ASavedStyleIsListedAndAppliedAgain) {
  auto controller = Controller();
  QVPrintPanePrintArea pane(controller.get(), nullptr);
  // The program's seven styles are in the menu (by name), no user's yet, and the commands.
  const auto fresh = Menu(pane);
  ASSERT_EQ(fresh.size(), 7 + 3);
  EXPECT_EQ(fresh.first().first.toStdString(), "4 x 5");
  EXPECT_EQ(fresh[6].first.toStdString(), "Fit");
  EXPECT_EQ(fresh[6].second.toStdString(), kQVPrintAreaDefaultStyleID);
  // A contact sheet of 3 columns without captions, saved under a name of its own.
  pane.applyStyle("Contact");
  pane.findChild<QSlider*>("columnsSlider")->setValue(3);
  pane.findChild<QCheckBox*>("filenameCheckBox")->setChecked(false);
  const QString id = pane.stylesManager()->saveStyle("Three across");
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(controller->printAreaSettings().styleID, id);
  EXPECT_EQ(pane.currentStyle().toStdString(), "Three across");
  for (const char* name : {"Fit", "Contact"}) EXPECT_FALSE(pane.findChild<QPushButton*>(QString(name).toLower() + "Button")->isChecked());
  // Listed first, checked as current; Update is offered only once it changed.
  const auto listed = Menu(pane);
  ASSERT_EQ(listed.first().first.toStdString(), "Three across");
  EXPECT_TRUE(Entry(pane, "Three across")->isChecked());
  EXPECT_FALSE(Entry(pane, "Update Style With Current Settings")->isEnabled());
  EXPECT_TRUE(Entry(pane, "Delete a Style...")->isEnabled());
  // Another style, then the saved one from the menu: its settings come back.
  pane.applyStyle("Fit");
  EXPECT_EQ(controller->printAreaSettings().mode, kQVPrintAreaModeSingle);
  Entry(pane, "Three across")->trigger();
  const QVPrintAreaSettings back = controller->printAreaSettings();
  EXPECT_EQ(back.mode, kQVPrintAreaModeContactSheet);
  EXPECT_EQ(back.columns, 3);
  EXPECT_EQ(back.captionFlags & 1u, 0u);
  EXPECT_EQ(back.styleID, id);
  EXPECT_EQ(pane.findChild<QSlider*>("columnsSlider")->value(), 3);
  // A second pane (the next window) finds it by the area's id.
  QVPrintPanePrintArea again(controller.get(), nullptr);
  EXPECT_EQ(again.currentStyle().toStdString(), "Three across");
}

TEST_F(PrintAreaStyles, AChangedStyleIsMarkedUntilUpdatedOrLeft) {
  auto controller = Controller();
  QVPrintPanePrintArea pane(controller.get(), nullptr);
  auto* perPage = pane.findChild<QCheckBox*>("photoPerPageCheckbox");
  pane.applyStyle("5 x 7");
  EXPECT_EQ(pane.styleButtonText("5 x 7").toStdString(), "5 x 7");
  perPage->setChecked(true);
  EXPECT_EQ(pane.styleButtonText("5 x 7").toStdString(), "5 x 7*");
  EXPECT_EQ(pane.styleButtonText("Fit").toStdString(), "Fit");
  perPage->setChecked(false);
  EXPECT_EQ(pane.styleButtonText("5 x 7").toStdString(), "5 x 7");
  // Fit and Fill stay unmarked whatever size the page gives them; Contact counts its columns.
  pane.applyStyle("Fit");
  EXPECT_EQ(pane.styleButtonText("Fit").toStdString(), "Fit");
  pane.applyStyle("Contact");
  pane.findChild<QSlider*>("columnsSlider")->setValue(4);
  EXPECT_EQ(pane.styleButtonText("Contact").toStdString(), "Contact*");

  // A user style changed: "*" in the menu and Update enabled; updating stores the change.
  const QString id = pane.stylesManager()->saveStyle("Four");
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(pane.styleButtonText("Contact").toStdString(), "Contact");
  pane.findChild<QSlider*>("columnsSlider")->setValue(6);
  ASSERT_NE(Entry(pane, "Four*"), nullptr);
  ASSERT_TRUE(Entry(pane, "Update Style With Current Settings")->isEnabled());
  ASSERT_EQ(pane.stylesManager()->updateCurrentStyle(), 0);
  ASSERT_NE(Entry(pane, "Four"), nullptr);
  pane.applyStyle("Fit");
  ASSERT_TRUE(pane.applyStyleID(id));
  EXPECT_EQ(controller->printAreaSettings().columns, 6);
  // Deleted: gone from the menu, and Fit's id is the area's again.
  ASSERT_EQ(pane.stylesManager()->deleteStyle(id), 0);
  EXPECT_EQ(Entry(pane, "Four"), nullptr);
  EXPECT_EQ(controller->printAreaSettings().styleID.toStdString(), kQVPrintAreaDefaultStyleID);
  EXPECT_FALSE(pane.applyStyleID(id));
}

TEST_F(PrintAreaStyles, AStoredStyleThatDoesNotReadIsNotOffered) {
  auto controller = Controller();
  QVPrintPanePrintArea pane(controller.get(), nullptr);
  QByteArray large = "{\"version\": 1, \"pad\": \"";
  large += QByteArray(70 * 1024, 'x') + "\"}";
  const struct {
    const char* name;
    QByteArray data;
  } cases[] = {{"Not JSON", "columns: 3"}, {"A list", "[1, 2]"}, {"No version", "{\"mode\": 1}"}, {"Too large", large}};
  QStringList ids;
  for (const auto& c : cases) {
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(c.data));
    QVRef<QVNDPresetWrapper> style(pane.stylesManager()->createNewUserStyle(c.name, data.get()));
    ASSERT_TRUE(style) << c.name;
    ids.append(style->uuid());
  }
  // A readable one beside them is offered.
  pane.applyStyle("8 x 10");
  ASSERT_FALSE(pane.stylesManager()->saveStyle("Good").isEmpty());
  for (const auto& c : cases) EXPECT_EQ(Entry(pane, c.name), nullptr) << c.name;
  EXPECT_NE(Entry(pane, "Good"), nullptr);
  // Asked for by id, such a style changes nothing.
  for (const QString& id : ids) EXPECT_FALSE(pane.applyStyleID(id));
  EXPECT_EQ(controller->printAreaSettings().size, QSizeF(8, 10));
}

}  // namespace
