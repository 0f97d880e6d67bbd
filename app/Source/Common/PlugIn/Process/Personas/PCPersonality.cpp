// The personality record.
#include "PCPersonality.h"

#include "HMConstants.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCEmitter.h"
#include "PCToolController.h"
#include "PCView.h"

// Routes each change of the four held pointers through PCHoldInSlot, so the setters and the
// destructor swap references in the same way. The destructor empties the slots in a fixed order,
// controller first and tool controller last, and casts each null to the slot's own pointer type.
PCPersonality::~PCPersonality() {
  PCHoldInSlot(fController, static_cast<PCController*>(nullptr));
  PCHoldInSlot(fView, static_cast<PCView*>(nullptr));
  PCHoldInSlot(fEmitter, static_cast<PCEmitter*>(nullptr));
  PCHoldInSlot(fTools, static_cast<PCToolController*>(nullptr));
}

void PCPersonality::setController(PCController* controller) { PCHoldInSlot(fController, controller); }
void PCPersonality::setView(PCView* view) { PCHoldInSlot(fView, view); }
void PCPersonality::setEmitter(PCEmitter* emitter) { PCHoldInSlot(fEmitter, emitter); }
void PCPersonality::setToolController(PCToolController* tools) { PCHoldInSlot(fTools, tools); }

// The id is fixed at construction and has no setter, so these three answers never change for a
// record; any other id answers false to all three.
bool PCPersonality::isDevelop() const { return fPersonalityID == HMConstants::kQVKTZPluginIDDevelop; }
bool PCPersonality::isEffects() const { return fPersonalityID == HMConstants::kQVKTZPluginIDDovraEffects; }
bool PCPersonality::isPortrait() const { return fPersonalityID == HMConstants::kQVKTZPluginIDDovraPortrait; }
