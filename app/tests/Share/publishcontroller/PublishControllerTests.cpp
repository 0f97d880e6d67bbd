// Publishing's controller and dialog: the service set up (refused addresses, the secret only in
// the credential store), the sign-in record kept and forgotten, and the publish dialog against
// the test gallery service: not set up, sign-in by code, the galleries in their folders, Share's
// checks in order, and the request it hands back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "BRCreateAlbumDlg.h"
#include "BRPublishController.h"
#include "BRPublishDlg.h"
#include "BRPublishParams.h"
#include "GalleryServerProcess.h"
#include "QVRemotePublish.h"
#include "SettingsTestSupport.h"
#include "WidgetTestSupport.h"
#include "ZarvoAuthorizeDlg.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoLineEdit.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ZarvoMessageBox.h"

namespace {

// Drives the publish controller and its dialogs, partly against a gallery server process that
// starts from this seed: Trams and Bridges inside Travel, Alpha at the top. A modal dialog blocks
// its caller, so each test queues its steps with WhenShown before the call that opens the dialog,
// and a timer runs them inside the dialog's event loop. Message boxes are answered by the
// fixture's responder, which collects their texts in boxes. The service and the sign-in sit behind
// static controller calls, so a test sets the service first and the sign-in after it.
const QByteArray kDialogSeed = R"({"user": "Ana Lima",
  "folders": [{"id": "f1", "name": "Travel", "parent": ""}],
  "albums": [{"id": "a1", "name": "Trams", "folder": "f1", "privacy": "Public"},
             {"id": "a2", "name": "Bridges", "folder": "f1", "privacy": "Public"},
             {"id": "a3", "name": "Alpha", "folder": "", "privacy": "Private"}]})";

// The files under the home that hold text, but the credential store's.
QStringList FilesHolding(const QByteArray& text) {
  QStringList out;
  // Hidden entries are included so that settings kept under dot folders are searched too.
  QDirIterator it(QString::fromStdString(widgettest::HomePath()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.contains(QLatin1String("/credentials/"))) continue;
    QFile file(path);
    // A file that cannot be opened is passed over and counts as not holding the text.
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) out << path;
  }
  return out;
}

// Acts once on the first modal window of type T that shows.
template <typename T>
void WhenShown(std::function<void(T*)> act) {
  // The timer has no parent and deletes itself after acting. If no window of type T shows, it goes
  // on polling.
  auto* timer = new QTimer();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
    // Another modal window on top does not match T, so the timer waits. This lets a handler for an
    // inner dialog be queued while the outer one is open.
    if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget()); widget && widget->isVisible()) {
      // Stopped before act runs, because act may open another dialog whose event loop would fire
      // this timer again.
      timer->stop();
      // Qt does not carry out a deferred delete in a loop nested deeper than the one it was asked
      // in, so the timer and its captured act outlive any dialog that act opens.
      timer->deleteLater();
      act(widget);
    }
  });
  timer->start(10);
}

class PublishController : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    // The responder captures this fixture, so TearDown has to clear it before the fixture is
    // destroyed.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.text;
      return QStringLiteral("OK");
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    // Waits for pending settings writes, so that none is still running when the next test starts.
    HMSettings::sharedInstance()->waitForFileWrites();
  }
  static BRPublishController::Service Service(const QUrl& base) {
    BRPublishController::Service service;
    service.name = QStringLiteral("Test Gallery");
    service.url = base;
    service.consumerKey = QStringLiteral("key42");
    service.consumerSecret = QStringLiteral("secret42");
    return service;
  }
  QStringList boxes;
};

