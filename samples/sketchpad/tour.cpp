// The sample driving itself.
#include "tour.h"

#include <kxframe/exception.h>
#include <kxframe/scoped.h>

#include <string>

bool Tour::run()
{
    std::string report;
    bool passed = true;
    for (const Entry& entry : m_steps) {
        CString problem;
        try {
            problem = entry.step();
        } catch (CException* thrown) {
            const afx::CaughtException exception(thrown);
            wchar_t message[256];
            if (!exception->GetErrorMessage(message, 256))
                lstrcpynW(message, L"an exception without a message", 256);
            problem = CString(L"threw: ") + message;
        }
        passed = passed && problem.IsEmpty();
        report += problem.IsEmpty() ? "ok    " : "FAIL  ";
        report += afx::narrow(entry.name.View(), CP_UTF8);
        if (!problem.IsEmpty())
            report += ": " + afx::narrow(problem.View(), CP_UTF8);
        report += '\n';
    }

    const afx::UniqueHandle file(
        CreateFileW(m_folder + L"tour.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    const bool saved = file &&
                       WriteFile(file.get(), report.data(), static_cast<DWORD>(report.size()), &written, nullptr) &&
                       written == report.size();
    return passed && saved;
}

bool saveClientArea(HWND window, const wchar_t* path)
{
    RECT area;
    GetClientRect(window, &area);
    const int width = area.right;
    const int height = area.bottom;
    const int stride = (width * 3 + 3) & ~3;

    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(stride) * height;

    void* bits = nullptr;
    const afx::UniqueGdi<HBITMAP> bitmap(
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0));
    const afx::UniqueDC memory(CreateCompatibleDC(nullptr));
    if (!bitmap || !memory)
        return false;
    {
        const afx::Selection selection(memory.get(), bitmap.get());
        const HDC client = GetDC(window);
        const bool copied = BitBlt(memory.get(), 0, 0, width, height, client, 0, 0, SRCCOPY);
        ReleaseDC(window, client);
        if (!copied)
            return false;
    }
    GdiFlush();

    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42; // "BM"
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = fileHeader.bfOffBits + header.biSizeImage;
    const afx::UniqueHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), &fileHeader, sizeof fileHeader, &written, nullptr) &&
           WriteFile(file.get(), &header, sizeof header, &written, nullptr) &&
           WriteFile(file.get(), bits, header.biSizeImage, &written, nullptr) && written == header.biSizeImage;
}
