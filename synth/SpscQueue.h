#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace velmora::synth {

// Bounded single-producer, single-consumer queue without locks; the storage is allocated
// once. push() fails when full, pop() when empty.
template <typename T> class SpscQueue {
public:
    explicit SpscQueue(std::size_t capacity) : _items(capacity + 1) {}

    bool push(const T& item) noexcept {
        const std::size_t tail = _tail.load(std::memory_order_relaxed);
        const std::size_t next = (tail + 1) % _items.size();
        if (next == _head.load(std::memory_order_acquire))
            return false;
        _items[tail] = item;
        _tail.store(next, std::memory_order_release);
        return true;
    }
    // The oldest item without removing it, or nullptr.
    const T* front() const noexcept {
        const std::size_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire))
            return nullptr;
        return &_items[head];
    }
    bool pop(T& item) noexcept {
        const T* f = front();
        if (!f)
            return false;
        item = *f;
        _head.store((_head.load(std::memory_order_relaxed) + 1) % _items.size(),
                    std::memory_order_release);
        return true;
    }

private:
    std::vector<T> _items;
    std::atomic<std::size_t> _head{0};
    std::atomic<std::size_t> _tail{0};
};

} // namespace velmora::synth
