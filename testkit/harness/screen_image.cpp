/*
 * Has ImageMagick write the server's screen as a binary pixmap into a temporary directory and
 * parses that into a ScreenImage, which can be cropped, compared or saved as PNG. The pixels are
 * kept row after row without padding, as in the body of the pixmap, so reading and saving move
 * them as one block. CaptureSettledScreen repeats CaptureScreen until two captures in a row are
 * equal or its patience runs out.
 */
#include "testkit/harness/screen_image.h"

#include "testkit/files/temporary_directory.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace e2e {

namespace {

// One field of a pixmap's header; a '#' starts a comment that runs to the
// end of its line (ImageMagick notes the image's name there).
int ReadHeaderNumber(std::istream& file)
{
    for (;;) {
        // White space goes first, so that a comment on the line after a field is seen; the loop
        // then takes any further comments.
        file >> std::ws;
        if (file.peek() != '#')
            break;
        std::string comment;
        std::getline(file, comment);
    }
    // A field that cannot be read gives 0 and leaves the stream failed, which ReadPpm checks once
    // after the whole header.
    int value = 0;
    file >> value;
    return value;
}

// A binary portable pixmap ("P6", 8 bits per colour).
ScreenImage ReadPpm(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic(2, '\0');
    file.read(magic.data(), 2);
    const int width = ReadHeaderNumber(file);
    const int height = ReadHeaderNumber(file);
    const int maxValue = ReadHeaderNumber(file);
    // Exactly one white space byte parts the header from the pixels. Skipping more could swallow
    // colour bytes that happen to have the value of a space or newline.
    file.get();
    // The stream stays failed after a failed read, so this one test also covers a file that did
    // not open or ended within the header.
    if (!file || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0)
        throw std::runtime_error("not an 8-bit binary pixmap: " + path.string());
    std::vector<Rgb> pixels(static_cast<std::size_t>(width) * height);
    file.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size() * sizeof(Rgb)));
    if (!file)
        throw std::runtime_error("pixmap cut short: " + path.string());
    return {width, height, std::move(pixels)};
}

} // namespace

static_assert(sizeof(Rgb) == 3, "pixels are read straight from the file");

ScreenImage::ScreenImage(int width, int height, std::vector<Rgb> pixels)
    : m_width(width)
    , m_height(height)
    , m_pixels(std::move(pixels))
{
}

ScreenImage ScreenImage::Crop(const WindowGeometry& area) const
{
    const int left = std::clamp(area.x, 0, m_width);
    const int top = std::clamp(area.y, 0, m_height);
    // Clamped from `left` on, so an area outside the image gives an empty picture, never a
    // negative size. In an image 100 wide, x −10 with width 30 keeps columns 0 to 19, and x 120
    // with width 30 gives 100 for both edges.
    const int right = std::clamp(area.x + area.width, left, m_width);
    const int bottom = std::clamp(area.y + area.height, top, m_height);
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(right - left) * (bottom - top));
    for (int y = top; y < bottom; ++y) {
        const auto row = m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width;
        pixels.insert(pixels.end(), row + left, row + right);
    }
    return {right - left, bottom - top, std::move(pixels)};
}

void ScreenImage::SavePng(const std::filesystem::path& pngPath) const
{
    const testkit::TemporaryDirectory scratch("corvale-image");
    const auto ppm = scratch.Path() / "image.ppm";
    {
        // The enclosing block closes the stream, and so writes out its buffer, before convert
        // reads the file.
        std::ofstream file(ppm, std::ios::binary);
        file << "P6\n" << m_width << ' ' << m_height << "\n255\n";
        file.write(reinterpret_cast<const char*>(m_pixels.data()),
                   static_cast<std::streamsize>(m_pixels.size() * sizeof(Rgb)));
    }
    // The prefixes name the formats, so the result is a PNG whatever the extension of `pngPath`.
    RunChecked({"convert", "ppm:" + ppm.string(), "png:" + pngPath.string()}, {}, Seconds(30));
}

// ImageMagick's import reads the screen as it is shown. (xwd -root leaves
// out what some windows drew, e.g. a second top-level window of a program,
// which it shows black.)
ScreenImage CaptureScreen(const XServer& server)
{
    const testkit::TemporaryDirectory scratch("corvale-screen");
    const auto ppm = scratch.Path() / "screen.ppm";
    RunChecked({"import", "-silent", "-window", "root", "-depth", "8", "ppm:" + ppm.string()},
               server.ClientEnvironment(), Seconds(30));
    return ReadPpm(ppm);
}

ScreenImage CaptureSettledScreen(const XServer& server, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    ScreenImage previous = CaptureScreen(server);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ScreenImage current = CaptureScreen(server);
        // The deadline is tested only after a capture, so at least two are taken even with no
        // patience, and the call can overrun it by the time a capture takes.
        if (current == previous || std::chrono::steady_clock::now() >= deadline)
            return current;
        previous = std::move(current);
    }
}

} // namespace e2e
