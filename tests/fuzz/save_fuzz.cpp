// libFuzzer target: any bytes as a saved game, and the same bytes as edits to a good save. A save
// the loader refuses leaves the record as it was; a save it takes holds every invariant and plays
// on for 60 actions (a hint asked, then the automatic player's step for the human) with the
// invariants holding after each. Mutated bytes of a whole save are rarely JSON any more, so the
// edits reach the invariants the byte mutations cannot: each one sets a field of the record or a
// caption of the board in a save of a real position to a value of the input's choosing, in a save
// with its log (which the loader replays) or without it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "game/invariants.h"
#include "game/rules.h"
#include "save/game_save.h"
#include "save/record_json.h"
#include "tests/play_on.h"

namespace {

void Require(bool ok, const char* what, const std::string& detail = {}) {
    if (!ok) {
        std::fprintf(stderr, "saved game: %s %s\n", what, detail.c_str());
        std::abort();
    }
}

// A record as the window has it at start-up, before the saved game is restored into it.
const ujo::Game& StartedUp(ujo::QuietPorts& ports) {
    static const ujo::Game g = [&] {
        ujo::Game s;
        s.ports = &ports;
        s.seats = &ujo::BuiltInPlayers();
        ujo::StartUp(s, nullptr, 1);
        return s;
    }();
    return g;
}

// Saves of real positions: every 20th position of a game of each player count.
const std::vector<ujo::save::Json>& GoodSaves(ujo::QuietPorts& ports) {
    static const std::vector<ujo::save::Json> saves = [&] {
        std::vector<ujo::save::Json> out;
        for (int players = 3; players <= 5; ++players) {
            ujo::Game g = StartedUp(ports);
            ujo::StartGame(g, players);
            for (int step = 0; ujo::save::GameInProgress(g); ++step) {
                if (step % 20 == 0)
                    out.push_back(ujo::save::Json::parse(ujo::save::SaveGameText(g)));
                if (!ujo::AutoplayStep(g)) break;
            }
        }
        return out;
    }();
    return saves;
}

class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    int Next() { return at_ < size_ ? data_[at_++] : 0; }
    // Mostly small values, near the ranges the fields keep; now and then any 16-bit value.
    int Value() {
        const int b = Next();
        if (b < 240) return static_cast<std::int8_t>(b) / 4;
        return static_cast<std::int16_t>(Next() << 8 | Next());
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

// One edit: a number of the record (in an array, at an index the input picks), a letter taken
// from or put into a text of the record, or a number shown as a caption of the board.
void Edit(ujo::save::Json& save, Bytes& in) {
    ujo::save::Json& record = save["record"];
    const int pick = in.Next();
    if (pick >= 224) {
        ujo::save::Json& board = save["board"];
        auto it = board.begin();
        std::advance(it, in.Next() % static_cast<int>(board.size()));
        ujo::save::Json* control = &*it;
        if (control->is_array() && !control->empty())
            control = &(*control)[static_cast<std::size_t>(in.Next()) % control->size()];
        if (control->is_object() && control->contains("caption"))
            (*control)["caption"] = std::to_string(in.Value());
        return;
    }
    auto it = record.begin();
    std::advance(it, pick % static_cast<int>(record.size()));
    ujo::save::Json* field = &*it;
    while (field->is_array() && !field->empty())
        field = &(*field)[static_cast<std::size_t>(in.Next()) % field->size()];
    if (field->is_number_integer()) {
        *field = in.Value();
    } else if (field->is_string()) {
        std::string text = field->get<std::string>();
        const int at = in.Next();
        if (!text.empty() && at % 2 == 0) {
            text.erase(static_cast<std::size_t>(at / 2) % text.size(), 1);
        } else {
            text.insert(text.empty() ? 0 : static_cast<std::size_t>(at / 2) % text.size(), 1,
                        static_cast<char>('A' + in.Next() % 23));
        }
        *field = text;
    }
}

// With UJO_FUZZ_STATS set, how many saves were tried and taken, printed at exit.
struct Stats {
    long tried = 0, taken = 0;
    ~Stats() {
        if (std::getenv("UJO_FUZZ_STATS"))
            std::fprintf(stderr, "saves tried: %ld, taken and played on: %ld\n", tried, taken);
    }
};
Stats stats;

void LoadAndPlay(const ujo::Game& start, std::string_view text) {
    ujo::Game g = start;
    ++stats.tried;
    const auto problem = ujo::save::LoadSavedGame(g, text);
    if (problem) {
        Require(!problem->message.empty() && !problem->detail.empty(), "a refusal without words");
        Require(g.board == start.board && g.Rnd == start.Rnd && g.Bag == start.Bag &&
                    g.GameState == start.GameState,
                "a refused save changed the record");
        return;
    }
    ++stats.taken;
    const auto broken = ujo::CheckGame(g);
    Require(!broken, "a taken save breaks an invariant:", broken.value_or(""));
    const auto played = ujo::testing::PlayOn(g, 60);
    Require(played.problem.empty(), "playing on broke an invariant:", played.problem);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ujo::QuietPorts ports;
    const ujo::Game& start = StartedUp(ports);
    LoadAndPlay(start, std::string_view(reinterpret_cast<const char*>(data), size));

    const auto& saves = GoodSaves(ports);
    Bytes in(data, size);
    ujo::save::Json save =
        saves[static_cast<std::size_t>(in.Next() << 8 | in.Next()) % saves.size()];
    // Few edits at a time: each one that breaks an invariant gets the save refused. A save with
    // its log is taken only as its replay, which nearly every edit contradicts, so half the edited
    // saves go without the log, as an old save, whose fields only the invariants check.
    const int edits = in.Next() % 4;
    if (edits % 2 == 1) {
        save["version"] = 1;
        save.erase("log");
    }
    for (int i = 0; i < edits && !in.empty(); ++i) Edit(save, in);
    LoadAndPlay(start, save.dump());
    return 0;
}
