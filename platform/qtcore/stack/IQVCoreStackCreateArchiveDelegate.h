// What a stack's settings archive holds, asked node by node while it is written: an archive of
// chosen settings (a preset of some of a photo's settings) leaves the other nodes out.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

class QVCoreStackNode;

class IQVCoreStackCreateArchiveDelegate {
 public:
  virtual ~IQVCoreStackCreateArchiveDelegate() = default;
  // Whether a node (a group, or a bundle of a group written) goes into the archive.
  virtual bool shouldCreateInfo(const QVCoreStackNode* node) const = 0;
  // A node's settings as written, which the delegate may add to or change.
  virtual void didCreateInfo(const QVCoreStackNode* node, CFMutableDictionaryRef info) const = 0;
};
