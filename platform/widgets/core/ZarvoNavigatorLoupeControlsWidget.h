// The navigator's loupe controls of the widget set, as far as the application's quit needs them:
// nothing of theirs outlives the application object yet, so there is nothing to shut down.
#pragma once

class ZarvoNavigatorLoupeControlsWidget {
 public:
  static void shutdownAppQuit() {}
};
