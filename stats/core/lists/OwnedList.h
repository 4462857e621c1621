#pragma once

#include "base/VexExceptions.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A list of result objects that owns its items, numbered from 1 and grown in
// steps of SlotStep slots. An index outside 1 .. Count raises ERangeError.
template <typename T>
class TOwnedList
{
public:
    static constexpr std::int32_t SlotStep = 10;

    TOwnedList() { m_items.reserve(SlotStep); }

    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    // The slots held: a multiple of SlotStep, at least one step.
    std::int32_t SlotCount() const { return static_cast<std::int32_t>(m_items.capacity()); }

    // Appends Item (not nil) and takes it over.
    T &Add(std::unique_ptr<T> Item)
    {
        if (m_items.size() == m_items.capacity())
            m_items.reserve(m_items.capacity() + SlotStep);
        m_items.push_back(std::move(Item));
        return *m_items.back();
    }
    T &GetItem(std::int32_t I) { return *m_items[CheckedIndex(I)]; }
    const T &GetItem(std::int32_t I) const { return *m_items[CheckedIndex(I)]; }
    // Frees item I; nothing for I above Count.
    void Delete(std::int32_t I)
    {
        if (I > Count())
            return;
        m_items.erase(m_items.begin() + CheckedIndex(I));
    }
    // Hands every item over and leaves the list empty.
    std::vector<std::unique_ptr<T>> TakeAll() { return std::exchange(m_items, {}); }

private:
    std::size_t CheckedIndex(std::int32_t I) const
    {
        if (I < 1 || I > Count())
            throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(I));
        return static_cast<std::size_t>(I - 1);
    }

    std::vector<std::unique_ptr<T>> m_items;
};
