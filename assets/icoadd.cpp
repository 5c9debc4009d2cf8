// Adds PNG images to an icon file: the images of INPUT.ico, then each PNG as
// it stands, written to OUTPUT.ico. The 256 px image of ringvaka.ico is kept
// as a PNG this way, as the system reads it, whatever ImageMagick's icon
// writer does with images of that size (some versions store them as
// uncompressed bitmaps of over 260 KB).
//
// Usage: icoadd OUTPUT.ico INPUT.ico IMAGE.png...
//
// Each PNG must be 8-bit RGBA of at most 256 px a side. The build runs this on
// the build host, also when it cross-compiles the program, so only the
// standard library is used.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::string;

bool read_file(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::uint32_t le(const Bytes& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::uint32_t be32(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

void put_le(Bytes& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

struct Image {
    unsigned width, height, colours, planes, bits;
    Bytes data;
};

int fail(const std::string& what) {
    std::cerr << "icoadd: " << what << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return fail("usage: icoadd OUTPUT.ico INPUT.ico IMAGE.png...");
    const std::string output = argv[1];

    Bytes ico;
    if (!read_file(argv[2], ico)) return fail(std::string("cannot read ") + argv[2]);
    if (ico.size() < 6 || le(ico, 0, 2) != 0 || le(ico, 2, 2) != 1)
        return fail(std::string(argv[2]) + " is not an icon file");
    std::vector<Image> images;
    const unsigned count = le(ico, 4, 2);
    if (ico.size() < 6 + 16u * count) return fail(std::string(argv[2]) + " is cut short");
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16 * i;
        const std::size_t bytes = le(ico, entry + 8, 4);
        const std::size_t offset = le(ico, entry + 12, 4);
        if (offset > ico.size() || bytes > ico.size() - offset)
            return fail(std::string(argv[2]) + " is cut short");
        images.push_back({le(ico, entry, 1), le(ico, entry + 1, 1), le(ico, entry + 2, 1), le(ico, entry + 4, 2),
                          le(ico, entry + 6, 2), ico.substr(offset, bytes)});
    }

    for (int a = 3; a < argc; ++a) {
        Bytes png;
        if (!read_file(argv[a], png)) return fail(std::string("cannot read ") + argv[a]);
        // The signature, then IHDR: width, height, bit depth, colour type.
        if (png.size() < 33 || png.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0 || png.compare(12, 4, "IHDR") != 0)
            return fail(std::string(argv[a]) + " is not a PNG file");
        const std::uint32_t w = be32(png, 16), h = be32(png, 20);
        if (w == 0 || h == 0 || w > 256 || h > 256) return fail(std::string(argv[a]) + " is larger than 256 px");
        if (png[24] != 8 || png[25] != 6) return fail(std::string(argv[a]) + " is not 8-bit RGBA");
        images.push_back({w % 256, h % 256, 0, 1, 32, png});  // 0 stands for 256
    }
    if (images.size() > 0xffff) return fail("too many images");

    Bytes out;
    put_le(out, 0, 2);
    put_le(out, 1, 2);
    put_le(out, static_cast<std::uint32_t>(images.size()), 2);
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const Image& image : images) {
        out.push_back(static_cast<char>(image.width));
        out.push_back(static_cast<char>(image.height));
        out.push_back(static_cast<char>(image.colours));
        out.push_back(0);
        put_le(out, image.planes, 2);
        put_le(out, image.bits, 2);
        put_le(out, static_cast<std::uint32_t>(image.data.size()), 4);
        put_le(out, offset, 4);
        offset += static_cast<std::uint32_t>(image.data.size());
    }
    for (const Image& image : images) out += image.data;

    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    if (!file.write(out.data(), static_cast<std::streamsize>(out.size())) || !file.flush()) {
        file.close();
        std::remove(output.c_str());
        return fail("cannot write " + output);
    }
    return 0;
}
