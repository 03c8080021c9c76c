#include "game/invariants.h"

#include <array>
#include <cstdlib>

#include "game/display.h"
#include "game/facts.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

using Problem = std::optional<std::string>;

int HighestSun(int players) {
    return players == 5 ? 16 : 13;
}

bool HoldsFaceUp(const Game& g, int player, int sun) {
    if (sun <= 0) return false;
    for (int s = 1; s <= 4; ++s) {
        if (g.Suns(s, player) == sun) return true;
    }
    return false;
}

bool IsFlag(int16 v) {
    return v == kTrue || v == kFalse;
}

Problem CheckSeats(const Game& g) {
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
    if (!IsFlag(g.VoluntaryCall) || !IsFlag(g.DiscardAfterGod))
        return "a flag is neither set nor clear";
    return std::nullopt;
}

Problem CheckTiles(const Game& g) {
    const int n = g.NumPlayers;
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
    return std::nullopt;
}

Problem CheckSuns(const Game& g) {
    // Suns: each seat's slots sorted (empty first, then ascending), the sun count of the game in
    // each, and together with the block's sun exactly the numbers dealt.
    const int n = g.NumPlayers;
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
    return std::nullopt;
}

Problem CheckBidsAndSeats(const Game& g) {
    const int n = g.NumPlayers;
    const int top = HighestSun(n);
    for (int p = 0; p <= 5; ++p) {
        if (g.Bid(p) < 0 || g.Bid(p) > top || ((p == 0 || p > n) && g.Bid(p) != 0))
            return "a bid is out of range";
    }
    const bool inAuction = state::InAuction(g.GameState);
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

// The epoch ends when its track fills, so a running epoch always has a free space, and the bag
// always holds the Ujo tiles the epochs still to come can draw: thirty tiles are enough for three
// tracks of the longest kind, and only drawing takes them. With that, a draw never meets an empty
// bag and every epoch can end.
Problem CheckTrackAndEpoch(const Game& g) {
    const bool ended = g.GameState == state::EpochOver || g.GameState == state::GameOver;
    if (!ended && g.UjoCount >= g.UjoTrackLen) return "the track is full while the epoch runs";
    if (g.GameState == state::EpochOver && g.Epoch >= 3)
        return "the last epoch is over but the game goes on";
    if (g.GameState == state::GameOver && g.Epoch != 3)
        return "the game ended before its last epoch";
    const int ujoInBag = CountLetters(g.Bag, kUjo);
    if (ujoInBag + g.UjoCount < (4 - g.Epoch) * g.UjoTrackLen)
        return "the bag lacks the Ujo tiles the epochs still need";
    return std::nullopt;
}

// Whoever acts holds a face-up sun: a player without one is passed over, and the epoch ends when
// nobody has one left.
Problem CheckTurn(const Game& g) {
    if (state::HumanTurn(g.GameState) && g.CurPlayer != 1)
        return "the human acts on another player's turn";
    const bool acting = state::HumanTurn(g.GameState) || g.GameState == state::AfterDraw ||
                        state::InAuction(g.GameState) || g.GameState == state::ComputerGod;
    if (acting && g.Suns(4, g.CurPlayer) <= 0) return "the player to move has no face-up sun";
    if ((g.GameState == state::Auction || g.GameState == state::ConfirmBid) && g.Suns(4, 1) <= 0)
        return "the human bids without a face-up sun";
    if (g.GameState == state::AuctionOver && g.Winner != 0) {
        // The winner pays with the sun he bid: it must be his and face up.
        if (!HoldsFaceUp(g, g.Winner, g.Bid(g.Winner)))
            return "the auction's winner has no face-up sun for his bid";
    }
    for (int p = 1; p <= g.NumPlayers; ++p) {
        if (g.Bid(p) != 0 && !HoldsFaceUp(g, p, g.Bid(p)))
            return "a bid is not a face-up sun of the bidder";
    }
    return std::nullopt;
}

// The human's discards and God exchanges: owed only while he discards, never more than he holds,
// and a God used only by a holder of one.
Problem CheckDiscardsAndGods(const Game& g) {
    const bool discarding = g.GameState == state::Discard;
    const int civ = g.DiscardsOwed(1), mon = g.DiscardsOwed(2);
    if (civ < 0 || mon < 0) return "discards owed are negative";
    if (!discarding &&
        (civ != 0 || mon != 0 || g.DiscardList(0) != 0 || g.DiscardAfterGod != kFalse))
        return "discards are owed outside the discard step";
    if (civ > CivilizationTilesHeld(g, 1) || mon > MonumentTilesHeld(g, 1))
        return "more discards are owed than tiles are held";
    if (g.GodPick < 0 || g.GodPick >= kTileTypes || g.GodPick == kGod)
        return "the God's pick is no tile it may take";
    const bool godInUse = g.GameState == state::GodPick || g.GameState == state::ConfirmGod ||
                          g.GameState == state::AfterGod;
    if (godInUse && g.Tiles(kGod, 1) < 1) return "a God is used by a player without one";
    return std::nullopt;
}

// The choice a Confirm waits on must be one the human could have made in this position, and only
// the states that wait on a choice hold one.
Problem CheckPendingChoice(const Game& g) {
    const Choice c = g.PendingChoice;
    if (c != Choice::None && !state::HoldsPendingChoice(g.GameState))
        return "a choice waits in a state that takes none";
    if ((c == Choice::Bid) != (g.PendingSun != 0)) return "the pending sun goes with no bid";
    switch (g.GameState) {
        case state::ConfirmTurn:
            if (c != Choice::Draw && c != Choice::Call) return "the turn waits on no action";
            if (c == Choice::Draw && g.Block.size() >= 8) return "a draw waits on a full block";
            break;
        case state::ConfirmBid:
            if (c != Choice::Pass && c != Choice::Bid) return "the bid waits on no sun";
            if (c == Choice::Bid && !HoldsFaceUp(g, 1, g.PendingSun))
                return "the bid waits on a sun the human has not got face up";
            if (c == Choice::Bid && g.PendingSun <= HighBid(g))
                return "the bid waits on a sun that does not beat the high bid";
            break;
        case state::ConfirmGod:
            if (c != Choice::Exchange) return "the exchange waits on no choice";
            break;
        case state::Discard:
            if (c != Choice::Discard) return "the discards wait on no choice";
            break;
        case state::AfterGod:
            if (c != Choice::None && c != Choice::Pass && c != Choice::Exchange)
                return "the turn after an exchange waits on another choice";
            break;
        default:
            break;
    }
    return std::nullopt;
}

Problem CheckBoardTexts(const Game& g) {
    Board& b = const_cast<Board&>(g.board);  // FindControl looks up; nothing is written
    for (const DerivedText& t : DerivedTexts(g)) {
        const Control* c = FindControl(b, t.control, t.index);
        if (!c || c->caption != t.caption || (t.fore && c->fore != *t.fore))
            return std::string(t.control) + " disagrees with the record";
    }
    return std::nullopt;
}

void AddSunLabels(const Game& g, std::vector<DerivedText>& out) {
    for (int p = 1; p <= g.NumPlayers; ++p) {
        for (int s = FirstSunSlot(g); s <= 4; ++s) {
            const int v = g.Suns(s, p);
            Color fore = kBlack;
            switch (SunStandingOf(g, p, s)) {
                case SunStanding::FaceDown:
                    fore = kGrey;
                    break;
                case SunStanding::Bid:
                    fore = kRed;
                    break;
                default:
                    break;
            }
            out.push_back({"SunNumbers", SNums(p, s), NumText(std::abs(v)), fore});
        }
    }
}

// The count labels of the holdings. At an epoch's end the tiles that do not carry over are gone
// from the record before the board clears them, at the start of the next epoch.
void AddCountLabels(const Game& g, std::vector<DerivedText>& out) {
    for (int p = 1; p <= g.NumPlayers; ++p) {
        for (int t = 1; t <= kHeldTypes; ++t) {
            if (g.GameState == state::EpochOver && !IsKept(t)) continue;
            if (g.Tiles(t, p) < 2) continue;
            Control label;
            SetCountCaption(label, g.Tiles(t, p));
            out.push_back({"NumOfTile", TNums(p, t), label.caption, std::nullopt});
        }
    }
}

}  // namespace

