// The stand-alone edit strip's quick edits.
#include "QVStandaloneItemEditHandler.h"

#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "KTZPluginInterface.h"

int QVStandaloneItemEditHandler::metadataEdit(const QList<QVExploreKey>&, const BItemMetadataParams&) { return 0; }

int QVStandaloneItemEditHandler::rotate(const QList<QVExploreKey>&, bool clockwise) {
  HMPluginMgr* plugins = HMPluginMgr::sharedInstance();
  HMPlugin* current = plugins ? plugins->curPlugin() : nullptr;
  KTZPluginInterface* module = current ? current->instance() : nullptr;
  if (!module) return 1003;
  // The module turns the photos its strip has selected, which are the ones the cell acts on.
  if (clockwise)
    module->rotate90CW();
  else
    module->rotate90CCW();
  return 0;
}

int QVStandaloneItemEditHandler::selectHdrBracket(const QList<QVExploreKey>&, bool) { return 0; }

int QVStandaloneItemEditHandler::selectCheckmark(const QList<QVExploreKey>&, bool) { return 0; }

int QVStandaloneItemEditHandler::selectBaseExposure(const QVExploreKey&, bool) { return 0; }
