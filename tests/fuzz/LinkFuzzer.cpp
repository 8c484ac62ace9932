// A link between a program and a hostile peer. The input is a script for the two: how the trees are
// shared, and then step by step what the peer sends, whether it reads, and what the program does.

#include <fuzz/Forger.h>
#include <fuzz/Fuzzer.h>
#include <simulation/Changes.h>
#include <support/MemoryPipe.h>

#include <Zym/NboAttrLog/In.h>
#include <Zym/ScopedValue.h>

#include <bitset>

namespace {

using namespace Support;
using namespace Zym::NboAttrLog;
using Fuzz::require;
using Zym::Entity;
using Zym::EntityId;
namespace Flag = Zym::Flag;

constexpr auto slotConfig = Fan::Config::Schema::SlotConfig::id;
constexpr auto unlimited = std::numeric_limits<std::size_t>::max();

/// A run ends when it has done so much work: at the same step on every machine, and soon.
constexpr std::size_t budget = 5000;

/// What it takes to reach a limit lies far beyond the budget. A few runs end with one of these.
enum class Flood { none, deletions, releases, keeps, markers, idsInStrides, collidingIds, kinds };
constexpr auto floods = static_cast<unsigned>(Flood::kinds);

/// A member that a fingerprint leaves out, and its owner, whose own version it leaves out too.
/// The member's neighbour in its bucket counts one change more, for that is what its leaving costs.
struct Gone {
    Entity const* owner = nullptr;
    Entity const* member = nullptr;
    Entity const* relinked = nullptr;
};

/// Differs after any change of `entity`, or of a member below it, but for what is `gone`.
std::size_t fingerprint(Entity const& entity, Gone const& gone = {}) {
    auto const version = entity.version() + (&entity == gone.relinked ? 1 : 0);
    auto print = reinterpret_cast<std::uintptr_t>(&entity) + (&entity == gone.owner ? 0 : version);
    entity.fwkType()->forEachHeld(entity, [&](Entity const& held, bool isMember) {
        if (isMember && &held != gone.member)
            print = print * 1'000'003 + fingerprint(held, gone);
    });
    return print;
}

template <class... E>
using TypeList = Zym::Model::List<std::type_identity<E>...>;
using Owners = TypeList<Fan::Config, Fan::Status, FanController::Config, FanController::Status,
                        FanController::ControllerConfig, FanController::SmbusControllerConfig,
                        FanController::SmbusControllerStatus>;

/// Calls `visit` with each collection of `owner` that owns its members, and `owner` as the type
/// that has it.
template <class Visit>
void forEachOwningCollection(Entity const& owner, Visit const& visit) {
    using namespace Zym::Model;
    forEach(Owners(), [&]<class E>(std::type_identity<E>) {
        if (auto const* const typed = dynamic_cast<E const*>(&owner))
            forEach(select(EveryAttribute<E>(), isOwning),
                    [&]<class A>(A collection) { visit(collection, *typed); });
    });
}

/// The member whose link in their bucket's chain leads to `member`, in a collection of `owner`:
/// when `member` leaves, that link moves on to the next one, which counts as a change of it.
Entity const* chainPredecessorOf(Entity const& owner, Entity const& member) {
    Entity const* predecessor = nullptr;
    forEachOwningCollection(owner, [&]<class A>(A, auto const& typed) {
        // The map of a collection of pins holds entries, whose links count nothing.
        if constexpr (A::kind == Zym::Model::Kind::children)
            if (member.parentAttrId() == A::id)
                for (auto const& [key, child] : A::of(typed))
                    if (child->zymBucketLink.next() == &member)
                        predecessor = child.get();
    });
    return predecessor;
}

/// Whether the link reads a record with `header` for `addressee` as an announcement, whatever its
/// code and however it ends. A wrapped one may be, depending on its candidates.
bool readsAsAnnouncement(Entity const& addressee, MsgHeader const& header) {
    auto const id = header.attributeId;
    if (header.code == marker)
        return false;
    if (id == Zym::AttrId::wrapped || id == -Zym::AttrId::wrapped)
        return true;
    bool isOwning = false;
    forEachOwningCollection(addressee,
                            [&]<class A>(A, auto const&) { isOwning = isOwning || A::id == id; });
    return isOwning;
}

/// Holds for any map of ids that a run builds before a flood.
bool isOfFirstBucket(EntityId id) { return id.hash() % 4096 == 0; }

class Run {
public:
    explicit Run(std::span<std::uint8_t const> input) : choices_(input) {}

