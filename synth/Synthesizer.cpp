/*
 * Bridges the control thread and the audio thread, with queues in both directions. Control calls
 * update the local view and send a command; render() drains the commands into the engine, renders,
 * and passes finished playbacks and banks back through the discard queues. deliver() frees those
 * and reports the engine's notifications once their frame is heard. A generation number and a fade
 * id, both raised on the control side, tell current notifications from stale ones. The destructor
 * needs render() to have ceased, since it works on both ends of the queues.
 */
#include "synth/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace velmora::synth {
namespace {
constexpr std::size_t commandCapacity = 1024;
constexpr std::size_t discardCapacity = 256;
constexpr std::size_t discardBankCapacity = 16;
} // namespace

// _settings is declared first, so it is already filled when _loader reads the font path and the
// hook from it.
Synthesizer::Synthesizer(SynthSettings settings)
    : _settings(std::move(settings)), _engine(config::kSampleRate),
      _loader(_settings.soundFont, config::kSampleRate, _settings.beforeSoundFontOpen),
      _commands(commandCapacity), _discarded(discardCapacity),
      _discardedBanks(discardBankCapacity) {}

Synthesizer::~Synthesizer() {
    _loader.stop(); // waits for a bank being opened
    discard(_engine.stop());
    freeDiscarded();
    // Commands never applied still own their playback. Only Play sets the pointer; deleting the
    // null of the other kinds does nothing.
    Command c;
    while (_commands.pop(c))
        delete c.playback;
    for (auto& b : _backlog)
        delete b.playback;
}

bool Synthesizer::openGeneralMidi() {
    if (!_loader.started() && !_soundFontMissing) {
        std::error_code ec;
        // A missing file is remembered and not looked for again, so later calls return false
        // without touching the disk. With the error_code a failed lookup gives false instead of
        // throwing.
        _soundFontMissing = _settings.soundFont.empty() ||
                            !std::filesystem::is_regular_file(_settings.soundFont, ec);
        if (!_soundFontMissing)
            _loader.request(_programs);
    }
    return _loader.started() && !_loader.failed();
}

// A new bank holds the program asked for and the ones asked for before, up to the limit.
void Synthesizer::askForProgram(int program) {
    const int p = std::clamp(program, 0, 127);
    if (!_programs.empty() && _programs.front() == p)
        return;
    const auto known = std::find(_programs.begin(), _programs.end(), p);
    // A known program only moves to the front, with no new request: asking for 0 turns {5, 40, 0}
    // into {0, 5, 40}. The order decides which program drops out when a sixteenth arrives.
    if (known != _programs.end()) {
        std::rotate(_programs.begin(), known, known + 1); // the most recent first
        return;
    }
    _programs.insert(_programs.begin(), p);
    if (_programs.size() > config::kPinnedPrograms)
        _programs.resize(config::kPinnedPrograms);
    if (_loader.started())
        _loader.request(_programs);
    else
        openGeneralMidi();
}

void Synthesizer::waitForSoundFont() {
    _loader.wait();
}

void Synthesizer::send(Command c) {
    // Older commands go first: while any is still in the backlog the new one queues behind it,
    // because a Track command overtaking its Play would act on the wrong sequence.
    flushBacklog();
    if (!_backlog.empty() || !_commands.push(c))
        _backlog.push_back(c);
}

void Synthesizer::flushBacklog() {
    while (!_backlog.empty() && _commands.push(_backlog.front()))
        _backlog.pop_front();
}

void Synthesizer::play(std::shared_ptr<const Sequence> sequence) {
    if (!sequence) {
        stop();
        return;
    }
    // Raising the generation makes deliver() drop what the previous sequence still has queued.
    ++_generation;
    _playing = true;
    _sequence = sequence;
    _tracks.assign(sequence->tracks.size(), TrackSettings{});
    Command c;
    c.kind = Command::Kind::Play;
    // Built here so the audio thread need not allocate it; the raw pointer owns the playback until
    // applyCommands() or the destructor takes it. The move comes last because the track count is
    // read from `sequence` above.
    c.playback = new Playback(std::move(sequence), config::kSampleRate, _generation);
    send(c);
}

void Synthesizer::stop() {
    ++_generation;
    _playing = false;
    _sequence.reset();
    _tracks.clear();
    Command c;
    c.kind = Command::Kind::Stop;
    send(c);
}

void Synthesizer::setTempo(double qpm) {
    // std::clamp would let NaN through, since every comparison with it is false.
    if (std::isnan(qpm))
        return; // no tempo at all: the one in force stays
    _tempo = std::clamp(qpm, config::kMinimumTempo, config::kMaximumTempo);
    Command c;
    c.kind = Command::Kind::Tempo;
    c.value = _tempo;
    send(c);
}