TEST_F(PublishController, ServiceIsCheckedAndItsSecretKeptApart) {
  EXPECT_EQ(BRPublishController::serviceName(), QStringLiteral("Photo Gallery"));
  EXPECT_FALSE(BRPublishController::service().isSetUp());
  struct Case {
    const char* base;
    int code;
  } cases[] = {{"ftp://127.0.0.1/", 1005},        {"http://example.org/", 1005},
               {"https://ana:pw@example.org/", 1005}, {"https://example.org/?x=1", 1005},
               {"http://127.0.0.1:8080/", 0},      {"https://gallery.example/api/", 0}};
  // The order of the cases matters: the last accepted address, the one ending in /api/, is the one
  // expected to be kept below.
  for (const Case& c : cases)
    EXPECT_EQ(BRPublishController::setService(Service(QUrl(QString::fromLatin1(c.base)))), c.code) << c.base;
  BRPublishController::Service missing = Service(QUrl("https://gallery.example/"));
  // A service without its secret is refused, and the refusal leaves the stored service in place:
  // the address read back still ends in /api/.
  missing.consumerSecret.clear();
  EXPECT_EQ(BRPublishController::setService(missing), 1005);
  const BRPublishController::Service kept = BRPublishController::service();
  EXPECT_TRUE(kept.isSetUp());
  EXPECT_EQ(kept.url, QUrl("https://gallery.example/api/"));
  EXPECT_EQ(kept.name, QStringLiteral("Test Gallery"));
  EXPECT_EQ(kept.consumerSecret, QStringLiteral("secret42"));
  // The search reads files on disk, so writes still under way must finish first or a leaked secret
  // could be missed.
  HMSettings::sharedInstance()->waitForFileWrites();
  EXPECT_EQ(FilesHolding("secret42"), QStringList());
}

TEST_F(PublishController, SignInIsKeptForTheServiceAndForgotten) {
  ASSERT_EQ(BRPublishController::setService(Service(QUrl("http://127.0.0.1:9/"))), 0);
  QVAuthorize auth = BRPublishController::createNewAuthorization();
  auth.setToken(QStringLiteral("tok1"), QStringLiteral("tokensecret1"));
  BRPublishController::saveAuth(&auth);
  QVAuthorize loaded;
  ASSERT_TRUE(BRPublishController::loadAuth(loaded));
  EXPECT_EQ(loaded.token(), QStringLiteral("tok1"));
  EXPECT_EQ(loaded.tokenSecret(), QStringLiteral("tokensecret1"));
  HMSettings::sharedInstance()->waitForFileWrites();
  EXPECT_EQ(FilesHolding("tokensecret1"), QStringList());
  // Another service drops the sign-in; a sign-out forgets it.
  BRPublishController::Service other = Service(QUrl("http://127.0.0.1:10/"));
  // Only the port differs, 9 against 10, and that is enough to count as another service.
  ASSERT_EQ(BRPublishController::setService(other), 0);
  EXPECT_FALSE(BRPublishController::loadAuth(loaded));
  BRPublishController::saveAuth(&auth);
  // A null pointer is how a sign-out is passed: it removes the kept sign-in.
  BRPublishController::saveAuth(nullptr);
  EXPECT_FALSE(BRPublishController::loadAuth(loaded));
}

TEST_F(PublishController, DialogWithoutAServiceSaysSoAndSendsNothing) {
  BRPublishDlg dialog;
  bool checked = false;
  WhenShown<BRPublishDlg>([&](BRPublishDlg* shown) {
    EXPECT_TRUE(shown->mSetUpBtn->isVisible());
    EXPECT_FALSE(shown->mAuthBtn->isEnabled());
    EXPECT_FALSE(shown->mAlbumComboBox->isEnabled());
    // Shows that the handler ran. Without it, a dialog that never appeared would skip the
    // expectations above unnoticed.
    checked = true;
    shown->reject();
  });
  BRPublishParams* params = nullptr;
  EXPECT_FALSE(dialog.run({}, params));
  EXPECT_TRUE(checked);
  EXPECT_EQ(params, nullptr);
}

