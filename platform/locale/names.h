// How the locale library names languages: the language's two-letter code, then the letter by which Windows tells
// its countries apart ("enu" for the United States, "eng" for Britain), all in lower case.
#pragma once

#include <windows.h>

#include <array>
#include <optional>

namespace mirtel {

using LanguageName = std::array<wchar_t, 4>;

/// A bare primary language stands for its default country, and the two default ids for the user's and the system's
/// language. Empty for a language that Windows does not know or that has no two-letter code.
std::optional<LanguageName> languageName(LANGID language);

} // namespace mirtel
