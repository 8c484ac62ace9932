#pragma once

#include <Zym/HashMapGeneric.h>
#include <Zym/NboAttrLog/Wire.h>

#include <utility>

namespace Zym::NboAttrLog {

/// What is under way on the input of one entity: a transaction, and a string that has arrived in
/// part. The two are kept apart, so that the end of one never takes the other with it.
class ZYM_API FlowIn : public PtrInterface {
public:
    explicit FlowIn(EntityId entityId) noexcept : entityId_(entityId) {}

    /// The attribute of the open transaction, or 0.
    AttributeId aid() const noexcept { return aid_; }
    void aidIs(AttributeId id) noexcept { aid_ = id; }
    /// Set when the end of that transaction is reached.
    bool handlingTransaction() const noexcept { return handlingTransaction_; }
    void handlingTransactionIs(bool handling) noexcept { handlingTransaction_ = handling; }

    /// The pending string of attribute `id`; null if there is none, or it is another attribute's.
    String8::Iterator* iter(AttributeId id) noexcept {
        return stringAid_ == id ? &string_ : nullptr;
    }
    /// Makes `string` the one pending string.
    void iterIs(AttributeId id, String8::Iterator string) noexcept {
        std::swap(string_, string);
        stringAid_ = id;
    }
    /// Drops the pending string if it is that of `id`.
    void iterDel(AttributeId id) noexcept {
        if (stringAid_ == id)
            iterIs(AttrId::none, {});
    }

    bool concerns(AttributeId id) const noexcept { return id == aid_ || id == stringAid_; }
    bool isIdle() const noexcept { return aid_ == AttrId::none && stringAid_ == AttrId::none; }

    EntityId fwkKey() const noexcept { return entityId_; }
    BucketLink zymBucketLink;

private:
    EntityId entityId_;
    AttributeId aid_ = AttrId::none;
    AttributeId stringAid_ = AttrId::none;
    bool handlingTransaction_ = false;
    String8::Iterator string_;
};

} // namespace Zym::NboAttrLog
