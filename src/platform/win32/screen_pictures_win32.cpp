#include "platform/win32/screen_pictures_win32.h"

#include "platform/win32/windows_api.h"

// The imaging component's class and interface ids, defined in this file.
#include <initguid.h>
#include <wincodec.h>

#include <string>
#include <vector>

namespace tunzo::win32 {
namespace {

using CoInitializeExFunction = HRESULT(WINAPI*)(void*, DWORD);
using CoCreateInstanceFunction = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
using CoUninitializeFunction = void(WINAPI*)();

// Releases a COM interface when it goes.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  Interface** Out() { return &pointer_; }
  Interface* operator->() const { return pointer_; }
  Interface* Get() const { return pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

// A device context of memory that releases itself.
class MemoryDc {
 public:
  explicit MemoryDc(HDC screen) : dc_(::CreateCompatibleDC(screen)) {}
  ~MemoryDc() {
    if (dc_ != nullptr) ::DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace

ScreenPicturesWin32::~ScreenPicturesWin32() {
  if (ole32_ == nullptr) return;
  const auto module = static_cast<HMODULE>(ole32_);
  if (com_started_) {
    if (const auto uninitialize =
            reinterpret_cast<CoUninitializeFunction>(reinterpret_cast<void*>(::GetProcAddress(module, "CoUninitialize")))) {
      uninitialize();
    }
  }
  ::FreeLibrary(module);
}

std::optional<Picture> ScreenPicturesWin32::ReadArea(const ScreenArea& area) {
  const HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return std::nullopt;
  std::optional<Picture> picture;
  {
    const MemoryDc memory(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = area.width;
    info.bmiHeader.biHeight = -area.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory.Get() != nullptr && bitmap != nullptr) {
      const HGDIOBJ previous = ::SelectObject(memory.Get(), bitmap);
      if (::BitBlt(memory.Get(), 0, 0, area.width, area.height, screen, area.left, area.top, SRCCOPY)) {
        ::GdiFlush();
        picture = Picture{area.width, area.height, {}};
        const auto* bgrx = static_cast<const std::uint8_t*>(bits);
        const std::size_t count = static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height);
        picture->rgb.reserve(count * 3);
        for (std::size_t i = 0; i < count; ++i) {
          picture->rgb.push_back(bgrx[i * 4 + 2]);
          picture->rgb.push_back(bgrx[i * 4 + 1]);
          picture->rgb.push_back(bgrx[i * 4]);
        }
      }
      ::SelectObject(memory.Get(), previous);
    }
    if (bitmap != nullptr) ::DeleteObject(bitmap);
  }
  ::ReleaseDC(nullptr, screen);
  return picture;
}

std::optional<std::string> ScreenPicturesWin32::EncodePng(const Picture& picture) {
  if (ole32_ == nullptr) {
    ole32_ = ::LoadLibraryW(L"ole32.dll");
    if (ole32_ == nullptr) return std::nullopt;
    const auto initialize = reinterpret_cast<CoInitializeExFunction>(
        reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(ole32_), "CoInitializeEx")));
    // S_FALSE: already started on this thread, which still needs its
    // balancing CoUninitialize.
    com_started_ = initialize != nullptr && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
  }
  const auto create = reinterpret_cast<CoCreateInstanceFunction>(
      reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(ole32_), "CoCreateInstance")));
  if (create == nullptr) return std::nullopt;

  ComPointer<IWICImagingFactory> factory;
  ComPointer<IWICStream> stream;
  ComPointer<IWICBitmapEncoder> encoder;
  ComPointer<IWICBitmapFrameEncode> frame;
  ComPointer<IPropertyBag2> options;
  if (FAILED(create(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                    reinterpret_cast<void**>(factory.Out())))) {
    return std::nullopt;
  }
  // Rows of blue, green, red, each padded to four bytes as the format has them.
  const UINT stride = (static_cast<UINT>(picture.width) * 3 + 3) & ~3U;
  const std::size_t raw = static_cast<std::size_t>(stride) * static_cast<std::size_t>(picture.height);
  // Encoded into memory, which the caller writes to a file it opened
  // itself: deflate never grows data by more than a few bytes a block.
  std::string png(raw + raw / 8 + 4096, '\0');
  if (FAILED(factory->CreateStream(stream.Out())) ||
      FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(png.data()), static_cast<DWORD>(png.size()))) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) ||
      FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.Out(), options.Out())) || FAILED(frame->Initialize(options.Get())) ||
      FAILED(frame->SetSize(static_cast<UINT>(picture.width), static_cast<UINT>(picture.height)))) {
    return std::nullopt;
  }
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR) return std::nullopt;
  std::vector<BYTE> bgr(raw, 0);
  for (std::int32_t y = 0; y < picture.height; ++y) {
    for (std::int32_t x = 0; x < picture.width; ++x) {
      const std::size_t from = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                static_cast<std::size_t>(x)) * 3;
      const std::size_t to = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3;
      bgr[to] = picture.rgb[from + 2];
      bgr[to + 1] = picture.rgb[from + 1];
      bgr[to + 2] = picture.rgb[from];
    }
  }
  ULARGE_INTEGER end{};
  if (FAILED(frame->WritePixels(static_cast<UINT>(picture.height), stride, static_cast<UINT>(bgr.size()), bgr.data())) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit()) ||
      FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &end))) {
    return std::nullopt;
  }
  png.resize(static_cast<std::size_t>(end.QuadPart));
  return png;
}

}  // namespace tunzo::win32
