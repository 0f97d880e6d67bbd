// The debug page over the fixture catalogue: a photo whose name carries markup is shown as text
// and loads nothing; links open only items the catalogue resolves, each in a window of its own;
// the sections a photo, a raw photo and a folder get; a huge value is cut; the plain text saved;
// nothing without the catalogue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "BRController.h"
#include "BRDebugInfoWindow.h"
#include "BRDebugPage.h"
#include "BrowseFixtures.h"
#include "QVDevivIzuvara.h"
#include "QVDoc.h"
#include "QVExploreBaseItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVStandInResults.h"
#include "SaveTargets.h"
#include "SettingsTestSupport.h"

namespace {

using browsetest::ServicesTest;

// A layered photo document of 120 x 80: the layers named as given, the last the target.
int WriteLayered(const QString& file, const QStringList& names) {
  // The result is 1003 when no document could be made, otherwise the code of the save, with 0 for
  // success.
  QVDocRef doc = QVDocCreateWithParams(_QVRect{0, 0, 120, 80}, kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  if (!doc) return 1003;
  int index = 0;
  for (const QString& name : names) {
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
    QVLayerRef layer = QVLayerCreateWithParams(text.get(), kQVColorSpaceRGB, 8, _QVRect{0, 0, 120, 80}, 1, 0);
    if (!QVLayerGetImage(layer)) QVLayerCreateImage(layer);
    QVDocAddLayer(doc, layer, index++, 0);
    // Each turn moves the target, so the last name wins: for "Base" and then a second layer, the
    // indexes are 0 and 1 and the target is the one at 1.
    QVDocSetTargetLayer(doc, layer);
    // The reference obtained from QVLayerCreateWithParams is given up here, after the last use of
    // layer in this turn.
    QVLayerRelease(layer);
  }
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(file)));
  const int err = QVImageFormatSaveDoc(url.get(), kQVImageFormatQVPhoto, nullptr, doc, nullptr);
  QVDocRelease(doc);
  return err;
}

// Only visible windows count, so one that was closed but not yet deleted does not disturb the
// comparisons made before and after a link.
int DebugWindows() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QWidget*>(widget) && widget->objectName() == "BRDebugInfoWindow" && widget->isVisible()) ++count;
  return count;
}

class DebugPage : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
  }
  void TearDown() override {
    // Windows opened through the controller can outlive the test body, so they are deleted before
    // the base fixture is torn down. topLevelWidgets returns a list of its own, which lets the
    // loop delete widgets as it goes.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == "BRDebugInfoWindow") delete widget;
    ServicesTest::TearDown();
  }
  // The path must already be known to the catalogue, since the page is built from the key and not
  // from the file. A failure is recorded but does not stop the test, which goes on with whatever
  // html holds.
  QString page(const QString& path, bool folder = false) {
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path, folder), &key), 0);
    QString html;
    EXPECT_EQ(BRDebugPage::build(key, nullptr, &html, nullptr), 0) << path.toStdString();
    return html;
  }
  QString guidOf(const QString& path, bool folder = false) {
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path, folder), &key), 0);
    QString guid;
    EXPECT_EQ(QVExploreService::sharedInstance()->guidForKey(key, &guid), 0);
    return guid;
  }
};

