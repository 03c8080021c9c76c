// Taking the lot: the sun exchange, the tiles and their disasters, the computer winners' discard
// choices, and the human's discard step.
#include "game/lot.h"

#include <algorithm>

#include "game/display.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

// Takes one tile of type t from player p and redraws that row. Every caller picks t only among
// types the player holds, so the count stays at zero or above.
void RemoveOne(Game& g, int p, int t) {
    g.Tiles(t, p) = static_cast<int16>(g.Tiles(t, p) - 1);
    RefreshHolding(g, p, t);
}

// The lot's end for everyone: the block is cleared once it was taken or is full, and the bids go.
void ClearLot(Game& g) {
    // A lot nobody won keeps its tiles on the block unless all eight slots are filled. The bids of
    // every seat 1..NumPlayers are reset either way.
    if (g.Winner != 0 || g.Block.size() == 8) {
        ClearBlockSlots(g);
        g.Block.clear();
    }
    for (int p = 1; p <= g.NumPlayers; ++p) g.Bid(p) = 0;
}

// Called only while something is still owed. Its wording is always plural, unlike
// HumanDiscardPath's first message.
std::string DiscardReminder(const Game& g) {
    const int civ = g.DiscardsOwed(1), mon = g.DiscardsOwed(2);
    if (civ > 0 && mon > 0) {
        return "Double-click" + Str(civ) + " civilization tiles and" + Str(mon) +
               " monuments to discard.";
    }
    if (mon > 0) return "Double-click" + Str(mon) + " monuments to discard.";
    return "Double-click" + Str(civ) + " civilization tiles to discard.";
}

}  // namespace

// Ranks the five civilization types. More copies left in the bag comes first; then more computer
// seats (2..NumPlayers) holding at least one. Example: two types each with 3 in the bag, held by
// one and by two computers, rank the second first.
std::array<int, 5> UnrestOrder(const Game& g) {
    std::array<int, 5> order{};
    Arr<int, 5, 9> bagCount{}, holders{};
    for (int t = kAstronomy; t <= kReligion; ++t) {
        order[static_cast<std::size_t>(t - kAstronomy)] = t;
        bagCount(t) = CountLetters(g.Bag, t);
        for (int p = 2; p <= g.NumPlayers; ++p) holders(t) += g.Tiles(t, p) >= 1 ? 1 : 0;
    }
    // The sort is stable, so types that tie on both counts keep ascending type order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (bagCount(a) != bagCount(b)) return bagCount(a) > bagCount(b);
        return holders(a) > holders(b);
    });
    return order;
}

// The first pass spends a type held twice or more, which keeps single tiles. Only when none is
// doubled does the second pass give up a single.
int UnrestPick(const Game& g, int player, const std::array<int, 5>& order) {
    for (int t : order) {
        if (g.Tiles(t, player) >= 2) return t;
    }
    for (int t : order) {
        if (g.Tiles(t, player) == 1) return t;
    }
    return 0;
}

// Ranks the monuments by bag count alone; ties keep ascending type order through the stable sort.
std::array<int, 8> QuakeOrder(const Game& g) {
    std::array<int, 8> order{};
    Arr<int, 11, 18> bagCount{};
    for (int t = kObelisk; t <= kStatues; ++t) {
        order[static_cast<std::size_t>(t - kObelisk)] = t;
        bagCount(t) = CountLetters(g.Bag, t);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return bagCount(a) > bagCount(b); });
    return order;
}

// Counts are tried in the order 2, 1, 3, 4, 5, each across the whole order. Example: holding three
// Obelisks and two of another monument, the pair is broken first.
int QuakePick(const Game& g, int player, const std::array<int, 8>& order) {
    for (int count : {2, 1, 3, 4, 5}) {
        for (int t : order) {
            if (g.Tiles(t, player) == count) return t;
        }
    }
    return 0;
}

// Each loss takes one Pharaoh while any are left; losses beyond the Pharaohs held change nothing.
// The row is redrawn once, after all losses.
void LosePharaohs(Game& g, int player, int losses) {
    for (int i = 0; i < losses; ++i) {
        if (g.Tiles(kPharaoh, player) > 0) {
            g.Tiles(kPharaoh, player) = static_cast<int16>(g.Tiles(kPharaoh, player) - 1);
        }
    }
    if (losses > 0) RefreshHolding(g, player, kPharaoh);
}

// Each loss takes a Flood first and falls back to a Nile. Once both are gone, the remaining losses
// are dropped.
void LoseToDrought(Game& g, int player, int losses) {
    for (int i = 0; i < losses; ++i) {
        if (g.Tiles(kFlood, player) > 0) {
            g.Tiles(kFlood, player) = static_cast<int16>(g.Tiles(kFlood, player) - 1);
        } else if (g.Tiles(kNile, player) > 0) {
            g.Tiles(kNile, player) = static_cast<int16>(g.Tiles(kNile, player) - 1);
        }
    }
    if (losses > 0) {
        RefreshHolding(g, player, kNile);
        RefreshHolding(g, player, kFlood);
    }
}

