#pragma once

#include <windows.h>

#include <unknwn.h>

#include <typeinfo>
#include <utility>

// Reference-counted COM pointers and a base for the program's own COM objects.
namespace os::win {

// Holds one reference to a COM object and releases it when it goes.
template <class T>
class com_ptr {
 public:
  com_ptr() = default;
  // Takes a reference of its own to the object.
  explicit com_ptr(T* object) : object_(object) {
    if (object_) {
      object_->AddRef();
    }
  }
  com_ptr(const com_ptr& other) : com_ptr(other.object_) {}
  com_ptr(com_ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  com_ptr& operator=(com_ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~com_ptr() { reset(); }

  // Takes over a reference the caller already holds, as a fresh object or an out parameter has.
  static com_ptr adopt(T* object) {
    com_ptr result;
    result.object_ = object;
    return result;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  void reset() {
    if (object_) {
      std::exchange(object_, nullptr)->Release();
    }
  }
  // Releases the object held and gives the place an out parameter fills.
  T** put() {
    reset();
    return &object_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  // Hands the reference held to the caller, as an out parameter passes it on.
  T* release() { return std::exchange(object_, nullptr); }

  // The object's interface U; null when it has none.
  template <class U>
  com_ptr<U> query() const {
    com_ptr<U> result;
    if (object_) {
      object_->QueryInterface(__uuidof(U), result.put_void());
    }
    return result;
  }

 private:
  T* object_ = nullptr;
};

// Fills an out parameter with a new reference to the object; E_POINTER for a missing place, E_NOINTERFACE for
// a missing object.
template <class T, class U>
HRESULT give(const com_ptr<U>& object, T** out) {
  if (!out) {
    return E_POINTER;
  }
  *out = object ? com_ptr<T>(object.get()).release() : nullptr;
  return object ? S_OK : E_NOINTERFACE;
}

// Watches the objects of ours for faults of reference counting. The program sets none: an object then goes,
// memory and all, with its last reference. With a watch set, an object that goes is destroyed and its memory
// stays allocated, so that a reference taken or given back after the last one, or a second destruction,
// reaches the watch instead of memory in other use.
class com_watch {
 public:
  // The object, of the named class, was made by make_com.
  virtual void made(const void* object, const char* class_name) = 0;
  // The object's last reference went; it is destroyed next.
  virtual void ending(const void* object) = 0;
  // The object is being destroyed: this must follow its ending, once.
  virtual void destroying(const void* object) = 0;
  // The object is used by the named call (AddRef, Release): it must not have ended.
  virtual void using_object(const void* object, const char* call) = 0;

 protected:
  ~com_watch() = default;
};

// The watch in use: set before the first object of ours is made, and kept until the process ends.
inline com_watch* active_com_watch = nullptr;

// The reference count and QueryInterface of an object implementing the given interfaces. It is made with one
// reference (see make_com) and deletes itself when the last goes. A class answers interfaces beyond the
// listed ones (their bases, dispatch interfaces) through other_interface.
template <class First, class... Rest>
class com_object : public First, public Rest... {
 public:
  com_object() = default;
  com_object(const com_object&) = delete;
  com_object& operator=(const com_object&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) {
      return E_POINTER;
    }
    *out = find(iid);
    if (!*out) {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    if (com_watch* w = active_com_watch) {
      w->using_object(this, "AddRef");
    }
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    if (com_watch* w = active_com_watch) {
      w->using_object(this, "Release");
    }
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
      end();
    }
    return static_cast<ULONG>(left);
  }

 protected:
  virtual ~com_object() {
    if (com_watch* w = active_com_watch) {
      w->destroying(this);
    }
  }
  virtual void* other_interface(REFIID) { return nullptr; }

 private:
  void end() {
    com_watch* w = active_com_watch;
    if (!w) {
      delete this;
      return;
    }
    w->ending(this);
    // Destroyed in place: the memory stays allocated.
    this->~com_object();
  }

  template <class T, class... Arguments>
  friend com_ptr<T> make_com(Arguments&&... arguments);
  void made(const char* class_name) {
    if (com_watch* w = active_com_watch) {
      w->made(this, class_name);
    }
  }

  void* find(REFIID iid) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(First))) {
      return static_cast<First*>(this);
    }
    void* found = nullptr;
    ((found = found ? found : IsEqualIID(iid, __uuidof(Rest)) ? static_cast<Rest*>(this) : nullptr), ...);
    return found ? found : other_interface(iid);
  }

  LONG references_ = 1;
};

// Makes an object of ours, owned by the pointer given back.
template <class T, class... Arguments>
com_ptr<T> make_com(Arguments&&... arguments) {
  com_ptr<T> object = com_ptr<T>::adopt(new T(std::forward<Arguments>(arguments)...));
  object->made(typeid(T).name());
  return object;
}

}  // namespace os::win
