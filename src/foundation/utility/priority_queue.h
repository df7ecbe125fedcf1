#pragma once

#include <concepts>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"

namespace Corvo::Common::Utility {

// What an item of a PriorityQueue offers. The item ranks itself: CompareTo says whether it comes
// before (positive), level with (zero) or after (negative) another item, and may use Priority and
// InsertionIndex to decide (a tie broken by arrival, say). The queue writes QueueIndex and reads
// nothing else.
class IQueueable {
public:
    virtual ~IQueueable() = default;

    virtual int CompareTo(const IQueueable& other) const = 0;  // must be 0 against itself
    virtual int Priority() const = 0;
    virtual int QueueIndex() const = 0;  // the item's slot in the heap, kept by the queue
    virtual void SetQueueIndex(int index) = 0;
    virtual int InsertionIndex() const = 0;  // the item's own; the queue never touches it
    virtual void SetInsertionIndex(int index) = 0;
};

// A binary max-heap of fixed capacity whose items carry their own slot, so an item whose rank grew
// can be moved toward the front in place. The item that compares greatest leaves first; items that
// compare equal keep their places relative to each other, so any further tie-break is the item's own.
//
// The queue holds items by address and owns none: each must outlive its time in the queue. Misuse
// (a full queue, an empty one, an item it does not hold, one it holds already) is logged and changes
// nothing.
template <class T>
requires std::derived_from<T, IQueueable>
class PriorityQueue {
public:
    // Room for `maxHeapSize` items, allocated now; the queue never grows.
    explicit PriorityQueue(int maxHeapSize);

    // Commands
    void Enqueue(T* item);  // needs a free slot and an item not held already
    T* Dequeue();           // the greatest item; null (logged) when the queue is empty
    // Moves a held item toward the front after its rank grew (never toward the back).
    void UpdateElement(T* item);

    // Queries
    int Count() const { return _currentItemCount; }
    // Whether the item's slot, among the held ones, holds it (or an item equal to it, when the items
    // have an ==).
    bool Contains(const T* item) const;

private:
    bool Holds(const T* item) const;  // this very item sits in the slot it names
    void SortUp(T* item);
    void SortDown(T* item);
    void Swap(T* itemA, T* itemB);
    static const char* Name() { return "PriorityQueue"; }

    std::vector<T*> _items;         // the capacity's slots; those at or past the count are stale
    int32_t _currentItemCount = 0;  // items held, in slots 0 .. count - 1
};

// ---------------------------------------------------------------------------------------------------

template <class T>
requires std::derived_from<T, IQueueable> PriorityQueue<T>::PriorityQueue(int maxHeapSize) {
    if (maxHeapSize < 0) {
        engine::Log::Error("{}: a capacity of {} items is no size; the queue has no room.", Name(),
                           maxHeapSize);
        maxHeapSize = 0;
    }
    _items.assign(static_cast<size_t>(maxHeapSize), nullptr);
}

template <class T>
requires std::derived_from<T, IQueueable>
void PriorityQueue<T>::Enqueue(T* item) {
    if (item == nullptr) {
        engine::Log::Error("{}: Enqueue was given no item; nothing was added.", Name());
        return;
    }
    if (_currentItemCount >= static_cast<int32_t>(_items.size())) {
        engine::Log::Error(
            "{}: Enqueue on a full queue (it holds its capacity of {}); the item was not added.", Name(),
            _items.size());
        return;
    }
    // A second copy of one address would leave two slots naming one index: the heap breaks.
    if (Holds(item)) {
        engine::Log::Error(
            "{}: Enqueue was given an item the queue holds already (in slot {}); it stays "
            "where it is. Call UpdateElement after its rank grew.",
            Name(), item->QueueIndex());
        return;
    }
    item->SetQueueIndex(_currentItemCount);
    _items[static_cast<size_t>(_currentItemCount)] = item;
    SortUp(item);
    ++_currentItemCount;
}

template <class T>
requires std::derived_from<T, IQueueable> T* PriorityQueue<T>::Dequeue() {
    if (_currentItemCount == 0) {
        engine::Log::Error("{}: Dequeue on an empty queue; nothing was taken.", Name());
        return nullptr;
    }
    T* first = _items[0];
    --_currentItemCount;
    T* last = _items[static_cast<size_t>(_currentItemCount)];
    _items[0] = last;
    last->SetQueueIndex(0);
    SortDown(last);
    return first;
}

template <class T>
requires std::derived_from<T, IQueueable>
void PriorityQueue<T>::UpdateElement(T* item) {
    if (!Holds(item)) {
        engine::Log::Error("{}: UpdateElement was given an item the queue does not hold; nothing moved.",
                           Name());
        return;
    }
    SortUp(item);
}

template <class T>
requires std::derived_from<T, IQueueable>
bool PriorityQueue<T>::Contains(const T* item) const {
    if (item == nullptr) return false;
    // Slots past the count still hold what left them: only the held ones answer.
    const int index = item->QueueIndex();
    if (index < 0 || index >= _currentItemCount) return false;
    const T* held = _items[static_cast<size_t>(index)];
    if (held == item) return true;
    if constexpr (std::equality_comparable<T>)
        return *held == *item;
    else
        return false;
}

template <class T>
requires std::derived_from<T, IQueueable>
bool PriorityQueue<T>::Holds(const T* item) const {
    const int index = item ? item->QueueIndex() : -1;
    return index >= 0 && index < _currentItemCount && _items[static_cast<size_t>(index)] == item;
}

template <class T>
requires std::derived_from<T, IQueueable>
void PriorityQueue<T>::SortUp(T* item) {
    // The root stops without meeting itself, so an item that does not compare equal to itself
    // cannot spin there.
    while (item->QueueIndex() > 0) {
        T* parent = _items[static_cast<size_t>((item->QueueIndex() - 1) / 2)];
        if (item->CompareTo(*parent) <= 0) return;
        Swap(item, parent);
    }
}

template <class T>
requires std::derived_from<T, IQueueable>
void PriorityQueue<T>::SortDown(T* item) {
    while (true) {
        const int left = item->QueueIndex() * 2 + 1;
        const int right = left + 1;
        if (left >= _currentItemCount) return;
        T* candidate = _items[static_cast<size_t>(left)];
        if (right < _currentItemCount && candidate->CompareTo(*_items[static_cast<size_t>(right)]) < 0)
            candidate = _items[static_cast<size_t>(right)];
        if (item->CompareTo(*candidate) >= 0) return;
        Swap(item, candidate);
    }
}

template <class T>
requires std::derived_from<T, IQueueable>
void PriorityQueue<T>::Swap(T* itemA, T* itemB) {
    const int a = itemA->QueueIndex();
    const int b = itemB->QueueIndex();
    _items[static_cast<size_t>(a)] = itemB;
    _items[static_cast<size_t>(b)] = itemA;
    itemA->SetQueueIndex(b);
    itemB->SetQueueIndex(a);
}

}  // namespace Corvo::Common::Utility
