// The plug-in framework's share manager: the system's and the custom sharing services, a
// service by name, and the signals through which a service reports how a share went. On this
// platform the program registers its own services at start-up.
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

  // Adds a service to a list (the manager takes a reference); one of that name already there
  // is kept and the new one dropped.
  void addService(KTZShareService* service, bool system);
  // Tests: the same, or both lists emptied.
  void addServiceForTesting(KTZShareService* service, bool system) { addService(service, system); }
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
