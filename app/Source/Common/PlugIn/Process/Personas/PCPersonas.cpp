// The edit module's personas by personality id.
#include "PCPersonas.h"

#include "DPPersona.h"
#include "HMConstants.h"
#include "JXPersona.h"
#include "PCPersona.h"
#include "PendingPersonas.h"
#include "TWPersona.h"
#include "WYPersona.h"
#include "XKPersona.h"

// Compares the id with six constants in turn and returns a new persona of the matching class,
// which the caller then holds; an id that matches none gives null, so the result has to be
// checked.
PCPersona* PCPersonas::make(const QString& id) {
  if (id == HMConstants::kQVKTZPluginIDDevelop) return new DPPersona();
  if (id == HMConstants::kQVKTZPluginIDDovraEffects) return new TWPersona();
  if (id == HMConstants::kQVKTZPluginIDDovraPortrait) return new WYPersona();
  if (id == HMConstants::kQVKTZPluginIDLocalAdjustments) return new LAPersona();
  if (id == HMConstants::kQVKTZPluginIDStelvo) return new XKPersona();
  if (id == HMConstants::kQVKTZPluginIDZandrel) return new JXPersona();
  return nullptr;
}

// Hands over the function itself, so no persona is built by registering.
void PCPersonas::registerMaker() { PCPersona::setMaker(&PCPersonas::make); }
