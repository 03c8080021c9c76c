#include "game/invariants.h"

#include <array>
#include <cstdlib>

#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

int HighestSun(int players) {
    return players == 5 ? 16 : 13;
}

}  // namespace

std::optional<std::string> CheckGame(const Game& g) {
    const int n = g.NumPlayers;
    if (n < 3 || n > 5) return "the player count is out of range";
    if (g.GameState < state::Turn || g.GameState > state::GameOver)
        return "the turn state is out of range";
    if (g.Epoch < 1 || g.Epoch > 3) return "the epoch is out of range";
    // A finished game has nobody to move.
    const bool over = g.GameState == state::GameOver;
    if (g.CurPlayer < (over ? 0 : 1) || g.CurPlayer > (over ? 0 : n))
        return "the player to move has no seat";
    // The winner of the last auction stays in the record until the next one, even into a new
    // game with fewer seats; only the auction it settles needs him seated.
    if (g.Winner < 0 || g.Winner > 5 || (g.GameState == state::AuctionOver && g.Winner > n))
        return "the auction's winner has no seat";
    if (g.UjoTrackLen != n + 5) return "the track does not fit the player count";
    if (g.UjoCount < 0 || g.UjoCount > g.UjoTrackLen) return "the track count is out of range";

    // Every tile of the bag at most once: what is in the bag, on the block, held and being
    // discarded never exceeds the type's count, and seats beyond the players hold nothing.
    std::array<int, kTileTypes> seen{};
    for (char c : g.Bag) {
        if (c < LetterOfType(kUjo) || c > LetterOfType(kEarthquake))
            return "the bag holds a stranger";
        ++seen[static_cast<std::size_t>(TypeOfLetter(c))];
    }
    if (g.Block.size() > 8) return "the block is overfull";
    for (char c : g.Block) {
        if (c < LetterOfType(kPharaoh) || c > LetterOfType(kEarthquake))
            return "the block holds a stranger";
        ++seen[static_cast<std::size_t>(TypeOfLetter(c))];
    }
    for (int t = 1; t <= kHeldTypes; ++t) {
        for (int p = 1; p <= 5; ++p) {
            if (g.Tiles(t, p) < 0) return "a holding is negative";
            if (p > n && g.Tiles(t, p) != 0) return "an empty seat holds tiles";
            seen[static_cast<std::size_t>(t)] += g.Tiles(t, p);
        }
    }
    if (g.DiscardList(0) < 0 || g.DiscardList(0) > 8) return "the discard list is out of range";
    for (int i = 1; i <= g.DiscardList(0); ++i) {
        const int t = g.DiscardList(i);
        if (!IsCivilization(t) && !IsMonument(t))
            return "a discard is neither civilization nor monument";
        ++seen[static_cast<std::size_t>(t)];
    }
    seen[kUjo] += g.UjoCount;
    for (int t = 0; t < kTileTypes; ++t) {
        if (seen[static_cast<std::size_t>(t)] > kTileCount[t])
            return "there are too many tiles of a kind";
    }

    // Suns: each seat's slots sorted (empty first, then ascending), the sun count of the game in
    // each, and together with the block's sun exactly the numbers dealt.
    const int top = HighestSun(n);
    const int perPlayer = n == 3 ? 4 : 3;
    std::array<int, 17> suns{};
    if (g.SunOnBlock < 1 || g.SunOnBlock > top) return "the block's sun is out of range";
    ++suns[static_cast<std::size_t>(g.SunOnBlock)];
    for (int p = 1; p <= 5; ++p) {
        int held = 0;
        for (int s = 1; s <= 4; ++s) {
            const int v = g.Suns(s, p);
            if (v == 0) {
                if (held != 0) return "a player's sun slots are not sorted";
                continue;
            }
            if (s > 1 && g.Suns(s - 1, p) != 0 && g.Suns(s - 1, p) >= v)
                return "a player's sun slots are not sorted";
            if (std::abs(v) > top) return "a sun is out of range";
            ++held;
            ++suns[static_cast<std::size_t>(std::abs(v))];
        }
        if (held != (p <= n ? perPlayer : 0)) return "a player holds the wrong number of suns";
    }
    for (int v = 1; v <= top; ++v) {
        if (suns[static_cast<std::size_t>(v)] != 1) return "the suns are not the dealt set";
    }

    for (int p = 0; p <= 5; ++p) {
        if (g.Bid(p) < 0 || g.Bid(p) > top || ((p == 0 || p > n) && g.Bid(p) != 0))
            return "a bid is out of range";
    }
    const bool inAuction = g.GameState == state::Auction || g.GameState == state::ConfirmBid ||
                           g.GameState == state::AuctionOver;
    for (int p = 1; p <= n; ++p) {
        if (!inAuction && g.Bid(p) != 0) return "a bid is left over outside an auction";
        if (g.Score(p) < 0) return "a score is negative";
    }
    if (g.PharProfile(1) != 1) return "the human's profile is not his";
    std::array<bool, 6> profile{};
    for (int p = 2; p <= n; ++p) {
        const int k = g.PharProfile(p);
        if (k < 2 || k > n || profile[static_cast<std::size_t>(k)])
            return "the computer players' profiles are not a permutation";
        profile[static_cast<std::size_t>(k)] = true;
    }
    // The name goes back into the settings file at close: it must keep the rule every name
    // entered by the player keeps.
    const std::string& name = g.PlayerName(1);
    if (name.empty() || CleanPlayerName(name) != name)
        return "the player's name breaks the name rule";
    return std::nullopt;
}

}  // namespace ujo