    void play() {
        trees_.populate();
        trees_.slots->fanIdToFanTrayIs(looseKey, loose_);
        for (std::size_t tree = 0; tree < trees && link_.isOpen(); ++tree)
            share(tree);
        // A flood is slow, so it is kept from the long scripts, which are the most fruitful.
        for (std::size_t steps = flood_ == Flood::none ? budget : choices_.below(4);
             steps != 0 && goesOn() && !choices_.atEnd(); --steps)
            choices_.oneIn(32) ? burst() : step();
        flood();

        // Whatever came, the trees and the link are still usable.
        toPeer_->capacity = unlimited;
        changes_.forget();
        trees_.empty();
        settle();
        fromPeer_->ended = true;
        settle();
    }

private:
    static constexpr std::size_t trees = 4;
    static constexpr std::uint8_t looseKey = 77;
    using TreeSet = std::bitset<trees>;

    bool goesOn() const { return link_.isOpen() && work_ < budget; }
    /// More than there have ever been at once, apart from those that only wait for their release.
    std::size_t entities() const { return made_ + forger_.idsDrawn(); }

    void step() {
        ++work_;
        switch (choices_.below(8)) {
        case 7:
            return act();
        case 6:
            return choices_.oneIn(4) ? changeReading() : void(pump());
        default:
            return isInBurst_ ? send(forger_.anyRecord()) : sendAndCheck(forger_.anyRecord());
        }
    }

    /// Takes the next few steps again and again. The link gets their records in bulk.
    void burst() {
        auto const before = protectedState();
        auto const actsBefore = acts_;
        auto const steps = 1 + choices_.below(3);
        auto rounds = 2U << choices_.below(8);
        isInBurst_ = true;
        for (auto const start = choices_.position; rounds != 0 && goesOn(); --rounds) {
            choices_.position = start;
            for (unsigned taken = 0; taken < steps && goesOn(); ++taken)
                step();
        }
        isInBurst_ = false;
        settle();
        require(acts_ != actsBefore || protectedState() == before,
                "a protected tree stays as it is");
    }

    // The floods

    void flood() {
        switch (flood_) {
        case Flood::deletions:
            return repeat(entities() + maxUnansweredReleases, [&] { addAndRemoveSlot(), pump(); });
        case Flood::releases:
            return floodWithoutReading(Zym::AttrId::release);
        case Flood::keeps:
            return floodWithoutReading(Zym::AttrId::keep);
        case Flood::markers:
            return floodWithMarkers();
        case Flood::idsInStrides:
            announceSlots(std::uint64_t{1} << choices_.among({16, 8, 32, 40}),
                          [](EntityId) { return true; });
            return require(link_.error().view().find("maxBucketLength") == std::string_view::npos,
                           "ids in strides do not collide");
        case Flood::collidingIds:
            return require(announceSlots(1, isOfFirstBucket) <= maxBucketLength,
                           "a bucket holds only so many ids");
        default:
            return;
        }
    }

    void repeat(std::size_t rounds, auto action) {
        while (rounds-- != 0 && link_.isOpen())
            action();
    }

    void floodWithoutReading(Zym::AttributeId kind) {
        addAndRemoveSlot();
        pump();
        toPeer_->capacity = 0;
        auto const bytes = framed(forger_.releaseRecord(kind));
        repeat(3 * maxUnreadReleaseRecords, [&] { deliver(bytes), pump(); });
    }

