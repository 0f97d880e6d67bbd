// The user's trash as the freedesktop trash: a "files" folder with the trashed items and an
// "info" folder with one .trashinfo record (former path, deletion date) per item.
#pragma once

#include <ctime>
#include <string>

// Moves the item at path into a trash; 0 and its new path, or the system error number.
// Items on the volume of the home trash (<data home>/Trash) go there by rename. Items on
// another volume go to that volume's trash ($topdir/.Trash/$uid or $topdir/.Trash-$uid),
// or, when none can be used or ZELK_HOME is set, are moved (copied) into the home trash.
int BaseTrashItem(const std::string& path, std::string* trashedPath);

// Whether the item at path may be trashed: false for items on SMB shares below the mount
// roots; true elsewhere.
bool BaseTrashCanTrash(const std::string& path);

// Drops the record of an item that was taken back out of a trash (trashedPath is the path
// it had in the trash's "files" folder); nothing happens for other paths.
void BaseTrashForget(const std::string& trashedPath);

// The text of a .trashinfo record for a former path and deletion time.
std::string BaseTrashInfoText(const std::string& formerPath, time_t when);

// Percent-escapes a path for a .trashinfo record: everything but letters, digits, "-._~"
// and "/" becomes %XX.
std::string BaseTrashEscapePath(const std::string& path);
