#pragma once

#include <QColor>

#include <optional>

namespace velmora {

// Artwork whose colours can be replaced by one flat colour (a tint); no tint shows the
// artwork's own colours.
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual void setTint(std::optional<QColor> color) = 0;
    virtual std::optional<QColor> tint() const = 0;
};

} // namespace velmora