    void floodWithMarkers() {
        constexpr std::size_t slots = 128;
        repeat(slots, [&] { addSlot(); });
        auto const kind = choices_.among({begins, ends});
        auto const bytes = framed(markerOf(forger_.idOf(trees_.slots.get()), slotConfig, kind));
        repeat(3 * maxMembersPerPump / 2 / slots, [&] { deliver(bytes); });
        settle();
    }

    /// Announces more slots than fit into one bucket, and answers how many the link has taken.
    std::size_t announceSlots(std::uint64_t stride, auto isWanted) {
        auto const root = forger_.idOf(trees_.slots.get());
        std::vector<EntityId> ids;
        std::uint64_t number = 1000;
        repeat(2 * maxBucketLength, [&] {
            while (!isWanted(EntityId::fromNumber(++number * stride, false)))
                continue;
            auto const id = ids.emplace_back(EntityId::fromNumber(number * stride, false));
            deliver(framed({root, slotConfig, bytesOf(std::to_string(number), id), announcement}));
        });
        made_ += ids.size();
        settle();
        std::erase_if(ids, [&](EntityId id) { return !demuxer_.reactor(id); });
        return ids.size();
    }

    // The peer

    void changeReading() {
        toPeer_->capacity = choices_.among<std::size_t>({0, 0, 100, unlimited});
        toPeer_->ended |= choices_.oneIn(32);
    }

    void send(Record const& record) { send(damaged(unframed(record))); }
    /// The header and payload of a record, as the link gets them: damaged now and then.
    std::string damaged(std::string bytes) {
        if (choices_.oneIn(32))
            damage(bytes);
        return bytes;
    }
    void send(std::string const& unframedBytes) {
        auto bytes = bytesOf(unframedBytes);
        if (choices_.oneIn(128)) {
            damage(bytes);
            isFramed_ = false;
        }
        deliver(bytes);
        work_ += 15;
    }

    void deliver(std::string const& bytes) {
        fromPeer_->bytes.insert(fromPeer_->bytes.end(), bytes.begin(), bytes.end());
    }

    void damage(std::string& bytes) {
        auto const at = choices_.below(bytes.size());
        if (choices_.oneIn(2))
            bytes.resize(bytes.size() - 1 - at);
        else
            bytes[at] = static_cast<char>(choices_.byte());
    }

    void sendAndCheck(Record const& record) {
        // The record as the link gets it.
        auto const bytes = damaged(unframed(record));
        std::vector<std::uint8_t> received(bytes.begin(), bytes.end());
        auto const header = received.size() < headerSize
                                ? std::nullopt
                                : std::optional(loadHeader(received.data()));
        auto* const addressee = header ? forger_.entityOf(header->entityId) : nullptr;

        // The addressee need not be in a tree. Held by its top, it outlasts the link unchanged.
        Ptr<Entity> top = addressee;
        while (top && top->parent())
            top = top->parent();
        auto const state = [&](Gone const& gone = {}) {
            return std::pair(stateOf(~TreeSet(), gone), top ? fingerprint(*top, gone) : 0);
        };
        auto const before = state();
        // A refused announcement, whatever its form, still takes out of its collection a member
        // that the peer has deleted: the one other change that it may make. Such a member is
        // unbound on the link, as its id has been released, or one on its own is bound to another
        // id than the one that it names; its owner is bound.
        struct Released {
            Ptr<Entity> member;
            Entity const* owner;
            decltype(before) stateWithout;
        };
        std::vector<Released> released;
        if (addressee && readsAsAnnouncement(*addressee, *header))
            forEachReplaced(
                top.get(), demuxer_.madeKnownBy(*header, Bytes(received).subspan(headerSize)).id,
                [&](Entity& member, Entity const& owner) {
                    auto const* const relinked = chainPredecessorOf(owner, member);
                    released.push_back({&member, &owner, state({&owner, &member, relinked})});
                });
        auto const protectedBefore = protectedState();
        auto const failures = link_.failures();

        send(bytes);
        do
            pump();
        while (link_.isOpen() && !fromPeer_->bytes.empty());

        require(protectedState() == protectedBefore, "a protected tree stays as it is");
        bool const wasRefused = link_.failures() != failures || !link_.error().empty();
        if (!wasRefused || !isFramed_ || state() == before)
            return;
        auto const left = std::ranges::find_if(
            released, [](Released const& one) { return one.member->parent().get() != one.owner; });
        require(left != released.end() &&
                    state({left->owner, left->member.get()}) == left->stateWithout,
                "no record is applied in part");
    }

