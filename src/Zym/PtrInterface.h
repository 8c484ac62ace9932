#pragma once

#include <Zym/Export.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Zym {

class ZymType;

/// The memory and the counting discipline behind every counted object.
class ZYM_API VFPtrInterface {
public:
    /// While set, reference counts change atomically. Nothing else is made thread-safe by it.
    static bool enableThreadSafePointers;

    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;

    /// How many counted objects exist.
    static std::size_t liveObjects() noexcept;

    /// Adds `delta`, modulo 2^32, to a reference count and answers the sum.
    static std::uint32_t countAdd(std::uint32_t& count, std::uint32_t delta) noexcept {
        if (enableThreadSafePointers) [[unlikely]]
            return std::atomic_ref(count).fetch_add(delta, std::memory_order_acq_rel) + delta;
        return count += delta;
    }
};

/// The base of every counted object. Such an object lives on the heap, is held through `Ptr` and
/// is destroyed when the last one lets go. A raw pointer to it never owns.
class ZYM_API PtrInterface : public VFPtrInterface {
public:
    class NotifieeConst;
    class Notifiee;
    class ConstructionHold;

    PtrInterface(PtrInterface const&) = delete;
    PtrInterface& operator=(PtrInterface const&) = delete;

    static ZymType* _fwkType();
    virtual ZymType* fwkType() const;

    std::uint32_t references() const noexcept { return word_ & countMask; }
    void referencesInc() const noexcept { countAdd(word_, 1); }
    void referencesDec() const noexcept {
        if ((countAdd(word_, -1U) & (countMask | dyingBit)) == 0)
            handleZeroRef();
    }
    /// Takes a count that is never given back.
    void referencesLeak() const noexcept { referencesInc(); }

    /// True from the zero-references event on. A `Ptr` to a dying object may be taken, and does not
    /// destroy it again, but once the destructor runs it must not outlive the object.
    bool isDying() const noexcept { return (word_ & dyingBit) != 0; }

    bool hasNotificationActive() const noexcept { return (word_ & activeBit) != 0; }
    virtual void hasNotificationActiveIs(bool active) { bitIs(activeBit, active); }

    /// A mark for whoever sweeps a collection; it has no effect on the object's life.
    bool zymMarkedForDeletion() const noexcept { return (word_ & markedBit) != 0; }
    void zymMarkedForDeletionIs(bool marked) const noexcept { bitIs(markedBit, marked); }

    /// Called by the runtime just before an observed entity is destroyed.
    virtual void zeroReferencesIs(bool /*zero*/) {}

protected:
    PtrInterface() noexcept = default;
    virtual ~PtrInterface() = default;

    /// Destroys the object, whose last reference has gone.
    virtual void handleZeroRef() const noexcept;
    void dyingIs(bool dying) const noexcept { bitIs(dyingBit, dying); }

private:
    static constexpr std::uint32_t countMask = (1U << 29) - 1;
    static constexpr std::uint32_t activeBit = 1U << 29;
    static constexpr std::uint32_t dyingBit = 1U << 30;
    static constexpr std::uint32_t markedBit = 1U << 31;

    void bitIs(std::uint32_t bit, bool set) const noexcept {
        if (((word_ & bit) != 0) != set)
            countAdd(word_, set ? bit : -bit);
    }

    mutable std::uint32_t word_ = 0;
};

/// Lets `Ptr`s to an object come and go while it may still be under construction, with no holder
/// yet: unlike a `Ptr`, the hold never destroys what it held.
class PtrInterface::ConstructionHold {
public:
    explicit ConstructionHold(PtrInterface const& object) noexcept : object_(object) {
        object_.referencesInc();
    }
    ConstructionHold(ConstructionHold const&) = delete;
    ConstructionHold& operator=(ConstructionHold const&) = delete;
    ~ConstructionHold() { countAdd(object_.word_, -1U); }

private:
    PtrInterface const& object_;
};

} // namespace Zym
