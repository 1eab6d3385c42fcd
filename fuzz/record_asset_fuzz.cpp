// Stored record assets: any text must be refused or read without a crash; an asset that was
// read must write out and read back to the same text.

#include "engine/assets/RecordAsset.h"
#include "engine/assets/Sprite.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/serialize/EngineClasses.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A signed 16-bit base, so the enum field is not the size of a plain int.
enum class Mode : std::int16_t { Off, On };

// A record nested in the table's list, which takes the reader through a list of bytes and a vector
// inside a list element.
struct Entry {
    LK_RECORD(Entry)
    std::string key;
    std::vector<std::uint8_t> flags;
    lk::Vec3 at;
    static void describe(lk::TypeBuilder<Entry>& t) {
        t.field("key", &Entry::key).field("flags", &Entry::flags).field("at", &Entry::at);
    }
};

// Gathers many kinds of field in one asset: numbers, an enum, an optional, lists, nested records
// and a reference to another asset.
class FuzzTable : public lk::Asset {
    LK_CLASS(FuzzTable, lk::Asset)
public:
    bool enabled = false;
    std::int64_t big = 0;
    double ratio = 0;
    Mode mode = Mode::Off;
    std::optional<std::string> note;
    lk::Color tint;
    std::vector<Entry> entries;
    std::vector<std::string> names;
    std::shared_ptr<lk::Sprite> icon;
    // Counts the load hook's calls. It is left out of describe, being a check of the test and not
    // part of the stored data.
    int hookCalls = 0;
    void onAfterLoad() override { ++hookCalls; }
    static void describe(lk::TypeBuilder<FuzzTable>& t) {
        t.field("enabled", &FuzzTable::enabled)
            .field("big", &FuzzTable::big)
            .field("ratio", &FuzzTable::ratio)
            .field("mode", &FuzzTable::mode)
            .field("note", &FuzzTable::note)
            .field("tint", &FuzzTable::tint)
            .field("entries", &FuzzTable::entries)
            .field("names", &FuzzTable::names)
            .field("icon", &FuzzTable::icon);
    }
};

// Hands out one sprite for any path under "Assets/".
class FuzzResolver final : public lk::AssetResolver {
public:
    std::shared_ptr<lk::Asset> resolve(const std::string& path,
                                       const lk::RecordDesc& wanted) override {
        // rfind with position 0 matches only at the start: "Assets/x" passes, "a/Assets/x" does
        // not. The class check gives null to a field that wants something other than a sprite.
        if (path.rfind("Assets/", 0) != 0 || !wanted.isInstance(*sprite_)) {
            return nullptr;
        }
        return sprite_;
    }

private:
    std::shared_ptr<lk::Sprite> sprite_ =
        std::make_shared<lk::Sprite>("Assets/icon.png", std::make_shared<lk::Picture>());
};

// Returns a value only so that it can initialise a static, which runs the registration once,
// before the first read.
bool setUp() {
    lk::log::setTerminalOutput(false);
    lk::registerEngineClasses();
    lk::ClassRegistry::instance().add<FuzzTable>();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = setUp();
    (void)ready;
    static FuzzResolver resolver;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    lk::Result<std::shared_ptr<lk::Asset>> read =
        lk::readRecordAsset(text, "Assets/fuzz.asset", &resolver);
    if (!read) {
        return 0;
    }
    // The text may name another registered class, in which case the cast gives null and the check
    // is passed over. For a FuzzTable the hook must have run exactly once, neither skipped nor
    // repeated.
    if (auto* table = dynamic_cast<FuzzTable*>(read->get()); table && table->hookCalls != 1) {
        std::abort();
    }
    // The comparison starts from this text and not from the input, which may be laid out
    // differently and still mean the same.
    std::string written = lk::writeRecordAsset(**read);
    lk::Result<std::shared_ptr<lk::Asset>> again =
        lk::readRecordAsset(written, "Assets/again.asset", &resolver);
    // Whatever the writer puts out, the reader must accept, so a refusal here is a failure, unlike
    // one of the raw input.
    if (!again) {
        std::fprintf(stderr, "written text is refused: %s\n%s\n", again.error().c_str(),
                     written.c_str());
        std::abort();
    }
    std::string rewritten = lk::writeRecordAsset(**again);
    // Both texts are printed before aborting, so the field that changed can be found from the
    // output alone.
    if (rewritten != written) {
        std::fprintf(stderr, "written text changed on reading it back:\n%s\n---\n%s\n",
                     written.c_str(), rewritten.c_str());
        std::abort();
    }
    return 0;
}
