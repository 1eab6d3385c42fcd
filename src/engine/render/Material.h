#pragma once
// How a surface is drawn: a shader by name and the named values it reads.
//
// Parameters come in two kinds, floats and four-float vectors (colours are vectors: r, g, b, a
// in x, y, z, w). A name may be used once per kind. The main colour is the vector parameter
// "mainColor"; it reads as white while unset.

#include "engine/assets/Asset.h"
#include "engine/reflect/TypeOf.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

struct MaterialFloat {
    LK_RECORD(MaterialFloat)
    std::string name;
    float value = 0;
    static void describe(TypeBuilder<MaterialFloat>& t) {
        t.field("name", &MaterialFloat::name).field("value", &MaterialFloat::value);
    }
};

struct MaterialVector {
    LK_RECORD(MaterialVector)
    std::string name;
    Vec4 value;
    static void describe(TypeBuilder<MaterialVector>& t) {
        t.field("name", &MaterialVector::name).field("value", &MaterialVector::value);
    }
};

// Shaders the presentation draws by name (docs/presentation.md); a material of any other shader
// is drawn as a plain UI material, tinting by its main colour.
namespace shaders {
// A UI image drawn everywhere but inside a circle (a spotlight): the vector "_Center" holds the
// circle's centre as a world position (x, y), the float "_Silder" its radius in units of the
// image's canvas. Without a radius nothing is cut out.
inline constexpr std::string_view kCircleHole = "UI/CircleHole";
inline constexpr std::string_view kCircleHoleCenter = "_Center";
inline constexpr std::string_view kCircleHoleRadius = "_Silder";
} // namespace shaders

class Material : public Asset {
    LK_CLASS(Material, Asset)
public:
    static constexpr std::string_view kMainColor = "mainColor";

    Material() = default;
    explicit Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

    const std::string& shaderName() const { return shaderName_; }
    void setShaderName(std::string name) { shaderName_ = std::move(name); }

    bool hasFloat(std::string_view name) const { return findFloat(name) != nullptr; }
    // The value, or `fallback` when the parameter is not set.
    float getFloat(std::string_view name, float fallback = 0) const;
    void setFloat(std::string_view name, float value);

    bool hasVector(std::string_view name) const { return findVector(name) != nullptr; }
    Vec4 getVector(std::string_view name, Vec4 fallback = {}) const;
    void setVector(std::string_view name, Vec4 value);

    bool hasColor(std::string_view name) const { return hasVector(name); }
    Color getColor(std::string_view name, Color fallback = Color::white()) const;
    void setColor(std::string_view name, Color value);

    Color color() const { return getColor(kMainColor); }
    void setColor(Color value) { setColor(kMainColor, value); }

    const std::vector<MaterialFloat>& floats() const { return floats_; }
    const std::vector<MaterialVector>& vectors() const { return vectors_; }

    static void describe(TypeBuilder<Material>& t) {
        t.field("shaderName", &Material::shaderName_)
            .field("floats", &Material::floats_)
            .field("vectors", &Material::vectors_);
    }

private:
    const MaterialFloat* findFloat(std::string_view name) const;
    const MaterialVector* findVector(std::string_view name) const;

    std::string shaderName_;
    // A handful of entries each: a list searched in order beats a map here.
    std::vector<MaterialFloat> floats_;
    std::vector<MaterialVector> vectors_;
};

} // namespace lk
