#pragma once

#include <support/Trees.h>

#include <Zym/Dir.h>

#include <gmock/gmock.h>

namespace Support {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The message of the `E` that `work` throws.
template <class E, class Work>
std::string messageOf(Work work) {
    try {
        work();
    } catch (E const& error) {
        return std::string(error.message().view());
    }
    return "(nothing was thrown)";
}

/// Attaches and registers a new notifiee.
template <class Notifiee, class... Arguments>
Ptr<Notifiee> observe(Ptr<Zym::Entity> const& entity, Arguments&&... arguments) {
    auto notifiee = make<Notifiee>(std::forward<Arguments>(arguments)...);
    notifiee->notifierIs(entity);
    notifiee->isRegisteredNotifieeIs(true);
    return notifiee;
}

/// Every test that uses it must leave as many counted objects as it found.
class LeakChecked : public testing::Test {
protected:
    ~LeakChecked() override { EXPECT_EQ(Zym::VFPtrInterface::liveObjects(), live_); }

private:
    std::size_t live_ = (Zym::Dir::root(), Zym::VFPtrInterface::liveObjects());
};

} // namespace Support

#define EXPECT_MESSAGE(Exception, statement, matcher)                                              \
    EXPECT_THAT(Support::messageOf<Exception>([&] { statement; }), matcher)
