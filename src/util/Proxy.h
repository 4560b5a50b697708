#pragma once

#include <functional>
#include <tuple>
#include <utility>

namespace velmora {

// Binds extra values behind a member function's own arguments: the callable made by
// create(receiver, &C::f, a, b) calls receiver->f(args..., a, b) and returns its result.
class Proxy {
public:
    Proxy() = delete;

    template <class Receiver, class Function, class... Extra>
    static auto create(Receiver* receiver, Function function, Extra... extra) {
        return [receiver, function, bound = std::make_tuple(std::move(extra)...)](auto&&... args) {
            return std::apply(
                [&](const auto&... values) {
                    return std::invoke(function, receiver, std::forward<decltype(args)>(args)...,
                                       values...);
                },
                bound);
        };
    }
};

} // namespace velmora
