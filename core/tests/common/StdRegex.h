// std::regex for the tests. GCC 12 warns inside libstdc++'s regex compiler (a std::function in
// its automaton's state "may be used uninitialized", a known false alarm): silenced for <regex> only.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
