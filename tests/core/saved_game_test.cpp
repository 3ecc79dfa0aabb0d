/*
 * Tests the saved-game text format. WriteSavedGame turns a Position into CRLF-ended lines,
 * ReadSavedGame parses a string or a pulling ChunkSource into a SavedGame of coordinate pairs plus
 * an optional slot-1 pair, and ApplySavedGame copies those into a Position. As the tests lay it
 * out, pair k of the first 32 fills slot k + 1, the 32nd pair is a spare that goes nowhere, and a
 * whole 33rd pair is slot 1. Further cases pin down number and blank parsing, where reading stops,
 * how read failures and the size bound become IoError values, and how SavedGameFileName adds the
 * .sav suffix.
 */
#include "morvantide/new_game.h"
#include "morvantide/saved_game.h"
#include "new_game_file.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace morvantide {
namespace {

// Hands out `text` in pieces of at most `step` bytes and counts what it handed out.
struct CountingSource {
    std::string text;
    std::size_t step = 4096;
    std::size_t offset = 0;
    // Total bytes handed out; tests compare it with how far the reader was allowed to pull.
    std::size_t pulled = 0;

    // Copies the next piece of text and returns its length, or 0 once offset reaches the end. A
    // small step splits numbers and line ends across pulls.
    std::ptrdiff_t operator()(char* buffer, std::size_t capacity) {
        const std::size_t count = std::min({capacity, step, text.size() - offset});
        std::memcpy(buffer, text.data() + offset, count);
        offset += count;
        pulled += count;
        return static_cast<std::ptrdiff_t>(count);
    }
};

// The new game written out must match NewGameFile() byte for byte, including the trailing slot-1
// pair.
TEST(WriteSavedGame, NewGameGivesTheExampleLinesThenSlot1) {
    EXPECT_EQ(WriteSavedGame(InitialPositions()), NewGameFile());
}

// A position written and read back: the exact text of some lines, then every place restored.
struct RoundTripCase {
    const char* name;
    Position position;
    std::vector<std::pair<std::size_t, std::string>> lines; // 1-based line number, its text
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<RoundTripCase> RoundTripCases() {
    Position distinct;
    for (Slot slot : AllSlots()) {
        // Distinct values everywhere, negative and off-board ones among them.
        const int i = slot.entry();
        distinct[slot] = {static_cast<std::int16_t>(i * 37 - 300),
                          static_cast<std::int16_t>(i % 5 == 0 ? 0 : i * 11)};
    }
    Position negative = InitialPositions();
    negative[Slot(2)] = {-52, -332};
    negative[Slot(1)] = {-1, -32768};
    negative[Slot(32)] = {32767, 0};
    return {
        {"DistinctValues", distinct, {{1, "-263"}, {63, "0"}, {64, "0"}, {65, "-300"}}},
        {"NegativeCoordinates",
         negative,
         {{1, "-52"}, {2, "-332"}, {61, "32767"}, {65, "-1"}, {66, "-32768"}}},
    };
}

class SavedGameRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(SavedGameRoundTrip, WritesSignedDecimalsAndRestoresAllSlotsIncludingSlot1) {
    const RoundTripCase& c = GetParam();
    const std::string text = WriteSavedGame(c.position);
    std::vector<std::string> written;
    // Splits on CRLF and keeps only terminated lines, so a final line without CRLF would make the
    // count of 66 fail.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        written.push_back(text.substr(start, end - start));
    ASSERT_EQ(written.size(), 66u) << text;
    for (const auto& [line, expected] : c.lines)
        EXPECT_EQ(written[line - 1], expected) << "line " << line;

