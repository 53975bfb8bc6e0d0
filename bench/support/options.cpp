/*
 * Splits the arguments into name and value pairs once, at construction, and leaves the values as
 * text. The typed getters look a name up and convert on request, so a malformed number throws only
 * when it is asked for.
 */
#include "bench/support/options.h"

#include <sstream>
#include <stdexcept>

namespace bench {

Options::Options(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto equals = argument.find('=');
        if (argument.rfind("--", 0) != 0 || equals == std::string::npos)
            throw std::invalid_argument("expected --name=value, got " + argument);
        // For "--rounds=7" the equals sign is at 8, so the name is the 6 characters from 2,
        // "rounds", and the value is "7". Later equals signs stay in the value.
        m_values.emplace_back(argument.substr(2, equals - 2), argument.substr(equals + 1));
    }
}

const std::string* Options::Find(const std::string& name) const
{
    // The first match wins when a name is given twice.
    for (const auto& [key, value] : m_values)
        if (key == name)
            return &value;
    return nullptr;
}

double Options::Number(const std::string& name, double fallback) const
{
    const std::string* value = Find(name);
    return value ? std::stod(*value) : fallback;
}

std::string Options::Text(const std::string& name, const std::string& fallback) const
{
    const std::string* value = Find(name);
    return value ? *value : fallback;
}

std::vector<int> Options::Integers(const std::string& name, const std::vector<int>& fallback) const
{
    const std::string* value = Find(name);
    if (!value)
        return fallback;
    std::vector<int> numbers;
    std::istringstream items(*value);
    // "10,100" gives 10 and 100; an empty value gives an empty list, not the fallback.
    for (std::string item; std::getline(items, item, ',');)
        numbers.push_back(std::stoi(item));
    return numbers;
}

} // namespace bench