    /// Calls `visit` with each member below an owner that the link binds, in the trees and below
    /// `top`, that the link does not bind, or binds to another id than `announced`, if that is one.
    template <class Visit>
    void forEachReplaced(Entity* top, EntityId announced, Visit const& visit) {
        auto const& out = demuxer_.out();
        auto const walk = [&](auto const& self, Entity& entity) -> void {
            bool const isBound = entity.zymNboAttrLogSa(out) != nullptr;
            entity.fwkType()->forEachHeld(entity, [&](Entity const& held, bool isMember) {
                if (!isMember)
                    return;
                auto& member = const_cast<Entity&>(held);
                auto const adapter = member.zymNboAttrLogSa(out);
                if (isBound &&
                    (!adapter || (announced.isAssigned() && adapter->entityId() != announced)))
                    visit(member, entity);
                self(self, member);
            });
        };
        auto const& roots = trees_.roots();
        for (auto const& root : roots)
            walk(walk, *root);
        if (top && std::ranges::find(roots, top) == roots.end())
            walk(walk, *top);
    }

    // The program

    Zym::Zym_BitSet anyAccess() {
        return choices_.among({0U, Flag::readOnlyProxy, 0U, Flag::readOnlyProxy, Flag::readOnly});
    }

    void share(std::size_t tree) {
        auto const root = trees_.roots()[tree];
        auto const access = anyAccess();
        auto const way = choices_.below(8);
        if (way < 5) {
            publish(tree, access);
        } else if (way < 7) {
            link_.mirror(root, access);
            protected_[tree] = access.hasAny(Flag::readOnlyProxy);
            if (!choices_.oneIn(4))
                sendAndCheck(forger_.creationOf(*root));
        }
    }

    void publish(std::size_t tree, Zym::Zym_BitSet access) {
        try {
            link_.publish(trees_.roots()[tree], access);
            protected_[tree] = access.hasAny(Flag::readOnlyProxy);
        } catch (Zym::NameInUseException const&) { // A root that it replaces is still held.
        }
    }

    void addSlot() { trees_.slots->slotConfigIs(std::to_string(made_++)); }
    void addAndRemoveSlot() { trees_.slots->slotConfigDel(trees_.slots->slotConfigIs("")->name()); }

    void act() {
        ++acts_;
        work_ += 15;
        auto const tree = choices_.below(trees);
        switch (choices_.below(12)) {
        case 0:
            return addAndRemoveSlot();
        case 1:
            return addSlot();
        case 2:
            return trees_.empty(trees_.roots()[tree]);
        case 3:
            if (auto* const entity = forger_.anyEntity())
                changes_.remember(entity);
            return;
        case 4:
            return changes_.forget();
        case 5:
            return publish(tree, anyAccess());
        case 6:
            ++made_;
            trees_.slots = Fan::configFactory("slots");
            protected_[0] = false;
            return publish(0, anyAccess());
        default:
            work_ += entities();
            made_ += 16;
            random_ = Simulation::Random(choices_.byte());
            return changes_.changeOne(std::array{trees_.roots()[tree]});
        }
    }

    // The link, and what it promises

