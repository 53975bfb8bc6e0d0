// The sound stream's properties as they reach libpulse's environment and
// the stream itself: the keys a user's property list names, and ours added
// only where the user named none.
#include "platform/dsound/stream_properties.h"

#include <gtest/gtest.h>

namespace {

using dsound::ComposePulseEnvironment;
using dsound::PropertyListKeys;
using dsound::PulseProperty;

TEST(StreamProperties, TheKeysOfAPropertyListAreFoundWhateverTheQuoting)
{
    struct Case {
        const char* list;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"", {}},
        {"media.role=game", {"media.role"}},
        {"  application.icon_name='my icon'\tmedia.role=\"a b\" x-y_z=1 ",
         {"application.icon_name", "media.role", "x-y_z"}},
        {"a=1 broken b=2", {"a"}},
        {"a='never closed b=2", {"a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyListKeys(c.list), c.keys) << c.list;
}

TEST(StreamProperties, OursGoInFrontOfTheUsersAndOnlyWhereTheUserSetNone)
{
    const std::vector<PulseProperty> ours = {{"application.name", "Corvale", true},
                                             {"application.icon_name", "corvale", false},
                                             {"media.role", "music", false}};
    const auto none = ComposePulseEnvironment(ours, {}, "", "");
    EXPECT_EQ(none.prop, "application.icon_name='corvale' media.role='music' ");
    EXPECT_EQ(none.propOverride, "application.name='Corvale' ");

    const auto users =
        ComposePulseEnvironment(ours, {"media.role", "application.name"}, "media.role=game", "application.name=Mine");
    EXPECT_EQ(users.prop, "application.icon_name='corvale' media.role=game");
    EXPECT_EQ(users.propOverride, "application.name=Mine");
}

// The server gives a stream the client's value only for keys the stream
// lacks: the stream carries our media keys where the user set none, and
// none of the client's own.
TEST(StreamProperties, TheStreamCarriesOnlyTheMediaKeysTheUserLeftAlone)
{
    const std::vector<PulseProperty> ours = {
        {"application.name", "Corvale", true}, {"media.role", "music", false}, {"media.software", "Corvale", false}};
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(dsound::StreamsOwnProperties(ours, {}), (Pairs{{"media.role", "music"}, {"media.software", "Corvale"}}));
    EXPECT_EQ(dsound::StreamsOwnProperties(ours, {"media.role"}), (Pairs{{"media.software", "Corvale"}}));
}

TEST(StreamProperties, AValueHoldingAQuoteIsQuotedWithTheOther)
{
    EXPECT_EQ(dsound::QuotedPropertyValue("it's"), "\"it's\"");
    EXPECT_EQ(dsound::QuotedPropertyValue("plain"), "'plain'");
}

} // namespace
