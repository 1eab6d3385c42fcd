#include "engine/tween/ValueTween.h"

#include "engine/tween/Span.h"
#include "engine/tween/Tweens.h"

#include <memory>
#include <utility>

namespace lk {

namespace {

template <class T>
class FunctionTween final : public Tween {
public:
    FunctionTween(std::function<T()> get, std::function<void(T)> set, T end, float duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), requested_(end) {}

protected:
    void begin() override {
        span_.start = get_ ? get_() : T{};
        span_.end = relative() ? span_.start + requested_ : requested_;
    }
    void render(float share, int cycle) override {
        if (set_) {
            set_(span_.at(share, cycle, loopType(), snapping()));
        }
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T requested_;
    tween_detail::Span<T> span_;
};

} // namespace

TweenPtr tweenFloat(std::function<float()> get, std::function<void(float)> set, float end,
                    float duration) {
    return Tweens::get().add(
        std::make_shared<FunctionTween<float>>(std::move(get), std::move(set), end, duration));
}

TweenPtr tweenVec3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                   float duration) {
    return Tweens::get().add(
        std::make_shared<FunctionTween<Vec3>>(std::move(get), std::move(set), end, duration));
}

} // namespace lk
