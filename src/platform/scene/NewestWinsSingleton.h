// The base of a run-wide component of which the newest one stays: a copy that wakes while another
// is registered destroys the older one's object (with everything under it) at the end of the frame
// and takes its place at once. The one registered is persistent (it survives scene loads). The
// derived class T claims and releases its place from its own hooks:
//   void T::Awake()     { ClaimInstance(); ... }
//   void T::OnDestroy() { ReleaseInstance(); ... }
// FirstWinsSingleton is the other policy.
#pragma once

#include <cassert>
#include <cstdio>

#include "platform/app/World.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {

template <class T>
class NewestWinsSingleton : public Component {
  public:
    // The registered instance, or nullptr while there is none.
    static T* Instance() { return _instance; }

    // The registered instance, for code that cannot work without it: its absence is a
    // programming error, reported with the caller's place.
    // (Compiler built-ins rather than std::source_location, which clang 14 cannot give with
    // GCC's standard library.)
    static T& RequireInstance(const char* callerFile = __builtin_FILE(),
                              unsigned callerLine = __builtin_LINE(),
                              const char* callerFunction = __builtin_FUNCTION()) {
        if (_instance == nullptr) {
            std::fprintf(stderr, "%s:%u: %s needs the run-wide object of\n  %s\n", callerFile,
                         callerLine, callerFunction, __PRETTY_FUNCTION__);
            assert(false && "a run-wide object is missing");
        }
        return *_instance;
    }

  protected:
    // From Awake: this one becomes the instance; an older one is scheduled for destruction. It is
    // made persistent.
    void ClaimInstance() {
        if (_instance != nullptr && !IsInstance())
            world().Destroy(&_instance->gameObject());
        _instance = static_cast<T*>(this);
        gameObject().SetPersistent(true);
    }

    // From OnDestroy. True when this one was the instance; there is then none until the next
    // claim. An older copy that is replaced finds a newer one registered and changes nothing.
    bool ReleaseInstance() {
        if (!IsInstance())
            return false;
        _instance = nullptr;
        return true;
    }

    bool IsInstance() const { return _instance == static_cast<const T*>(this); }

  private:
    static inline T* _instance = nullptr;
};

}  // namespace platform
