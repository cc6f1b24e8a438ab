#include "os/html_protocol_win.h"

#include <windows.h>

#include <urlmon.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>

#include "os/com_object_win.h"
#include "os/win_conversions_win.h"

namespace os::html {
namespace {

constexpr wchar_t archive_prefix[] = L"this://app/";

// One request for an archive address: the whole resource is handed over at once.
class archive_protocol : public win::com_object<IInternetProtocol> {
 public:
  explicit archive_protocol(resource_source source) : source_(source) {}

  HRESULT STDMETHODCALLTYPE
  Start(LPCWSTR address, IInternetProtocolSink* sink, IInternetBindInfo*, DWORD, HANDLE_PTR) override {
    if (!address || !sink) {
      return E_INVALIDARG;
    }
    // Holds a reference to this object for the whole call, so a sink callback that lets go of the
    // protocol cannot destroy it while its members are still in use.
    const win::com_ptr<archive_protocol> keep(this);
    try {
      if (!is_archive_address(address)) {
        return INET_E_RESOURCE_NOT_FOUND;
      }
      const std::u16string text = win::u16(address, std::wcslen(address));
      std::optional<std::vector<std::uint8_t>> found = source_(text);
      if (!found) {
        return INET_E_RESOURCE_NOT_FOUND;
      }
      data_ = std::move(*found);
      position_ = 0;
      const auto size = static_cast<ULONG>(data_.size());
      // The sink learns the type before any data, then gets a single report that marks the data as
      // first, last and fully there, with the size as both progress and total; ReportResult then
      // ends the request.
      sink->ReportProgress(BINDSTATUS_VERIFIEDMIMETYPEAVAILABLE, mime_type(text));
      sink->ReportData(BSCF_FIRSTDATANOTIFICATION | BSCF_LASTDATANOTIFICATION | BSCF_DATAFULLYAVAILABLE, size,
                       size);
      sink->ReportResult(S_OK, 0, nullptr);
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (...) {
      return E_FAIL;
    }
  }
  // Everything is delivered inside Start, so there is no further work to continue, abort or end.
  HRESULT STDMETHODCALLTYPE Continue(PROTOCOLDATA*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Abort(HRESULT, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Terminate(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Suspend() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Resume() override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override {
    if (!buffer || !read) {
      return E_POINTER;
    }
    // Copies what is left, up to the buffer's size. With 10 bytes and a 4-byte buffer, three calls
    // copy 4, 4 and 2 bytes and return S_OK, S_OK, then S_FALSE; any later call copies 0 and keeps
    // returning S_FALSE.
    const std::size_t count = std::min<std::size_t>(size, data_.size() - position_);
    if (count > 0) {
      std::memcpy(buffer, data_.data() + position_, count);
      position_ += count;
    }
    *read = static_cast<ULONG>(count);
    return position_ == data_.size() ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE LockRequest(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE UnlockRequest() override { return S_OK; }

 private:
  void* other_interface(REFIID iid) override {
    return IsEqualIID(iid, IID_IInternetProtocolRoot) ? static_cast<IInternetProtocol*>(this) : nullptr;
  }

  resource_source source_;
  std::vector<std::uint8_t> data_;
  std::size_t position_ = 0;
};

class archive_protocol_factory : public win::com_object<IClassFactory> {
 public:
  explicit archive_protocol_factory(resource_source source) : source_(source) {}

  // Each call makes a new protocol with the same source and refuses aggregation. If the new object
  // lacks the requested interface, it is released on return and out stays null.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) {
      return E_POINTER;
    }
    *out = nullptr;
    if (outer) {
      return CLASS_E_NOAGGREGATION;
    }
    try {
      const win::com_ptr<archive_protocol> protocol = win::make_com<archive_protocol>(source_);
      return protocol->QueryInterface(iid, out);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
  HRESULT STDMETHODCALLTYPE LockServer(WINBOOL) override { return S_OK; }

 private:
  resource_source source_;
};

struct extension_type {
  const char16_t* extension;
  const wchar_t* type;
};

constexpr extension_type mime_types[] = {
    {u"htm", L"text/html"},      {u"html", L"text/html"},      {u"css", L"text/css"},
    {u"js", L"text/javascript"}, {u"tis", L"text/javascript"}, {u"svg", L"image/svg+xml"},
    {u"png", L"image/png"},      {u"jpg", L"image/jpeg"},      {u"jpeg", L"image/jpeg"},
    {u"gif", L"image/gif"},      {u"ico", L"image/x-icon"},    {u"json", L"application/json"},
};

}  // namespace

bool is_archive_address(const wchar_t* address) {
  // std::size counts the array's terminating null, so one is taken off: only the prefix's
  // characters are compared, and any ending after them matches.
  const std::size_t length = std::size(archive_prefix) - 1;
  return address && std::wcsncmp(address, archive_prefix, length) == 0;
}

const wchar_t* mime_type(const std::u16string& address) {
  const std::u16string path = address.substr(0, address.find_first_of(u"?#"));
  const std::size_t name = path.find_last_of(u'/');
  const std::size_t dot = path.find_last_of(u'.');
  if (dot != std::u16string::npos && (name == std::u16string::npos || dot > name)) {
    std::u16string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char16_t unit) {
      return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
    });
    for (const extension_type& known : mime_types) {
      if (extension == known.extension) {
        return known.type;
      }
    }
  }
  return L"application/octet-stream";
}

bool serve_archive_addresses(resource_source source) {
  // Set only on success. A failed registration is tried again by the next call; after a success,
  // later calls return true without touching the session or the newly given source.
  static bool registered = false;
  if (registered) {
    return true;
  }
  win::com_ptr<IInternetSession> session;
  if (FAILED(CoInternetGetSession(0, session.put(), 0)) || !session) {
    return false;
  }
  const win::com_ptr<archive_protocol_factory> factory = win::make_com<archive_protocol_factory>(source);
  registered = SUCCEEDED(session->RegisterNameSpace(factory.get(), CLSID_NULL, L"this", 0, nullptr, 0));
  return registered;
}

}  // namespace os::html
