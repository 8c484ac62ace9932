#pragma once

#include <Zym/NboAttrLog/StreamAdapter.h>

#include <vector>

namespace Zym::NboAttrLog {

/// Whether a creation record of the one would be taken for the other.
bool areNamesakes(Entity const& a, Entity const& b);

/// The roots that the program has named on one link: the adapters of those that are on it, and the
/// mirrors that stand ready for the peer's. An adapter that leaves the link must be removed first.
class Roots {
public:
    struct Mirror {
        Ptr<Entity> root;
        Zym_BitSet bits;
        bool hasArrived; ///< The peer has sent its root at least once.
    };

    void add(StreamAdapter& adapter, Zym_BitSet bits);
    void remove(StreamAdapter& adapter) noexcept;
    void addMirror(Ptr<Entity> const& root, Zym_BitSet bits, bool hasArrived);

    std::vector<StreamAdapter*> const& adapters() const noexcept { return adapters_; }
    std::vector<Mirror> const& mirrors() const noexcept { return mirrors_; }
    /// Whether `root` is a mirror that the peer has yet to send.
    bool awaits(Entity const& root) const noexcept;
    /// The access bits that every tree has; if none is left, those of the last.
    Zym_BitSet commonAccess() const noexcept { return commonAccess_; }

private:
    Mirror* mirrorOf(Entity const* root) noexcept;
    void findCommonAccess() noexcept;

    std::vector<StreamAdapter*> adapters_;
    std::vector<Mirror> mirrors_;
    Zym_BitSet commonAccess_;
};

} // namespace Zym::NboAttrLog
