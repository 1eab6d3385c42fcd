/*
 * Creates a project folder: runNew checks the target and the name, writes the text files that
 * newProjectFiles supplies, then adds the drawn picture and the remaining folders. The checks come
 * before the first write, so a refused call leaves the disk as it was. From then on a failed text
 * file or picture goes through the undo lambda, which removes a folder this run has made. Statuses
 * are 2 for a refused call and 1 for a failed write.
 */
#include "NewCommand.h"

#include "NewProjectFiles.h"
#include "engine/assets/Picture.h"
#include "engine/filesystem/FileIO.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <system_error>

namespace lumenkite {

namespace {

struct NewOptions {
    std::string folder;
    std::string name;
};

// Status 2 means the arguments were refused before anything was written; fail() below is for
// errors that come after that.
int usage(const std::string& message) {
    std::fprintf(stderr, "lumenkite new: %s\n", message.c_str());
    return 2;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "lumenkite new: %s\n", message.c_str());
    return 1;
}

// A random id in the form of a version-4 UUID: the project's identity, kept in its settings.
std::string makeProjectId() {
    std::random_device device;
    // The shift binds tighter than the xor, so one device value fills the upper 32 bits of the
    // seed and another the lower 32.
    std::mt19937_64 random(static_cast<std::uint64_t>(device()) << 32 ^ device());
    std::uint64_t high = random();
    std::uint64_t low = random();
    // Bits 12 to 15 of the high half print as the first digit of the third group, which is
    // therefore 4. The top two bits of the low half become 10, so the fourth group starts with 8,
    // 9, a or b.
    high = (high & ~0xF000ull) | 0x4000ull;               // version 4
    low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48); // variant 1
    // The id takes 36 characters (32 digits and 4 hyphens) plus the closing zero.
    char text[40];
    std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx",
                  static_cast<unsigned long long>(high >> 32),
                  static_cast<unsigned long long>((high >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(high & 0xFFFF),
                  static_cast<unsigned long long>(low >> 48),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

// A kite: a diamond in two warm colours with a light frame, on a transparent ground.
lk::Picture kitePicture() {
    constexpr int kSide = 128;
    lk::Picture p;
    p.width = kSide;
    p.height = kSide;
    // All bytes start at zero, so the pixels the loop skips stay fully transparent.
    p.rgba.assign(static_cast<std::size_t>(kSide) * kSide * 4, 0);
    const float c = (kSide - 1) / 2.0f;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            float dx = std::abs(static_cast<float>(x) - c) / c;
            float dy = std::abs(static_cast<float>(y) - c) / c;
            // The sum of the two distances, each scaled to run up to 1, is constant along a
            // diamond's edge. The centre lies between pixels at 63.5: the corner (0, 0) gives 1 +
            // 1 = 2 and is skipped, while (63, 63) gives about 0.016 and is inside.
            float d = dx + dy;
            if (d > 1.0f) {
                continue;
            }
            std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * kSide + x) * 4];
            // Draws the rim and a cross. Columns 63 and 64 lie 0.5 from the centre and belong to
            // the cross; 62 and 65 lie exactly 1.5 away and do not.
            bool frame = d > 0.92f || std::abs(static_cast<float>(x) - c) < 1.5f ||
                         std::abs(static_cast<float>(y) - c) < 1.5f;
            // Also true for the quadrant diagonally opposite, so the two colours alternate around
            // the centre.
            bool upperLeft = (x < c) == (y < c);
            if (frame) {
                px[0] = 250, px[1] = 240, px[2] = 220;
            } else if (upperLeft) {
                px[0] = 240, px[1] = 90, px[2] = 60;
            } else {
                px[0] = 255, px[1] = 190, px[2] = 50;
            }
            px[3] = 255;
        }
    }
    return p;
}

bool isUsableName(const std::string& name) {
    // The limit counts bytes. The cast keeps UTF-8 bytes from 0x80 up out of the control range,
    // where a signed char would be negative and be refused.
    return !name.empty() && name.size() <= 100 &&
           std::none_of(name.begin(), name.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) < 0x20; });
}

int runNew(const NewOptions& options) {
    namespace fs = std::filesystem;
    fs::path folder = options.folder;
    std::error_code ec;
    if (fs::exists(folder, ec) && (!fs::is_directory(folder, ec) || !fs::is_empty(folder, ec))) {
        return usage(folder.string() + " already exists and is not an empty folder; name a new "
                                       "folder for the project");
    }
    std::string name = options.name;
    if (name.empty()) {
        // Making the path absolute first lets "." take the name of the current folder. A trailing
        // slash leaves the last part empty, so "games/kite/" needs the step to the parent to give
        // "kite". The root folder still yields an empty name and is refused below.
        name = fs::absolute(folder, ec).lexically_normal().filename().string();
        if (name.empty()) {
            name = fs::absolute(folder, ec).lexically_normal().parent_path().filename().string();
        }
    }
    if (!isUsableName(name)) {
        return usage("--name must be 1 to 100 characters on one line");
    }
    // Must be read before the first write, because afterwards the folder exists either way. undo
    // relies on it to spare a folder that was already there.
    bool created = !fs::exists(folder, ec);
    auto undo = [&](const std::string& message) {
        if (created) {
            fs::remove_all(folder, ec);
        }
        return fail(message);
    };

    for (const NewProjectFile& file : newProjectFiles(name, makeProjectId())) {
        fs::path path = folder / file.path;
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            return undo("cannot create " + path.parent_path().string() + ": " + ec.message());
        }
        if (auto written = lk::fs::writeFileAtomic(path, file.text); !written) {
            return undo(written.error());
        }
    }
    fs::path picture = folder / "Assets" / "Art" / "kite.png";
    fs::create_directories(picture.parent_path(), ec);
    if (auto saved = lk::savePicturePng(kitePicture(), picture); !saved) {
        return undo(saved.error());
    }
    // The host's API for a Lua language server, when this host's sources are at hand.
    fs::path annotations = fs::path(LK_DEMO_PROJECT) / "Assets" / "LuaScripts" / "api.d.lua";
    // The annotations are an extra for editors: a missing file or a failed copy does not fail the
    // command.
    if (fs::is_regular_file(annotations, ec)) {
        fs::copy_file(annotations, folder / "Assets" / "LuaScripts" / "api.d.lua", ec);
    }
    fs::create_directories(folder / "StreamingAssets", ec);

    std::printf("Created the project '%s' in %s\n", name.c_str(), folder.string().c_str());
    std::printf("Next:\n  cd %s\n  lumenkite run --window        (or: lumenkite run --screenshot "
                "frame.png)\nSee %s/README.md and docs/getting-started.md.\n",
                folder.string().c_str(), folder.string().c_str());
    return 0;
}

} // namespace

void addNewCommand(CLI::App& app) {
    auto options = std::make_shared<NewOptions>();
    CLI::App* cmd = app.add_subcommand(
        "new", "Create a minimal game project that runs at once: settings, a start scene, an "
               "entry script that shows a sprite and a label and answers a click, a picture, "
               "and a README (docs/getting-started.md)");
    cmd->add_option("folder", options->folder, "Folder to create (must not exist, or be empty)")
        ->required();
    cmd->add_option("--name", options->name, "The project's name (default: the folder's name)");
    cmd->callback([options] { throw CLI::RuntimeError(runNew(*options)); });
}

} // namespace lumenkite
