// The one instantiation of the std::regex parts StdRegex.h declares for the tests: the pattern
// compiler, the automaton, and matching and searching a std::string.
#include "StdRegex.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#if defined(_GLIBCXX_RELEASE)
template class std::basic_regex<char>;
template class std::__detail::_Compiler<std::regex_traits<char>>;
template class std::__detail::_Scanner<char>;
template class std::__detail::_NFA<std::regex_traits<char>>;
template bool std::regex_match(const std::string&, const std::regex&, std::regex_constants::match_flag_type);
template bool std::regex_search(const std::string&, const std::regex&, std::regex_constants::match_flag_type);
#endif
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
