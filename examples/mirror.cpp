// Two processes mirror their trees over a Unix socket.
//
// The *manager* publishes the two configuration trees. The *driver* mirrors them, and answers with
// status trees that refer into them. Then the connection drops, both go on alone, and a second
// connection brings the trees back into line.

#include <ZelmoController.h>
#include <ZelmoSlot.h>
#include <Zym/NboAttrLog/Link.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>

using namespace Hardware;
using Zym::Ptr;
using Zym::NboAttrLog::Link;

namespace {

template <class... Parts>
std::string text(Parts const&... parts) {
    std::ostringstream stream;
    (stream << ... << parts);
    return stream.str();
}

/// Each process has all four trees: two of its own, and two that mirror its peer's.
struct Trees {
    Ptr<Fan::Config> slots = Fan::configFactory("slots");
    Ptr<FanController::Config> controllers = FanController::configFactory("controllers");
    Ptr<Fan::Status> slotStates = Fan::statusFactory("slotStates");
    Ptr<FanController::Status> controllerStates = FanController::statusFactory("controllerStates");
    /// The controller's descriptor refers to this, and it is in no tree.
    Ptr<SmbusDevice> device = Zym::make<SmbusDevice>("chip");

    /// A line for each member of the four roots.
    std::string summary() const {
        std::set<std::string> lines;
        for (auto const& [name, slot] : slots->slotConfig())
            lines.insert(text(slot->fullName(), ": detected by ", slot->detectionType()));
        for (auto const& [name, controller] : controllers->fanController())
            lines.insert(text(controller->fullName(), ": ", controller->fanConfig().size(),
                              " fans on ", controller->ivroDesc()->device()->name()));
        for (auto const& [name, status] : slotStates->slotStatus())
            lines.insert(text(status->fullName(), ": ", status->state(), " in ",
                              status->config()->fullName()));
        for (auto const& [name, status] : controllerStates->fanController())
            lines.insert(text(status->fullName(), ": ", status->state(), ", ", status->resetCount(),
                              " resets"));
        std::string all;
        for (auto const& line : lines)
            all += "    " + line + "\n";
        return all;
    }
};

/// A link has no event loop of its own. This one runs until `done()`, or until the peer has gone.
void run(Link& link, int socket, std::function<bool()> const& done) {
    for (bool moved = true; link.isOpen() && (link.wantsToWrite() || !done());
         moved = link.pump()) {
        auto const events = (link.wantsToRead() ? POLLIN : 0) | (link.wantsToWrite() ? POLLOUT : 0);
        pollfd watch{socket, static_cast<short>(events), 0};
        if (!moved && poll(&watch, 1, 10'000) == 0)
            throw std::runtime_error("the peer has fallen silent");
    }
    if (!link.error().empty() || link.failures() != 0)
        throw std::runtime_error(text("the link failed: ", link.error()));
}

// The driver

/// An observer derives from the `NotifieeConst` of the type that it observes. This one gives every
/// slot that the manager configures a status.
class SlotDriver : public Fan::Config::NotifieeConst {
public:
    explicit SlotDriver(Trees const& trees) : states_(trees.slotStates) {
        notifierIs(trees.slots);
        isRegisteredNotifieeIs(true);
    }

    void onSlotConfig(Zym::Name name) override {
        auto const slot = notifier()->slotConfig(name);
        std::cout << text("driver:  ", name, slot ? " is configured\n" : " is gone\n");
        if (slot)
            states_->slotStatusIs(name, slot)->stateIs(Fan::SlotStatus::present);
        else
            states_->slotStatusDel(name);
    }

private:
    Ptr<Fan::Status> states_;
};

class ControllerDriver : public FanController::Config::NotifieeConst {
public:
    explicit ControllerDriver(Trees const& trees) : states_(trees.controllerStates) {
        notifierIs(trees.controllers);
        isRegisteredNotifieeIs(true);
    }

    void onFanController(Zym::Name name) override {
        auto const config = notifier()->fanController(name);
        std::cout << text("driver:  ", name, config ? " is configured\n" : " is gone\n");
        if (config)
            states_->fanControllerIs(name, config)
                ->stateIs(FanController::SmbusControllerStatus::initialized);
        else
            states_->fanControllerDel(name);
    }

private:
    Ptr<FanController::Status> states_;
};

/// Serves one connection until the manager closes it.
void serve(Trees const& trees, int socket) {
    Link link(socket, Link::Side::second);
    link.mirror(trees.slots);
    link.mirror(trees.controllers);
    // An entity without a parent is made anew on each link. The descriptor, which is constructed
    // from the device, would then be replaced at a reconnect; so would the controller, and with it
    // the status and its count of resets. Naming the device keeps them all.
    link.mirror(trees.device);
    link.publish(trees.slotStates);
    link.publish(trees.controllerStates);
    run(link, socket, [] { return false; });
    close(socket);
}

std::string driver(std::array<int, 2> connections) {
    Trees const trees;
    // An entity does not keep its observers alive.
    auto const slots = Zym::make<SlotDriver>(trees);
    auto const controllers = Zym::make<ControllerDriver>(trees);

    serve(trees, connections[0]);
    std::cout << "driver:  the connection is down; meanwhile the controller resets\n";
    trees.controllerStates->fanController("front")->resetCountIs(1);
    auto const before = trees.controllers->fanController("front");
    serve(trees, connections[1]);
    if (trees.controllers->fanController("front") != before)
        throw std::runtime_error("the reconnect has replaced the controller");
    std::cout << "driver:  the controller is still the same object\n";
    return trees.summary();
}

// The manager

void addFan(FanController::SmbusControllerConfig& controller, std::uint8_t id) {
    using namespace FanController;
    auto const fan = controller.fanConfigIs("Fan", FanId(id), FanConfigGroupId(0), /*maxRpm=*/9000,
                                            2, nullptr, nullptr, /*dualFan=*/false, 0, 0, nullptr);
    fan->expectedFanRpmRangeIs({/*pwm=*/128, 3500, 5500, 3500, 5500});
}

/// Keeps one connection until the driver has answered for every slot, and reports so many resets.
void manage(Trees const& trees, int socket, unsigned resets) {
    Link link(socket, Link::Side::first);
    link.publish(trees.slots);
    link.publish(trees.controllers);
    link.mirror(trees.slotStates);
    link.mirror(trees.controllerStates);
    run(link, socket, [&] {
        for (auto const& [name, slot] : trees.slots->slotConfig()) {
            auto const status = trees.slotStates->slotStatus(name);
            if (!status || status->config() != slot || status->state() != Fan::SlotStatus::present)
                return false;
        }
        auto const controller = trees.controllerStates->fanController("front");
        return trees.slotStates->slotStatus().size() == trees.slots->slotConfig().size() &&
               controller &&
               controller->state() == FanController::SmbusControllerStatus::initialized &&
               controller->resetCount() == resets;
    });
    // All is written. The driver's link ends when it reads the end of this stream, after it has
    // written out what it has buffered; this one ends at the driver's.
    shutdown(socket, SHUT_WR);
    run(link, socket, [] { return false; });
    close(socket);
}

std::string manager(std::array<int, 2> connections) {
    Trees const trees;
    trees.slots->slotConfigIs("slot1")->detectionTypeIs(Fan::SlotConfig::dmSeeprom);
    trees.slots->slotConfigIs("slot2")->detectionTypeIs(Fan::SlotConfig::dmPresentPin);
    auto const descriptor = trees.controllers->ivroDescIs(
        "front", trees.device, OrlixAccelId(0), SmbusId(1), SmbusDeviceId(0x60), addrOneByte, false,
        delayNone, delayNone, false, timeoutDefault, OrlixAgentId(0));
    auto const controller =
        trees.controllers->fanControllerIs("front", "FC-8", descriptor, Fru::GenerationId(1));
    addFan(*controller, 1);

    // A generic interface hears and reaches attributes by id and name, whatever the type.
    auto const states = Zym::box(trees.slotStates);
    states->listenerIs([&](Zym::AttributeId id, Ptr<Zym::GenericIf> const& key) {
        std::cout << text("manager: ", states->attributeString(id), " ", key->strRep(),
                          " has changed\n");
    });

    manage(trees, connections[0], 0);
    std::cout
        << "manager: the connection is down; meanwhile slot3 replaces slot2, and a fan is added\n";
    trees.slots->slotConfigDel("slot2");
    trees.slots->slotConfigIs("slot3")->detectionTypeIs(Fan::SlotConfig::dmSystem);
    addFan(*controller, 2);
    manage(trees, connections[1], 1);
    return trees.summary();
}

std::array<int, 2> socketPair(int options) {
    std::array<int, 2> ends{};
    if (socketpair(AF_UNIX, options, 0, ends.data()) != 0)
        throw std::runtime_error("socketpair failed");
    return ends;
}

} // namespace

int main() try {
    std::cout << std::unitbuf;
    auto const first = socketPair(SOCK_STREAM | SOCK_NONBLOCK);
    auto const second = socketPair(SOCK_STREAM | SOCK_NONBLOCK);
    auto const report = socketPair(SOCK_SEQPACKET); // Only so that the two can be compared.

    // Each process closes the other's ends, so that closing its own ends the connection.
    if (fork() == 0) {
        for (int const end : {first[0], second[0], report[0]})
            close(end);
        auto const summary = driver({first[1], second[1]});
        return write(report[1], summary.data(), summary.size()) < 0 ? 1 : 0;
    }
    for (int const end : {first[1], second[1], report[1]})
        close(end);
    auto const ours = manager({first[0], second[0]});
    std::array<char, 4096> theirs{};
    bool const agree =
        read(report[0], theirs.data(), theirs.size() - 1) > 0 && ours == theirs.data();
    wait(nullptr);

    std::cout << "\nThe manager has:\n"
              << ours << "The driver has:\n"
              << theirs.data() << (agree ? "The trees agree.\n" : "THE TREES DIFFER.\n");
    return agree ? 0 : 1;
} catch (std::exception const& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
