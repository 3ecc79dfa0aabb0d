/*
 * Fuzzes the settings reader, taking the input's first two lines as a section and a key and the
 * rest as settings text. A value found must be a piece of that text of at most 2047 characters,
 * and must match for upper-cased names. ReadSettingsInteger must agree with parsing the value.
 * ParseProfileInteger is compared against the strtoll-based ReferenceInteger on the value and on
 * the whole text.
 */
#include "fuzz_check.h"
#include "morvantide/settings.h"
#include "settings_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace morvantide;

namespace {

std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

// Returns the text before the first newline and drops it with the newline; with no newline it
// returns an empty view and leaves text whole, so such input gives an empty section and key.
std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return {};
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

// A second reading of the integer rules, built on strtoll, to compare with.
bool ReferenceInteger(std::string_view text, std::int64_t& value) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(1); // "0x.." reads as "x.."
    // Blanks are skipped only here, before the sign; a blank anywhere after it fails the digit
    // loop below.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // After the sign, "0x", "$" or a lone "x" selects base 16, so "-0x1F" reads "1F" as 31 and
    // gives -31.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(base == 16 && hexLetter))
            return false;
    }
    // Leading zeros go first, keeping one digit, so "000000000042" counts as "42"; at most 12 hex
    // digits stay below 2^48, so strtoll cannot overflow and the int32 test decides.
    while (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1);
    if (text.size() > 12)
        return false;
    const std::int64_t magnitude = std::strtoll(std::string(text).c_str(), nullptr, base);
    value = negative ? -magnitude : magnitude;
    // The range test runs after negation, so "-2147483648" is accepted and "2147483648" is not.
    return value >= INT32_MIN && value <= INT32_MAX;
}

void CheckInteger(std::string_view text) {
    const std::optional<std::int32_t> parsed = ParseProfileInteger(text);
    std::int64_t expected = 0;
    const bool valid = ReferenceInteger(text, expected);
    FUZZ_CHECK(parsed.has_value() == valid);
    if (parsed) {
        FUZZ_CHECK(*parsed == expected);
        FUZZ_CHECK(ParseProfileInteger(std::to_string(*parsed)) == parsed);
    }
}

} // namespace

// The input is a section name line, a key name line, then the settings text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view section = TakeLine(input);
    const std::string_view key = TakeLine(input);
    const std::string_view ini = input;

    const std::optional<std::string> value = ReadProfileString(ini, section, key);
    if (value) {
        FUZZ_CHECK(value->size() <= 2047);
        FUZZ_CHECK(ini.find(*value) != std::string_view::npos);
    }
    // Upper-cased names must find the same value, so matching must ignore ASCII letter case.
    FUZZ_CHECK(ReadProfileString(ini, Upper(section), Upper(key)) == value);
    for (const char* fixedKey : {"WindowTop", "WindowLeft"})
        (void)ReadProfileString(ini, "Settings", fixedKey);

    // The settings give the integer the value's text holds, and nothing otherwise.
    const std::optional<std::int32_t> parsed = value ? ParseProfileInteger(*value) : std::nullopt;
    // A missing value must give no integer, and a present one exactly what its text parses to.
    FUZZ_CHECK(ReadSettingsInteger(ini, section, key) == parsed);

    CheckInteger(ini);
    if (value)
        CheckInteger(*value);
    return 0;
}
