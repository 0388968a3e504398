#pragma once

// The number forms of the locales the model's tests run under, as Qt's locale data has them.
#include "model/number_format.h"

namespace testing_formats {

inline model::NumberFormat usEnglish()
{
    return {};
}
inline model::NumberFormat german()
{
    return {{",", ".", "-", "+", "0"}, {"", "\xC2\xA0\xE2\x82\xAC"}, {"-", "\xC2\xA0\xE2\x82\xAC"}, "\xE2\x82\xAC"};
}
inline model::NumberFormat french()
{
    return {{",", "\xE2\x80\xAF", "-", "+", "0"},
            {"", "\xC2\xA0\xE2\x82\xAC"},
            {"(", "\xC2\xA0\xE2\x82\xAC)"},
            "\xE2\x82\xAC"};
}
// Arabic-Indic digits from U+0660, the Arabic decimal and group signs, the minus after an Arabic
// letter mark, and the pound after the digits with a right-to-left mark.
inline model::NumberFormat egyptian()
{
    return {{"\xD9\xAB", "\xD9\xAC", "\xD8\x9C-", "\xD8\x9C+", "\xD9\xA0"},
            {"", "\xC2\xA0\xD8\xAC.\xD9\x85.\xE2\x80\x8F"},
            {"\xD8\x9C-", "\xC2\xA0\xD8\xAC.\xD9\x85.\xE2\x80\x8F"},
            "\xD8\xAC.\xD9\x85."};
}

} // namespace testing_formats
