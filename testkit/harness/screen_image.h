// The pixels of a private X server's screen, to find where the program drew
// what is no X window of its own (document windows, controls) and to
// compare two drawings pixel for pixel.
#pragma once

#include "testkit/harness/x_server.h"
#include "testkit/harness/x_windows.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace e2e {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

class ScreenImage {
public:
    ScreenImage() = default;
    ScreenImage(int width, int height, std::vector<Rgb> pixels);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgb At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    // The part inside `area`, cut to the image.
    ScreenImage Crop(const WindowGeometry& area) const;
    bool operator==(const ScreenImage&) const = default;
    // Saves the image as PNG (for a failure to be seen).
    void SavePng(const std::filesystem::path& pngPath) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Rgb> m_pixels;
};

// The whole screen as it is now.
ScreenImage CaptureScreen(const XServer& server);
// The whole screen once the program has finished drawing it: the first of
// two captures in a row that are the same (the last one when the screen
// still changes after `patience`).
ScreenImage CaptureSettledScreen(const XServer& server, std::chrono::milliseconds patience = std::chrono::seconds(10));

} // namespace e2e
