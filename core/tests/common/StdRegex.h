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

#include <string>

// The pattern compiler, the automaton and the matching of std::string are instantiated once, in
// StdRegex.cpp (library ZelkStdRegex), not in every test batch that matches a pattern: under the
// sanitizers they cost about ten seconds of compiling each time.
#if defined(_GLIBCXX_RELEASE)
extern template class std::basic_regex<char>;
extern template class std::__detail::_Compiler<std::regex_traits<char>>;
extern template class std::__detail::_Scanner<char>;
extern template class std::__detail::_NFA<std::regex_traits<char>>;
extern template bool std::regex_match(const std::string&, const std::regex&, std::regex_constants::match_flag_type);
extern template bool std::regex_search(const std::string&, const std::regex&, std::regex_constants::match_flag_type);
#endif
