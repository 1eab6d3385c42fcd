#pragma once
// Inside the system: the operation that provides one location, after its dependencies.

#include "engine/addressable/Operation.h"
#include "engine/addressable/ResourceProvider.h"

#include <string>
#include <vector>

namespace lk::addressable {

class AddressableSystem;

class ProviderOperation final : public Operation {
public:
    ProviderOperation(AddressableSystem& system, std::shared_ptr<const ResourceLocation> location,
                      AssetType type, std::string cacheKey);

    // Provides the dependencies, then calls the provider.
    void start();

    const ResourceLocation& location() const { return *location_; }
    const AssetType& type() const { return type_; }
    const std::vector<OperationHandle>& dependencies() const { return dependencies_; }
    void setProviderProgress(float progress) { setProgress(progress); }
    float percentComplete() const override;
    // Gives the result back to its provider (once).
    void releaseResult();
    // The system is going away: the result goes back now, and the operation forgets the system.
    void orphan();

protected:
    void destroy() override;

private:
    void provide();

    AddressableSystem* system_;
    std::shared_ptr<const ResourceLocation> location_;
    AssetType type_;
    std::string cacheKey_;
    ResourceProvider* provider_ = nullptr;
    std::vector<OperationHandle> dependencies_;
    bool provided_ = false;
};

// An operation that completes as another one, started later (after the initialisation).
class ForwardingOperation final : public Operation {
public:
    using Operation::Operation;
    void forward(OperationHandle inner);

protected:
    void destroy() override;
    float percentComplete() const override;

private:
    OperationHandle inner_;
};

} // namespace lk::addressable
