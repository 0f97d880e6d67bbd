// The start page in the running edition: the one edition page with its texts and buttons, the
// hidden bottom area, the buttons' wiring to the controller, and drops (copy only, what the
// controller takes, opened 30 ms later through the controller).
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>

#include "BLCtrlr.h"
#include "BLView.h"
#include "BLViewForm.h"
#include "HMChooser.h"
#include "HMSettings.h"
#include "ModulesTestSupport.h"
#include "QVProduct.h"
#include "ZarvoButton.h"
#include "ZarvoLabel.h"

namespace moduletest {
namespace {

// What the start page must show for one product number. EditionPage compares these values with the
// live widgets, while a row with an empty page expects no page at all, and the test ends before
// reading the rest of it.
struct PageRow {
  int product;
  const char* page;        // object name of the page shown, "" for none
  const char* header;      // the open block's header
  const char* openButton;  // the open button's text
  // Whether the page has a batch button, and whether the bottom area is visible once the view is
  // shown with an empty recent list.
  bool batch, bottomShown;
};
// Page names must end in "Page": the tests cut those four letters to get the prefix of the child
// widgets' object names. The empty row must stay first, since RunningPage falls back to it.
const PageRow kPages[] = {
    {1, "", "", "", false, true},
    {3, "effectsPage", "Edit a Single Photo", "Edit Photo", false, false},
    {4, "portraitPage", "Retouch a Portrait", "Open Photos...", true, false},
    {16, "hdrPage", "Create an HDR", "Open Photos...", true, false},
    {18, "stelvoPage", "Open Files or Folders", "Open Photos...", false, false},
    {19, "corvanePage", "Swap a Sky", "Open Photos...", false, false},
    {20, "resizePage", "Open Files or Folders", "Open Photos...", false, false},
};

// Picks the row by the running configuration's product number, so 16 gives the "hdrPage" row. A
// number without a row gets the first one, and with it the expectation of an empty page area.
const PageRow& RunningPage() {
  const int product = int(QVProductGetID(HMHostConfig::sharedInstance()->mProduct));
  for (const PageRow& row : kPages)
    if (row.product == product) return row;
  return kPages[0];
}

QStringList gViewChosen;
int gViewDialogs = 0;

class LightBrowserView : public ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    Start();
    // An empty recent list is what the rows' bottomShown values count on.
    HMSettings::sharedInstance()->setRecentFiles2({});
    // No real dialog opens during a test: each request is counted and answered with gViewChosen.
    HMChooser::setOpenFileNamesFunction([](QWidget*, const QString&, const QString&, const QString&) {
      ++gViewDialogs;
      return gViewChosen;
    });
    gViewDialogs = 0;
    gViewChosen.clear();
  }
  void TearDown() override {
    HMChooser::resetFunctions();
    ModulesTest::TearDown();
  }
  static QString StartModule() { return HMHostConfig::sharedInstance()->defaultHostPluginID(); }
  // Sends a drag enter and, when accepted, the drop itself; answers whether the enter was taken.
  static bool Drop(BLView& view, const QList<QUrl>& urls, Qt::DropActions actions, bool drop) {
    // Both events only point to this data; sendEvent returns after delivery, so a local object
    // lives long enough.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    // The flag alone decides this: a drop is sent even after a refused enter, which lets a test
    // check that such a drop opens nothing.
    if (drop) {
      QDropEvent event(QPointF(10, 10), actions, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&view, &event);
    }
    return enter.isAccepted();
  }
};

