#pragma once

// The flow of an entity type: a bit for each logged attribute, and the dirty keys of each
// collection.

#include <Zym/NboAttrLog/StreamAdapter.h>
#include <ZymModel/Entity/Attribute.h>

#include <tuple>

namespace Zym::AttrLog {

/// The attributes of `E` itself that are logged.
template <class E>
using Logged = decltype(select(Model::OwnAttributes<E>(), Model::isNotifying));

/// The bit of `A` in its type's word: dirty for a single attribute, has-synced for a collection.
/// The first word of a flow leaves bit 0 unused.
template <class A>
inline constexpr std::uint32_t bitOf = (Model::Derived<typename A::Owner> ? 1U : 2U)
                                       << Model::indexOf<A>(Logged<typename A::Owner>());

/// A view of the word of bits of one type in a flow.
class DirtyBitSet {
public:
    explicit DirtyBitSet(std::uint32_t& word) noexcept : word_(word) {}

    std::uint32_t value() const noexcept { return word_; }
    bool has(std::uint32_t bit) const noexcept { return (word_ & bit) != 0; }
    void bitIs(std::uint32_t bit, bool set) noexcept { word_ = set ? word_ | bit : word_ & ~bit; }

private:
    std::uint32_t& word_;
};

/// Says that the record of the member under one key is owed. It does not keep the member alive.
template <class Key>
class ZYM_API DirtyKey : public PtrInterface {
public:
    DirtyKey(Key key, bool dirty) noexcept : key_(std::move(key)), dirty_(dirty) {}

    Key const& fwkKey() const noexcept { return key_; }
    bool value() const noexcept { return dirty_; }
    void valueIs(bool dirty) noexcept { dirty_ = dirty; }

    BucketLink zymBucketLink;

private:
    Key key_;
    bool dirty_;
};

template <class Key>
class DirtyKeys : public HashMap<DirtyKey<Key>, Key, bool> {
public:
    Ptr<DirtyKey<Key>> newDirty(Key const& key, bool dirty) {
        auto entry = make<DirtyKey<Key>>(key, dirty);
        this->newMember(entry);
        return entry;
    }
    void dirtyIs(Key const& key, bool dirty) {
        if (auto* const entry = this->find(key))
            entry->valueIs(dirty);
        else
            newDirty(key, dirty);
    }
    /// These answer the flag of the entry that they remove; false if there is none.
    bool dirtyDel(Key const& key) noexcept { return removeEntry(this->find(key)); }
    bool removeEntry(DirtyKey<Key>* entry) noexcept {
        bool const dirty = entry && entry->value();
        return entry && this->deleteMember(entry) && dirty;
    }
};

template <class Collections>
struct DirtyKeysOf;
template <class... A>
struct DirtyKeysOf<Model::List<A...>> {
    using Type = std::tuple<DirtyKeys<typename A::Key>...>;
};

template <class E>
auto* baseFlowOf() {
    if constexpr (Model::Derived<E>)
        return static_cast<typename E::Schema::Base::ZymNboAttrLogSa::FlowOut*>(nullptr);
    else
        return static_cast<NboAttrLog::FlowOut*>(nullptr);
}

/// What the flow of `E` adds to that of its base.
template <class E, class Base = std::remove_pointer_t<decltype(baseFlowOf<E>())>>
class ZYM_API Flow : public Base {
    using Collections = decltype(select(Model::OwnAttributes<E>(), Model::isCollection));

public:
    /// Owes the attributes whose id, as an unsigned number, is at least `start`.
    Flow(Ptr<NboAttrLog::Out> const& out, Ptr<Entity::ZymNboAttrLogSa> const& adapter,
         ConnectDesc const& desc, bool flag, AttributeId start);

    bool hasDirtyAttributes() const override;
    bool owesAnnouncementOf(Entity const& child) const override;

    DirtyBitSet bits() noexcept { return DirtyBitSet(word_); }
    template <class A>
    auto& dirtyKeys() noexcept {
        return std::get<Model::indexOf<A>(Collections())>(dirtyKeys_);
    }
    template <class A>
    auto const& dirtyKeys() const noexcept {
        return std::get<Model::indexOf<A>(Collections())>(dirtyKeys_);
    }

private:
    std::uint32_t word_ = 0;
    [[no_unique_address]] typename DirtyKeysOf<Collections>::Type dirtyKeys_;
};

} // namespace Zym::AttrLog
