/*
 * Collects figures and notes and renders them as an aligned text table or as Markdown. Both
 * printers build their cells through RowOf, so the two formats show the same values, and
 * PrintReport picks one from the environment. Nothing is written until a print call, because the
 * aligned form needs every row before it can size its columns.
 */
#include "bench/support/figure_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace bench {

namespace {

constexpr std::size_t kColumns = 6;
using Row = std::array<std::string, kColumns>;

// The order here must match the cells RowOf returns.
const Row kHeadings = {"Figure", "Measured", "Baseline (same run)", "Ratio", "Goal", "Met"};

std::string Fixed(double value, int decimals)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

std::string Verdict(const Figure& figure)
{
    if (!figure.goal || !figure.goalValue)
        return "";
    // Judges the unrounded value: a ratio of 1.504 against a limit of 1.5 prints as 1.50x and
    // still gets NO.
    return figure.goal->MetBy(*figure.goalValue) ? "yes" : "NO";
}

Row RowOf(const Figure& figure)
{
    return {figure.name,
            figure.measured,
            figure.baseline.empty() ? "-" : figure.baseline,
            figure.ratio ? Fixed(*figure.ratio, 2) + "x" : "-",
            figure.goal ? figure.goal->Text() : "-",
            Verdict(figure)};
}

} // namespace

bool Goal::MetBy(double value) const
{
    // A value equal to the limit meets the goal in both directions, while NaN meets neither.
    return direction == Direction::AtMost ? value <= limit : value >= limit;
}

std::string Goal::Text() const
{
    std::ostringstream text;
    text << (direction == Direction::AtMost ? "<= " : ">= ") << limit;
    return text.str();
}

FigureTable::FigureTable(std::string title) : m_title(std::move(title)) {}

void FigureTable::Add(Figure figure)
{
    m_figures.push_back(std::move(figure));
}

void FigureTable::Note(std::string note)
{
    m_notes.push_back(std::move(note));
}

void FigureTable::Print(std::ostream& out) const
{
    std::vector<Row> rows = {kHeadings};
    for (const Figure& figure : m_figures)
        rows.push_back(RowOf(figure));
    // The headings are among the rows, so a column is at least as wide as its heading; printing
    // adds two spaces as the gap.
    std::array<std::size_t, kColumns> widths{};
    for (const Row& row : rows)
        for (std::size_t c = 0; c < kColumns; ++c)
            widths[c] = std::max(widths[c], row[c].size());

    out << "\n== " << m_title << " ==\n";
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < kColumns; ++c)
            out << std::left << std::setw(static_cast<int>(widths[c] + 2)) << row[c];
        out << '\n';
    }
    for (const std::string& note : m_notes)
        out << "  * " << note << '\n';
    out.flush();
}

void FigureTable::PrintMarkdown(std::ostream& out) const
{
    out << "\n### " << m_title << "\n\n";
    auto line = [&out](const Row& row) {
        out << '|';
        for (const std::string& cell : row)
            out << ' ' << cell << " |";
        out << '\n';
    };
    line(kHeadings);
    // Markdown needs this delimiter row under the headings to recognise a table.
    line(Row{"---", "---", "---", "---", "---", "---"});
    for (const Figure& figure : m_figures)
        line(RowOf(figure));
    if (!m_notes.empty())
        out << '\n';
    for (const std::string& note : m_notes)
        out << "- " << note << '\n';
    out.flush();
}

std::string Quantity(double value, const std::string& unit, int digits)
{
    std::ostringstream text;
    const double magnitude = std::fabs(value);
    // Digits before the point reduce the decimals: with three digits, 25.7 has two integer digits
    // and keeps one decimal, while 1234 has four and the clamp gives none. Magnitudes below 1
    // count as one integer digit, which also keeps zero away from log10.
    const int integerDigits = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
    text << std::fixed << std::setprecision(std::max(0, digits - integerDigits)) << value;
    if (!unit.empty())
        text << ' ' << unit;
    return text.str();
}

std::string Bytes(double bytes)
{
    constexpr double kMiB = 1024.0 * 1024.0;
    constexpr double kGiB = 1024.0 * kMiB;
    // Compares the magnitude, so a large negative change is also shown in GiB. 512 MiB stays "512
    // MiB", and one and a half GiB becomes "1.50 GiB".
    return std::fabs(bytes) >= kGiB ? Quantity(bytes / kGiB, "GiB") : Quantity(bytes / kMiB, "MiB");
}

void PrintReport(const FigureTable& table, std::ostream& out)
{
    const char* markdown = std::getenv("CORVALE_BENCH_MARKDOWN");
    if (markdown && std::string(markdown) == "1")
        table.PrintMarkdown(out);
    else
        table.Print(out);
}

} // namespace bench