TEST_F(LightBrowserView, EditionPage) {
  BLView view;
  const PageRow& row = RunningPage();
  BLViewForm* form = view.form();
  EXPECT_EQ(view.objectName(), "BLView");
  if (QString(row.page).isEmpty()) {
    EXPECT_EQ(form->stackedWidget->count(), 0) << "no edition: an empty page area";
    return;
  }
  ASSERT_EQ(form->stackedWidget->count(), 1);
  EXPECT_EQ(form->stackedWidget->currentWidget()->objectName(), row.page);
  // For example "hdrPage" becomes "hdr", and the header is looked up as "hdrOpenHeaderLabel".
  const QString prefix = QString(row.page).chopped(4);
  auto* header = view.findChild<ZarvoLabel*>(prefix + "OpenHeaderLabel");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->text(), row.header);
  auto* open = view.findChild<ZarvoButton*>(prefix + "OpenPhotosButton");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->text(), row.openButton);
  EXPECT_EQ(open->buttonStyle(), 16);
  auto* sample = view.findChild<ZarvoButton*>(prefix + "OpenSamplePhotoButton");
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->buttonStyle(), 17);
  EXPECT_EQ(view.findChild<ZarvoButton*>(prefix + "BatchProcessButton") != nullptr, row.batch);
  // isVisible is false for children of a window that was never shown, so the bottom area can only
  // be judged after this.
  view.show();
  EXPECT_FALSE(sample->isHidden()) << "not the store build";
  EXPECT_EQ(form->bottomWidget->isVisible(), row.bottomShown);
  EXPECT_TRUE(view.acceptDrops());

  // The open button asks for files through the controller.
  open->click();
  EXPECT_EQ(gViewDialogs, 1);
}

// With the German translation loaded the page's texts are German, whatever the edition.
TEST_F(LightBrowserView, GermanTexts) {
  QTranslator german;
  ASSERT_TRUE(german.load(QStringLiteral(":/Localization/DovraLayers_de")));
  // The translator is installed only while the view is built. The checks run after its removal, so
  // they read texts set during construction, and later tests don't inherit German.
  QCoreApplication::installTranslator(&german);
  BLView view;
  QCoreApplication::removeTranslator(&german);
  EXPECT_EQ(view.form()->recentPhotosLabel->text(), QString::fromUtf8("Zuletzt verwendete Fotos"));
  // Editions without the recent strip have no context menu.
  if (QMenu* menu = view.recentContextMenu()) {
    QStringList texts;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) texts << action->text();
    EXPECT_EQ(texts, QStringList({QString::fromUtf8("In Dateiverwaltung anzeigen"), QString::fromUtf8("Foto löschen")}));
  }
  const QString page = RunningPage().page;
  if (page.isEmpty()) return;
  const QString prefix = page.chopped(4);
  auto* sample = view.findChild<ZarvoButton*>(prefix + "OpenSamplePhotoButton");
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->text(), QString::fromUtf8("Beispielfoto öffnen..."));
}

TEST_F(LightBrowserView, DropsOpenLater) {
  // With the start module current, a change of curPluginID shows that a drop opened something.
  Activate(StartModule());
  BLView view;
  const QUrl photo = QUrl::fromLocalFile(HomeFile("dropped.jpg"));
  const QUrl text = QUrl::fromLocalFile(HomeFile("dropped.txt"));
  EXPECT_FALSE(Drop(view, {photo}, Qt::MoveAction, false)) << "a move is refused at enter";
  EXPECT_FALSE(Drop(view, {photo}, Qt::LinkAction, false));
  EXPECT_FALSE(Drop(view, {text}, Qt::CopyAction, true)) << "not an image";
  // Twice the 30 ms delay, so an open wrongly scheduled by the refused drop would have happened by
  // now.
  QTest::qWait(60);
  EXPECT_EQ(manager->curPluginID(), StartModule()) << "a refused drop opens nothing";

  EXPECT_TRUE(Drop(view, {photo}, Qt::CopyAction, true));
  // No event loop has run since the drop, so a delayed open cannot have fired yet.
  EXPECT_EQ(manager->curPluginID(), StartModule()) << "not at once";
  BLCtrlr* controller = BLCtrlr::sharedInstance();
  // For other editions the test ends here, without expecting a switch.
  const bool opens = controller->isHDR() || controller->isEffects() || controller->isPortrait() ||
                     controller->isCorvane() || controller->isResize();
  if (!opens) return;
  EXPECT_TRUE(QTest::qWaitFor([&] { return manager->curPluginID() != StartModule(); }, 2000));
  EXPECT_TRUE(manager->editSingleImage());
}

}  // namespace
}  // namespace moduletest