    bool pump() {
        bool const wasDue = link_.wantsToWrite() || !fromPeer_->bytes.empty() || fromPeer_->ended;
        auto const walkedBefore = demuxer_.membersWalked();
        bool const progress = link_.pump();
        auto const walked = demuxer_.membersWalked() - walkedBefore;
        work_ += 1 + walked / 4 + toPeer_->bytes.size() / 256;
        toPeer_->bytes.clear();

        require(wasDue || !progress, "a link that has something to do asks for a pump");
        // The record that uses up the share is applied in full, and a map has spare buckets.
        require(walked <= maxMembersPerPump + 4 * entities(), "a pump walks only its share");
        require(demuxer_.reactors() <= entities() + maxUnansweredReleases,
                "unanswered releases pin only so many entities");

        constexpr auto releaseSize = lengthSize + headerSize + 2 * sizeof(std::uint64_t);
        constexpr auto releaseRecords = maxUnreadReleaseRecords + maxUnansweredReleases;
        require(demuxer_.out()->pending().size() <=
                    softLimit_ + Out::stringReserve + releaseRecords * releaseSize,
                "the out buffer is bounded");
        return progress;
    }

    /// A peer that reads slowly takes everything meanwhile, or a long string would need many
    /// rounds.
    void settle() {
        Zym::ScopedValue const reading(toPeer_->capacity, toPeer_->capacity == 0 ? 0 : unlimited);
        for (std::size_t round = 0; pump(); ++round)
            require(round < 100 * entities(), "the link falls quiet");
        require(toPeer_->capacity == 0 || !link_.wantsToWrite(), "a quiet link asks for no pump");
    }

    std::size_t stateOf(TreeSet which, Gone const& gone = {}) {
        work_ += entities() / 8;
        std::size_t print = 0;
        for (std::size_t tree = 0; tree < trees; ++tree)
            print += which[tree] ? fingerprint(*trees_.roots()[tree], gone) : 0;
        return print;
    }
    std::size_t protectedState() {
        bool const withLoose = protected_[0] && trees_.slots->fanIdToFanTray(looseKey) == loose_;
        return stateOf(protected_) + (withLoose ? fingerprint(*loose_) : 0);
    }

    Fuzz::Choices choices_;
    Flood const flood_ = choices_.oneIn(256) ? Flood(choices_.below(floods)) : Flood::none;
    std::size_t const softLimit_ = choices_.among<std::size_t>({Out::defaultSoftLimit, 1, 500});

    Trees trees_;
    /// It is no member of `trees_.slots`, which refers to it under `looseKey`.
    Ptr<Fan::SupportedFanTray> const loose_ = make<Fan::SupportedFanTray>("loose");
    TreeSet protected_;
    Simulation::Random random_{0};
    Simulation::Changes changes_{random_, trees_, choices_.oneIn(8)};

    std::shared_ptr<Pipe> const fromPeer_ = std::make_shared<Pipe>();
    std::shared_ptr<Pipe> const toPeer_ = std::make_shared<Pipe>();
    Link link_{std::make_unique<PipeTransport>(fromPeer_, toPeer_), Link::Side::second, softLimit_};
    Demuxer const& demuxer_ = *link_.demuxer();
    Fuzz::Forger forger_{choices_, demuxer_, trees_};

    std::size_t work_ = 0, acts_ = 0;
    std::size_t made_ = 64;
    bool isInBurst_ = false;
    bool isFramed_ = true; ///< The link still finds the records where the peer has put them.
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    for (unsigned flood = 0; flood < floods; ++flood)
        Fuzz::addSeed(std::string{'\xff', static_cast<char>(flood)});
    Simulation::Random random(1);
    for (int seed = 0; seed < 100; ++seed) {
        std::string script(300, 0);
        std::generate(script.begin(), script.end(), [&] { return random.below(256); });
        Fuzz::addSeed(script);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const live = Zym::VFPtrInterface::liveObjects();
    Run({data, size}).play();
    require(Zym::VFPtrInterface::liveObjects() == live, "no object is left behind");
    return 0;
}
