/*
 * Answers questions about the bundle list and checks it for faults. Lookups by bundle name scan
 * mBundles and take the first match, while lookups by asset path go through m_AssetDic, which
 * OnAfterDeserialize fills with positions in mBundles. Validate looks at names and shared assets,
 * DependencyProblems at the links between bundles; both only collect messages and change nothing,
 * so the caller decides what a problem means.
 */
#include "resources/Manifest.h"

#include "resources/BundleFileName.h"

#include <map>
#include <set>

namespace lumenkite {

namespace {

// The pointer refers into the vector itself, so it must not be kept across a change to the list.
const Manifest::Bundle* findFirst(const std::vector<Manifest::Bundle>& bundles,
                                  std::string_view name) {
    for (const Manifest::Bundle& bundle : bundles) {
        if (bundle.bundleName == name) {
            return &bundle;
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::string> Manifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(mBundles.size());
    for (const Bundle& bundle : mBundles) {
        names.push_back(bundle.bundleName);
    }
    return names;
}

std::optional<std::vector<std::string>>
Manifest::GetAllDependencies(std::string_view abName) const {
    const Bundle* bundle = findFirst(mBundles, abName);
    // An unknown bundle gives none, whereas a known bundle without dependencies gives an empty
    // list; callers can tell the two apart.
    if (bundle == nullptr) {
        return std::nullopt;
    }
    return bundle->depends;
}

std::optional<std::vector<std::string>> Manifest::GetAllAssets(std::string_view abName) const {
    const Bundle* bundle = findFirst(mBundles, abName);
    if (bundle == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    paths.reserve(bundle->assets.size());
    for (const Asset& asset : bundle->assets) {
        paths.push_back(asset.path);
    }
    return paths;
}

void Manifest::AddBundle(Bundle bundle) {
    mBundles.push_back(std::move(bundle));
}

const Manifest::Bundle*
Manifest::GetBundleByAssetName(std::optional<std::string_view> assetName) const {
    if (!assetName || assetName->empty()) {
        return nullptr;
    }
    auto it = m_AssetDic.find(std::string(*assetName));
    // mBundles is public and can shrink after the index was built, so a stored position may lie
    // past its end.
    if (it == m_AssetDic.end() || it->second >= mBundles.size()) {
        return nullptr;
    }
    return &mBundles[it->second];
}

void Manifest::OnAfterDeserialize() {
    // Without this, paths from an earlier reading would stay in the index and point at unrelated
    // positions.
    m_AssetDic.clear();
    for (std::size_t i = 0; i < mBundles.size(); ++i) {
        for (const Asset& asset : mBundles[i].assets) {
            m_AssetDic[asset.path] = i;
        }
    }
}

namespace {

// Bundle name -> index of the first bundle of that name (unnamed bundles left out).
std::map<std::string, std::size_t, std::less<>>
firstOfEachName(const std::vector<Manifest::Bundle>& bundles) {
    std::map<std::string, std::size_t, std::less<>> byName;
    for (std::size_t i = 0; i < bundles.size(); ++i) {
        if (!bundles[i].bundleName.empty()) {
            // emplace leaves an existing entry alone, so the first bundle of a name wins, in
            // agreement with findFirst.
            byName.emplace(bundles[i].bundleName, i);
        }
    }
    return byName;
}

} // namespace

// Each bundle yields at most one message about its name, because the tests form one chain. A
// refused name never enters `names`, so when it occurs twice it is reported twice for the same
// reason and not as a repeat.
std::vector<std::string> Manifest::Validate(bool sharedAssetsAllowed) const {
    std::vector<std::string> problems;
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < mBundles.size(); ++i) {
        const std::string& name = mBundles[i].bundleName;
        if (name.empty()) {
            problems.push_back("bundle " + std::to_string(i) + " has no name");
        } else if (std::string reason = unsafeBundleFileNameReason(name); !reason.empty()) {
            // The name becomes a file of the bundle folder: "../x" would leave it.
            problems.push_back("bundle \"" + name +
                               "\" is not a plain bundle file name: " + reason);
        } else if (!names.insert(name).second) {
            problems.push_back("bundle \"" + name + "\" is listed more than once");
        }
    }
    std::map<std::string, std::string, std::less<>> holder; // asset path -> first bundle
    for (const Bundle& bundle : mBundles) {
        std::set<std::string, std::less<>> seen;
        for (const Asset& asset : bundle.assets) {
            if (!seen.insert(asset.path).second) {
                continue; // listed twice by one bundle: harmless
            }
            // The first holder stays recorded, so later ones are all compared with it: an asset in
            // bundles a, b and c gives one message for a and b and one for a and c.
            auto [it, added] = holder.emplace(asset.path, bundle.bundleName);
            if (!added && !sharedAssetsAllowed) {
                problems.push_back("asset \"" + asset.path + "\" is in bundles \"" + it->second +
                                   "\" and \"" + bundle.bundleName + "\"");
            }
        }
    }
    return problems;
}

std::vector<std::string> Manifest::DependencyProblems() const {
    std::vector<std::string> problems;
    const std::map<std::string, std::size_t, std::less<>> byName = firstOfEachName(mBundles);
    for (const Bundle& bundle : mBundles) {
        for (const std::string& dependency : bundle.depends) {
            if (!byName.contains(dependency)) {
                problems.push_back("bundle \"" + bundle.bundleName + "\" depends on \"" +
                                   dependency + "\", which does not exist");
            }
        }
    }

    // Cycles: a depth-first walk (with its own stack, so deep chains cannot overflow the call
    // stack) over the first bundle of each name; an edge back to a bundle still on the walk's
    // path closes a cycle.
    enum class Mark { New, OnPath, Done };
    // New bundles have not been reached, OnPath ones are in `path` now, and Done ones have had all
    // their dependencies followed. Each bundle is entered at most once, so the walk ends even when
    // there are cycles.
    std::vector<Mark> marks(mBundles.size(), Mark::New);
    struct Step {
        std::size_t bundle;
        std::size_t nextDependency;
    };
    std::vector<Step> path;
    for (std::size_t root = 0; root < mBundles.size(); ++root) {
        auto first = byName.find(mBundles[root].bundleName);
        // Passes over unnamed bundles, later bundles of a repeated name, and those an earlier root
        // has already reached.
        if (first == byName.end() || first->second != root || marks[root] != Mark::New) {
            continue;
        }
        marks[root] = Mark::OnPath;
        path.push_back({root, 0});
        while (!path.empty()) {
            Step& step = path.back();
            const std::vector<std::string>& depends = mBundles[step.bundle].depends;
            if (step.nextDependency == depends.size()) {
                // `step` refers to the element that pop_back destroys, so the mark is set first.
                // An edge that later reaches a Done bundle is a shared dependency, not a cycle.
                marks[step.bundle] = Mark::Done;
                path.pop_back();
                continue;
            }
            // The counter moves on before anything is pushed: push_back can reallocate `path` and
            // leave `step` dangling, and the walk must resume at the following dependency when it
            // returns here.
            auto it = byName.find(depends[step.nextDependency++]);
            if (it == byName.end()) {
                // The first loop has already reported this missing name.
                continue;
            }
            std::size_t next = it->second;
            if (marks[next] == Mark::OnPath) {
                std::string cycle;
                bool inCycle = false;
                // Only the part of the path from `next` on forms the cycle. If a depends on b, b
                // on c and c on b, the path is a, b, c and the message reads "b -> c -> b",
                // without a.
                for (const Step& onPath : path) {
                    inCycle = inCycle || onPath.bundle == next;
                    if (inCycle) {
                        cycle += mBundles[onPath.bundle].bundleName + " -> ";
                    }
                }
                problems.push_back("dependency cycle: " + cycle + mBundles[next].bundleName);
            } else if (marks[next] == Mark::New) {
                marks[next] = Mark::OnPath;
                path.push_back({next, 0});
            }
        }
    }
    return problems;
}

} // namespace lumenkite
