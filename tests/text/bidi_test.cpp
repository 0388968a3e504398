// The one set of bidirectional controls, by code point and at the start of a UTF-8 text.
#include "text/bidi.h"

#include <gtest/gtest.h>

namespace {

TEST(Bidi, the_marks_embeddings_overrides_and_isolates_are_controls_and_their_neighbours_are_not)
{
    for (const char32_t c : {0x061Cu, 0x200Eu, 0x200Fu, 0x202Au, 0x202Eu, 0x2066u, 0x2069u})
        EXPECT_TRUE(text::isBidiControl(c)) << std::hex << static_cast<unsigned>(c);
    for (const char32_t c : {0x061Bu, 0x200Du, 0x2010u, 0x2029u, 0x202Fu, 0x2065u, 0x206Au, 0x41u})
        EXPECT_FALSE(text::isBidiControl(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(Bidi, a_text_starts_with_a_control_only_when_its_first_character_is_one)
{
    struct Case {
        const char* text;
        bool control;
    };
    const Case cases[] = {
        {"\xD8\x9C"
         "5",
         true},                   // the Arabic letter mark
        {"\xE2\x80\x8F", true},   // the right-to-left mark
        {"\xE2\x81\xA8x", true},  // the first strong isolate
        {"\xE2\x80\xAE", true},   // the right-to-left override
        {"\xE2\x80", false},      // cut short
        {"a\xE2\x80\x8F", false}, // not at the start
        {"\xC3\xA9", false},      // é
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::startsWithBidiControl(c.text), c.control) << c.text;
}

} // namespace
