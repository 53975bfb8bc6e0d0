// The benchmarks' report: one row per figure, each with the baseline it was
// measured against in the same run, the ratio between the two, and the goal
// with whether it was met. Printed as an aligned table (or Markdown, for the
// performance notes) so that every figure is read beside its baseline.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

// A limit on a figure's ratio (or, for figures without a baseline, on its
// value): at most or at least `limit`.
struct Goal {
    enum class Direction { AtMost, AtLeast };
    Direction direction = Direction::AtMost;
    double limit = 0.0;

    static Goal AtMost(double limit) { return {Direction::AtMost, limit}; }
    static Goal AtLeast(double limit) { return {Direction::AtLeast, limit}; }
    bool MetBy(double value) const;
    std::string Text() const;
};

struct Figure {
    std::string name;
    std::string measured;            // "0.257 s CPU"
    std::string baseline;            // "raw OpenAL: 0.249 s CPU", or empty
    std::optional<double> ratio;     // measured / baseline
    std::optional<double> goalValue; // what the goal judges: the ratio or the value
    std::optional<Goal> goal;
};

class FigureTable {
public:
    explicit FigureTable(std::string title);

    void Add(Figure figure);
    // A remark printed under the table: settings, what a baseline is.
    void Note(std::string note);

    void Print(std::ostream& out) const;
    void PrintMarkdown(std::ostream& out) const;

private:
    std::string m_title;
    std::vector<Figure> m_figures;
    std::vector<std::string> m_notes;
};

// A number with `digits` significant digits and its unit: "0.257 s".
std::string Quantity(double value, const std::string& unit, int digits = 3);
// Bytes as MiB or GiB.
std::string Bytes(double bytes);

// Prints in Markdown when the environment asks for it (CORVALE_BENCH_MARKDOWN
// set to 1), otherwise as an aligned table.
void PrintReport(const FigureTable& table, std::ostream& out);

} // namespace bench