TEST_F(DebugPage, ANameWithMarkupIsShownAsTextAndLoadsNothing) {
  // A file name cannot hold a slash, so underscores stand in the address. The name tries a bold
  // tag, an image and a link in the page's own guid= form, and still ends in .jpg so that it is
  // taken as a photo.
  const QString name = "<b>q1<img src=http:__127.0.0.1:9_x.png><a href=guid=7>z.jpg";
  const QString path = fRoot + "/sub/" + name;
  ASSERT_TRUE(QFile::copy(jpeg(2), path));
  QVExploreService::ExploreParams explore;
  QVExploreKey folderKey;
  // The photo was copied in after the fixture was set up, so the folder is explored again before
  // page looks up its key.
  ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fRoot + "/sub", true), QVQtPathFilter(), explore,
                                                        nullptr, &folderKey),
            0);
  const QString html = page(path);
  EXPECT_TRUE(html.startsWith("<h1>Debug Data:</h1><br/>"));
  EXPECT_TRUE(html.contains("Name: &lt;b&gt;q1&lt;img src=http:__127.0.0.1:9_x.png&gt;&lt;a href=guid=7&gt;z.jpg<br/>"))
      << html.left(600).toStdString();
  EXPECT_FALSE(html.contains("<img")) << "no image element came from the name";
  EXPECT_FALSE(html.contains("<a href=guid=7"));
  // The name's own src has no quote after the equals sign, so its escaped text does not trip this
  // check; a quoted src could only come from an element the page wrote.
  EXPECT_FALSE(html.contains("src=\""));
  EXPECT_TRUE(html.contains("Dimensions: 640x480<br/>"));
  // Shown in the window, the page asks for no resource; the viewer refuses any it is asked for.
  BRDebugInfoWindow window(name, html, nullptr);
  EXPECT_EQ(window.windowTitle(), "Debug Info for " + name);
  EXPECT_EQ(window.browser()->refusedResources, 0);
  EXPECT_TRUE(window.plainText().contains("Name: " + name));
  // This markup goes straight to the viewer, past the page's escaping, so the refusal is tested by
  // itself. Laying out the document with adjustSize is what makes it ask for the images.
  window.browser()->setHtml("<img src=\"http://127.0.0.1:9/x.png\"><img src=\"file:///etc/hostname\">");
  window.browser()->document()->adjustSize();
  // A lower bound is used because a layout may ask for the same image more than once.
  EXPECT_GE(window.browser()->refusedResources, 2) << "both images asked for, each refused";
  // With both settings off, a click changes nothing in the viewer by itself and only emits
  // anchorClicked, which leaves the decision to the code that handles the signal.
  EXPECT_FALSE(window.browser()->openLinks());
  EXPECT_FALSE(window.browser()->openExternalLinks());
  EXPECT_LE(window.saveButton()->maximumWidth(), 100);
  EXPECT_LE(window.copyButton()->maximumWidth(), 100);
  EXPECT_GE(window.minimumWidth(), 400);
  EXPECT_GE(window.minimumHeight(), 600);
  EXPECT_FALSE(window.testAttribute(Qt::WA_QuitOnClose))
      << "an open debug window must not keep the program from quitting";
}

TEST_F(DebugPage, OnlyLinksToCatalogueItemsOpenAnotherWindow) {
  browsetest::FooterBrowse browse;
  const QString parentGuid = guidOf(fRoot, true);
  ASSERT_FALSE(parentGuid.isEmpty());
  struct Case {
    QString link;
    bool opens;
  };
  // The third link starts with a real guid and goes on with a path, so a handler that matched only
  // the beginning would wrongly open it. "guid=7" has the right form but resolves to no item.
  const Case cases[] = {
      {"guid=7", false},
      {"http://127.0.0.1:9/x", false},
      {"guid=" + parentGuid + "/../x", false},
      {"file:///etc/passwd", false},
      {"guid=" + parentGuid, true},
  };
  QVExploreKey photoKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(jpeg(1)), &photoKey), 0);
  BRDebugInfoWindow* first = browse.controller->showDebugInfo(photoKey);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(DebugWindows(), 1);
  // This ties the last case to the page: the link emitted below is one the window really offers.
  ASSERT_TRUE(first->browser()->toHtml().contains("guid=" + parentGuid)) << "the parent's link";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link.toStdString());
    // Opened windows stay open, so the count is taken afresh for each case; the last one goes from
    // 1 to 2.
    const int before = DebugWindows();
    emit first->browser()->anchorClicked(QUrl(c.link));
    EXPECT_EQ(DebugWindows(), before + (c.opens ? 1 : 0));
  }
  EXPECT_TRUE(first->isVisible()) << "the first window stays open";
}

