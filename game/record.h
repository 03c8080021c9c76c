// The game record: the whole state of one run of the program in one copyable value — the game,
// the loaded weights, the networks' work vectors, the valuation tables, the board model with its
// option marks, and the generator. Field names are those the rules use, indexed as they index them.
#pragma once

#include <cstdint>
#include <string>

#include "game/array.h"
#include "game/board.h"
#include "game/game_log.h"
#include "game/net_shape.h"
#include "game/net_weights.h"
#include "game/ports.h"
#include "game/random.h"
#include "game/seats.h"
#include "game/tiles.h"

namespace ujo {

using int16 = std::int16_t;

inline constexpr int16 kTrue = -1;  // flags are stored as -1 / 0
inline constexpr int16 kFalse = 0;

inline constexpr const char* kVersion = "1.2.0";
inline constexpr const char* kTitle = "Ujo";

// The human's choice that waits for Confirm. The confirm button's caption (and in a bid the sun
// shown beside the high bid) is drawn from it; the rules read the choice, never the caption.
enum class Choice : int16 { None, Draw, Call, Pass, Bid, Exchange, Discard };

struct Game {
    // Game set-up and turn
    int16 NumPlayers = 0;   // 0 before the first game, else 3..5
    int16 CurPlayer = 0;    // the drawer or caller of the running turn; 0 when no game is running
    int16 GameState = 0;    // 1..13, named in game/states.h
    int16 Epoch = 0;        // 1..3
    int16 NetPlayers = 0;   // player count whose weights are loaded
    float Difficulty = 0;   // kEasyDifficulty in Easy Mode, else 1.0 (game/facts.h)
    bool EasyMode = false;  // the option; its menu mark is drawn from it (SetEasyMode)

    // Tiles and track
    std::string Bag;    // letters of the tiles still in the bag
    std::string Block;  // letters on the auction block, in the order they arrived; at most 8
    Arr2<int16, 1, 18, 1, 5> Tiles{};  // Tiles(type, player)
    int16 UjoCount = 0;
    int16 UjoTrackLen = 0;

    // Suns and auction
    Arr2<int16, 1, 4, 1, 5> Suns{};  // Suns(slot, player): > 0 face up, < 0 face down, 0 empty
    int16 SunOnBlock = 0;
    Arr<int16, 0, 5> Bid{};
    int16 Winner = 0;
    int16 VoluntaryCall = 0;

    // The human's pending actions
    Arr<int16, 1, 2> DiscardsOwed{};  // (1) civilization, (2) monument tiles still owed
    Arr<int16, 0, 8> DiscardList{};   // (0) picks so far, (1..8) their types
    int16 DiscardAfterGod = 0;
    int16 GodPick = 0;
    // Set while the game waits on Confirm for it (ConfirmTurn, ConfirmBid, ConfirmGod, Discard,
    // AfterGod), None in every other state; PendingSun is the sun of a pending bid.
    Choice PendingChoice = Choice::None;
    int16 PendingSun = 0;

    // Scores, names and history
    Arr<int16, 1, 5> Score{};
    Arr<int16, 2, 5> ScoreChange{};
    Arr<std::string, 1, 5> PlayerName{};
    std::string History;
    std::string LastStatusLine;

    // Text tables (constant for the whole run)
    TileNameTable TileName;
    MonumentPluralTable MonumentPlural;
    TileTipTable TileTip;

    // Computer-player parameters and work arrays
    Arr<int16, 1, 5> PharProfile{};
    Arr2<float, 1, 5, 1, 5> PharParams{};  // PharParams(profile, k)
    LotNetWeights LotWeights{};            // LotWeights(0..941)
    SunWeightSets SunWeights{};            // SunWeights(0..545, epoch 0..3)
    Arr<float, 0, kLotOutputCell> Neuron{};
    Arr<float, 0, kSunOutputCell> SunNeuron{};
    Arr<float, 0, 5> LotValue{};
    Arr<float, 0, 5> BlockSunValue{};
    Arr<float, 0, 16> SunNextValue{};
    Arr<float, 0, 16> SunBidValue{};

    Random Rnd;
    Board board;
    Ports* ports = nullptr;  // not owned; a front end sets it before the first event
    // The computer players; not owned. Whoever makes a record sets it before the first event, as
    // with the ports: the game's own players (BuiltInPlayers() in ai/) or a tool's.
    const Seats* seats = nullptr;

    bool EasyModeOn() const { return EasyMode; }

    // Expert Opponents: the computer players search their close decisions.
    bool expertOpponents = false;
    // Set on a search's copies of the game: their computer players follow the rules alone, so
    // that no search runs inside a search.
    bool inRollout = false;
    // Set on a search's copies as well: the status line, its history, the game's history, the
    // tool tips and the numbers and colours of the suns and the tile counts, which no rule or
    // decision reads, are left as they stand instead of being written.
    bool quietTexts = false;
    // Set by a tool whose games nobody replays, reviews or takes back (a simulator's): the log
    // keeps how the game began but no decisions. No rule or decision reads the log's entries
    // unless a replay, a review, a take-back or an analysis of the game asks for them.
    bool quietLog = false;

    GameLog log;  // the game's decisions, for replay and review (a search's copies add none)

    // Every field alike, floats by value (so +0 and -0 alike, and no record with a NaN alike).
    bool operator==(const Game&) const = default;
};

}  // namespace ujo