TEST_F(PublishController, DialogSignsInLoadsGalleriesAndHandsBackTheRequest) {
  // The key and secret given to the server must match those that Service() fills in, or its
  // signature checks would not come out as ok.
  galleryserver::Process server(QStringLiteral(GALLERYSERVER_SCRIPT), QStringLiteral("key42:secret42"), kDialogSeed);
  ASSERT_TRUE(server.ok());
  ASSERT_EQ(BRPublishController::setService(Service(server.base())), 0);
  BRPublishDlg dialog;
  QStringList rows;
  WhenShown<BRPublishDlg>([&](BRPublishDlg* shown) {
    // Whatever fails below, the dialog closes.
    struct Closer {
      BRPublishDlg* dialog;
      // An ASSERT only returns from the handler, and run() would then wait for ever on an open
      // dialog. After a successful Share the dialog is already hidden and nothing is rejected.
      ~Closer() {
        if (dialog->isVisible()) dialog->reject();
      }
    } closer{shown};
    EXPECT_FALSE(shown->mSetUpBtn->isVisible());
    // Share before sign-in: "Please sign-in" first.
    shown->mShareBtn->click();
    // Queued before the sign-in button is clicked, because that click does not return until the
    // code dialog is done.
    WhenShown<ZarvoAuthorizeDlg>([&](ZarvoAuthorizeDlg* box) {
      EXPECT_FALSE(box->signInButton()->isEnabled());
      // Typed as key presses, since the sign-in button is disabled until a code has been entered.
      QTest::keyClicks(box->codeField(), QStringLiteral("246810"));
      box->signInButton()->click();
    });
    shown->mAuthBtn->click();  // returns once signed in and the galleries are loaded
    ASSERT_TRUE(shown->isSignedIn());
    for (int i = 0; i < shown->mAlbumComboBox->count(); ++i) rows << shown->mAlbumComboBox->itemText(i);
    shown->mShareBtn->click();  // no gallery yet
    EXPECT_TRUE(shown->setAlbumSelectionByNodeID(QStringLiteral("a2")));
    EXPECT_FALSE(shown->setAlbumSelectionByNodeID(QStringLiteral("f1"))) << "folders are not offered";
    // Index 2 is the medium size, as the check on mPhotoSize below confirms.
    shown->mSizeComboBox->setCurrentIndex(2);
    shown->mShareBtn->click();
  });
  BRPublishParams* made = nullptr;
  ASSERT_TRUE(dialog.run({}, made));
  // Takes over the raw pointer handed back by run(), so the request is released when the test
  // ends.
  QVRef<BRPublishParams> params(made);
  // Share was clicked three times, but the third click had a sign-in and a gallery and so gave no
  // message.
  EXPECT_EQ(boxes, (QStringList{"Please sign-in", "Please select a gallery"}));
  // The empty item between Trams and the last entry is the separator.
  EXPECT_EQ(rows.join("|"), QStringLiteral("Alpha|Travel|  \u2192Bridges|  \u2192Trams||Create Gallery..."));
  EXPECT_EQ(dialog.mAuthLabel->text(), QStringLiteral("Signed in as Ana Lima."));
  EXPECT_EQ(params->album().nodeID, QStringLiteral("a2"));
  EXPECT_EQ(params->mPhotoSize, int(BRPublishParams::kMedium));
  EXPECT_TRUE(params->mAutoPopulateMetadata);
  EXPECT_TRUE(params->auth().hasToken());
  // The sign-in is kept for the next dialog, which opens signed in.
  QVAuthorize kept;
  EXPECT_TRUE(BRPublishController::loadAuth(kept));
  for (const QJsonObject& request : server.requests())
    if (request.value("path").toString() != QLatin1String("/oauth/authorize"))
      EXPECT_EQ(request.value("signature").toString(), QStringLiteral("ok")) << request.value("path").toString().toStdString();
}

