#pragma once

#include <ctime>
#include <string>

namespace text {

enum class UtcForm {
    Iso,   // ISO 8601: "2026-03-14T09:26:53Z", the time a reading was taken
    Stamp, // "20260314-092653", in a file's name
};

// A time as UTC text, written digit by digit: no locale can change it.
std::string utcText(std::time_t time, UtcForm form = UtcForm::Iso);
std::string utcNow(UtcForm form = UtcForm::Iso);

} // namespace text
