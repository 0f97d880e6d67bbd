// The XMP library as the framework finds it: in its private library folder, loaded by file
// name through the codec loader, with every entry point found by its name.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>
#include <dlfcn.h>

#include <cstdlib>

#include "CodecLibrary.h"
#include "QVXMP.h"

TEST(XmpLibrary, LoadsFromThePrivateFolderWithEveryEntryPoint) {
  unsetenv("QVDOC_CODEC_DIR");
  void* library = nullptr;
  ASSERT_EQ(CodecLibrary::OpenPrivate("libquendra.so", &library), 0);
  ASSERT_NE(library, nullptr);
  for (const char* name : kQVXMPFunctionNames) {
    CFStringRef n = CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingUTF8);
    void* fn = nullptr;
    EXPECT_EQ(CodecLibrary::Lookup(library, n, &fn), 0) << name;
    EXPECT_NE(fn, nullptr) << name;
    CFRelease(n);
  }
  auto init = reinterpret_cast<int (*)(void)>(dlsym(library, "QVXMPInit"));
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(init(), 0);
}