// Counts run before the lot is taken, so the cap adds the lot's own civilization tiles and
// monuments to the holding. This gives the same cap TakeLotTiles applies afterwards. Example: one
// Unrest, one civilization tile in the lot and one held gives min(2, 1 + 1) = 2.
bool HumanDiscardPath(Game& g) {
    int civOwed = 0, monOwed = 0, civInLot = 0, monInLot = 0;
    for (char c : g.Block) {
        const int t = TypeOfLetter(c);
        if (t == kUnrest) civOwed += 2;
        if (t == kEarthquake) monOwed += 2;
        if (IsCivilization(t)) ++civInLot;
        if (IsMonument(t)) ++monInLot;
    }
    const int w = g.Winner;
    civOwed = std::min(civOwed, CivilizationTilesHeld(g, w) + civInLot);
    monOwed = std::min(monOwed, MonumentTilesHeld(g, w) + monInLot);
    if (w != 1 || civOwed + monOwed <= 0) return false;

    // The state is set before the lot is taken. AdjustAfterWinning skips its computer discards for
    // seat 1 and clears the block, which leaves the block's slots free to show the human's picks.
    g.GameState = state::Discard;
    std::string text = g.PlayerName(1) + " won the auction.  Double-click";
    const std::string monEnd = monOwed == 1 ? " monument to discard." : " monuments to discard.";
    if (monOwed == 0) {
        text += Str(civOwed) + (civOwed == 1 ? " civilization tile to discard."
                                             : " civilization tiles to discard.");
    } else if (civOwed == 0) {
        text += Str(monOwed) + monEnd;
    } else {
        text += Str(civOwed) +
                (civOwed == 1 ? " civilization tile and" : " civilization tiles and") +
                Str(monOwed) + monEnd;
    }
    SetStatus(g, text);
    // These are the counts that DiscardPick lowers and ConfirmDiscards checks.
    g.DiscardsOwed(1) = static_cast<int16>(civOwed);
    g.DiscardsOwed(2) = static_cast<int16>(monOwed);
    AdjustAfterWinning(g);
    return true;
}

// The winner's sun that matches his bid is swapped for the block's sun, stored negated (the board
// treats negative suns as face down). The bid sun then lies on the block.
OwedDiscards TakeLotTiles(Game& g) {
    const int w = g.Winner;
    OwedDiscards owed;
    if (w == 0) return owed;
    for (int s = 1; s <= 4; ++s) {
        if (g.Suns(s, w) == g.Bid(w)) {
            g.Suns(s, w) = static_cast<int16>(-g.SunOnBlock);
            break;
        }
    }
    SortSuns(g, w);
    RedrawSunLabels(g);
    g.SunOnBlock = g.Bid(w);
    g.board.SunOnBlockNumber.caption = NumText(g.SunOnBlock);

    int funeral = 0, drought = 0, unrest = 0, quake = 0;
    for (char c : g.Block) {
        const int t = TypeOfLetter(c);
        switch (t) {
            case kFuneral:
                funeral += 2;
                break;
            case kDrought:
                drought += 2;
                break;
            case kUnrest:
                unrest += 2;
                break;
            case kEarthquake:
                quake += 2;
                break;
            default:
                g.Tiles(t, w) = static_cast<int16>(g.Tiles(t, w) + 1);
                ShowReceivedTile(g, w, t);
                break;
        }
    }
    // Each disaster tile owes two. The debt is capped by the holding after the lot's tiles arrive
    // but before Funeral and Drought losses. Example: two Unrest against three civilization tiles
    // held owes 3.
    owed.civ = std::min(unrest, CivilizationTilesHeld(g, w));
    owed.mon = std::min(quake, MonumentTilesHeld(g, w));

    LosePharaohs(g, w, funeral);
    LoseToDrought(g, w, drought);
    return owed;
}

// With no winner TakeLotTiles owes nothing, so only ClearLot runs. For seat 1 nothing is discarded
// here; his picks come through the Discard state.
void AdjustAfterWinning(Game& g) {
    const int w = g.Winner;
    const OwedDiscards owed = TakeLotTiles(g);
    if (w > 1 && owed.civ + owed.mon > 0) {
        // An Expert's choice (or a replayed game's logged one) ends the lot itself: a search
        // plays on from here with each choice in its place.
        if (const auto chosen = g.seats->WinnerDiscards(g, w, owed.civ, owed.mon)) {
            FinishComputerLot(g, w, *chosen);
            return;
        }
        if (owed.civ > 0) {
            // The order is fixed before the first removal, even though the winner's own removals
            // can change the holder counts it was built from.
            const auto order = UnrestOrder(g);
            for (int i = 0; i < owed.civ; ++i) {
                if (const int t = UnrestPick(g, w, order)) RemoveOne(g, w, t);
            }
        }
        if (owed.mon > 0) {
            const auto order = QuakeOrder(g);
            for (int i = 0; i < owed.mon; ++i) {
                if (const int t = QuakePick(g, w, order)) RemoveOne(g, w, t);
            }
        }
    }
    ClearLot(g);
}

