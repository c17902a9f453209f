// The package's udev rule, read as udev reads it (the keys this rule uses):
// which USB serial devices the user at the seat may open without the
// dialout group.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Device {
    std::string subsystem, bus, vendor, product;
};

// Walks the rule's lines for one device added: match keys (==, !=) on the
// device's subsystem and its USB parent's IDs, GOTO and LABEL, TAG+=.
bool taggedUaccess(const std::vector<std::string>& lines, const Device& d) {
    static const std::regex item(R"re(\s*([A-Z]+(?:\{[A-Za-z]+\})?)\s*(==|!=|\+=|=)\s*"([^"]*)"\s*,?)re");
    std::string skipTo;
    bool tagged = false;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '#') continue;
        std::smatch m;
        std::string rest = line;
        bool matches = true;
        std::string gotoLabel;
        bool tag = false;
        std::map<std::string, std::string> values{{"ACTION", "add"},
                                                  {"SUBSYSTEM", d.subsystem},
                                                  {"SUBSYSTEMS", d.bus},
                                                  {"ATTRS{idVendor}", d.vendor},
                                                  {"ATTRS{idProduct}", d.product}};
        std::string label;
        while (std::regex_search(rest, m, item, std::regex_constants::match_continuous)) {
            const std::string key = m[1], op = m[2], value = m[3];
            if (op == "==" || op == "!=") {
                EXPECT_TRUE(values.count(key)) << "a key the test does not know: " << key;
                if ((values[key] == value) != (op == "==")) matches = false;
            } else if (key == "GOTO") {
                gotoLabel = value;
            } else if (key == "LABEL") {
                label = value;
            } else if (key == "TAG" && op == "+=") {
                tag = value == "uaccess";
            } else {
                ADD_FAILURE() << "an assignment the test does not know: " << m[0];
            }
            rest = m.suffix();
        }
        EXPECT_EQ(rest.find_first_not_of(" \t"), std::string::npos) << "not read: " << line;
        if (!skipTo.empty()) {
            if (label == skipTo) skipTo.clear();
            continue;
        }
        if (!matches) continue;
        if (!gotoLabel.empty()) skipTo = gotoLabel;
        tagged = tagged || tag;
    }
    EXPECT_TRUE(skipTo.empty()) << "no LABEL " << skipTo;
    return tagged;
}

TEST(UdevRule, TheSeatMayOpenTheBoardsAndTheirUsbSerialChipsOnly) {
    std::ifstream in(VARMOLT_SOURCE_DIR "/data/60-varmolt-boards.rules");
    ASSERT_TRUE(in);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const struct {
        Device device;
        bool open;
    } cases[] = {
        {{"tty", "usb", "2341", "0043"}, true},   // Uno
        {{"tty", "usb", "2341", "0042"}, true},   // Mega 2560
        {{"tty", "usb", "2a03", "0043"}, true},   // Uno of the other maker's ID
        {{"tty", "usb", "1a86", "7523"}, true},   // CH340
        {{"tty", "usb", "0403", "6001"}, true},   // FT232R
        {{"tty", "usb", "10c4", "ea60"}, true},   // CP2102
        {{"tty", "usb", "1a86", "e010"}, false},  // another device of the CH340's maker
        {{"tty", "usb", "0403", "6010"}, false},  // FTDI's dual chip, found in programmers
        {{"tty", "usb", "1bc7", "1201"}, false},  // a mobile modem
        {{"tty", "", "", ""}, false},             // the PC's own serial port
        {{"input", "usb", "2341", "0043"}, false},
        {{"usb", "usb", "2341", "0043"}, false},  // the USB device itself, not its serial line
    };
    for (const auto& c : cases)
        EXPECT_EQ(taggedUaccess(lines, c.device), c.open)
            << c.device.subsystem << " " << c.device.vendor << ":" << c.device.product;
}

}  // namespace
