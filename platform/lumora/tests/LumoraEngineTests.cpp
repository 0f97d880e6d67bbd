// The raw engine: its set-up from the description files (refusals, the first description
// kept), camera support by make and model or by file, camera data, the camera-file decoders
// before set-up, camera records, and queries from several threads at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "FreshProcess.h"
#include "QVFileMgr.h"
#include "QVLumora.h"

namespace {

// Drives the engine through its public calls and checks return codes and outputs. Set-up reads
// three description files and is shared by the whole process: the first one that succeeds stays,
// and later ones return 0 without replacing it. Tests can therefore each call SetUpEngine, while a
// test about the state before set-up needs a process in which none has succeeded. Outputs are
// filled with wrong values before a call, so that a result the engine did not write shows up. The
// codes seen here are 1003 before set-up, 1005 for a missing argument, 1006 for a malformed line,
// and errno values for files that can't be used.
const std::string kData = LUMORA_DATA_DIR;
// The public test files; ZELK_TESTDATA_DIR in the environment names another place for them.
std::string TestData() {
  const char* folder = std::getenv("ZELK_TESTDATA_DIR");
  // A variable that is set but empty counts as unset, so the path built in falls back into place.
  return folder && *folder ? folder : ZELK_TESTDATA_DIR;
}
// Computed before the tests start, so the environment variable has to be set when the process is
// launched.
const std::string kRawFiles = TestData() + "/exiftool-images/";

// Looks for one file as a sign that the folder is there. GTEST_FAIL returns from the enclosing
// function, so use this only directly in a test body or another void function.
#define REQUIRE_RAW_FILES()                              \
  if (!std::filesystem::exists(kRawFiles + "Nikon.nef")) \
  GTEST_FAIL() << "the public raw test files are not at " << kRawFiles

struct Url {
  explicit Url(const std::string& path) : url(QVFileMgrCreateFileSystemRepresentation(path.c_str(), false)) {}
  ~Url() {
    // CFRelease must not be given null, hence the check for a URL that could not be created.
    if (url) CFRelease(url);
  }
  CFURLRef url;
};

struct Text {
  // The text must be valid UTF-8: for other bytes CFStringCreateWithCString returns null, which
  // the destructor would pass to CFRelease.
  explicit Text(const char* text) : string(CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8)) {}
  ~Text() { CFRelease(string); }
  CFStringRef string;
};

int InitWith(const std::string& list, const std::string& spec, const std::string& iso) {
  Url a(list), b(spec), c(iso);
  return QVLumoraInit(a.url, b.url, c.url);
}

// A failed ASSERT here leaves only this helper; the calling test is marked as failed but runs on.
void SetUpEngine() {
  ASSERT_EQ(InitWith(kData + "/cameras.txt", kData + "/camerasizes.txt", kData + "/isoranges.txt"), 0);
}

bool ModelSupported(const char* make, const char* model) {
  Text a(make), b(model);
  // Starts as true, so an answer of false must come from the engine.
  bool supported = true;
  EXPECT_EQ(QVLumoraIsCameraModelSupported(a.string, b.string, &supported), 0) << make << " " << model;
  return supported;
}

// A folder of its own below the working folder, removed at the end.
struct TempFolder {
  TempFolder() {
    char cwd[PATH_MAX];
    std::string pattern = std::string(getcwd(cwd, sizeof cwd)) + "/lumora-XXXXXX";
    // mkdtemp replaces the X characters in the string itself, so afterwards the pattern holds the
    // real folder name.
    path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  // remove_all deletes a symbolic link and not its target, so the real camera list behind link.txt
  // survives the clean-up.
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps line ends such as \r\n as given. The stream is a temporary that closes at
    // the end of this statement, so the file is complete before its path is returned.
    std::ofstream(path + "/" + name, std::ios::binary) << bytes;
    return path + "/" + name;
  }
  std::string path;
};