TEST_F(DebugPage, SectionsFollowTheItemsKind) {
  struct Case {
    const char* what;
    QString path;
    bool folder;
    QStringList has;
    QStringList hasNot;
  };
  // value(0) gives an empty string when the folder holds no raw file. The path is then the folder
  // itself, and the raw row fails on its missing texts instead of reading out of range.
  const QString raw =
      fRoot + "/raw/" + QDir(fRoot + "/raw").entryList({"*.dng", "*.DNG", "*.cr2", "*.nef"}, QDir::Files).value(0);
  const QList<Case> cases = {
      {"a photo",
       jpeg(4),
       false,
       {"Type: Photo<br/>", "Photo Type: Non-RAW<br/>", "Dimensions: 480x640<br/>", "<h3>Metadata:</h3>",
        "Local Photo: Yes<br/>", "Cataloged: Yes<br/>", "Model SN: 0   (this is transient)<br/>", "Rating: 4<br/>"},
       {"RAW Tier:", "Raw Calibration Version:", "<h3>Children:</h3>"}},
      {"a raw photo", raw, false, {"Photo Type: RAW<br/>", "RAW Tier: "}, {"Raw Calibration Version:"}},
      {"a folder",
       fRoot + "/sub",
       true,
       {"Type: Folder<br/>", "<h3>Children:</h3><br/>", "2 children<br/>", "s1.jpg", "DevivIzuvara Policy: "},
       {"<h3>Metadata:</h3>", "Photo Type:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString html = page(c.path, c.folder);
    // The page is printed with a missing text, as the text alone would not show what stood in its
    // place.
    for (const QString& text : c.has)
      EXPECT_TRUE(html.contains(text)) << text.toStdString() << "\n" << html.toStdString();
    for (const QString& text : c.hasNot) EXPECT_FALSE(html.contains(text)) << text.toStdString();
  }
}

// While the sync service is on, the page lists its four remote copies of the item; a failed
// query writes its code first and the copy's line still follows; while it is off, none.
TEST_F(DebugPage, TheSyncServicesCopiesFollowTheirQuery) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  const QString copies[] = {"Preview (NDE) ID:    size: 0 KB<br/>", "Preview (no NDE) ID:    size: 0 KB<br/>",
                            "Editable Preview ID:    size: 0 KB<br/>", "Original ID:    size: 0 KB<br/><br/>"};
  struct Row {
    const char* what;
    bool on;
    int forced;
  };
  const Row rows[] = {{"off", false, 0}, {"on, each query answered", true, 0}, {"on, each query failing", true, 1025}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine->setEnabledForTesting(row.on);
    // The forced result is kept by name outside the test, so each row sets it, with 0 in the rows
    // where the query is to be answered.
    QVStandInResults::force(QStringLiteral("QVDevivIzuvara::getPreviewDataForGuid"), row.forced);
    const QString html = page(jpeg(1));
    EXPECT_EQ(html.contains("Total storage used: 0 KB<br/><br/>"), row.on);
    for (const QString& copy : copies) {
      // Comparing with row.on checks both directions at once: the line must be there while the
      // service is on and must be absent while it is off.
      EXPECT_EQ(html.contains(copy), row.on) << copy.toStdString();
      // Joining the two pieces fixes their order: the failure has to stand directly before the
      // line of its copy, with nothing between them.
      const QString failed = QStringLiteral(" returned 1025<br/>") + copy;
      EXPECT_EQ(html.contains(failed), row.forced != 0) << copy.toStdString();
    }
  }
  // This has to run before the reset below, while the state of the last row, service on and query
  // forced to 1025, still holds.
  EXPECT_TRUE(page(jpeg(1)).contains(
      "QVDevivIzuvara::getRemoteDriveIDForGuid(kDevivIzuvara_EditableProxy) returned 1025<br/>"));
  QVStandInResults::force(QStringLiteral("QVDevivIzuvara::getPreviewDataForGuid"), 0);
  engine->setEnabledForTesting(false);
}

// A photo's page names its edit settings, the albums that hold it and its face scan; a layered
// document of this machine lists its layers (names as text), one the sync service stands for
// does not and is not local.
TEST_F(DebugPage, SettingsAlbumsFacesAndTheLayersOfALayeredDocument) {
  makeAlbum(QStringLiteral("Trip <b>"), {4});
  const QString photo = page(jpeg(4));
  for (const QString& line :
       {QStringLiteral("Non-Destructive Settings: No<br/>"),
        QStringLiteral("<tr><th>Album Name</th><th>Guid</th></tr><tr><td>Trip &lt;b&gt;</td><td><a href=\"guid="),
        QStringLiteral("<h3>Faces:</h3>This photo has not been scanned for faces.<br/>")})
    EXPECT_TRUE(photo.contains(line)) << line.toStdString();
  EXPECT_FALSE(page(jpeg(5)).contains("<th>Album Name</th>")) << "in no album";

  const QString layered = fRoot + "/layers.qvphoto";
  // The second name carries "%1" as well as a tag. If the page filled a template with QString::arg
  // after the name was already in it, that marker would be replaced and the check on the row below
  // would fail.
  ASSERT_EQ(WriteLayered(layered, {"Base", "%1 <i>top</i>"}), 0);
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(layered), &key), 0);
  ASSERT_TRUE(key.isValid());
  QString html;
  ASSERT_EQ(BRDebugPage::build(key, nullptr, &html, nullptr), 0);
  EXPECT_TRUE(html.contains("<br/>Layer Count: 2<br/><table border=\"1\"><tr><th>Idx</th>")) << html.toStdString();
  EXPECT_TRUE(html.contains("<td>Base</td><td>no</td>"));
  EXPECT_TRUE(
      html.contains("<td>%1 &lt;i&gt;top&lt;/i&gt;</td><td>Yes</td><td>0</td><td>120x80</td><td>120x80</td><td>1</td>"))
      << "the target, its name as text";
  EXPECT_TRUE(html.contains("Local Photo: Yes<br/>"));
  // The same file standing for another installation's photo.
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(key, 0, &item), 0);
  // Only the copy changes here; the page sees it once update has written the item back. The
  // reference from readCopy is released after that.
  item->setVirtual(true);
  ASSERT_EQ(QVExploreService::sharedInstance()->update(item, 0, QStringLiteral("test")), 0);
  item->Release();
  // html still holds the first page, so the missing layer table also shows that build replaces the
  // string instead of adding to it.
  ASSERT_EQ(BRDebugPage::build(key, nullptr, &html, nullptr), 0);
  EXPECT_TRUE(html.contains("Local Photo: No<br/>"));
  EXPECT_FALSE(html.contains("<th>Idx</th>")) << "no layer table";
}