std::vector<DerivedText> DerivedTexts(const Game& g) {
    std::vector<DerivedText> out;
    AddSunLabels(g, out);
    AddCountLabels(g, out);
    out.push_back({"SunOnBlockNumber", -1, NumText(g.SunOnBlock), std::nullopt});
    out.push_back(
        {"UjoTrackLabel", -1, NumText(g.UjoCount) + " /" + Str(g.UjoTrackLen), std::nullopt});
    out.push_back({"EpochLabel", -1, "Epoch" + Str(g.Epoch), std::nullopt});
    for (int p = 1; p <= g.NumPlayers; ++p)
        out.push_back({"pName", p, g.PlayerName(p), std::nullopt});
    if (state::HoldsPendingChoice(g.GameState))
        out.push_back({"confirm", -1, ConfirmCaption(g.PendingChoice, g.PendingSun), std::nullopt});
    if (g.GameState == state::ConfirmBid && g.PendingChoice == Choice::Bid)
        out.push_back({"SunNumbers", 0, NumText(g.PendingSun), std::nullopt});
    if (g.GameState == state::Auction) {
        // The bid to beat, which the human's bid is measured against.
        const int high = HighBidder(g);
        out.push_back({"SunNumbers", 0, NumText(HighBid(g)), std::nullopt});
        out.push_back({"highbidinfo", -1, high == 0 ? "High: None" : "High: " + g.PlayerName(high),
                       std::nullopt});
    }
    return out;
}

std::optional<std::string> CheckRecord(const Game& g) {
    for (Problem (*check)(const Game&) : {CheckSeats, CheckTiles, CheckSuns, CheckBidsAndSeats,
                                          CheckTrackAndEpoch, CheckTurn, CheckDiscardsAndGods}) {
        if (auto problem = check(g)) return problem;
    }
    return std::nullopt;
}

std::optional<std::string> CheckGame(const Game& g) {
    if (auto problem = CheckRecord(g)) return problem;
    if (auto problem = CheckPendingChoice(g)) return problem;
    return CheckBoardTexts(g);
}

}  // namespace ujo