    // Starts from the initial positions, so any slot that the reader or ApplySavedGame skipped
    // would keep its start value and differ from the saved one.
    Position loaded = InitialPositions();
    const SavedGameResult result = ReadSavedGame(text);
    ASSERT_TRUE(result.ok()) << IoErrorMessage(result.error);
    // A written game reads back as 32 pairs: the 31 slots plus the spare.
    EXPECT_EQ(result.game.pairCount, 32);
    ApplySavedGame(loaded, result.game);
    for (Slot slot : AllSlots())
        EXPECT_EQ(loaded[slot], c.position[slot]) << "slot " << slot.number();
}

INSTANTIATE_TEST_SUITE_P(Tables, SavedGameRoundTrip, testing::ValuesIn(RoundTripCases()),
                         [](const testing::TestParamInfo<RoundTripCase>& info) {
                             return info.param.name;
                         });

// A whole file read: what it holds, or the error it gives.
struct FileCase {
    const char* name;
    std::string text;
    IoError error;
    int pairCount;
    std::vector<BoardPoint> firstPairs; // pairs 1.. as far as listed
    // Expected slot-1 pair; nullopt means hasSlot1 must be false.
    std::optional<BoardPoint> slot1;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

// The first 2 * pairs values of the new-game lines, that is, pairs 1..pairs; pairs must not exceed
// half the list's length.
std::vector<int> PairsUpTo(int pairs) {
    return {kNewGameLines.begin(), kNewGameLines.begin() + 2 * pairs};
}

std::vector<FileCase> FileCases() {
    // Blank lines between numbers are skipped, and text after a number and a blank is ignored, as
    // is text after a lone CR. Text joined to a number is an error, a Ctrl-Z byte (0x1A) ends the
    // file even inside a number, an odd count leaves the last y as 0, and any error leaves
    // pairCount 0. A run of blanks at the end reads as a 0 for a pair still open, but after 32
    // pairs only a whole 33rd pair sets slot 1, and nothing after it is read.
    const std::string full = Lines(kNewGameLines);
    return {
        {"Empty", "", IoError::None, 0, {}, std::nullopt},
        {"OnlyBlanksReadAsOneZeroPair", "  \r\n", IoError::None, 1, {{0, 0}}, std::nullopt},
        {"OnePair", "92\r\n52\r\n", IoError::None, 1, {{92, 52}}, std::nullopt},
        {"OddCountZeroesLastY",
         "92\r\n52\r\n132\r\n",
         IoError::None,
         2,
         {{92, 52}, {132, 0}},
         std::nullopt},
        {"NoFinalLineEnd", "92\r\n52", IoError::None, 1, {{92, 52}}, std::nullopt},
        {"BlankLinesSkipped",
         "\r\n\r\n92\r\n\r\n \t\r\n52\r\n",
         IoError::None,
         1,
         {{92, 52}},
         std::nullopt},
        {"LfOnly", "92\n52\n132\n52\n", IoError::None, 2, {{92, 52}, {132, 52}}, std::nullopt},
        {"LoneCrDoesNotEndLine", "92\r77\r\n52\r\n", IoError::None, 1, {{92, 52}}, std::nullopt},
        {"TextAfterBlankIgnored",
         "52 abc\r\n92\tjunk 1 2\r\n",
         IoError::None,
         1,
         {{52, 92}},
         std::nullopt},
        {"TextJoinedIsError", "52abc\r\n92\r\n", IoError::InvalidNumericInput, 0, {}, std::nullopt},
        {"CtrlZBetweenPairs",
         "92\r\n52\r\n\x1a"
         "132\r\n52\r\n",
         IoError::None,
         1,
         {{92, 52}},
         std::nullopt},
        {"CtrlZBetweenXAndY",
         "92\r\n\x1a"
         "52\r\n",
         IoError::None,
         1,
         {{92, 0}},
         std::nullopt},
        {"CtrlZInsideNumber",
         "92\r\n5\x1a"
         "2\r\n",
         IoError::None,
         1,
         {{92, 5}},
         std::nullopt},
        {"CtrlZHidesBadText",
         "92\r\n52\r\n\x1a"
         "abc\r\n",
         IoError::None,
         1,
         {{92, 52}},
         std::nullopt},
        {"FewerThan32Pairs",
         Lines(PairsUpTo(5)),
         IoError::None,
         5,
         {{92, 52}, {132, 52}, {172, 52}, {212, 52}, {252, 52}},
         std::nullopt},
        {"ThirtyOnePairsAndBlankLineGiveZeroSpare",
         Lines(PairsUpTo(31)) + "\r\n",
         IoError::None,
         32,
         {},
         std::nullopt},
        {"Old64LineFile", full, IoError::None, 32, {{92, 52}}, std::nullopt},
        {"TrailingBlankLineDoesNotTouchSlot1", full + "\r\n", IoError::None, 32, {}, std::nullopt},
        {"TrailingBlanksDoNotTouchSlot1",
         full + " \r\n\r\n  ",
         IoError::None,
         32,
         {},
         std::nullopt},
        {"HalfASlot1PairIsIgnored", full + "7\r\n", IoError::None, 32, {}, std::nullopt},
        {"Slot1Pair", full + "7\r\n-8\r\n", IoError::None, 32, {}, BoardPoint{7, -8}},
        {"Slot1PairWithoutLineEnd", full + "7\r\n8", IoError::None, 32, {}, BoardPoint{7, 8}},
        {"NothingAfterSlot1PairIsRead",
         full + "7\r\n8\r\nabc\r\n$zz\r\n",
         IoError::None,
         32,
         {},
         BoardPoint{7, 8}},
        {"RestOfSlot1LineIsNotRead", full + "7\r\n8 abc", IoError::None, 32, {}, BoardPoint{7, 8}},
        {"BadSlot1PairIsError",
         full + "7\r\n8x\r\n",
         IoError::InvalidNumericInput,
         0,
         {},
         std::nullopt},
        {"ErrorPartWayKeepsNothing",
         Lines(PairsUpTo(10)) + "52abc\r\n",
         IoError::InvalidNumericInput,
         0,
         {},
         std::nullopt},
        {"ErrorInYKeepsNothing",
         "92\r\n52\r\n132\r\n$\r\n",
         IoError::InvalidNumericInput,
         0,
         {},
         std::nullopt},
        // Up to a mebibyte of blanks before one number is a file; more is refused unread.
        {"MebibyteOfBlanksBeforeANumber",
         std::string(1 << 20, '\n') + "92\r\n52",
         IoError::None,
         1,
         {{92, 52}},
         std::nullopt},
        {"MoreBlanksBeforeANumberIsError",
         "92\r\n" + std::string((1 << 20) + 1, ' ') + "52",
         IoError::InvalidNumericInput,
         0,
         {},
         std::nullopt},
    };
}

class ReadSavedGameFile : public testing::TestWithParam<FileCase> {};

TEST_P(ReadSavedGameFile, ReadsWhatTheFileHolds) {
    const FileCase& c = GetParam();
    const SavedGameResult result = ReadSavedGame(c.text);
    // ASSERT so that a wrong error skips the pair checks below; IoErrorMessage makes the failure
    // readable.
    ASSERT_EQ(result.error, c.error) << IoErrorMessage(result.error);
    EXPECT_EQ(result.game.pairCount, c.pairCount);
    // Only the listed leading pairs are compared; cases with an empty list check only the count
    // and slot 1.
    for (std::size_t i = 0; i < c.firstPairs.size(); ++i)
        EXPECT_EQ(result.game.pairs[i], c.firstPairs[i]) << "pair " << i + 1;
    EXPECT_EQ(result.game.hasSlot1, c.slot1.has_value());
    if (c.slot1) {
        EXPECT_EQ(result.game.slot1, *c.slot1);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadSavedGameFile, testing::ValuesIn(FileCases()),
                         [](const testing::TestParamInfo<FileCase>& info) {
                             return info.param.name;
                         });

// One number's text, read as the x of the first pair.
struct NumberCase {
    std::string text;
    std::optional<std::int16_t> stored; // nothing: "Invalid numeric input"
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class ReadSavedGameNumber : public testing::TestWithParam<NumberCase> {};

// Accepted numbers are stored as their low 16 bits: 65588 is 65536 + 52, giving 52; 32768 wraps to
// -32768; and 2147483647 has all low 16 bits set, giving -1. Decimal and hex with a $, x or 0x
// prefix in either case are accepted within the signed 32-bit range. Anything past that range is
// refused, and 30 leading zeros before 52 are accepted while 31 are not.
TEST_P(ReadSavedGameNumber, StoresLow16BitsOrRefuses) {
    const NumberCase& c = GetParam();
    // A y of 1 follows so each case is a whole pair and the read x can be compared alone.
    const SavedGameResult result = ReadSavedGame(c.text + "\r\n1\r\n");
    if (!c.stored) {
        EXPECT_EQ(result.error, IoError::InvalidNumericInput);
        EXPECT_EQ(IoErrorMessage(result.error), "Invalid numeric input");
        return;
    }
    ASSERT_TRUE(result.ok()) << IoErrorMessage(result.error);
    EXPECT_EQ(result.game.pairs[0], (BoardPoint{*c.stored, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadSavedGameNumber,
    testing::Values(NumberCase{"52", 52}, NumberCase{"0", 0}, NumberCase{"-0", 0},
                    NumberCase{"052", 52}, NumberCase{"+52", 52}, NumberCase{"-52", -52},
                    NumberCase{"65588", 52}, NumberCase{"-65484", 52}, NumberCase{"32768", -32768},
                    NumberCase{"$34", 52}, NumberCase{"x34", 52}, NumberCase{"X34", 52},
                    NumberCase{"0x34", 52}, NumberCase{"0X34", 52}, NumberCase{"-$10", -16},
                    NumberCase{"+0x34", 52}, NumberCase{"$3a", 58}, NumberCase{"$3A", 58},
                    NumberCase{"2147483647", -1}, NumberCase{"-2147483648", 0},
                    NumberCase{"$7FFFFFFF", -1}, NumberCase{"-$80000000", 0},
                    NumberCase{std::string(30, '0') + "52", 52},
                    NumberCase{std::string(31, '0') + "52", std::nullopt},
                    NumberCase{"2147483648", std::nullopt}, NumberCase{"-2147483649", std::nullopt},
                    NumberCase{"$80000000", std::nullopt}, NumberCase{"99999999999", std::nullopt},
                    NumberCase{"52abc", std::nullopt}, NumberCase{"+", std::nullopt},
                    NumberCase{"-", std::nullopt}, NumberCase{"$", std::nullopt},
                    NumberCase{"0x", std::nullopt}, NumberCase{"--5", std::nullopt},
                    NumberCase{"+-5", std::nullopt}, NumberCase{"5-", std::nullopt},
                    NumberCase{"$-10", std::nullopt}, NumberCase{"1.5", std::nullopt},
                    NumberCase{"34h", std::nullopt}, NumberCase{"$3g", std::nullopt},
                    NumberCase{"0x0x1", std::nullopt},
                    NumberCase{"\xC2\xA0"
                               "5",
                               std::nullopt}));

class ReadSavedGameChunks : public testing::TestWithParam<std::size_t> {};

// The same text pulled 1, 2, 3, 7, 64 or 4096 bytes at a time must parse exactly as the whole
// string does. The text is a leading blank line, LF-only lines, then -7 and a Ctrl-Z that cuts off
// the 8, so the slot-1 pair is only half there and hasSlot1 stays false.
TEST_P(ReadSavedGameChunks, ChunkSizeDoesNotMatter) {
    const std::string text = "\r\n" + Lines(kNewGameLines, "\n") +
                             "\r\n-7\r\n\x1a"
                             "8";
    CountingSource source{text, GetParam()};
    const SavedGameResult result = ReadSavedGame(std::ref(source));
    ASSERT_TRUE(result.ok());
    const SavedGameResult whole = ReadSavedGame(text);
    EXPECT_EQ(result.game.pairCount, whole.game.pairCount);
    EXPECT_EQ(result.game.pairs, whole.game.pairs);
    EXPECT_FALSE(result.game.hasSlot1);
    EXPECT_EQ(result.game.pairs[0], (BoardPoint{92, 52}));
}

INSTANTIATE_TEST_SUITE_P(Steps, ReadSavedGameChunks, testing::Values(1, 2, 3, 7, 64, 4096));

// The 66-line head ends with the slot-1 pair (52, 52), after which the stream repeats 1 CRLF up to
// 1 GiB. The reader must stop once slot 1 is read, pulling at most 4096 bytes beyond the head.
TEST(ReadSavedGame, StopsPullingAfterThe33rdPair) {
    const std::string head = WriteSavedGame(InitialPositions());
    constexpr std::size_t kHuge = std::size_t{1} << 30;
    std::size_t pulled = 0;
    // A 1 GiB stream: the saved game, then "1\r\n" again and again, made up as it is pulled.
    const ChunkSource source = [&](char* buffer, std::size_t capacity) -> std::ptrdiff_t {
        const std::size_t count = std::min(capacity, kHuge - pulled);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = pulled + i;
            // Indexes the string literal, so offsets past the head cycle through 1, CR and LF.
            buffer[i] = at < head.size() ? head[at] : "1\r\n"[(at - head.size()) % 3];
        }
        pulled += count;
        return static_cast<std::ptrdiff_t>(count);
    };
    const SavedGameResult result = ReadSavedGame(source);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.game.hasSlot1);
    EXPECT_EQ(result.game.slot1, (BoardPoint{52, 52}));
    EXPECT_LE(pulled, head.size() + 4096);
}

// "52 " and NUL bytes to the end of a file of `size` bytes, all on one line, made up as it is
// pulled: the reader skips the rest of that line until the file ends or the bound stops it.
TEST(ReadSavedGame, ReadsNoFurtherThanTheBound) {
    // A file of exactly kMaxSavedGameBytes is valid, with the lone 52 giving (52, 0); one byte
    // more is an error. Even a size of SIZE_MAX must stop after at most one byte past the bound.
    for (const std::size_t size :
         {kMaxSavedGameBytes, kMaxSavedGameBytes + 1, std::numeric_limits<std::size_t>::max()}) {
        std::size_t pulled = 0;
        const ChunkSource source = [&](char* buffer, std::size_t capacity) -> std::ptrdiff_t {
            const std::size_t count = std::min(capacity, size - pulled);
            std::memset(buffer, 0, count);
            // Writes the 52 and the blank only into the chunk covering the first three offsets;
            // all later bytes stay NUL.
            for (std::size_t at = pulled; at < 3 && at < pulled + count; ++at)
                buffer[at - pulled] = "52 "[at];
            pulled += count;
            return static_cast<std::ptrdiff_t>(count);
        };
        const SavedGameResult result = ReadSavedGame(source);
        EXPECT_LE(pulled, kMaxSavedGameBytes + 1) << size;
        if (size > kMaxSavedGameBytes) {
            EXPECT_EQ(result.error, IoError::InvalidNumericInput) << size;
            continue;
        }
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.game.pairCount, 1);
        EXPECT_EQ(result.game.pairs[0], (BoardPoint{52, 0}));
    }
}

// The Ctrl-Z falls inside the first 16-byte pull, so no second pull may happen and pulled is
// exactly 16.
TEST(ReadSavedGame, NothingIsPulledAfterCtrlZ) {
    CountingSource source{"92\r\n52\r\n\x1a" + std::string(100000, '7'), 16};
    // std::ref makes the reader call this object rather than a copy, so source.pulled afterward
    // counts what was really pulled.
    const SavedGameResult result = ReadSavedGame(std::ref(source));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.game.pairCount, 1);
    EXPECT_EQ(source.pulled, 16u);
}

TEST(ReadSavedGame, ReadFailureIsAnErrorUnlessEverythingNeededCameFirst) {
    const std::string text = WriteSavedGame(InitialPositions());
    // The reader needs the file up to the end of the last number's text: "52" and its CR.
    const std::size_t needed = text.size() - 1;
    // Fails at the start, early, just before the last CR arrives, and at or after it. Before that
    // point, a -1 return is expected to become FileAccessDenied with no pairs kept.
    for (std::size_t failAt :
         {std::size_t{0}, std::size_t{1}, std::size_t{5}, needed - 1, needed, text.size()}) {
        std::size_t given = 0;
        const ChunkSource source = [&](char* buffer, std::size_t capacity) -> std::ptrdiff_t {
            // Once failAt bytes have been handed out, every further pull fails, including the one
            // that would otherwise signal the end with 0.
            if (given == failAt)
                return -1;
            const std::size_t count = std::min(capacity, failAt - given);
            std::memcpy(buffer, text.data() + given, count);
            given += count;
            return static_cast<std::ptrdiff_t>(count);
        };
        const SavedGameResult result = ReadSavedGame(source);
        if (failAt >= needed) {
            EXPECT_TRUE(result.ok()) << "failing at byte " << failAt;
            continue;
        }
        EXPECT_EQ(result.error, IoError::FileAccessDenied) << "failing at byte " << failAt;
        EXPECT_EQ(result.game.pairCount, 0);
    }
}

// Each pairs[i] gets x 1000 + i and y -1, so every pair is recognisable. For example, with 5 pairs
// slots 2..6 take pairs 1..5 and every other slot, slot 1 included, keeps its start.
TEST(ApplySavedGame, ChangesOnlyTheSlotsTheFileReaches) {
    const Position before = InitialPositions();
    for (int pairs : {0, 1, 5, 31, 32}) {
        SavedGame game;
        game.pairCount = pairs;
        for (std::size_t i = 0; i < kSlotCount; ++i)
            game.pairs[i] = {static_cast<std::int16_t>(1000 + i), -1};
        Position position = before;
        ApplySavedGame(position, game);
        for (Slot slot : AllSlots()) {
            // Pair k is slot k + 1; the 32nd pair, the spare, goes nowhere.
            const int pair = slot.number() - 1;
            // Capped at 31 because pair 32 is the spare and no slot number maps to it.
            const bool changed = pair >= 1 && pair <= std::min(pairs, 31);
            EXPECT_EQ(position[slot],
                      changed ? game.pairs[static_cast<std::size_t>(pair - 1)] : before[slot])
                << pairs << " pairs, slot " << slot.number();
        }
    }
}

// slot1 is set in both runs, so only hasSlot1 decides whether slot 1 leaves its start at (52, 52).
TEST(ApplySavedGame, Slot1OnlyWhenTheFileHasIt) {
    for (bool hasSlot1 : {false, true}) {
        SavedGame game;
        game.hasSlot1 = hasSlot1;
        game.slot1 = {132, 212};
        Position position = InitialPositions();
        ApplySavedGame(position, game);
        EXPECT_EQ(position[Slot(1)], (hasSlot1 ? BoardPoint{132, 212} : BoardPoint{52, 52}));
    }
}

TEST(ApplySavedGame, SparePairInTheFileIsIgnored) {
    std::vector<int> values = kNewGameLines;
    values[62] = 212;
    values[63] = 212;
    const SavedGameResult result = ReadSavedGame(Lines(values));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.game.pairs[31], (BoardPoint{212, 212}));
    Position position;
    ApplySavedGame(position, result.game);
    Position expected = InitialPositions();
    expected[Slot(1)] = {}; // the file has no line 65
    EXPECT_EQ(position, expected);
}

struct NameCase {
    std::string chosen;
    std::string saved;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.chosen);
}

class SavedGameFileNameRule : public testing::TestWithParam<NameCase> {};

// Adds .sav unless the name already ends in exactly .sav, matched case-sensitively: x.SAV gains a
// suffix, .sav alone stays as it is, and an empty name becomes .sav.
TEST_P(SavedGameFileNameRule, AppendsSavUnlessPresentExactly) {
    EXPECT_EQ(SavedGameFileName(GetParam().chosen), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SavedGameFileNameRule,
    testing::Values(NameCase{"game", "game.sav"}, NameCase{"game.sav", "game.sav"},
                    NameCase{"x.SAV", "x.SAV.sav"}, NameCase{"/home/u/g.Sav", "/home/u/g.Sav.sav"},
                    NameCase{"game.sav.txt", "game.sav.txt.sav"},
                    NameCase{"gamesav", "gamesav.sav"}, NameCase{".sav", ".sav"},
                    NameCase{"sav", "sav.sav"}, NameCase{"", ".sav"}));

} // namespace
} // namespace morvantide