TEST_F(DebugPage, AHugeValueIsCutAndThePlainTextIsSaved) {
  const QString huge(10 * 1024 * 1024, QLatin1Char('<'));
  const QString shown = BRDebugPage::text(huge);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  // The limit counts characters before escaping, so no entity is cut in half. Each '<' becomes
  // four characters and the ellipsis adds one: a limit of 100 would give 401.
  EXPECT_EQ(shown.size(), BRDebugPage::kMaxValueChars * 4 + 1) << "each '<' escaped as &lt;";
  EXPECT_EQ(typeToStr(nullptr), "Unknown");
  BRDebugInfoWindow window("p1.jpg", page(jpeg(1)), nullptr);
  QTemporaryDir out;
  QString proposed;
  // The hook takes the place of the save dialog and returns a path in the temporary folder, so the
  // proposed Desktop file is checked as a name but not written. It captures locals by reference
  // and is therefore cleared right after the click.
  BRDebugInfoWindow::sSaveAskHook = [&](const QString& name) {
    proposed = name;
    return out.path() + "/page.txt";
  };
  window.saveButton()->click();
  BRDebugInfoWindow::sSaveAskHook = nullptr;
  EXPECT_EQ(proposed, qEnvironmentVariable("ZELK_HOME") + "/Desktop/p1.jpg.txt");
  QFile saved(out.path() + "/page.txt");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(saved.readAll());
  EXPECT_TRUE(text.startsWith("Debug Data:"));
  EXPECT_FALSE(text.contains("<br/>"));
}

// The chosen file: a writable file is replaced with its mode kept, a link is itself replaced (its
// target untouched), a read-only file, a FIFO and a folder are refused before a byte, a name of
// 255 bytes is saved; nothing temporary is left.
TEST_F(DebugPage, EachKindOfChosenFileIsReplacedAsANameOrRefused) {
  BRDebugInfoWindow window("p1.jpg", page(jpeg(1)), nullptr);
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  // saveTo is called directly, with no question about the name. The lambda turns its true into 0
  // and its false into 1, as the helper works with codes.
  zelktest::ExpectSavesToEachTarget(out.path().toStdString(), 1, [&](const std::string& path) {
    return window.saveTo(QString::fromStdString(path)) ? 0 : 1;
  });
}

TEST_F(DebugPage, NothingWithoutTheCatalogue) {
  browsetest::FooterBrowse browse;
  QVExploreKey key;
  // The key is fetched while the service still runs, so what fails below is the page and not the
  // lookup.
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(jpeg(1)), &key), 0);
  // Only EXPECT checks stand between here and the line that sets the flag back. An ASSERT would
  // return early on failure and leave the service marked as stopped for the tests that follow.
  QVExploreService::sRunning = false;
  QString html;
  EXPECT_EQ(BRDebugPage::build(key, nullptr, &html, nullptr), 1036);
  EXPECT_EQ(browse.controller->showDebugInfo(key), nullptr);
  QVExploreService::sRunning = true;
  // The service runs again here, so this null has another cause: the key is well formed but no
  // item has that number.
  EXPECT_EQ(browse.controller->showDebugInfo(QVExploreKey(QVExploreKey::kOriginCatalogue, 987654)), nullptr);
  EXPECT_EQ(DebugWindows(), 0);
}

}  // namespace
