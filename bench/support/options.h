// The few command-line settings a benchmark takes, as --name=value.
#pragma once

#include <string>
#include <vector>

namespace bench {

class Options {
public:
    Options(int argc, char** argv);

    double Number(const std::string& name, double fallback) const;
    std::string Text(const std::string& name, const std::string& fallback) const;
    // A comma-separated list of integers.
    std::vector<int> Integers(const std::string& name, const std::vector<int>& fallback) const;

private:
    const std::string* Find(const std::string& name) const;

    std::vector<std::pair<std::string, std::string>> m_values;
};

} // namespace bench
