// Clearing away the temporary copies a writer left in a folder when it was stopped part-way
// (killed, out of space): the zip writers' staged files and the in-place image writes' copies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Removes from folder every regular file (never a link, folder or other kind) of this user
// whose name isCopy accepts and whose last change is more than graceSeconds old (0: any age);
// what cannot be removed stays. The writer names its copies, so only it can tell them.
void BaseRemoveStaleCopies(const std::string& folder, const std::function<bool(const char* name)>& isCopy,
                           int64_t graceSeconds);
