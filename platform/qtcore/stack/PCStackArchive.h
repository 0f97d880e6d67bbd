// The settings archives of the edit-stack model: XML property lists read with the checks every
// outside file gets (a size cap, no entity declarations, a dictionary at the top, the version),
// and written in the one canonical form (sorted keys), so an archive read and written again is
// the same bytes, keys of a newer model included.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>

class PCStackArchive {
 public:
  // The largest archive read (a settings archive is a few kilobytes).
  static constexpr CFIndex kMaxArchiveBytes = 8 * 1024 * 1024;
  // The version this model writes; archives of a newer one load what this model knows.
  static constexpr int kVersion = 1;
  static const CFStringRef kVersionKey;  // "QVStackArchiveVersion"
  static const CFStringRef kKindKey;     // "kind": "stack" or "document"
  static const CFStringRef kLayersKey;   // "layers" (a document's stacks)

  // Reads an archive into its top dictionary (a new reference in outRoot): 0; 1005 for data
  // that is empty, larger than the cap, not an XML property list, declares entities, has no
  // dictionary at the top or no version.
  static int read(CFDataRef archive, CFDictionaryRef& outRoot);
  // The checks of read but the version: an XML property list of at most maxBytes without entity
  // declarations whose top is a dictionary (a new reference in outRoot): 0; 1005 with why set.
  static int readXMLDictionary(CFDataRef data, CFIndex maxBytes, CFDictionaryRef& outRoot, const char** why);
  // Writes a top dictionary as an XML property list (a new reference): 0; 1005 when it cannot be
  // written, 1002 (and no archive) when it would be larger than the cap read takes.
  static int write(CFDictionaryRef root, CFDataRef& outArchive);
  // The stack form an archive carries for a stack: a stack archive's top, or a document's first
  // layer (borrowed from root); null when the archive holds none.
  static CFDictionaryRef stackForm(CFDictionaryRef root);
  // read, then the stack form: 0 and the top (a new reference) with its stack form (borrowed from
  // it); 1005 when the archive does not read or holds no stack.
  static int readStack(CFDataRef archive, CFDictionaryRef& outRoot, CFDictionaryRef& outStackForm);
  // "stack" or "document"; empty when the archive names neither.
  static QString kind(CFDictionaryRef root);
};
