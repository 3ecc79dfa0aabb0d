/*
 * Checks ApplyMoveRules against two kinds of cases, given a Position and a request of slot, from
 * point and to point. The first is a table of single moves: each row builds a position with the
 * listed pieces on square centres and the mover already dropped near its target. The outcome's
 * illegal flag, reported capture and castling rook are then compared with the row. The second is a
 * set of sweeps that try every target square on an otherwise empty board and compare legality with
 * a predicate over file and rank offsets. A few standalone tests pin down path blocking and slot
 * numbers outside the piece range.
 */
#include "morvantide/move_rules.h"
#include "morvantide/new_game.h"
#include "square_point.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvantide {
namespace {

// One piece placed for a row: its slot number and the name of the square whose centre it occupies.
struct Piece {
    int slot;
    const char* square;
};

// One row of the rule table: the setup, the move and the expected outcome. Refused rows still name
// the enemy on the target in captured, because the outcome reports that piece even when the move
// is refused.
struct RuleCase {
    const char* name;
    std::vector<Piece> others; // every other piece is off the board
    int slot;
    const char* from;
    const char* to;
    bool dropOnCentre; // the mover's entry holds the target centre instead of an off-centre point
    bool illegal;
    int captured; // the enemy's slot on the target, 0: none
    int rook;     // the castling rook's slot, 0: no castling
    // Expected x of the rook after castling; it is only compared when rook is non-zero.
    int rookNewX;
};

// Lets gtest print a row by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the position as the rules see it at drop time: listed pieces sit on square centres, every
// other slot keeps the value a default Position holds, and the mover is at its drop point rather
// than at from.
Position PositionFor(const RuleCase& c) {
    Position position;
    for (const Piece& p : c.others)
        position[Slot(p.slot)] = CentreOf(p.square);
    const BoardPoint to = CentreOf(c.to);
    // The mover stands where it was let go, a few pixels off the target centre.
    position[Slot(c.slot)] = c.dropOnCentre ? to
                                            : BoardPoint{static_cast<std::int16_t>(to.x + 7),
                                                         static_cast<std::int16_t>(to.y - 11)};
    return position;
}

class RuleCaseTest : public ::testing::TestWithParam<RuleCase> {};

// The request's from and to are always exact square centres; only the mover's entry in the
// position may be off-centre. The rows with dropOnCentre set show that a mover sitting exactly on
// the target centre is neither a blocker nor a capture.
TEST_P(RuleCaseTest, DecidesTheMove) {
    const RuleCase& c = GetParam();
    const MoveOutcome outcome =
        ApplyMoveRules(PositionFor(c), {Slot(c.slot), CentreOf(c.from), CentreOf(c.to)});
    EXPECT_EQ(outcome.illegalMove, c.illegal);
    // A refused move may still report the enemy on the target, as in KnightDiagonalOntoEnemyStays.
    // So captured is compared on its own, and capturesPiece() is expected only for a legal move
    // onto an enemy.
    EXPECT_EQ(outcome.captured.value_or(Slot(0)), Slot(c.captured));
    EXPECT_EQ(outcome.capturesPiece(), c.captured > 0 && !c.illegal);
    // Castling is reported only for the legal castling rows; every refused castling row sets rook
    // to 0.
    EXPECT_EQ(outcome.castling.has_value(), c.rook > 0);
    if (outcome.castling) {
        EXPECT_EQ(outcome.castling->slot, Slot(c.rook));
        EXPECT_EQ(outcome.castling->newX, c.rookNewX);
    }
}

// Named flags so the illegal column of the table reads as a word rather than a bare bool.
constexpr bool kLegal = false;
constexpr bool kIllegal = true;

// Slots: black rooks 1, 8; knights 2, 7; bishops 3, 6; queen 4; king 5; pawns 9..16.
// White pawns 17..24; rooks 25, 32; knights 26, 31; bishops 27, 30; queen 28; king 29.
const RuleCase kRuleCases[] = {
    // Knights jump.
    {"KnightJumpsOverPieces", {{22, "f2"}, {23, "g2"}}, 31, "g1", "f3", false, kLegal, 0, 0, 0},
    {"KnightStraightAhead", {}, 31, "g1", "g3", false, kIllegal, 0, 0, 0},
    {"KnightOntoOwnPiece", {{21, "e2"}}, 31, "g1", "e2", false, kIllegal, 0, 0, 0},
    {"KnightCaptures", {{21, "c6"}}, 2, "b8", "c6", false, kLegal, 21, 0, 0},
    {"KnightDiagonalOntoEnemyStays", {{21, "c7"}}, 2, "b8", "c7", false, kIllegal, 21, 0, 0},

    // Black pawns.
    {"BlackDoubleStep", {}, 13, "e7", "e5", false, kLegal, 0, 0, 0},
    {"BlackDoubleStepPassedSquareTaken", {{21, "e6"}}, 13, "e7", "e5", false, kIllegal, 0, 0, 0},
    {"BlackDoubleStepOntoEnemy", {{21, "e5"}}, 13, "e7", "e5", false, kIllegal, 21, 0, 0},
    {"BlackDoubleStepOntoOwn", {{4, "e5"}}, 13, "e7", "e5", false, kIllegal, 0, 0, 0},
    {"BlackDoubleStepOffStartRank", {}, 13, "e6", "e4", false, kIllegal, 0, 0, 0},
    {"BlackSingleStep", {}, 13, "e6", "e5", false, kLegal, 0, 0, 0},
    {"BlackSingleStepOntoEnemy", {{21, "e5"}}, 13, "e6", "e5", false, kIllegal, 21, 0, 0},
    {"BlackBackward", {}, 13, "e6", "e7", false, kIllegal, 0, 0, 0},
    {"BlackBackwardFromStartRank", {}, 13, "e7", "e8", false, kIllegal, 0, 0, 0},
    {"BlackSidewaysOntoEnemy", {{20, "d7"}}, 13, "e7", "d7", false, kIllegal, 20, 0, 0},
    {"BlackBackwardDiagonalOntoEnemy", {{30, "f8"}}, 13, "e7", "f8", false, kIllegal, 30, 0, 0},
    {"BlackCapturesDiagonally", {{21, "d6"}}, 13, "e7", "d6", false, kLegal, 21, 0, 0},
    {"BlackOnRankOneCannotCapture", {{21, "d1"}}, 13, "e1", "d1", false, kIllegal, 21, 0, 0},

    // White pawns.
    {"WhiteDoubleStep", {}, 21, "e2", "e4", false, kLegal, 0, 0, 0},
    {"WhiteDoubleStepPassedSquareTaken", {{12, "e3"}}, 21, "e2", "e4", false, kIllegal, 0, 0, 0},
    {"WhiteDoubleDiagonalOntoEnemy", {{12, "d4"}}, 21, "e2", "d4", false, kIllegal, 12, 0, 0},
    {"WhiteCapturesDiagonally", {{12, "d5"}}, 21, "e4", "d5", false, kLegal, 12, 0, 0},
    {"WhiteStraightOntoEnemy", {{12, "e5"}}, 21, "e4", "e5", false, kIllegal, 12, 0, 0},
    {"WhiteDiagonalOntoEmpty", {}, 21, "e4", "d5", false, kIllegal, 0, 0, 0},
    {"WhiteCaptureTwoFilesAway", {{12, "b5"}}, 21, "e4", "b5", false, kIllegal, 12, 0, 0},
    {"WhiteCaptureOneFileTwoRanks", {{12, "d6"}}, 21, "e4", "d6", false, kIllegal, 12, 0, 0},
    {"WhiteOnLastRankStuck", {}, 21, "e8", "e7", false, kIllegal, 0, 0, 0},

    // Slot 17 is White.
    {"BlackTakesSlot17", {{17, "a2"}}, 2, "b4", "a2", false, kLegal, 17, 0, 0},
    {"WhiteOntoSlot17", {{17, "a2"}}, 26, "b4", "a2", false, kIllegal, 0, 0, 0},
    {"BlackTakesSlot16IsOwn", {{16, "a2"}}, 2, "b4", "a2", false, kIllegal, 0, 0, 0},

    // Bishops.
    {"BishopOpenDiagonal", {}, 27, "c1", "h6", false, kLegal, 0, 0, 0},
    {"BishopPastPiece", {{21, "e3"}}, 27, "c1", "h6", false, kIllegal, 0, 0, 0},
    {"BishopCapturesWithPathClear", {{14, "f4"}}, 27, "c1", "f4", false, kLegal, 14, 0, 0},
    {"BishopPastPieceOntoEnemy",
     {{21, "e3"}, {14, "f4"}},
     27,
     "c1",
     "f4",
     false,
     kIllegal,
     14,
     0,
     0},
    {"BishopBlockedNW", {{9, "c6"}}, 3, "e4", "b7", false, kIllegal, 0, 0, 0},
    {"BishopBlockedNE", {{9, "f5"}}, 3, "e4", "h7", false, kIllegal, 0, 0, 0},
    {"BishopBlockedSW", {{9, "d3"}}, 3, "e4", "b1", false, kIllegal, 0, 0, 0},
    {"BishopBlockedSE", {{9, "g2"}}, 3, "e4", "h1", false, kIllegal, 0, 0, 0},
    {"BishopPieceOffTheDiagonalDoesNotBlock", {{9, "e6"}}, 3, "e4", "b7", false, kLegal, 0, 0, 0},
    {"BishopCapturesDownRight", {{21, "h1"}}, 3, "e4", "h1", false, kLegal, 21, 0, 0},
    {"BishopOffDiagonal", {}, 3, "e4", "g5", false, kIllegal, 0, 0, 0},
    {"BishopAlongRank", {}, 3, "e4", "a4", false, kIllegal, 0, 0, 0},

    // Rooks.
    {"RookOpenFile", {{1, "a8"}}, 25, "a1", "a8", false, kLegal, 1, 0, 0},
    {"RookOffFileAndRank", {}, 25, "a1", "b2", false, kIllegal, 0, 0, 0},
    {"RookBlockedN", {{10, "e6"}}, 1, "e4", "e8", false, kIllegal, 0, 0, 0},
    {"RookBlockedS", {{10, "e2"}}, 1, "e4", "e1", false, kIllegal, 0, 0, 0},
    {"RookBlockedW", {{10, "c4"}}, 1, "e4", "a4", false, kIllegal, 0, 0, 0},
    {"RookBlockedE", {{10, "g4"}}, 1, "e4", "h4", false, kIllegal, 0, 0, 0},
    {"RookCapturesFirstInRow", {{18, "g4"}, {19, "h4"}}, 1, "e4", "g4", false, kLegal, 18, 0, 0},
    {"RookDropOnTargetCentre", {}, 1, "e4", "e7", true, kLegal, 0, 0, 0},
    {"RookPieceBehindDoesNotBlock", {{10, "e3"}}, 1, "e4", "e8", false, kLegal, 0, 0, 0},
    {"RookPieceBesideTheFileDoesNotBlock", {{10, "f6"}}, 1, "e4", "e8", false, kLegal, 0, 0, 0},

    // Queens.
    {"QueenKnightJump", {}, 28, "d1", "f2", false, kIllegal, 0, 0, 0},
    {"QueenBlockedN", {{9, "d5"}}, 28, "d4", "d6", false, kIllegal, 0, 0, 0},
    {"QueenBlockedS", {{9, "d3"}}, 28, "d4", "d2", false, kIllegal, 0, 0, 0},
    {"QueenBlockedW", {{9, "c4"}}, 28, "d4", "b4", false, kIllegal, 0, 0, 0},
    {"QueenBlockedE", {{9, "e4"}}, 28, "d4", "f4", false, kIllegal, 0, 0, 0},
    {"QueenBlockedNW", {{9, "c5"}}, 28, "d4", "b6", false, kIllegal, 0, 0, 0},
    {"QueenBlockedNE", {{9, "e5"}}, 28, "d4", "f6", false, kIllegal, 0, 0, 0},
    {"QueenBlockedSW", {{9, "c3"}}, 28, "d4", "b2", false, kIllegal, 0, 0, 0},
    {"QueenBlockedSE", {{9, "e3"}}, 28, "d4", "f2", false, kIllegal, 0, 0, 0},
    {"QueenCapturesOnDiagonal", {{9, "g7"}}, 28, "d4", "g7", false, kLegal, 9, 0, 0},
    {"QueenCapturesOnFile", {{4, "d8"}}, 28, "d4", "d8", false, kLegal, 4, 0, 0},

    // Kings.
    {"KingOneStep", {}, 29, "e1", "e2", false, kLegal, 0, 0, 0},
    {"KingCapturesOneStep", {{13, "f2"}}, 29, "e1", "f2", false, kLegal, 13, 0, 0},
    {"KingTwoStepsForward", {}, 29, "e1", "e3", false, kIllegal, 0, 0, 0},
    {"KingToC2", {{25, "a1"}}, 29, "e1", "c2", false, kIllegal, 0, 0, 0},
    {"KingToG2", {{32, "h1"}}, 29, "e1", "g2", false, kIllegal, 0, 0, 0},
    {"KingTakesKing", {{5, "e2"}}, 29, "e1", "e2", false, kLegal, 5, 0, 0},

    // Castling: the rook's slot and new x.
    {"WhiteKingSide", {{32, "h1"}}, 29, "e1", "g1", false, kLegal, 0, 32, 252},
    {"WhiteQueenSide", {{25, "a1"}}, 29, "e1", "c1", false, kLegal, 0, 25, 172},
    {"BlackKingSide", {{8, "h8"}}, 5, "e8", "g8", false, kLegal, 0, 8, 252},
    {"BlackQueenSide", {{1, "a8"}}, 5, "e8", "c8", false, kLegal, 0, 1, 172},
    {"CastlingDropOnTargetCentre", {{32, "h1"}}, 29, "e1", "g1", true, kLegal, 0, 32, 252},
    {"CastlingQueenSideDropOnCentre", {{1, "a8"}}, 5, "e8", "c8", true, kLegal, 0, 1, 172},
    {"CastlingBlockedOnF", {{32, "h1"}, {30, "f1"}}, 29, "e1", "g1", false, kIllegal, 0, 0, 0},
    {"CastlingBlockedOnG", {{32, "h1"}, {31, "g1"}}, 29, "e1", "g1", false, kIllegal, 0, 0, 0},
    {"CastlingOntoEnemyOnG", {{32, "h1"}, {7, "g1"}}, 29, "e1", "g1", false, kIllegal, 7, 0, 0},
    {"CastlingBlockedOnD", {{1, "a8"}, {4, "d8"}}, 5, "e8", "c8", false, kIllegal, 0, 0, 0},
    {"CastlingBlockedOnC", {{1, "a8"}, {3, "c8"}}, 5, "e8", "c8", false, kIllegal, 0, 0, 0},
    {"CastlingBlockedOnB", {{25, "a1"}, {26, "b1"}}, 29, "e1", "c1", false, kIllegal, 0, 0, 0},
    {"CastlingBlackBlockedOnB", {{1, "a8"}, {2, "b8"}}, 5, "e8", "c8", false, kIllegal, 0, 0, 0},
    {"CastlingRookMissing", {}, 29, "e1", "g1", false, kIllegal, 0, 0, 0},
    {"CastlingRookMoved", {{32, "h2"}}, 29, "e1", "g1", false, kIllegal, 0, 0, 0},
    {"CastlingOtherRookInCorner", {{25, "h1"}}, 29, "e1", "g1", false, kIllegal, 0, 0, 0},
    {"CastlingOtherPieceInCorner", {{8, "a8"}}, 5, "e8", "c8", false, kIllegal, 0, 0, 0},
    {"CastlingWrongKingForRow", {{8, "h8"}}, 29, "e8", "g8", false, kIllegal, 0, 0, 0},
};

// Names of the rows for readable test output.
std::string CaseName(const ::testing::TestParamInfo<RuleCase>& info) {
    // Row names become gtest test names, which allow only letters, digits and underscores; every
    // row name here uses only letters and digits.
    return info.param.name;
}

// Runs DecidesTheMove once per row of kRuleCases, each named by CaseName.
INSTANTIATE_TEST_SUITE_P(Rules, RuleCaseTest, ::testing::ValuesIn(kRuleCases), CaseName);

// Empty-board sweeps: every target square from a few starting squares, checked against the
// textbook movement of each kind.
struct SweepCase {
    const char* name;
    int slot;
    const char* from;
    // Predicate over the file offset (positive toward the h file) and the rank offset (positive
    // toward rank 8) from the start square to the target.
    bool (*legal)(int files, int ranksTowardEight);
};

void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.name;
}

