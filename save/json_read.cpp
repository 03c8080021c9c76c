#include "save/json_read.h"

#include <algorithm>
#include <vector>

namespace ujo::save {

namespace {

// Builds the tree as the parser reports its events, refusing the text at the first container too
// deep or the first repeated key. Members are appended as they come rather than looked up (the
// ordered object's own insertion searches linearly, which a wide object turns quadratic); repeats
// are found when each object closes.
class Builder {
  public:
    explicit Builder(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(Json(v)); }
    bool string(Json::string_t& v) { return Put(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return Fail("the file holds binary data"); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(Json::string_t& k) {
        pendingKey_ = std::move(k);
        return true;
    }
    bool end_object() {
        const Json::object_t& members = open_.back()->get_ref<Json::object_t&>();
        if (!KeysOnce(members)) return Fail("the file gives a key twice");
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const Json::exception&) {
        return Fail("the file is not JSON (at byte " + std::to_string(position) + ")");
    }

    Json& root() { return root_; }
    const std::string& problem() const { return problem_; }

  private:
    // Whether no key repeats: the few members of the program's own objects are compared in
    // place, a wide object's keys sorted.
    static bool KeysOnce(const Json::object_t& members) {
        const std::size_t n = members.size();
        if (n <= 32) {
            for (auto i = members.begin(); i != members.end(); ++i) {
                for (auto j = members.begin(); j != i; ++j) {
                    if (i->first == j->first) return false;
                }
            }
            return true;
        }
        std::vector<const std::string*> keys;
        keys.reserve(n);
        for (const auto& m : members) keys.push_back(&m.first);
        std::sort(keys.begin(), keys.end(), [](auto a, auto b) { return *a < *b; });
        for (std::size_t i = 1; i < n; ++i) {
            if (*keys[i] == *keys[i - 1]) return false;
        }
        return true;
    }

    // Places a value in the open container (or as the root) and returns where it now lives.
    Json* Place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            auto& items = parent.get_ref<Json::array_t&>();
            items.push_back(std::move(v));
            return &items.back();
        }
        auto& members = parent.get_ref<Json::object_t&>();
        members.emplace_back(std::move(pendingKey_), std::move(v));
        return &members.back().second;
    }
    bool Put(Json&& v) {
        Place(std::move(v));
        return true;
    }
    // The open containers' addresses stay valid: nothing is added beside a container while it
    // is open.
    bool Open(Json&& container) {
        if (static_cast<int>(open_.size()) >= maxDepth_)
            return Fail("the file nests deeper than " + std::to_string(maxDepth_) + " levels");
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Fail(std::string why) {
        if (problem_.empty()) problem_ = std::move(why);
        return false;
    }

    int maxDepth_;
    Json root_;
    std::vector<Json*> open_;
    std::string pendingKey_;
    std::string problem_;
};

}  // namespace

JsonRead ReadJson(std::string_view text, std::size_t maxBytes, int maxDepth) {
    if (text.size() > maxBytes) return {std::nullopt, "the file is too large"};
    Builder builder(maxDepth);
    // The library's event parser keeps its own nesting on the heap: it recurses on nothing.
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) {
        return {std::nullopt, builder.problem().empty() ? std::string("the file is not JSON")
                                                        : builder.problem()};
    }
    return {std::move(builder.root()), {}};
}

}  // namespace ujo::save
