#pragma once

namespace Zym::Model {

/// The member of `map` under `key`; null, or the default value, if there is none.
template <class Map>
auto lookUp(Map& map, typename Map::KeyType const& key) {
    auto* const stored = map.find(key);
    return stored ? Map::valueOf(*stored) : decltype(Map::valueOf(*stored))();
}

} // namespace Zym::Model