// With integer offsets, |f*r| == 2 holds only for (±1, ±2) and (±2, ±1); for example f = 2, r = -1
// gives 2, while f = 2, r = 2 gives 4.
bool KnightShape(int f, int r) {
    return std::abs(f * r) == 2;
}
// Equal non-zero steps along file and rank; f != 0 also rules out the start square, where r would
// be 0 too.
bool BishopShape(int f, int r) {
    return f != 0 && std::abs(f) == std::abs(r);
}
// Exactly one offset is zero, which excludes both the diagonals and the start square.
bool RookShape(int f, int r) {
    return (f == 0) != (r == 0);
}
bool QueenShape(int f, int r) {
    return BishopShape(f, r) || RookShape(f, r);
}
// One step in any of the eight directions. Two-square king moves are absent because a sweep puts
// no rook on the board to castle with.
bool KingShape(int f, int r) {
    return std::abs(f) <= 1 && std::abs(r) <= 1 && (f || r);
}
// A white pawn on an empty board moves only forward on its own file, one or two ranks from rank 2;
// with nothing to capture, no diagonal is legal.
bool WhitePawnFromStart(int f, int r) {
    return f == 0 && (r == 1 || r == 2);
}
bool WhitePawnElsewhere(int f, int r) {
    return f == 0 && r == 1;
}
// Mirror of the white rule with negative rank offsets, since Black moves away from rank 8.
bool BlackPawnFromStart(int f, int r) {
    return f == 0 && (r == -1 || r == -2);
}
bool BlackPawnElsewhere(int f, int r) {
    return f == 0 && r == -1;
}
// For pawns on the rank they cannot leave: every target is refused.
bool NoMove(int, int) {
    return false;
}