// Follows the same rule steps as AdjustAfterWinning on a copy, so g is left untouched. The picks
// come back in the order they were taken.
std::vector<int> RuleDiscardPicks(const Game& g, int player, int civ, int mon) {
    Game c = g;  // each pick reads the holding the picks before it left
    std::vector<int> picks;
    const auto civOrder = UnrestOrder(c);
    for (int i = 0; i < civ; ++i) {
        if (const int t = UnrestPick(c, player, civOrder)) {
            c.Tiles(t, player) = static_cast<int16>(c.Tiles(t, player) - 1);
            picks.push_back(t);
        }
    }
    const auto monOrder = QuakeOrder(c);
    for (int i = 0; i < mon; ++i) {
        if (const int t = QuakePick(c, player, monOrder)) {
            c.Tiles(t, player) = static_cast<int16>(c.Tiles(t, player) - 1);
            picks.push_back(t);
        }
    }
    return picks;
}

// Types out of range or no longer held are skipped, so a choice naming more tiles than the player
// holds removes only those he has.
void FinishComputerLot(Game& g, int player, const std::vector<int>& types) {
    for (int t : types) {
        if (t >= 1 && t <= kHeldTypes && g.Tiles(t, player) > 0) RemoveOne(g, player, t);
    }
    ClearLot(g);
}

// Index is a tile type. A pick is refused unless the human holds one, fewer than eight are listed,
// and its kind (civilization 1, monument 2) is still owed. DiscardList(0) is the count; entries
// 1..8 follow it.
void DiscardPick(Game& g, int Index) {
    if (g.GameState != state::Discard || Index < 1 || Index > 18) return;
    if (g.Tiles(Index, 1) <= 0 || g.DiscardList(0) >= 8) return;
    int owedKind = 0;
    if (IsCivilization(Index)) owedKind = 1;
    if (IsMonument(Index)) owedKind = 2;
    if (owedKind == 0 || g.DiscardsOwed(owedKind) <= 0) return;

    g.DiscardList(0) = static_cast<int16>(g.DiscardList(0) + 1);
    g.DiscardList(g.DiscardList(0)) = static_cast<int16>(Index);
    ShowBlockTile(g, g.DiscardList(0), Index);
    RemoveOne(g, 1, Index);
    g.DiscardsOwed(owedKind) = static_cast<int16>(g.DiscardsOwed(owedKind) - 1);
}

// Index is a position in the list. The tile goes back to the holding, later entries shift down and
// all eight slots are redrawn. Example: taking back 2 of [A, B, C] leaves [A, C] and clears slot
// 3.
void DiscardTakeBack(Game& g, int Index) {
    if (g.GameState != state::Discard || Index < 1 || Index > g.DiscardList(0)) return;
    const int t = g.DiscardList(Index);
    const int owedKind = IsCivilization(t) ? 1 : 2;
    g.DiscardsOwed(owedKind) = static_cast<int16>(g.DiscardsOwed(owedKind) + 1);
    g.Tiles(t, 1) = static_cast<int16>(g.Tiles(t, 1) + 1);
    RefreshHolding(g, 1, t);

    const int n = g.DiscardList(0);
    for (int i = Index; i < n; ++i) g.DiscardList(i) = g.DiscardList(i + 1);
    g.DiscardList(n) = 0;
    g.DiscardList(0) = static_cast<int16>(n - 1);
    for (int i = 1; i <= 8; ++i) {
        if (i <= g.DiscardList(0)) {
            ShowBlockTile(g, i, g.DiscardList(i));
        } else {
            ClearBlockSlot(g, i);
        }
    }
}

// The list is cleared even when discards are still owed. Picks already made stay discarded and can
// no longer be taken back; the human keeps picking in the Discard state.
void ConfirmDiscards(Game& g) {
    if (g.GameState != state::Discard) return;
    LogHumanDiscards(g);
    g.DiscardList.fill(0);
    ClearBlockSlots(g);
    if (g.DiscardsOwed(1) > 0 || g.DiscardsOwed(2) > 0) {
        SetStatus(g, DiscardReminder(g));
        return;
    }
    if (g.DiscardAfterGod == kTrue) {
        RedrawBlock(g);
        g.DiscardAfterGod = kFalse;
        if (g.Tiles(kGod, 1) > 0) {
            g.GameState = state::AfterGod;
            SetGameState(g);
            return;
        }
    }
    PassTurnOrEndEpoch(g);
}

}  // namespace ujo
