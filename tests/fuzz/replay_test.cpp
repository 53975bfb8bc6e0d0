// Runs one fuzz target over its seed corpus and over every finding kept in
// its regressions folder, as an ordinary test in every build (the sanitizer
// build included). A finding that comes back aborts the run, naming the
// input on standard error first.
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/seed_corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

void Replay(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    std::fprintf(stderr, "replaying %s (%zu bytes)\n", name.c_str(), bytes.size());
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << name;
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(FuzzReplay, SeedCorpus)
{
    const std::vector<fuzz::Seed> seeds = fuzz::SeedsFor(FUZZ_TARGET_NAME);
    ASSERT_FALSE(seeds.empty()) << "no seeds for " << FUZZ_TARGET_NAME;
    for (const fuzz::Seed& seed : seeds)
        Replay(seed.name, seed.bytes);
}

TEST(FuzzReplay, KeptFindings)
{
    const std::filesystem::path folder = FUZZ_FINDINGS_DIR;
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no findings kept for " << FUZZ_TARGET_NAME;
    std::vector<std::filesystem::path> findings;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            findings.push_back(entry.path());
    std::ranges::sort(findings);
    for (const auto& finding : findings)
        Replay(finding.filename().string(), ReadAll(finding));
}

} // namespace