// "Create Gallery...": the folders loaded once, the name sent as typed, private, in its folder;
// the new gallery selected in the menu under that folder. A name taken there: one warning, no
// gallery selected.
TEST_F(PublishController, CreateGalleryMakesItInItsFolderAndSelectsIt) {
  galleryserver::Process server(QStringLiteral(GALLERYSERVER_SCRIPT), QStringLiteral("key42:secret42"), kDialogSeed);
  ASSERT_TRUE(server.ok());
  ASSERT_EQ(BRPublishController::setService(Service(server.base())), 0);
  QVRemotePublish publisher(server.base());
  publisher.setAuth(BRPublishController::createNewAuthorization());
  // The request token must come before the access token, which exchanges it together with the
  // code. Saving the result lets the dialog open already signed in.
  ASSERT_EQ(publisher.requestToken(), 0);
  ASSERT_EQ(publisher.accessToken(QStringLiteral("246810")), 0);
  BRPublishController::saveAuth(&publisher.auth());
  BRPublishDlg dialog;
  QVRemoteAlbum chosen;
  // Starts at 0 so that the -1 expected at the end can only come from the dialog.
  int afterTaken = 0;
  WhenShown<BRPublishDlg>([&](BRPublishDlg* shown) {
    struct Closer {
      BRPublishDlg* dialog;
      ~Closer() {
        if (dialog->isVisible()) dialog->reject();
      }
    } closer{shown};
    ASSERT_TRUE(shown->isSignedIn());
    const auto create = [&](const QString& name, bool makePrivate) {
      // The name and flag are captured by value, so the handler does not depend on create's
      // arguments when the timer calls it.
      WhenShown<BRCreateAlbumDlg>([name, makePrivate](BRCreateAlbumDlg* box) {
        EXPECT_EQ(box->mContainerComboBox->itemText(box->mContainerComboBox->count() - 1), QStringLiteral("Top Level"));
        // The box is expected to open with Travel already chosen, so the new gallery goes into f1
        // without the test picking a folder.
        EXPECT_EQ(box->mContainerComboBox->currentData().toString(), QStringLiteral("f1"));
        box->mNameEdit->setText(name);
        box->mPrivate->setChecked(makePrivate);
        box->mCreateBtn->click();
      });
      // Choosing the last item, "Create Gallery...", opens the box and blocks until it closes. The
      // count is read afresh because the first gallery made adds a row.
      shown->mAlbumComboBox->setCurrentIndex(shown->mAlbumComboBox->count() - 1);
    };
    create(QStringLiteral(" Night Trams "), true);
    // Copied now, because the refused second attempt clears the selection.
    chosen = shown->currentAlbum();
    // The same name in the same folder is refused by the service.
    create(QStringLiteral(" Night Trams "), false);
    afterTaken = shown->mAlbumComboBox->currentIndex();
  });
  BRPublishParams* made = nullptr;
  // The handler never clicks Share. Its Closer rejects the dialog, so run() returns false.
  EXPECT_FALSE(dialog.run({}, made));
  EXPECT_EQ(chosen.name, QStringLiteral(" Night Trams "));
  EXPECT_EQ(chosen.privacy, QStringLiteral("Private"));
  EXPECT_FALSE(chosen.nodeID.isEmpty());
  ASSERT_NE(dialog.tree()->childByID("f1"), nullptr);
  // Looked up below Travel and not from the root, which shows that the gallery was placed in its
  // folder.
  EXPECT_NE(dialog.tree()->childByID("f1")->childByID(chosen.nodeID), nullptr);
  EXPECT_EQ(afterTaken, -1);
  EXPECT_EQ(boxes, QStringList{"The gallery name is already in use."});
  int folderLoads = 0;
  for (const QJsonObject& request : server.requests())
    if (request.value("path").toString() == QLatin1String("/folders")) ++folderLoads;
  // The create box was opened twice, yet the folders were requested once, so the second box used
  // the list already loaded.
  EXPECT_EQ(folderLoads, 1);
}

}  // namespace
