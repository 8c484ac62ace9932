#pragma once

#include <support/Test.h>

#include <functional>

namespace Support {

/// Calls `callback` whenever a slot of `root` comes or goes, for as long as the answer is held. It
/// does not keep `root` alive.
inline Ptr<Fan::Config::Notifiee> onSlotConfig(Ptr<Fan::Config> const& root,
                                               std::function<void(Zym::Name const&)> callback) {
    struct Observer : Fan::Config::Notifiee {
        void onSlotConfig(Zym::Name name) override { call(name); }
        std::function<void(Zym::Name const&)> call;
    };
    auto const observer = observe<Observer>(root);
    observer->call = std::move(callback);
    observer->isWeakReferenceIs(true);
    return observer;
}

} // namespace Support