TEST(LumoraEngine, SetUpRefusesBadFilesThenKeepsTheFirstDescription) {
  // Runs in a process of its own, because a set-up made by another test would remain in force and
  // the 1003 answers could not be seen.
  DOC_EXPECT_IN_NEW_PROCESS([](doctest::Scenario& s) {
    Text nikon("Nikon"), d70("D70");
    bool supported = true;
    s.Eq(QVLumoraIsCameraModelSupported(nikon.string, d70.string, &supported), 1003, "query before set-up");
    s.True(!supported, "nothing supported before set-up");
    Url list(kData + "/cameras.txt");
    s.Eq(QVLumoraInit(list.url, nullptr, list.url), 1005, "missing URL");

    TempFolder folder;
    std::string goodList = kData + "/cameras.txt", goodSpec = kData + "/camerasizes.txt";
    std::string goodIso = kData + "/isoranges.txt";
    // One byte over the limit: 1048576 + 1. The content is a single comment line, so the size is
    // the reason for the refusal.
    std::string big = folder.Write("big.txt", std::string((1 << 20) + 1, '#'));
    std::string fifo = folder.path + "/fifo.txt";
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would hang; the
    // expected EINVAL shows that the engine turns it down instead.
    mkfifo(fifo.c_str(), 0600);
    std::string link = folder.path + "/link.txt";
    // The link leads to a good list, so ELOOP is about the link and not about the content.
    std::filesystem::create_symlink(goodList, link);
    struct Case {
      const char* what;
      std::string list, spec, iso;
      int code;
    } cases[] = {
        {"missing camera list", folder.path + "/none.txt", goodSpec, goodIso, ENOENT},
        {"missing ISO ranges", goodList, goodSpec, folder.path + "/none.txt", ENOENT},
        {"list line with one field", folder.Write("l1.txt", "Nikon\n"), goodSpec, goodIso, 1006},
        {"spec width not a number", goodList, folder.Write("s1.txt", "Nikon\tD70\tabc\t2000\t1.5\n"), goodIso, 1006},
        {"spec negative height", goodList, folder.Write("s2.txt", "Nikon\tD70\t3008\t-2\t1.5\n"), goodIso, 1006},
        {"spec factor not finite", goodList, folder.Write("s3.txt", "Nikon\tD70\t3008\t2000\tnan\n"), goodIso, 1006},
        {"spec with four fields", goodList, folder.Write("s4.txt", "Nikon\tD70\t3008\t2000\n"), goodIso, 1006},
        {"list larger than 1 MiB", big, goodSpec, goodIso, EFBIG},
        {"list is a FIFO", fifo, goodSpec, goodIso, EINVAL},
        {"list is a link", link, goodSpec, goodIso, ELOOP},
    };
    // Each row spoils one of the three files and leaves the other two good, so the code belongs to
    // that file.
    for (const Case& c : cases) s.Eq(InitWith(c.list, c.spec, c.iso), c.code, c.what);
    s.Eq(QVLumoraIsCameraModelSupported(nikon.string, d70.string, &supported), 1003, "no set-up after refusals");

    // Also covers what the reader has to skip or strip: a comment, an empty line and a carriage
    // return at the line end.
    s.Eq(InitWith(folder.Write("l2.txt", "# comment\n\nNikon\tD70\r\n"), goodSpec, goodIso), 0, "set-up");
    // This list lacks the D70, so the query below would answer false if the second description had
    // replaced the first.
    s.Eq(InitWith(folder.Write("l3.txt", "Canon\tEOS 350D\n"), goodSpec, goodIso), 0, "second set-up");
    s.Eq(QVLumoraIsCameraModelSupported(nikon.string, d70.string, &supported), 0, "query");
    s.True(supported, "the first description is kept");
  });
}

