// Publishing photos to the gallery service the user set up: the service's configuration, the
// sign-in kept in the credential store, the publish dialog run for a selection, the background
// job queued for it and its errors told once it has ended.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

#include "QVAuthorize.h"
#include "QVBackgroundTaskProgressError.h"
#include "QVExploreKey.h"
#include "QVRemoteAlbum.h"
#include "QVRemoteContainer.h"

class QVBackgroundTaskMgr;
class QWidget;

class BRPublishController : public QObject {
  Q_OBJECT

 public:
  // The service as the user set it up: settings "PublishServiceName", "PublishServiceURL",
  // "PublishConsumerKey"; the consumer secret only in the credential store.
  struct Service {
    QString name;
    QUrl url;
    QString consumerKey;
    QString consumerSecret;
    // A base address the transport accepts, a key and a secret.
    bool isSetUp() const;
  };
  static constexpr const char* kDefaultServiceName = "Photo Gallery";

  // At start: the instance, the task manager the jobs go to and the transport's trace.
  static int initialize(QVBackgroundTaskMgr* taskMgr);
  static BRPublishController* sharedInstance();

  static Service service();
  // The %1 of the publish texts: the service's name, "Photo Gallery" until one is set.
  static QString serviceName();
  // Keeps the service: 0; 1005 for a base address the transport refuses, an empty key or
  // secret, or a name or key of more than 256 characters; 1003 when the secret cannot be stored.
  static int setService(const Service& service);

  // A new authorisation with the service's consumer, not signed in.
  static QVAuthorize createNewAuthorization();
  // The sign-in kept from an earlier run (false: none, or one of another consumer).
  static bool loadAuth(QVAuthorize& out);
  // Keeps the sign-in in the credential store; null forgets it.
  static void saveAuth(const QVAuthorize* auth);

  // Runs the create-gallery dialog: true with the new gallery in out.
  static bool createAlbum(QWidget* parent, const QVAuthorize& auth, const QList<QVRemoteContainer>& folders,
                          QVRemoteAlbum& out);

  // Publishes the keys: the dialog, then a background job; always 0.
  static int publish(const QList<QVExploreKey>& keys, QWidget* parent);

  // The one message of a finished job's errors ("" for none).
  static QString errorsText(const QList<QVBackgroundTaskProgressError>& errors);
  void emitPublishErrors(const QList<QVBackgroundTaskProgressError>& errors);

  // Tests: called with each job when it has ended (on the job's thread).
  static void setJobEndedForTesting(std::function<void(int done, int failed)> hook);

 signals:
  void publishErrors(const QList<QVBackgroundTaskProgressError>& errors);

 private slots:
  void onPublishErrors(const QList<QVBackgroundTaskProgressError>& errors);

 private:
  BRPublishController();
  QVBackgroundTaskMgr* fTaskMgr = nullptr;
};
