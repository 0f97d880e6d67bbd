// The storage behind CFPreferences: one key/value domain per application identifier.
// Only this interface is used by CFPreferences.cpp, so the in-memory store can be swapped
// for a persistent one without touching the public functions.
#ifndef ZELKCF_CFPREFERENCESSTORE_H
#define ZELKCF_CFPREFERENCESSTORE_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>

#include <string>

namespace zcf::prefs {

class Store {
 public:
  virtual ~Store() = default;
  // A retained value, or null. domain and key are never null.
  virtual CFPropertyListRef copyValue(CFStringRef domain, CFStringRef key) = 0;
  // value null removes the key. The store keeps its own immutable copy.
  virtual void setValue(CFStringRef domain, CFStringRef key, CFPropertyListRef value) = 0;
  // Writes pending changes and picks up outside ones; false on failure.
  virtual bool synchronize(CFStringRef domain) = 0;
  // The keys of a domain (retained array, possibly empty).
  virtual CFArrayRef copyKeys(CFStringRef domain) = 0;
};

// The process-wide store (thread-safe): the file-backed store of CFPreferencesFileStore.cpp.
//
// One XML property-list file per domain (application id):
//   <config home>/zelk/preferences/<domain>.plist
// where <config home> is $ZELK_HOME/.config when ZELK_HOME is set and not empty (a relative
// value is taken against the working folder), else $XDG_CONFIG_HOME when it holds an absolute
// path, else $HOME/.config, else <home of the password entry>/.config. This is the rule of the
// core's folder mapping for its config home (core/Base/BaseFolders.h, kConfigHome); the CF
// layer may not call the core, so the rule is repeated in preferencesFolder() and the two
// must be changed together.
// A domain is read on first use and cached; CFPreferencesAppSynchronize writes the changes
// made since the last synchronisation over a fresh read of the file (so changes of other
// processes to other keys survive) and picks up outside changes; nothing is written without
// it. Files are written whole through a temporary file in the same folder and a rename, mode
// 0600, in folders made 0700. Domains that cannot be a file name (empty, ".", "..", "/" or a
// NUL in them) are kept in memory only and do not synchronise.
Store& store();

// The folder of the preference files for the current environment (no trailing "/"); empty
// when no home can be found.
std::string preferencesFolder();

// A store that keeps values in memory only, for the life of the process.
Store& memoryStore();

}  // namespace zcf::prefs

#endif