// Matching ignores case and surrounding white space, but compares whole names: "d70" with a tab is
// found, while "D7" is not, although D70 begins with it. An unlisted or empty name is an ordinary
// false, not an error.
TEST(LumoraEngine, CameraSupportByMakeAndModel) {
  SetUpEngine();
  struct Case {
    const char* make;
    const char* model;
    bool supported;
  } cases[] = {
      {"Nikon", "D70", true},       {" NIKON ", "d70\t", true},  {"Nikon", "D7", false},
      {"Fujifilm", "S5Pro", false}, {"Canon", "EOS 350D", true}, {"", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ModelSupported(c.make, c.model), c.supported) << c.make << "/" << c.model;
}

// A file that is no raw file, or does not exist, also gives 0 with false. Only the flag tells the
// cases apart.
TEST(LumoraEngine, CameraSupportByFileReadsMakeAndModel) {
  REQUIRE_RAW_FILES();
  SetUpEngine();
  struct Case {
    std::string path;
    bool supported;
  } cases[] = {
      {kRawFiles + "Nikon.nef", true},      {kRawFiles + "DNG.dng", true},   {kRawFiles + "FujiFilm.raf", false},
      {kRawFiles + "Panasonic.rw2", false}, {kData + "/cameras.txt", false}, {kRawFiles + "no-such-file.nef", false},
  };
  for (const Case& c : cases) {
    Url url(c.path);
    // Starts as the opposite of the expected answer, so an untouched flag fails for both outcomes.
    bool supported = !c.supported;
    EXPECT_EQ(QVLumoraIsCameraSupported(url.url, &supported), 0) << c.path;
    EXPECT_EQ(supported, c.supported) << c.path;
  }
}

TEST(LumoraEngine, CameraDataOfTheSizesFile) {
  SetUpEngine();
  struct Case {
    const char* make;
    const char* model;
    int32_t width, height;
    float factor;
  } cases[] = {
      {"Nikon", "D70", 3008, 2000, 1.5f},
      {"sony", "ILCE-7RM3", 7952, 5304, 1.0f},
      {"Fujifilm", "S5Pro", 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    Text make(c.make), model(c.model);
    _QVLumoraCameraData record{};
    // For a camera that isn't listed the call still returns 0 and must overwrite these marks with
    // zeros; the white level, which is not part of the sizes file, must stay.
    record.outputWidth = record.outputHeight = 77;
    record.cropFactor = 7;
    record.whiteLevel = 0xFFFF;
    EXPECT_EQ(QVLumoraLookupCameraData(make.string, model.string, &record), 0) << c.model;
    EXPECT_EQ(record.outputWidth, c.width) << c.model;
    EXPECT_EQ(record.outputHeight, c.height) << c.model;
    EXPECT_FLOAT_EQ(record.cropFactor, c.factor) << c.model;
    EXPECT_EQ(record.whiteLevel, 0xFFFFu) << "other fields stay";
  }
}

TEST(LumoraEngine, FileCameraDataIsLibRawsVisibleAreaForAnyCamera) {
  SetUpEngine();
  // Cameras the description does not list, and files LibRaw cannot open: zeros.
  struct Case {
    const char* file;
    int32_t width;
    int32_t height;
  } cases[] = {{"Nikon.nef", 3039, 2014},
               {"Minolta.mrw", 3272, 2456},
               {"Panasonic.rw2", 3648, 2736},  // the inset crop LibRaw reports inside 3664 x 2754
               {"CanonRaw.cr2", 0, 0},         // cut down so far that LibRaw refuses it
               {"ExifTool.jpg", 0, 0},
               // The looks share one LibRaw object: after a refusal, and after an inset crop,
               // a file gives its own sizes only.
               {"Nikon.nef", 3039, 2014},
               {"Panasonic.rw2", 3648, 2736},
               {"Minolta.mrw", 3272, 2456}};
  for (const Case& c : cases) {
    // The sizes come from the file itself: Nikon.nef gives 3039 x 2014, whereas the sizes file
    // lists 3008 x 2000 for the D70. The crop factor is not known this way and is set to 0.
    Url file(kRawFiles + c.file);
    _QVLumoraCameraData record{};
    record.outputWidth = record.outputHeight = 77;
    record.cropFactor = 7;
    EXPECT_EQ(QVLumoraLookupFileCameraData(file.url, &record), 0) << c.file;
    EXPECT_EQ(record.outputWidth, c.width) << c.file;
    EXPECT_EQ(record.outputHeight, c.height) << c.file;
    EXPECT_EQ(record.cropFactor, 0) << c.file;
  }
}

TEST(LumoraEngine, MissingArgumentsAre1005) {
  SetUpEngine();
  Text nikon("Nikon");
  Url file(kRawFiles + "Nikon.nef");
  bool supported = true;
  _QVLumoraCameraData record{};
  EXPECT_EQ(QVLumoraIsCameraModelSupported(nikon.string, nullptr, &supported), 1005);
  EXPECT_FALSE(supported);
  EXPECT_EQ(QVLumoraIsCameraModelSupported(nikon.string, nikon.string, nullptr), 1005);
  // Set to true again, since the call before has cleared it and the next check would otherwise
  // prove nothing.
  supported = true;
  EXPECT_EQ(QVLumoraIsCameraSupported(nullptr, &supported), 1005);
  EXPECT_FALSE(supported);
  EXPECT_EQ(QVLumoraIsCameraSupported(file.url, nullptr), 1005);
  EXPECT_EQ(QVLumoraLookupCameraData(nullptr, nikon.string, &record), 1005);
  EXPECT_EQ(QVLumoraLookupCameraData(nikon.string, nikon.string, nullptr), 1005);
  EXPECT_EQ(QVLumoraLookupFileCameraData(nullptr, &record), 1005);
  EXPECT_EQ(QVLumoraLookupFileCameraData(file.url, nullptr), 1005);
  EXPECT_EQ(QVLumoraCreateCopy(nullptr, nullptr), 1005);
  EXPECT_EQ(QVLumoraRelease(nullptr), 1005);
  EXPECT_EQ(QVLumoraReleaseCameraData(nullptr), 1005);
}

TEST(LumoraEngine, DecodersDeclineBeforeSetUpAndClearTheirOutputs) {
  Url file(kRawFiles + "Nikon.nef");
  // The variable's own address serves as a mark that is not null and differs from any real result.
  // It is only compared, never followed.
  QVImageRef dummyImage = reinterpret_cast<QVImageRef>(&dummyImage);
  QVLumoraData* dummyData = reinterpret_cast<QVLumoraData*>(&dummyData);
  QVImageRef image;
  QVLumoraData* data;
  _QVLumoraBuildProxyParams params{};
  auto reset = [&] {
    image = dummyImage;
    data = dummyData;
  };
  // Without a camera list no camera is handled; calls without their records are refused.
  std::vector<std::tuple<const char*, int, std::function<int()>>> calls = {
      {"Decode3", kQVLumoraNotHandled,
       [&] { return QVLumoraDecode3(file.url, 1, false, nullptr, nullptr, nullptr, nullptr, nullptr, &image); }},
      {"DecodeForGPU", kQVLumoraNotHandled,
       [&] { return QVLumoraDecodeForGPU(file.url, 1, nullptr, false, false, nullptr, nullptr, &data); }},
      {"BuildProxy3", kQVLumoraNotHandled, [&] { return QVLumoraBuildProxy3(file.url, &params, nullptr, &image); }},
      {"BuildProxy4", kQVLumoraNotHandled,
       [&] { return QVLumoraBuildProxy4(file.url, &params, nullptr, &image, &data); }},
      {"BuildProxyFromData", kQVResultBadParam,
       [&] { return QVLumoraBuildProxyFromData(nullptr, 0, nullptr, nullptr, &image); }},
      {"PopulateCameraData", kQVResultBadParam, [&] { return QVLumoraPopulateCameraData(nullptr, nullptr); }},
      {"PopulateLinearImageInfo", kQVResultBadParam,
       [&] { return QVLumoraPopulateLinearImageInfo(nullptr, nullptr, nullptr); }},
      {"CreateLinearizationTable", kQVResultBadParam,
       [&] { return QVLumoratCreateLinearizationTable(1, 0, 16, nullptr); }},
  };
  // The lambdas capture by reference, so each call sees the marks that reset has just put back.
  for (auto& [name, code, call] : calls) {
    reset();
    EXPECT_EQ(call(), code) << name;
    // Some calls take no image or no data, so the mark may remain; a call that takes one may only
    // clear it. The strict check for null follows below with BuildProxy4, which has both outputs.
    EXPECT_TRUE(image == dummyImage || image == nullptr) << name;
    EXPECT_TRUE(data == dummyData || data == nullptr) << name;
  }
  reset();
  QVLumoraBuildProxy4(file.url, &params, nullptr, &image, &data);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(data, nullptr);
}

TEST(LumoraEngine, ReleasingACameraRecordGivesBackItsStrings) {
  _QVLumoraCameraData record{};
  // The record takes over these two strings. Releasing it sets both fields to null, which is why a
  // second release finds nothing left to give back.
  record.cameraMake = CFStringCreateWithCString(nullptr, "Nikon", kCFStringEncodingUTF8);
  record.cameraModel = CFStringCreateWithCString(nullptr, "D70", kCFStringEncodingUTF8);
  record.iso = 200;
  EXPECT_EQ(QVLumoraReleaseCameraData(&record), 0);
  EXPECT_EQ(record.cameraMake, nullptr);
  EXPECT_EQ(record.cameraModel, nullptr);
  EXPECT_EQ(record.iso, 200u);
  EXPECT_EQ(QVLumoraReleaseCameraData(&record), 0) << "a released record can be released again";
}

TEST(LumoraEngine, QueriesFromSeveralThreadsAtOnce) {
  REQUIRE_RAW_FILES();
  std::vector<std::thread> threads;
  // One counter per thread, so no lock is needed; they are read only after every thread has been
  // joined.
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &failures] {
      // All eight threads may reach set-up together. Each must get 0, whichever of them is first,
      // and all name the same files, so the answers below don't depend on the winner.
      if (InitWith(kData + "/cameras.txt", kData + "/camerasizes.txt", kData + "/isoranges.txt") != 0) ++failures[t];
      Url file(kRawFiles + (t % 2 ? "Nikon.nef" : "FujiFilm.raf"));
      Text make("Nikon"), model("D70");
      for (int i = 0; i < 20; ++i) {
        bool byFile = false, byModel = false;
        _QVLumoraCameraData record{};
        // Odd threads ask about the Nikon file, which is supported, and even ones about the
        // Fujifilm file, which is not, so an answer that slips from one thread to another is
        // noticed.
        if (QVLumoraIsCameraSupported(file.url, &byFile) != 0 || byFile != (t % 2 == 1)) ++failures[t];
        if (QVLumoraIsCameraModelSupported(make.string, model.string, &byModel) != 0 || !byModel) ++failures[t];
        if (QVLumoraLookupCameraData(make.string, model.string, &record) != 0 || record.outputWidth != 3008)
          ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace

// The installed lens database: a photo's lens matches its entry, an empty query nothing; missing
// arguments are refused.
TEST(LumoraLens, APhotosLensMatchesTheInstalledDatabase) {
  QVLumoraLensMatch query{CFSTR("Nikon Corporation"), CFSTR("Nikon D70"), CFSTR("Nikon"), CFSTR("AF-S DX 18-70mm"), 1.5f};
  // A constant string marks the output as stale; the call has to replace it, also when it finds
  // nothing or refuses the query.
  CFStringRef lens = CFSTR("stale");
  EXPECT_EQ(QVLumoraGetLensMatch2(&query, &lens), 0);
  ASSERT_NE(lens, nullptr);
  char name[256] = {};
  CFStringGetCString(lens, name, sizeof name, kCFStringEncodingUTF8);
  // Looks for the focal range only, so the test does not depend on the full wording of the
  // database entry.
  EXPECT_NE(std::string(name).find("18-70"), std::string::npos) << name;
  // The matched name belongs to the caller, who releases it.
  CFRelease(lens);
  QVLumoraLensMatch empty{};
  lens = CFSTR("stale");
  EXPECT_EQ(QVLumoraGetLensMatch2(&empty, &lens), 0);
  EXPECT_EQ(lens, nullptr);
  lens = CFSTR("stale");
  EXPECT_EQ(QVLumoraGetLensMatch2(nullptr, &lens), 1005);
  EXPECT_EQ(lens, nullptr);
  EXPECT_EQ(QVLumoraGetLensMatch2(&query, nullptr), 1005);
}
