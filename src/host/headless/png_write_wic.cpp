// Snapshots through the Windows Imaging Component, which every Windows has:
// no PNG library to carry into the program.
// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <objbase.h>
#include <wincodec.h>
// clang-format on

#include <cstdio>

#include "host/headless/png_snapshot.h"
#include "host/headless/png_write.h"

namespace vork {

namespace {

// Releases a COM interface when it goes out of scope.
template <typename T>
struct ComRef {
    T* p = nullptr;
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (p != nullptr) p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
};

std::string failure(const char* step, HRESULT hr) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (HRESULT 0x%08lX)", step,
                  static_cast<unsigned long>(hr));
    return text;
}

// COM for this thread, once; a thread that already has it in another model
// is fine for WIC too.
bool comReady(std::string& error) {
    static const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE) return true;
    error = failure("CoInitializeEx", hr);
    return false;
}

}  // namespace

bool writePalettePng(const std::filesystem::path& file, const uint8_t* pixels, const uint8_t* rgb,
                     std::string& error) {
    if (!comReady(error)) return false;
    ComRef<IWICImagingFactory> factory;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()));
    if (FAILED(hr)) {
        error = failure("the imaging component", hr);
        return false;
    }
    ComRef<IWICStream> stream;
    if (FAILED(hr = factory->CreateStream(stream.out())) ||
        FAILED(hr = stream->InitializeFromFilename(file.c_str(), GENERIC_WRITE))) {
        error = failure("opening the file", hr);
        return false;
    }
    ComRef<IWICBitmapEncoder> encoder;
    ComRef<IWICBitmapFrameEncode> frame;
    ComRef<IPropertyBag2> options;
    ComRef<IWICPalette> palette;
    WICPixelFormatGUID format = GUID_WICPixelFormat8bppIndexed;
    WICColor colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = 0xFF000000u | (static_cast<WICColor>(rgb[i * 3]) << 16) |
                     (static_cast<WICColor>(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
    }
    if (FAILED(hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) ||
        FAILED(hr = encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) ||
        FAILED(hr = encoder->CreateNewFrame(frame.out(), options.out())) ||
        FAILED(hr = frame->Initialize(options.p)) ||
        FAILED(hr = frame->SetSize(kScreenWidth, kScreenHeight)) ||
        FAILED(hr = frame->SetPixelFormat(&format))) {
        error = failure("setting up the PNG encoder", hr);
        return false;
    }
    if (!IsEqualGUID(format, GUID_WICPixelFormat8bppIndexed)) {
        error = "the PNG encoder has no 8-bit palette format";
        return false;
    }
    if (FAILED(hr = factory->CreatePalette(palette.out())) ||
        FAILED(hr = palette->InitializeCustom(colours, 256)) ||
        FAILED(hr = frame->SetPalette(palette.p))) {
        error = failure("setting the palette", hr);
        return false;
    }
    // WritePixels takes a non-const buffer but only reads it.
    BYTE* rows = const_cast<BYTE*>(pixels);
    if (FAILED(hr = frame->WritePixels(kScreenHeight, kScreenWidth, kScreenWidth * kScreenHeight,
                                       rows)) ||
        FAILED(hr = frame->Commit()) || FAILED(hr = encoder->Commit())) {
        error = failure("writing the picture", hr);
        return false;
    }
    return true;
}

}  // namespace vork
