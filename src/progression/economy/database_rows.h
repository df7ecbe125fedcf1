#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

// The two lookups of every identifier table (rows of an id and an asset): the first row whose id
// equals `id` exactly (case-sensitive), and the id of the first row holding that very asset.
template <class Entry, class Data>
Data* RowAsset(const std::vector<Entry>& rows, engine::Ref<Data> Entry::*asset, std::string_view id) {
    for (const Entry& row : rows)
        if (row.id == id) return (row.*asset).Get();
    return nullptr;
}

template <class Entry, class Data>
std::string RowID(const std::vector<Entry>& rows, engine::Ref<Data> Entry::*asset, const Data* data) {
    for (const Entry& row : rows)
        if ((row.*asset).Get() == data) return row.id;
    return {};
}
