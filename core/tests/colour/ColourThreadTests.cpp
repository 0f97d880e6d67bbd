// Colour profiles shared between threads: serialising, describing and replacing the cube
// of one profile at once, and loading standard profiles and listing folders in parallel.
#include <CoreFoundation/CFArray.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "CBaseCore.h"
#include "Color/LCMSColorProfile.h"
#include "ColourTestSupport.h"

// Runs four threads for 40 rounds each on one profile. The first swaps that profile's data and the
// static folder setting, the second reads its info and lists profiles, and the other two serialise
// it and load a named profile of their own. The shared profile must still be valid after the join.
TEST(ColourThreads, OneProfileUsedFromSeveralThreads) {
  QVRef<LCMSColorProfile> shared(new LCMSColorProfile);
  ASSERT_EQ(0, shared->LoadStandard(0x73726762));
  CFDataRef cube = CreateData(std::vector<uint8_t>(96, 0));
  const std::string folder = zelktest::HomeEnvironment::Path() + "/threads";
  std::filesystem::create_directories(folder);
  CFURLRef url = FileURL(folder, true);

  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The loop changes t while threads run, so each takes a copy; everything captured by reference
    // outlives the join.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) {
        if (t == 0) {
          // Round 39 is odd, so the cube and url are set last.
          shared->SetData(i % 2 ? cube : nullptr);
          LCMSColorProfile::SetColorProfileFolders(i % 2 ? url : nullptr, url);
        } else if (t == 1) {
          if (CFMutableDictionaryRef info = shared->GetInfoCopy()) CFRelease(info);
          CFArrayRef list = nullptr;
          LCMSColorProfile::GetICCProfilesCopy(&list);
          if (list) CFRelease(list);
        } else {
          if (CFDataRef icc = shared->CreateICCData()) CFRelease(icc);
          QVRef<LCMSColorProfile> own(new LCMSColorProfile);
          EXPECT_EQ(0, own->LoadNamed(CFSTR("sRGB")));
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  LCMSColorProfile::SetColorProfileFolders(nullptr, nullptr);
  EXPECT_TRUE(shared->IsValid());
  CFRelease(cube);
  CFRelease(url);
}
