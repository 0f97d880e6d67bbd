// The plug-in framework's share manager.
#include "KTZShareManager.h"

#include "KTZShareService.h"

// Two lists of reference-counted services, each held by one reference from addService until
// clearServicesForTesting, which the destructor also runs. A name is unique across both lists, so
// a lookup has at most one match.
KTZShareManager* KTZShareManager::sharedInstance() {
  static KTZShareManager* manager = new KTZShareManager;
  return manager;
}

KTZShareManager::~KTZShareManager() { clearServicesForTesting(); }

KTZShareService* KTZShareManager::allocServiceByName(const QString& name) const {
  for (const QList<KTZShareService*>* list : {&fSystem, &fCustom})
    for (KTZShareService* service : *list)
      if (service->name() == name) {
        // Retained before it leaves, so the caller's pointer outlives a clearing of the lists.
        service->retain();
        return service;
      }
  return nullptr;
}

void KTZShareManager::addService(KTZShareService* service, bool system) {
  if (!service) return;
  // Both lists are searched whatever system says: a custom service cannot take a system one's
  // name.
  for (const QList<KTZShareService*>* list : {&fSystem, &fCustom})
    for (KTZShareService* held : *list)
      if (held == service || held->name() == service->name()) return;
  service->retain();
  (system ? fSystem : fCustom).append(service);
}

void KTZShareManager::clearServicesForTesting() {
  for (KTZShareService* service : fSystem) service->release();
  for (KTZShareService* service : fCustom) service->release();
  fSystem.clear();
  fCustom.clear();
}
