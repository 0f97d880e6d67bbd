// The plug-in framework's share manager: the system's and the custom sharing services, a
// service by name, and the signals through which a service reports how a share went. On this
// platform both lists are empty unless a test registers services.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class KTZShareService;

class KTZShareManager : public QObject {
  Q_OBJECT

 public:
  static KTZShareManager* sharedInstance();
  ~KTZShareManager() override;

  // The services in their lists, lent (the manager keeps its references).
  QList<KTZShareService*> getSystemServices() const { return fSystem; }
  QList<KTZShareService*> getCustomServices() const { return fCustom; }
  // The first service of that name (system ones first) with a new reference the caller releases;
  // null when there is none.
  KTZShareService* allocServiceByName(const QString& name) const;

  // Tests: adds a service to a list (the manager takes a reference), or empties both lists.
  void addServiceForTesting(KTZShareService* service, bool system);
  void clearServicesForTesting();

  // Raised by a service.
  void reportSuccess() { emit shareServiceSuccess(); }
  void reportFailure(const QString& message) { emit shareServiceFailure(message); }
  void reportPicked() { emit shareServicePicked(); }

 signals:
  void shareServiceSuccess();
  void shareServiceFailure(QString message);
  void shareServicePicked();

 private:
  KTZShareManager() = default;
  QList<KTZShareService*> fSystem;
  QList<KTZShareService*> fCustom;
};