void Synthesizer::fade(double seconds) {
    Command c;
    c.kind = Command::Kind::Fade;
    c.value = seconds;
    c.id = ++_fadeId;
    send(c);
}

void Synthesizer::sendTrack(std::size_t track) {
    Command c;
    c.kind = Command::Kind::Track;
    c.index = track;
    c.settings = _tracks[track];
    send(c);
}

void Synthesizer::setTrackVoice(std::size_t track, const Voice& voice) {
    if (track >= _tracks.size())
        return;
    if (voice.bank == Bank::GeneralMidi)
        askForProgram(voice.number);
    _tracks[track].voice = voice;
    sendTrack(track);
}

void Synthesizer::setTrackMute(std::size_t track, bool mute) {
    if (track >= _tracks.size())
        return;
    _tracks[track].mute = mute;
    sendTrack(track);
}

void Synthesizer::setTrackPitchShift(std::size_t track, int semitones) {
    if (track >= _tracks.size())
        return;
    _tracks[track].pitchShift = semitones;
    sendTrack(track);
}

void Synthesizer::setTrackVelocity(std::size_t track, int velocity) {
    if (track >= _tracks.size())
        return;
    _tracks[track].velocity = std::clamp(velocity, 0, config::kMaximumTrackVelocity);
    sendTrack(track);
}

void Synthesizer::discard(std::unique_ptr<Playback> p) noexcept {
    if (p && !_discarded.push(p.get()))
        return; // full: the unique_ptr frees it here, a rare exception to freeing off-thread
    p.release();
}

void Synthesizer::discard(std::unique_ptr<GeneralMidiBank> b) noexcept {
    if (b && !_discardedBanks.push(b.get()))
        return;
    b.release();
}

void Synthesizer::applyCommands() noexcept {
    // The bank is attached before the commands run, so a voice change in this same block already
    // meets the new bank.
    if (GeneralMidiBank* bank = _loader.take())
        discard(_engine.attachBank(std::unique_ptr<GeneralMidiBank>(bank)));
    Command c;
    while (_commands.pop(c)) {
        switch (c.kind) {
        case Command::Kind::Play:
            discard(_engine.play(std::unique_ptr<Playback>(c.playback)));
            break;
        case Command::Kind::Stop:
            discard(_engine.stop());
            break;
        case Command::Kind::Tempo:
            _engine.setTempo(c.value);
            break;
        case Command::Kind::Fade:
            _engine.fade(c.value, c.id);
            break;
        case Command::Kind::Track:
            _engine.setTrack(c.index, c.settings);
            break;
        }
    }
}

void Synthesizer::render(std::span<float> out) noexcept {
    applyCommands();
    _engine.render(out);
    discard(_engine.takeSpent());
    discard(_engine.takeSpentBank());
    _rendered.store(_engine.frame(), std::memory_order_release);
}

void Synthesizer::freeDiscarded() {
    Playback* p = nullptr;
    while (_discarded.pop(p))
        delete p;
    GeneralMidiBank* b = nullptr;
    while (_discardedBanks.pop(b))
        delete b;
}

void Synthesizer::deliver(std::uint64_t heardFrame) {
    flushBacklog();
    freeDiscarded();
    auto& queue = _engine.notifications();
    while (const Notification* next = queue.front()) {
        // Reading stops at the first notification not yet heard, which stays queued for a later
        // call.
        if (next->frame > heardFrame)
            break;
        Notification n;
        queue.pop(n);
        // A fade is matched by id, not generation, so only the latest fade() reports. The check
        // runs for each entry: if a callback calls play() or stop(), entries left from the old
        // generation are skipped in this same loop.
        if (n.kind == Notification::Kind::FadeFinished) {
            if (static_cast<std::uint64_t>(n.value) != _fadeId)
                continue;
        } else if (n.generation != _generation) {
            continue;
        }
        if (_observer)
            _observer(n);
        switch (n.kind) {
        case Notification::Kind::Trigger:
            if (_listener.trigger)
                _listener.trigger(n.value);
            break;
        case Notification::Kind::Beat:
            if (_listener.beat)
                _listener.beat(n.value);
            break;
        case Notification::Kind::End:
            if (_listener.end)
                _listener.end();
            break;
        case Notification::Kind::FadeFinished:
            if (_listener.fadeFinished)
                _listener.fadeFinished();
            break;
        }
    }
}

} // namespace velmora::synth
