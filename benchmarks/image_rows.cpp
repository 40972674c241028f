// Bitmaps and image files: drawing a DIB against StretchDIBits, and decoding 12-megapixel JPEG and PNG files through
// the library against the bare codec decoding the same bytes into a buffer.
#include "bench.h"

#include <kxlib/kxdib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

using namespace KXLib300;

// 4000 x 3000: 12 megapixels.
constexpr int kPictureWidth = 4000;
constexpr int kPictureHeight = 3000;
constexpr int kDrawnSide = 512;

std::wstring tempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

// Smooth gradients with some texture, which both codecs compress as they would a photograph.
std::vector<unsigned char> picturePixels()
{
    std::vector<unsigned char> rgb(std::size_t(kPictureWidth) * kPictureHeight * 3);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            unsigned char* p = &rgb[(std::size_t(y) * kPictureWidth + x) * 3];
            p[0] = static_cast<unsigned char>(x / 16 + (x * y % 7));
            p[1] = static_cast<unsigned char>(y / 12 + (x ^ y) % 5);
            p[2] = static_cast<unsigned char>((x + y) / 28);
        }
    return rgb;
}

std::vector<unsigned char> encodeJpeg()
{
    const std::vector<unsigned char> rgb = picturePixels();
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kPictureWidth;
    info.image_height = kPictureHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&rgb[std::size_t(info.next_scanline) * kPictureWidth * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

std::vector<unsigned char> encodePng()
{
    const std::vector<unsigned char> rgb = picturePixels();
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, appendBytes, nullptr);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, kPictureWidth, kPictureHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kPictureHeight; ++y)
        png_write_row(png, &rgb[std::size_t(y) * kPictureWidth * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

/// The file's bytes, written once to the temporary folder for the library to read.
struct PictureFile
{
    PictureFile(const wchar_t* name, std::vector<unsigned char> content)
        : path(tempPath(name)), bytes(std::move(content))
    {
        FILE* file = _wfopen(path.c_str(), L"wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    ~PictureFile() { DeleteFileW(path.c_str()); }

    std::wstring path;
    std::vector<unsigned char> bytes;
};

const PictureFile& jpegFile()
{
    static const PictureFile file(L"kxbench-picture.jpg", encodeJpeg());
    return file;
}

const PictureFile& pngFile()
{
    static const PictureFile file(L"kxbench-picture.png", encodePng());
    return file;
}

void decodeThroughLibrary(benchmark::State& state, const PictureFile& file)
{
    for (auto _ : state) {
        KXDIB dib;
        if (dib.loadImageFromFile(file.path.c_str()) != KXRNoError)
            state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(dib.getHandle());
    }
}

void jpegThroughLibrary(benchmark::State& state)
{
    decodeThroughLibrary(state, jpegFile());
}

void pngThroughLibrary(benchmark::State& state)
{
    decodeThroughLibrary(state, pngFile());
}

void bareJpeg(benchmark::State& state)
{
    const std::vector<unsigned char>& bytes = jpegFile().bytes;
    for (auto _ : state) {
        // Each decode gives a new picture, as the library's does.
        const std::unique_ptr<unsigned char[]> pixels(
            new unsigned char[std::size_t(kPictureWidth) * kPictureHeight * 3]);
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.get() + std::size_t(info.output_scanline) * kPictureWidth * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.get());
    }
}

struct MemoryReader
{
    const std::vector<unsigned char>* bytes;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    std::memcpy(data, reader->bytes->data() + reader->at, length);
    reader->at += length;
}

void barePng(benchmark::State& state)
{
    const std::vector<unsigned char>& bytes = pngFile().bytes;
    std::vector<png_bytep> rows(kPictureHeight);
    for (auto _ : state) {
        const std::unique_ptr<unsigned char[]> pixels(
            new unsigned char[std::size_t(kPictureWidth) * kPictureHeight * 3]);
        for (int y = 0; y < kPictureHeight; ++y)
            rows[y] = pixels.get() + std::size_t(y) * kPictureWidth * 3;
        MemoryReader reader{&bytes, 0};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_read_fn(png, &reader, readFromMemory);
        png_read_info(png, info);
        png_set_bgr(png);
        png_read_update_info(png, info);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.get());
    }
}

/// A 24-bit DIB and a memory context with a bitmap as large, the stretch mode set as the library sets it.
struct DrawingSurface
{
    DrawingSurface()
    {
        const BITMAPINFOHEADER header{sizeof header, kDrawnSide, kDrawnSide, 1, 24, BI_RGB, 0, 3780, 3780, 0, 0};
        const std::size_t rows = std::size_t(kDrawnSide) * kDrawnSide * 3;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof header + rows);
        auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
        std::memcpy(bytes, &header, sizeof header);
        for (std::size_t i = 0; i < rows; ++i)
            bytes[sizeof header + i] = static_cast<unsigned char>(i * 7);
        GlobalUnlock(block);
        dib.Attach(block);
        screen = GetDC(nullptr);
        memory = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, kDrawnSide, kDrawnSide);
        old = SelectObject(memory, bitmap);
        dc.Attach(memory);
    }
    ~DrawingSurface()
    {
        dc.Detach();
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    KXDIB dib;
    HDC screen, memory;
    HBITMAP bitmap;
    HGDIOBJ old;
    CDC dc;
};

void drawThroughLibrary(benchmark::State& state)
{
    DrawingSurface surface;
    CRect rect(0, 0, kDrawnSide, kDrawnSide);
    for (auto _ : state)
        benchmark::DoNotOptimize(surface.dib.drawDIB(&surface.dc, rect, 24));
}

void bareStretch(benchmark::State& state)
{
    DrawingSurface surface;
    auto* bytes = static_cast<unsigned char*>(GlobalLock(surface.dib.getHandle()));
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes);
    SetStretchBltMode(surface.memory, HALFTONE);
    SetBrushOrgEx(surface.memory, 0, 0, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(StretchDIBits(surface.memory, 0, 0, kDrawnSide, kDrawnSide, 0, 0, kDrawnSide,
                                               kDrawnSide, bytes + sizeof(BITMAPINFOHEADER), info, DIB_RGB_COLORS,
                                               SRCCOPY));
    GlobalUnlock(surface.dib.getHandle());
}

const kxbench::Row drawDib("draw-dib", 1.1, drawThroughLibrary, bareStretch);
const kxbench::Row decodeJpeg("decode-jpeg", 1.25, jpegThroughLibrary, bareJpeg);
const kxbench::Row decodePng("decode-png", 1.25, pngThroughLibrary, barePng);

} // namespace
