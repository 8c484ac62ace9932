#pragma once

#include <Zym/Entity.h>
#include <Zym/HashMap.h>

#include <string_view>

namespace Zym {

/// A directory of root entities. A root that is filed in `Dir::root()`, and everything below it,
/// can be found by its path.
class ZYM_API Dir : public Entity {
public:
    /// Holds one filed entity.
    class Entry : public PtrInterface {
    public:
        /// The state in which a peer has reported the entity to be in sync.
        static constexpr int synchronised = 3;

        explicit Entry(Ptr<Entity> entity) : entity_(std::move(entity)), name_(entity_->name()) {}

        Ptr<Entity> const& entity() const noexcept { return entity_; }
        int state() const noexcept { return state_; }
        virtual void stateIs(int state) { state_ = state; }

        Name const& fwkKey() const noexcept { return name_; }
        BucketLink zymBucketLink;

    private:
        Ptr<Entity> entity_;
        Name name_;
        int state_ = 0;
    };

    explicit Dir(Name name) noexcept : Entity(std::move(name)) {}

    /// The directory at which paths start. It is never destroyed.
    static Dir* root();
    /// The entity that a `uriPath()` leads to; null if there is none.
    static Ptr<Entity> resolve(std::string_view path);

    /// Null if nothing is filed under `name`.
    Ptr<Entry> entry(Name const& name) const { return entries_.find(name); }
    /// Files `entity` under its name and becomes its parent. Raises `RangeException` for an entity
    /// that has a parent, and `NameInUseException` if the name is taken.
    Ptr<Entry> entryIs(Ptr<Entity> const& entity);
    /// Answers the entity that was filed under `name`, or null.
    Ptr<Entity> entryDel(Name const& name);

protected:
    ~Dir() override;

private:
    HashMap<Entry, Name> entries_;
};

} // namespace Zym
