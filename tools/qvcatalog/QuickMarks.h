// `qvcatalog set` of marks only (--rating, --label, --flag) without the catalogue service: the
// same lock, checks and writes as the service's start, update and stop, over the SQLite C interface.
#pragma once

#include <string>
#include <vector>

namespace QuickMarks {

enum class Outcome {
  kDone,      // every photo's marks are stored: the command's end, exit 0
  kHandOver,  // nothing was written: the service's tool runs the command (what this road leaves
              // to it: another command, a catalogue to make, check, recover or upgrade, a photo
              // not catalogued, a value out of range, a failure)
};

// The command's words after "set", with the datastore folder (its name in the file system's
// encoding, absolute).
Outcome run(const std::string& datastore, const std::vector<std::string>& words);

}  // namespace QuickMarks
