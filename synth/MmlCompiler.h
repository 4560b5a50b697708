#pragma once

#include "synth/Sequence.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace velmora::synth {

// Why a text did not compile. `track` counts from 0 in text order, `position` is the offset
// of the offending character in the whole text, from 0; `message` names both counted from 1
// ("track 2, character 17: unknown character 'x'").
struct MmlError {
    std::size_t track = 0;
    std::size_t position = 0;
    std::string message;
};

// A compiled sequence or the reason there is none.
class CompileResult {
public:
    CompileResult(std::shared_ptr<const Sequence> sequence) : _value(std::move(sequence)) {}
    CompileResult(MmlError error) : _value(std::move(error)) {}

    bool ok() const { return std::holds_alternative<std::shared_ptr<const Sequence>>(_value); }
    explicit operator bool() const { return ok(); }
    // Valid only when ok().
    const std::shared_ptr<const Sequence>& sequence() const {
        return std::get<std::shared_ptr<const Sequence>>(_value);
    }
    // Valid only when !ok().
    const MmlError& error() const { return std::get<MmlError>(_value); }

private:
    std::variant<std::shared_ptr<const Sequence>, MmlError> _value;
};

// Compiles the MML dialect of the synthesizer (see the dialect's page in the shared
// documents) into a Sequence. Never throws; malformed text yields an MmlError.
CompileResult compileMml(std::string_view text);

} // namespace velmora::synth
