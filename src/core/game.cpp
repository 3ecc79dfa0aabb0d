/*
 * Carries out the Game's commands. play() turns a dropped piece into a DropResult, carryOut()
 * applies the rules' verdict to the position and to the record, startNew and load reset the
 * record, and the glide calls move the pieces to their starting places. Only these methods change
 * the position, the turn and the moves. ApplyMoveRules leaves the position as it is, so carryOut
 * must move the rook of a castling and remove the captured piece itself.
 */
#include "morvantide/game.h"

#include "morvantide/announcement.h"
#include "morvantide/move_text.h"
#include "morvantide/new_game.h"

namespace morvantide {

namespace {

TakenKings KingsOffTheBoard(const Position& position) {
    return {position[kBlackKing].isOffBoard(), position[kWhiteKing].isOffBoard()};
}

PieceColour Opponent(PieceColour side) {
    return side == PieceColour::White ? PieceColour::Black : PieceColour::White;
}

} // namespace

void Game::startNew() {
    sideToMove_ = PieceColour::White;
    for (std::vector<std::string>& side : moves_)
        side.clear();
}

void Game::glideFrame() {
    GlideTowardsInitialPositions(position_);
}

void Game::endGlide() {
    position_ = InitialPositions();
}

DropResult Game::play(Slot slot, BoardPoint dropped) {
    DropResult drop;
    // Only a piece can be let go; anything else is turned away like an illegal move.
    if (!slot.isValid()) {
        // kingsTaken is still filled in, so the caller can show winner boxes for kings that are
        // already off the board.
        drop.kingsTaken = KingsOffTheBoard(position_);
        return drop;
    }
    const BoardPoint from = position_[slot];
    drop.to = Square::snapped(dropped);
    // Released over the square it left: nothing is judged, and the turn and the record stay as
    // they are.
    if (drop.to.centre() == from) {
        drop.ownSquare = true;
        return drop;
    }
    carryOut(slot, from, ApplyMoveRules(position_, {slot, from, drop.to.centre()}), drop);
    return drop;
}

void Game::carryOut(Slot slot, BoardPoint from, const MoveOutcome& rules, DropResult& drop) {
    if (rules.castling) {
        drop.rook = rules.castling;
        position_[drop.rook->slot].x = drop.rook->newX;
    }
    if (rules.capturesPiece()) {
        drop.captured = rules.captured;
        position_[*drop.captured] = {};
    }
    // An illegal move is taken back and the same side moves again.
    drop.turnPasses = !rules.illegalMove;
    const MoveNames names{FileName(from.x), RankName(from.y), drop.to.fileName(),
                          drop.to.rankName()};
    position_[slot] = drop.turnPasses ? drop.to.centre() : from;
    if (drop.turnPasses) {
        drop.moveText = MoveText(names);
        // The move goes into the list of the side that made it, before the turn passes to the
        // other side.
        moves_[static_cast<std::size_t>(sideToMove_)].push_back(drop.moveText);
        sideToMove_ = Opponent(sideToMove_);
    }
    drop.kingsTaken = KingsOffTheBoard(position_);
    // A castling has spoken its own clip; an illegal move says nothing.
    if (drop.turnPasses && !drop.rook)
        drop.clips = AnnouncementClips(names, drop.captured.has_value(), drop.kingsTaken);
}

void Game::load(const SavedGame& saved) {
    ApplySavedGame(position_, saved);
    for (std::vector<std::string>& side : moves_)
        side.clear();
}

} // namespace morvantide
