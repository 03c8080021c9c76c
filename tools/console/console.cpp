/*
 * Plays a windowless game from text commands, one per line. Run feeds each line to Execute, which
 * picks a member by the first word and hands it the rest of the line. A failing command prints an
 * "error:" line and returns false, but Run goes on, and its result is false if any line failed.
 * ConsolePorts stands in for the front end: it writes boxes and windows as JSON lines and answers
 * them from a queue filled by "answer". Set, get and show reach record fields through ResolveField
 * and the board's controls and menu items, while call runs a table of rule procedures after
 * checking the count and range of their arguments.
 */
#include "tools/console/console.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "ai/ai.h"
#include "ai/computer_players.h"
#include "ai/take_back.h"
#include "game/facts.h"
#include "game/rules.h"
#include "save/json_read.h"
#include "save/record_json.h"

namespace ujo::console {

namespace {

using save::BoardJson;
using save::ControlJson;
using save::FieldRef;
using save::Json;
using save::MenuItemJson;
using save::ParseColor;
using save::RecordJson;
using save::ResolveField;

std::string Trim(const std::string& s) {
    // Only isspace characters are removed; an all-blank string ends with a meeting b and gives an
    // empty result.
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// A double-quoted text with JSON escapes, starting at pos; pos moves past it.
std::optional<std::string> ParseQuoted(const std::string& s, std::size_t& pos) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
    if (pos >= s.size() || s[pos] != '"') return std::nullopt;
    std::size_t end = pos + 1;
    while (end < s.size() && s[end] != '"') end += s[end] == '\\' ? 2 : 1;
    if (end >= s.size()) return std::nullopt;
    // The span handed to the JSON reader includes both quotes, so the reader decodes the escapes
    // and refuses malformed ones.
    const save::JsonRead read =
        save::ReadJson(std::string_view(s).substr(pos, end - pos + 1), s.size());
    if (!read.json || !read.json->is_string()) return std::nullopt;
    // pos moves past the closing quote only on success; on failure it may have moved past leading
    // spaces alone.
    pos = end + 1;
    return read.json->get<std::string>();
}

// True when nothing but blanks follows pos: a command takes no trailing text.
bool OnlyBlanksFrom(const std::string& s, std::size_t pos) {
    return pos >= s.size() || Trim(s.substr(pos)).empty();
}

// A quoted text that must be the whole of s.
std::optional<std::string> ParseWholeQuoted(const std::string& s) {
    std::size_t pos = 0;
    auto text = ParseQuoted(s, pos);
    if (!text || !OnlyBlanksFrom(s, pos)) return std::nullopt;
    return text;
}

// Numbers out of range are refused, never clamped (strtoll's overflow) or wrapped (a cast).
std::optional<long long> ParseInt(const std::string& s) {
    const std::string t = Trim(s);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    // errno is cleared first so that an ERANGE left by an earlier call cannot refuse this number.
    errno = 0;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    // Trailing text is refused, so "12abc" fails rather than reading as 12.
    if (*end != '\0' || errno == ERANGE) return std::nullopt;
    return v;
}

std::optional<int> ParseIndex(const std::string& s) {
    auto v = ParseInt(s);
    // Narrows to int by refusing, never truncating: a value beyond int's limits gives nullopt.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

// A seed is any 64-bit unsigned number; a minus sign would wrap it.
std::optional<std::uint64_t> ParseSeed(const std::string& s) {
    const std::string t = Trim(s);
    // strtoull would accept "-1" and wrap it to the largest value, so the text must begin with a
    // digit, which also refuses a plus sign.
    if (t.empty() || !std::isdigit(static_cast<unsigned char>(t[0]))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(t.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) return std::nullopt;
    return static_cast<std::uint64_t>(v);
}

std::optional<double> ParseReal(const std::string& s) {
    const std::string t = Trim(s);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    // A value too large for a double overflows; one too small for it (underflow) is fine as 0.
    if (*end != '\0' || (errno == ERANGE && std::abs(v) > 1)) return std::nullopt;
    return v;
}

std::string RealText(double v) {
    char buf[40];
    // Nine significant digits are enough to print any float so that reading the text back gives
    // the same float; 0.1f prints as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// "Name(1,2)" into the name and its indices; a name without parentheses has none.
std::optional<std::pair<std::string, std::vector<int>>> ParseIndexed(const std::string& text) {
    const std::string s = Trim(text);
    const std::size_t open = s.find('(');
    if (open == std::string::npos) {
        if (s.empty()) return std::nullopt;
        return std::make_pair(s, std::vector<int>{});
    }
    if (s.back() != ')') return std::nullopt;
    std::vector<int> idx;
    // The inner text excludes both parentheses, hence the length size - open - 2.
    std::string inner = s.substr(open + 1, s.size() - open - 2);
    std::size_t p = 0;
    while (true) {
        std::size_t comma = inner.find(',', p);
        auto v =
            ParseIndex(inner.substr(p, comma == std::string::npos ? std::string::npos : comma - p));
        if (!v) return std::nullopt;
        idx.push_back(*v);
        if (comma == std::string::npos) break;
        p = comma + 1;
    }
    // The name is trimmed, so "X (1)" gives "X".
    return std::make_pair(Trim(s.substr(0, open)), idx);
}

std::optional<bool> ParseBool(const std::string& s) {
    // Both -1 and 1 read as true, and anything other than these five spellings is refused.
    if (s == "true" || s == "-1" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return std::nullopt;
}

// The whole numbers an argument may take: the rules index their arrays with it unchecked, so a
// call outside the range would read or write beyond them.
struct IntRange {
    int lo, hi;
};
// InRange treats lo > hi as "no restriction", so any real number passes.
inline constexpr IntRange kAnyReal{0, -1};  // lo > hi: a real number, not an index
inline constexpr IntRange kSeat{1, 5};
inline constexpr IntRange kSunNumber{1, 16};
inline constexpr IntRange kSunSlot{1, 4};
inline constexpr IntRange kEpoch{1, 3};
inline constexpr IntRange kWeightEpoch{0, 3};  // the sun network's weights include epoch 0's
inline constexpr IntRange kHeldType{1, 18};

// args gives the number of arguments and each one's range; run receives the arguments as doubles
// that Call has already checked.
struct Procedure {
    std::vector<IntRange> args;
    // Returns the procedure's result, if it has one.
    std::function<std::optional<double>(Game&, const std::vector<double>&)> run;
};

bool InRange(double v, IntRange r) {
    if (r.lo > r.hi) return true;
    // An index must be whole and inside the range: for kSeat, 3.0 passes, while 2.5 and 0 fail.
    return v == std::floor(v) && v >= r.lo && v <= r.hi;
}

// The Void wrappers return no result, so Call prints nothing for them; their int casts are exact
// because InRange has already required whole numbers.
template <class F>
Procedure Void0(F f) {
    return {{}, [f](Game& g, const std::vector<double>&) -> std::optional<double> {
                f(g);
                return std::nullopt;
            }};
}
template <class F>
Procedure Void1(F f, IntRange r) {
    return {{r}, [f](Game& g, const std::vector<double>& a) -> std::optional<double> {
                f(g, static_cast<int>(a[0]));
                return std::nullopt;
            }};
}
template <class F>
Procedure Void2(F f, IntRange r1, IntRange r2) {
    return {{r1, r2}, [f](Game& g, const std::vector<double>& a) -> std::optional<double> {
                f(g, static_cast<int>(a[0]), static_cast<int>(a[1]));
                return std::nullopt;
            }};
}

const std::map<std::string, Procedure, std::less<>>& Procedures() {
    // Built once, on the first call; lookups match the exact, case-sensitive name, so
    // "startnewgame" must be typed in lower case.
    static const std::map<std::string, Procedure, std::less<>> procs = {
        {"Start3PGame", Void0(Start3PGame)},
        {"Start4PGame", Void0(Start4PGame)},
        {"Start5PGame", Void0(Start5PGame)},
        {"startnewgame", Void0(startnewgame)},
        {"SetGameState", Void0(SetGameState)},
        {"PassTurn", Void0(PassTurn)},
        {"button1_Click", Void0(button1_Click)},
        {"button2_Click", Void0(button2_Click)},
        {"confirm_Click", Void0(confirm_Click)},
        {"continue_Click", Void0(continue_Click)},
        {"ConfirmStateTwo", Void0(ConfirmStateTwo)},
        {"StartAuctionBefore", Void1(StartAuctionBefore, kSeat)},
        {"UjoAdd",
         {{kSeat},
          [](Game& g, const std::vector<double>& a) -> std::optional<double> {
              // UjoAdd's return value becomes the printed result.
              return UjoAdd(g, static_cast<int>(a[0]));
          }}},
        {"ClickSun", Void1(ClickSun, kSunSlot)},
        {"SunTiles_Click", Void1(SunTiles_Click, {0, 20})},
        {"SunNumbers_DblClick", Void1(SunNumbers_DblClick, {0, 20})},
        {"EndAuction", Void0(EndAuction)},
        {"AdjustAfterWinning", Void0(AdjustAfterWinning)},
        {"ClickTile", Void1(ClickTile, {1, 90})},
        {"tile_DblClick", Void1(tile_DblClick, {1, 90})},
        {"NumOfTile_DblClick", Void1(NumOfTile_DblClick, {1, 90})},
        {"BlockImages_DblClick", Void1(BlockImages_DblClick, {0, 9})},
        {"EpochIsOver", Void0(EpochIsOver)},
        {"NewEpoch", Void0(NewEpoch)},
        {"CalculateScores", Void1(CalculateScores, kEpoch)},
        {"ComputerTakeTurn", Void0(ComputerTakeTurn)},
        {"hint_Click", Void0(hint_Click)},
        {"status_DblClick", Void0(status_DblClick)},
        {"StatusHistory_DblClick", Void0(StatusHistory_DblClick)},
        {"Load3PlayerNet", Void0(Load3PlayerNet)},
        {"Load4PlayerNet", Void0(Load4PlayerNet)},
        {"Load5PlayerNet", Void0(Load5PlayerNet)},
        {"CalcGround", Void1(CalcGround, kSeat)},
        {"calcneurons", Void1(calcneurons, kSeat)},
        {"CalcSunIsWorthGround", Void2(CalcSunIsWorthGround, kSeat, kSunNumber)},
        {"CalcSunOnBlockGround", Void2(CalcSunOnBlockGround, kSeat, kSunNumber)},
        {"CalcSunIsWorthNeurons", Void2(CalcSunIsWorthNeurons, kWeightEpoch, kSeat)},
        {"ActiveFunction",
         {{kAnyReal},
          [](Game&, const std::vector<double>& a) -> std::optional<double> {
              // The argument is narrowed to float before the call, and the result is printed with
              // nine significant digits.
              float x = static_cast<float>(a[0]);
              return ActiveFunction(x);
          }}},
        {"FinActive",
         {{kAnyReal},
          [](Game&, const std::vector<double>& a) -> std::optional<double> {
              float x = static_cast<float>(a[0]);
              return FinActive(x);
          }}},
        {"SunFinActive",
         {{kAnyReal},
          [](Game&, const std::vector<double>& a) -> std::optional<double> {
              return SunFinActive(static_cast<float>(a[0]));
          }}},
        {"TNums",
         {{kSeat, kHeldType},
          [](Game&, const std::vector<double>& a) -> std::optional<double> {
              // TNums and SNums only read, but Call still range-checks both of their indices
              // before they run.
              return TNums(static_cast<int>(a[0]), static_cast<int>(a[1]));
          }}},
        {"SNums",
         {{kSeat, kSunSlot},
          [](Game&, const std::vector<double>& a) -> std::optional<double> {
              return SNums(static_cast<int>(a[0]), static_cast<int>(a[1]));
          }}},
    };
    return procs;
}

}  // namespace

// An OK-only box is printed and returns true without using up an answer.
bool ConsolePorts::MessageBox(const std::string& text, const std::string& title, bool okCancel) {
    Json j = Json::object();
    j["title"] = title;
    j["text"] = text;
    j["buttons"] = okCancel ? "OKCancel" : "OK";
    out_ << "message " << j.dump() << "\n";
    if (!okCancel) return true;
    // With no queued answer an OK/Cancel box counts as OK; any queued answer other than "cancel",
    // quoted text included, also counts as OK.
    if (answers_.empty()) return true;
    const std::string a = answers_.front();
    answers_.pop_front();
    return a != "cancel";
}

std::optional<std::string> ConsolePorts::InputBox(const std::string& prompt,
                                                  const std::string& title,
                                                  const std::string& proposed) {
    Json j = Json::object();
    j["title"] = title;
    j["prompt"] = prompt;
    j["proposed"] = proposed;
    out_ << "input " << j.dump() << "\n";
    // An empty queue or "cancel" cancels the box, "ok" accepts the proposed text, and anything
    // else is decoded as the quoted text that Answer checked when it was queued.
    if (answers_.empty()) return std::nullopt;
    const std::string a = answers_.front();
    answers_.pop_front();
    if (a == "cancel") return std::nullopt;
    if (a == "ok") return proposed;
    std::size_t pos = 0;
    return ParseQuoted(a, pos);
}

void ConsolePorts::ShowHistoryWindow(const std::string& text) {
    Json j = Json::object();
    j["name"] = "HistForm";
    j["text"] = text;
    out_ << "window " << j.dump() << "\n";
}

void ConsolePorts::OpenReadme() {
    out_ << "window {\"name\":\"readme\"}\n";
}
void ConsolePorts::ShowComposition() {
    out_ << "window {\"name\":\"composition\"}\n";
}
void ConsolePorts::ShowAbout() {
    out_ << "window {\"name\":\"frmAbout\"}\n";
}
void ConsolePorts::CloseMainWindow() {
    out_ << "window {\"name\":\"closed\"}\n";
}

Console::Console(std::ostream& out) : out_(out), ports_(out) {
    // The ports and the players must be attached before StartUp, which is given seed 0; a "seed"
    // command can reseed afterwards.
    game_.ports = &ports_;
    game_.seats = &BuiltInPlayers();
    StartUp(game_, nullptr, 0);
}

bool Console::Run(std::istream& in) {
    bool ok = true;
    std::string line;
    while (std::getline(in, line)) {
        // One trailing CR is dropped, so scripts with CR LF line ends work.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Execute is called before the && so that every line runs even after an earlier failure;
        // ok then stays false once any line has failed.
        ok = Execute(line) && ok;
        // The flush after each line lets a reader on a pipe see the answer to a command before it
        // sends the next one.
        out_.flush();
    }
    return ok;
}

// The console's commands by their first word; each takes the rest of the line.
const std::map<std::string, Console::Command, std::less<>>& Console::Commands() {
    static const std::map<std::string, Command, std::less<>> commands = {
        {"seed", &Console::Seed},   {"clock", &Console::Clock},       {"answer", &Console::Answer},
        {"new", &Console::New},     {"menu", &Console::Menu},         {"key", &Console::Key},
        {"click", &Console::Click}, {"dblclick", &Console::DblClick}, {"set", &Console::Set},
        {"get", &Console::Get},     {"show", &Console::Show},         {"call", &Console::Call},
        {"dump", &Console::Dump},   {"autoplay", &Console::Autoplay},
    };
    return commands;
}

bool Console::Fail(const std::string& why) {
    out_ << "error: " << why << "\n";
    return false;
}

bool Console::Execute(const std::string& raw) {
    const std::string line = Trim(raw);
    // Blank lines and lines starting with '#' are skipped and count as success.
    if (line.empty() || line[0] == '#') return true;
    // The command is split off at the first space only, so a tab after it makes it an unknown
    // command.
    const std::size_t sp = line.find(' ');
    const std::string cmd = line.substr(0, sp);
    const std::string args = sp == std::string::npos ? "" : Trim(line.substr(sp + 1));
    const auto it = Commands().find(cmd);
    if (it == Commands().end()) return Fail("unknown command " + cmd);
    // Calls the member function stored for the command, passing it the trimmed rest of the line.
    return (this->*(it->second))(args);
}

bool Console::Seed(const std::string& args) {
    auto n = ParseSeed(args);
    if (!n) return Fail("seed needs a number from 0 to 18446744073709551615");
    game_.Rnd.Seed(*n);
    return true;
}

bool Console::Clock(const std::string& args) {
    std::size_t pos = 0;
    auto time = ParseQuoted(args, pos);
    if (!time) return Fail("clock needs a quoted time");
    // With no date given, the clock keeps the ports' current date.
    std::string date = ports_.DateText();
    // Text after the time must be exactly one quoted date and nothing more.
    if (Trim(args.substr(pos)).size() > 0) {
        auto d = ParseQuoted(args, pos);
        if (!d || !OnlyBlanksFrom(args, pos)) return Fail("clock needs a quoted date");
        date = *d;
    }
    ports_.SetClock(*time, date);
    return true;
}

bool Console::Answer(const std::string& args) {
    if (args == "ok" || args == "cancel") {
        ports_.QueueAnswer(args);
        return true;
    }
    // The text is checked now so that a bad answer fails on its own line, but it is queued still
    // in quotes, for InputBox to decode.
    if (!ParseWholeQuoted(args)) return Fail("answer needs ok, cancel or a quoted text");
    ports_.QueueAnswer(args);
    return true;
}

bool Console::New(const std::string& args) {
    if (args != "3" && args != "4" && args != "5") return Fail("new needs 3, 4 or 5");
    // "new 4" becomes the menu item "new4PG".
    MenuClick(game_, "new" + args + "PG");
    return true;
}

bool Console::Menu(const std::string& args) {
    // Take Back and Redo replay the game's log, which the engine's menu leaves to its front
    // ends; a disabled item does nothing, as with every item.
    if (args == "TakeBack") {
        TakeBack(game_);
        return true;
    }
    if (args == "Redo") {
        Redo(game_);
        return true;
    }
    if (!MenuClick(game_, args)) return Fail("unknown menu item " + args);
    return true;
}

bool Console::Key(const std::string& args) {
    if (!KeyPress(game_, args)) return Fail("unknown key " + args);
    return true;
}

bool Console::Set(const std::string& args) {
    const std::size_t eq = args.find('=');
    if (eq == std::string::npos) return Fail("set needs NAME = VALUE");
    const std::string target = Trim(args.substr(0, eq));
    const std::string value = Trim(args.substr(eq + 1));
    const std::size_t dot = target.rfind('.');
    // A dot that has no ')' after it marks a property, as in "SunTiles(3).visible = false"; in
    // "X(1.5)" the dot lies inside the parentheses, so the target is taken as a field and then
    // fails as an index.
    if (dot != std::string::npos && target.find(')', dot) == std::string::npos) {
        auto c = ParseIndexed(target.substr(0, dot));
        const std::string prop = target.substr(dot + 1);
        if (!c || c->second.size() > 1) return Fail("bad control " + target);
        const int index = c->second.empty() ? -1 : c->second[0];
        // Only an unindexed name can be a menu item, and a menu item is preferred over a control
        // of the same name.
        if (MenuItem* m = c->second.empty() ? FindMenuItem(game_.board, c->first) : nullptr) {
            auto b = ParseBool(value);
            if (!b || (prop != "checked" && prop != "enabled"))
                return Fail("bad menu property " + target);
            (prop == "checked" ? m->checked : m->enabled) = *b;
            // The marks of the two options the rules keep in the record set the options too.
            if (prop == "checked" && m == &game_.board.menu.EasyMode) SetEasyMode(game_, *b);
            if (prop == "checked" && m == &game_.board.menu.ExpertOpponents)
                game_.expertOpponents = *b;
            return true;
        }
        // A control is found only when the presence of an index matches ControlHasIndex:
        // "status(1)" fails for an unindexed control, and a bare name fails for an indexed one.
        Control* ctl = ControlHasIndex(c->first) == !c->second.empty()
                           ? FindControl(game_.board, c->first, index)
                           : nullptr;
        if (!ctl) return Fail("unknown control " + target);
        if (prop == "caption" || prop == "tooltip") {
            auto text = ParseWholeQuoted(value);
            if (!text) return Fail("a text needs quotes");
            if (prop == "caption" && ctl == &game_.board.status) {
                // The status caption goes through SetStatus so that the new text is logged.
                SetStatus(game_, *text);  // as on screen, every status text is logged
            } else {
                (prop == "caption" ? ctl->caption : ctl->tooltip) = *text;
            }
        } else if (prop == "visible" || prop == "enabled") {
            auto b = ParseBool(value);
            if (!b) return Fail("a flag is true or false");
            (prop == "visible" ? ctl->visible : ctl->enabled) = *b;
        } else if (prop == "fore" || prop == "back" || prop == "fill") {
            auto col = ParseColor(value);
            if (!col) return Fail("a colour is #rrggbb");
            (prop == "fore" ? ctl->fore : prop == "back" ? ctl->back : ctl->fill) = *col;
        } else {
            return Fail("unknown property " + prop);
        }
        return true;
    }
    auto f = ParseIndexed(target);
    if (!f) return Fail("bad field " + target);
    auto ref = ResolveField(game_, f->first, f->second);
    if (!ref) return Fail("unknown field " + target);
    switch (ref->kind) {
        case FieldRef::Kind::Int: {
            auto v = ParseInt(value);
            // Int fields are 16-bit, so 40000 is refused rather than wrapped.
            if (!v || *v < -32768 || *v > 32767) return Fail("bad integer " + value);
            *static_cast<int16*>(ref->ptr) = static_cast<int16>(*v);
            break;
        }
        case FieldRef::Kind::Real: {
            auto v = ParseReal(value);
            // Values beyond float's range, such as 1e39, are refused; a value that underflowed to
            // 0 is stored as 0.
            if (!v || std::abs(*v) > std::numeric_limits<float>::max())
                return Fail("bad number " + value);
            *static_cast<float*>(ref->ptr) = static_cast<float>(*v);
            break;
        }
        case FieldRef::Kind::Text: {
            auto text = ParseWholeQuoted(value);
            if (!text) return Fail("a text needs quotes");
            *static_cast<std::string*>(ref->ptr) = *text;
            break;
        }
        case FieldRef::Kind::ReadOnlyText:
            // Read-only texts can be read with get but never assigned.
            return Fail(f->first + " cannot be changed");
    }
    return true;
}

bool Console::Get(const std::string& args) {
    auto f = ParseIndexed(args);
    if (!f) return Fail("bad field " + args);
    auto ref = ResolveField(game_, f->first, f->second);
    if (!ref) return Fail("unknown field " + args);
    switch (ref->kind) {
        case FieldRef::Kind::Int:
            out_ << *static_cast<int16*>(ref->ptr) << "\n";
            break;
        case FieldRef::Kind::Real:
            // Reals are printed with nine significant digits, so setting the printed text restores
            // the same float.
            out_ << RealText(*static_cast<float*>(ref->ptr)) << "\n";
            break;
        case FieldRef::Kind::Text:
            // Texts are printed as JSON strings, so the output can be pasted back into a set
            // command.
            out_ << Json(*static_cast<std::string*>(ref->ptr)).dump() << "\n";
            break;
        case FieldRef::Kind::ReadOnlyText:
            out_ << Json(ref->roText).dump() << "\n";
            break;
    }
    return true;
}

bool Console::Show(const std::string& args) {
    auto c = ParseIndexed(args);
    if (!c || c->second.size() > 1) return Fail("bad control " + args);
    if (c->second.empty()) {
        // A bare name is looked up as a menu item first and falls back to a control.
        if (MenuItem* m = FindMenuItem(game_.board, c->first)) {
            out_ << MenuItemJson(*m).dump() << "\n";
            return true;
        }
    }
    const int index = c->second.empty() ? -1 : c->second[0];
    Control* ctl = ControlHasIndex(c->first) == !c->second.empty()
                       ? FindControl(game_.board, c->first, index)
                       : nullptr;
    if (!ctl) return Fail("unknown control " + args);
    out_ << ControlJson(*ctl).dump() << "\n";
    return true;
}

bool Console::Call(const std::string& rest) {
    const std::size_t open = rest.find('(');
    const std::string name = Trim(rest.substr(0, open));
    std::vector<double> args;
    if (open != std::string::npos) {
        // "Name" alone calls with no arguments, and so does "Name()", whose inner text is empty;
        // otherwise the line must end with ')'.
        if (rest.back() != ')') return Fail("bad call " + rest);
        const std::string inner = Trim(rest.substr(open + 1, rest.size() - open - 2));
        std::size_t p = 0;
        while (!inner.empty()) {
            const std::size_t comma = inner.find(',', p);
            // Every argument is read as a real; "F(1,)" fails because its empty last argument is
            // not a number.
            auto v = ParseReal(
                inner.substr(p, comma == std::string::npos ? std::string::npos : comma - p));
            if (!v) return Fail("bad argument in " + rest);
            args.push_back(*v);
            if (comma == std::string::npos) break;
            p = comma + 1;
        }
    }
    const auto& procs = Procedures();
    auto it = procs.find(name);
    if (it == procs.end()) return Fail("unknown procedure " + name);
    const std::vector<IntRange>& ranges = it->second.args;
    // The count is checked before any range, and all ranges are checked before run, so the rules
    // never see an index outside its array.
    if (args.size() != ranges.size()) {
        return Fail(name + " takes " + std::to_string(ranges.size()) + " argument(s)");
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!InRange(args[i], ranges[i])) return Fail("argument out of range in " + rest);
    }
    // A line is printed only for procedures that return a value.
    if (auto result = it->second.run(game_, args)) out_ << RealText(*result) << "\n";
    return true;
}

bool Console::Dump(const std::string& args) {
    if (!args.empty()) return Fail("dump takes no argument");
    Json j = Json::object();
    j["record"] = RecordJson(game_);
    j["board"] = BoardJson(game_.board);
    // Record and board go out together as a single JSON line.
    out_ << j.dump() << "\n";
    return true;
}

bool Console::Autoplay(const std::string& args) {
    if (!args.empty()) return Fail("autoplay takes no argument");
    // CurPlayer 0 is taken to mean that no game is running.
    if (game_.CurPlayer == 0) return Fail("no game is running");
    // Qualified with ujo:: so that it calls the free function rather than this member.
    if (!ujo::Autoplay(game_))
        return Fail("the automatic player stopped before the end of the game");
    return true;
}

bool Console::Click(const std::string& args) {
    return ClickOrDoubleClick(args, false);
}

bool Console::DblClick(const std::string& args) {
    return ClickOrDoubleClick(args, true);
}

bool Console::ClickOrDoubleClick(const std::string& args, bool twice) {
    auto c = ParseIndexed(args);
    if (!c || c->second.size() > 1) return Fail("bad control " + args);
    const int index = c->second.empty() ? -1 : c->second[0];
    // The control is checked here so that an unknown or wrongly indexed name fails before any
    // click is forwarded to the game.
    if (ControlHasIndex(c->first) != !c->second.empty() ||
        !FindControl(game_.board, c->first, index)) {
        return Fail("unknown control " + args);
    }
    if (!twice) {
        ClickControl(game_, c->first, index);
    } else {
        DblClickControl(game_, c->first, index);
    }
    return true;
}

}  // namespace ujo::console