class EmptyBoardSweep : public ::testing::TestWithParam<SweepCase> {};

// The mover is the only piece and is placed at the target as if dropped there, so no move may
// report a capture.
TEST_P(EmptyBoardSweep, EveryTargetSquare) {
    const SweepCase& c = GetParam();
    const Square start = Square::named(c.from);
    const BoardPoint from = start.centre();
    for (int file = 0; file < 8; ++file) {
        for (int row = 0; row < 8; ++row) {
            // Row 0 is rank 8, as the failure message's 8 - row shows. For example e2 has row 6,
            // so target e4 (row 4) gives ranksTowardEight = 6 - 4 = 2, a legal white double step.
            const BoardPoint to = Square(file, row).centre();
            // The start square itself is not a move and is skipped.
            if (to == from)
                continue;
            Position position;
            position[Slot(c.slot)] = to;
            const MoveOutcome outcome = ApplyMoveRules(position, {Slot(c.slot), from, to});
            const bool expected = c.legal(file - start.file(), start.row() - row);
            EXPECT_EQ(!outcome.illegalMove, expected)
                << c.from << " to " << static_cast<char>('a' + file) << 8 - row;
            EXPECT_FALSE(outcome.captured);
        }
    }
}

// Each kind is swept from a central square and from an edge or corner square. Pawn rows use a slot
// of the matching colour (13 black, 21 white), and the rank-8 king rows show no castling without
// rooks.
const SweepCase kSweeps[] = {
    {"KnightCentre", 26, "d4", KnightShape},
    {"KnightCorner", 2, "a8", KnightShape},
    {"BishopCentre", 27, "e4", BishopShape},
    {"BishopEdge", 6, "h3", BishopShape},
    {"RookCentre", 25, "d5", RookShape},
    {"RookCorner", 32, "h1", RookShape},
    {"QueenCentre", 4, "e5", QueenShape},
    {"QueenEdge", 28, "a4", QueenShape},
    {"KingCentre", 29, "d4", KingShape},
    {"KingOnEightOffE", 5, "d8", KingShape},
    {"KingOnE8WithoutRooks", 5, "e8", KingShape},
    {"WhitePawnStart", 21, "e2", WhitePawnFromStart},
    {"WhitePawnAdvanced", 21, "e3", WhitePawnElsewhere},
    {"BlackPawnStart", 13, "e7", BlackPawnFromStart},
    {"BlackPawnAdvanced", 13, "e5", BlackPawnElsewhere},
    {"BlackPawnOnRankOne", 13, "e1", NoMove},
    {"WhitePawnOnRankEight", 21, "e8", NoMove},
};

