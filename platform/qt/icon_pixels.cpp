// Run by the build: decodes the application icon's PNG files once, so that
// the program reads its icon as pixels, ready to show, instead of decoding
// every size at start.
//   icon_pixels PNG OUT   writes the PNG's pixels to OUT: ARGB32 premultiplied
//                         in the machine's order (as Qt keeps a picture with
//                         transparency), row after row, nothing else.
#include <QImage>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_pixels PNG OUT\n");
        return 2;
    }
    QImage image;
    if (!image.load(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "icon_pixels: cannot read %s as a PNG\n", argv[1]);
        return 1;
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    for (int y = 0; y < image.height(); ++y)
        out.write(reinterpret_cast<const char*>(image.constScanLine(y)), std::streamsize(image.width()) * 4);
    out.close();
    if (!out) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
