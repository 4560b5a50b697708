#pragma once

#include <QString>

namespace velmora {

// Note names of one place on the fingerboard: the sounding one and the written (easy) one.
struct FretNote {
    QString normal;
    QString easy;

    bool operator==(const FretNote&) const = default;
};

} // namespace velmora
