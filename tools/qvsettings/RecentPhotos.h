// The "pref recentFiles2" reading of qvsettings: the recent photos' stored keys as the paths the
// user's catalogue gives them.
#pragma once

// Prints one path a line, newest first (keys the catalogue cannot name are left out); 0, or 1
// when the catalogue cannot be opened (nothing printed; an absent catalogue prints nothing and
// answers 0: no photo was ever recorded).
int PrintRecentPhotos();
