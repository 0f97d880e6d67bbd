# shellcheck shell=bash
# Sourced by the build scripts. build_env runs a command (a build: the compilers, the linker, moc)
# with glibc's allocator set for big short-lived processes: requests of up to 256 MB come from the
# heap instead of mappings of their own, freed memory stays for the next requests, the heap grows
# 64 MB at a time and asks the kernel for huge pages (where transparent huge pages are offered on
# request, as in the kernel's "madvise" mode). A compile then takes some 20 to 50 times fewer page
# faults and fewer address-translation misses; the output is the same. Only for builds: the tests
# run with the allocator's defaults, as the programs do for the people who use them.
build_tunables=glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=268435456
build_tunables+=:glibc.malloc.trim_threshold=1073741824:glibc.malloc.top_pad=67108864
build_env=(env "GLIBC_TUNABLES=$build_tunables")
