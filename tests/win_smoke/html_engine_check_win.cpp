#include <windows.h>

#include <urlmon.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "checks.h"
#include "os/com_object_win.h"
#include "os/html_engine.h"
#include "os/own_window.h"
#include "os/shell.h"
#include "pump.h"

// The engine window on the real system, as far as this system's browser control goes: a non-archive page is
// refused; an archive page opens a window or fails cleanly; while a window is open its archive addresses are
// served through the system's URL layer, others not; destroying it reports once.
namespace smoke {
namespace {

const std::vector<std::uint8_t> page = {'<', 'p', '>', 'h', 'i', '<', '/', 'p', '>'};

int destroyed = 0;

os::html::window_callbacks callbacks() {
  os::html::window_callbacks result;
  result.script_call = [](const std::string&, const std::vector<os::html::value>&) {
    return std::optional<os::html::value>(true);
  };
  result.load_resource = [](const std::u16string& address) {
    return address == u"this://app/page.htm" ? std::optional<std::vector<std::uint8_t>>(page) : std::nullopt;
  };
  result.open_address = [](const std::u16string&) {};
  result.destroyed = [] { ++destroyed; };
  return result;
}

// A download of an address through the system's URL layer, read as the data arrives.
class download : public os::win::com_object<IBindStatusCallback> {
 public:
  HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR) override {
    result_ = result;
    stopped_ = true;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO* info) override {
    if (!flags || !info) {
      return E_POINTER;
    }
    *flags = BINDF_ASYNCHRONOUS | BINDF_ASYNCSTORAGE | BINDF_PULLDATA;
    const ULONG size = info->cbSize;
    std::memset(info, 0, size);
    info->cbSize = size;
    info->dwBindVerb = BINDVERB_GET;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM* medium) override {
    if (!medium || medium->tymed != TYMED_ISTREAM || !medium->pstm) {
      return S_OK;
    }
    std::uint8_t buffer[256];
    ULONG read = 0;
    while (SUCCEEDED(medium->pstm->Read(buffer, sizeof(buffer), &read)) && read > 0) {
      bytes_.insert(bytes_.end(), buffer, buffer + read);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

  bool stopped() const { return stopped_; }
  // The bytes, when the download completed.
  std::optional<std::vector<std::uint8_t>> bytes() const {
    return stopped_ && SUCCEEDED(result_) ? std::optional(bytes_) : std::nullopt;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  HRESULT result_ = E_PENDING;
  bool stopped_ = false;
};

// The bytes the URL layer gives for an address; empty when it gives none.
std::optional<std::vector<std::uint8_t>> fetch(const wchar_t* address) {
  const os::win::com_ptr<download> reader = os::win::make_com<download>();
  if (FAILED(URLOpenStreamW(nullptr, address, 0, reader.get()))) {
    return std::nullopt;
  }
  pump_until([&reader] { return reader->stopped(); }, 2000);
  return reader->bytes();
}

std::string check_open_window(os::hwnd window) {
  if (os::html::call_function(window, "API.set_version", {std::u16string(u"1"), std::u16string(u"x")})) {
    return "a page without that function answered a call of it";
  }
  if (fetch(L"this://app/page.htm") != page) {
    return "the page's bytes were not served at its archive address";
  }
  if (fetch(L"this://app/missing.htm")) {
    return "an address without a resource was served";
  }
  if (fetch(L"this://other/page.htm")) {
    return "an address outside the archive was served";
  }
  if (!os::destroy_window(window) || !pump_until([] { return destroyed > 0; }, 1000)) {
    return "destroying the window was not reported";
  }
  pump_until([] { return false; }, 50);
  if (destroyed != 1) {
    return "the window's destruction was reported more than once";
  }
  if (fetch(L"this://app/page.htm")) {
    return "the page was still served after its window went";
  }
  return {};
}

}  // namespace

std::string html_engine_window_opens_or_fails_cleanly() {
  os::initialize_ole();
  std::string failure;
  if (os::html::open_window(u"https://example.com/", callbacks())) {
    failure = "a window was opened on an address outside the archive";
  } else if (const os::hwnd window = os::html::open_window(u"this://app/page.htm", callbacks())) {
    failure = check_open_window(window);
  } else if (destroyed != 0) {
    failure = "a window that failed to open reported its destruction";
  }
  os::uninitialize_ole();
  return failure;
}

}  // namespace smoke
