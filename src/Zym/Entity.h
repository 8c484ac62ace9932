#pragma once

#include <Zym/ListRaw.h>
#include <Zym/Notifiee.h>

#include <cstdint>
#include <typeinfo>

namespace Zym {

class ZymAttr;
namespace NboAttrLog {
class Demuxer;
class Out;
} // namespace NboAttrLog

/// A named, observable object that may be a member of one collection of a parent. The parent owns
/// the child; the child's pointer back holds no count.
class ZYM_API Entity : public PtrInterface {
public:
    class NotifieeConst;
    using ZymNboAttrLogSa = EntityStreamAdapter;

    static ZymType* _fwkType();
    ZymType* fwkType() const override;

    virtual Name name() const { return name_; }
    /// Null for a root, and for a member that has been removed.
    virtual Ptr<Entity> parent() const { return parent_; }
    virtual void parentIs(Ptr<Entity> const& parent);
    /// The collection that the entity is, or last was, a member of; 0 if there is none.
    virtual AttributeId parentAttrId() const { return parentAttrId_; }
    virtual void parentAttrIdIs(AttributeId id) { parentAttrId_ = id; }
    /// The descriptor of that collection; null without a parent.
    virtual Ptr<ZymAttr const> parentAttr() const;

    /// The way to this entity: its root's name, then collection and key for each level. It starts
    /// with '/' if the root is filed in `Dir::root()`.
    virtual String8 fullName() const;
    /// The same with '/' and '%' inside names escaped, so that `Dir::resolve` can read it.
    virtual String8 uriPath() const;
    /// The name of an attribute; empty for an id that the type does not have.
    virtual String8 attributeString(AttributeId id) const;

    /// Counts the changes, modulo 2^32.
    std::uint32_t version() const noexcept { return version_; }
    /// Counts the reads through non-const accessors, modulo 2^32.
    std::uint32_t accessCount() const noexcept { return accessCount_; }
    void zymCountChange() noexcept { ++version_; }
    void zymCountAccess() noexcept { ++accessCount_; }
    /// The entity has another neighbour in its collection. That counts as a change too.
    void zymCountRelinking() noexcept {
        zymCountChange();
        ++relinkings_;
    }
    /// False only if no mutator has changed the entity yet.
    bool zymMayHaveChanged() const noexcept { return version_ != relinkings_; }
    /// How often an entity of this process has left its parent.
    static std::uint64_t zymDepartures() noexcept;

    /// The registered notifiees, those of stream adapters first.
    ListRaw<NotifieeConst> const& notifiees() const noexcept { return notifiees_; }
    /// Ends the entity's life as a notifier: whatever is still attached to it is detached.
    void zymDetachNotifiees() noexcept;

    /// Whether entities of this type can be attached to an attribute log.
    virtual bool zymHasAttrLogInterface() const { return false; }
    /// Attaches the entity to `out`, or updates the bits of the adapter that it has there.
    virtual Ptr<ZymNboAttrLogSa> zymNboAttrLogSaIs(Zym_BitSet bits, unsigned value,
                                                   Ptr<NboAttrLog::Out> const& out,
                                                   PtrInterface* entry);
    /// The entity's adapter for `out`, or null.
    virtual Ptr<ZymNboAttrLogSa> zymNboAttrLogSa(Ptr<NboAttrLog::Out const> const& out);
    virtual Ptr<ZymNboAttrLogSa const> zymNboAttrLogSa(Ptr<NboAttrLog::Out const> const& out) const;
    /// Another adapter of this entity on the same message channel as `adapter`, or null.
    virtual Ptr<ZymNboAttrLogSa>
    zymNboAttrLogSaForMsgChannel(Ptr<ZymNboAttrLogSa> const& adapter) const;
    /// Takes the adapter for `out` from the stream's demultiplexer. It reacts until it is released.
    virtual Ptr<ZymNboAttrLogSa> zymNboAttrLogSaDel(Ptr<NboAttrLog::Out const> const& out);
    /// The id that names this entity on `out`; see `NboAttrLog::Demuxer::idFor`. This runtime has
    /// one way to find it, whatever the three options say.
    std::uint64_t entityId(Ptr<NboAttrLog::Out const> const& out, bool, bool, bool) const;

    /// Calls `visit` with each stream adapter that is attached, active or not. It must detach none.
    /// Defined in <Zym/NboAttrLog/StreamAdapter.h>.
    template <class Visit>
    void forEachStreamAdapter(Visit visit) const;

protected:
    explicit Entity(Name name) noexcept : name_(std::move(name)) {}
    ~Entity() override;

    Name const& storedName() const noexcept { return name_; }

    /// The body of a non-const accessor.
    template <class T>
    T& counted(T& attribute) noexcept {
        zymCountAccess();
        return attribute;
    }

    void handleZeroRef() const noexcept override;

private:
    friend class PtrInterface::NotifieeConst;
    friend class NboAttrLog::Demuxer;

    AttributeId parentAttrId_ = AttrId::none;
    Name name_;
    Entity* parent_ = nullptr;
    std::uint32_t version_ = 0;
    std::uint32_t accessCount_ = 0;
    ListRaw<NotifieeConst> notifiees_;
    PtrInterface::NotifieeConst* attached_ = nullptr;

    // What a demultiplexer must still know of an entity that has no adapter on it.
    std::uint32_t releasedOnDemuxer_ = 0;
    bool madeByCreationRecord_ = false;

    std::uint16_t relinkings_ = 0;
};

/// A notifiee that is in its notifier's list, and so hears its changes, exactly while it is both
/// attached and registered. The two may be done in either order.
class ZYM_API Entity::NotifieeConst : public PtrInterface::NotifieeConst {
public:
    void notifierIs(Ptr<PtrInterface const> const& notifier) override;
    void isRegisteredNotifieeIs(bool registered) const override;

    /// Whether it relays for a stream adapter. Such notifiees stand first in the list.
    bool servesStreamAdapter() const;

    /// This notifiee as `Interface`, that of a derived entity type; null if it is none.
    template <class Interface>
    Interface* zymAs() noexcept {
        if (derivedInterface_ == &typeid(Interface)) [[likely]]
            return static_cast<Interface*>(this);
        return dynamic_cast<Interface*>(this); // Another base of the same object may be one.
    }

protected:
    ~NotifieeConst() override;

    /// Says that this is part of an `interface`, which spares `zymAs` the search.
    void derivedInterfaceIs(std::type_info const& interface) noexcept {
        derivedInterface_ = &interface;
    }
    /// `notifierIs` for an entity that is known to be of this interface's type, or null.
    void attachTo(Entity* entity);

    /// `object` if it is of the entity type that this interface belongs to, otherwise null.
    virtual Entity const* asNotifier(PtrInterface const* object) const = 0;

private:
    friend class ListRaw<NotifieeConst>;

    void link() const;
    void unlink() const noexcept;

    NotifieeConst* listLink_ = nullptr;
    std::type_info const* derivedInterface_ = nullptr;
};

} // namespace Zym