std::string SweepName(const ::testing::TestParamInfo<SweepCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, EmptyBoardSweep, ::testing::ValuesIn(kSweeps), SweepName);

// The mover's own entry sits on d4, in the middle of the d1 to d8 path, and must not block. Once
// slot 27 occupies the same point, the same request is refused.
TEST(ApplyMoveRulesTest, SkipsTheMoversOwnPlaceOnThePath) {
    Position position;
    position[Slot(28)] = CentreOf("d4"); // the queen's own place, as if dropped there on the way
    const MoveRequest move{Slot(28), CentreOf("d1"), CentreOf("d8")};
    EXPECT_FALSE(ApplyMoveRules(position, move).illegalMove);
    position[Slot(27)] = CentreOf("d4");
    EXPECT_TRUE(ApplyMoveRules(position, move).illegalMove);
}

TEST(ApplyMoveRulesTest, TheTakenPiecesCornerAlwaysBlocks) {
    // Every piece on the board, none at (0, 0): a path through (0, 0) is blocked all the same.
    Position position = InitialPositions();
    // Slot 1 leaves a8 so that the bishop's target is not held by a piece of its own side.
    position[Slot(1)] = CentreOf("d5");
    // The mover is put at its target first, so the two requests below differ only in their from
    // point.
    const MoveRequest move{Slot(3), {-40, -40}, CentreOf("a8")};
    position[move.slot] = move.to;
    EXPECT_TRUE(ApplyMoveRules(position, move).illegalMove);
    // The same target from (-28, -28) is accepted, so the block comes from the from point and not
    // from the target or the pieces.
    EXPECT_FALSE(ApplyMoveRules(position, {Slot(3), {-28, -28}, CentreOf("a8")}).illegalMove);
}

// Slot numbers outside 1..32 (zero, one past the last, and negative) are refused with neither a
// capture nor castling.
TEST(ApplyMoveRulesTest, ASlotThatIsNoPieceMakesNoMove) {
    const Position position;
    for (int slot : {0, 33, -1}) {
        const MoveOutcome outcome =
            ApplyMoveRules(position, {Slot(slot), CentreOf("e2"), CentreOf("e3")});
        EXPECT_TRUE(outcome.illegalMove) << slot;
        EXPECT_FALSE(outcome.captured) << slot;
        EXPECT_FALSE(outcome.castling) << slot;
    }
}

} // namespace
} // namespace morvantide
