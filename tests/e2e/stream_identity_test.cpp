// The sound stream as sound servers' mixers show it (pactl, pavucontrol,
// the desktops' settings): named Corvale, with its icon and media role,
// unless the user's own PULSE_PROP says otherwise. Runs on PulseAudio and
// on PipeWire's PulseAudio server.
#include "res/resource.h"
#include "tests/e2e/program/corvale_test.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace e2e {
namespace {

using Properties = std::map<std::string, std::string>;

// The properties of each item `pactl list <kind>` lists, by item.
std::vector<Properties> ListProperties(const std::string& kind, const Environment& environment)
{
    const std::string listing = RunChecked({"pactl", "list", kind}, environment);
    std::vector<Properties> items;
    std::istringstream lines(listing);
    std::string line;
    const std::regex property(R"(^\s+([A-Za-z0-9_.-]+) = \"?(.*?)\"?$)");
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != '\t' && line[0] != ' ') {
            items.emplace_back();
            continue;
        }
        std::smatch match;
        if (!items.empty() && std::regex_match(line, match, property))
            items.back().emplace(match[1], match[2]);
    }
    return items;
}

class StreamIdentityTest : public CorvaleTest {
protected:
    // Plays a tone and gives the program's stream and its client.
    std::pair<Properties, Properties> PlayingStream()
    {
        StartWith({WriteTone("tone.wav", 440.0, 30.0)});
        LocateForm();
        StartListening();
        ClickControl(IDC_PLAY);
        ListenOnceHeard(Sounding);
        const std::string pid = std::to_string(m_program->Pid());
        Properties stream;
        for (const Properties& input : ListProperties("sink-inputs", m_sound.ClientEnvironment()))
            if (input.count("application.process.id") && input.at("application.process.id") == pid)
                stream = input;
        Properties client;
        for (const Properties& item : ListProperties("clients", m_sound.ClientEnvironment()))
            if (item.count("application.process.id") && item.at("application.process.id") == pid)
                client = item;
        std::ofstream saved(m_artifacts / "stream-properties.txt");
        for (const auto& [key, value] : stream)
            saved << key << " = " << value << "\n";
        return {stream, client};
    }
};

TEST_F(StreamIdentityTest, MixersShowTheStreamAsCorvalesWithItsIconAndRole)
{
    const auto [stream, client] = PlayingStream();
    ASSERT_FALSE(stream.empty()) << "no stream of the program";
    EXPECT_EQ(stream.at("application.name"), "Corvale");
    EXPECT_EQ(stream.at("application.icon_name"), "corvale");
    EXPECT_EQ(stream.at("media.role"), "music");
    EXPECT_EQ(client.at("media.role"), "music");
}

TEST_F(StreamIdentityTest, TheUsersOwnPropertiesWin)
{
    m_programEnvironment.Set("PULSE_PROP", "application.icon_name=mine media.role='game'");
    const auto [stream, client] = PlayingStream();
    ASSERT_FALSE(stream.empty()) << "no stream of the program";
    EXPECT_EQ(stream.at("application.icon_name"), "mine");
    EXPECT_EQ(stream.at("application.name"), "Corvale") << "what the user left alone is ours";
    EXPECT_EQ(stream.at("media.role"), "game") << "the stream takes the user's client-wide role";
    EXPECT_EQ(client.at("media.role"), "game");
}

} // namespace
} // namespace e2e
