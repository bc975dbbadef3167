// The base of a run-wide component of which the first one stays: a later copy (brought by a level
// that carries its own) destroys its own object at the end of the frame and does nothing before
// then. The one kept is persistent (it survives scene loads). The derived class T claims and
// releases its place from its own hooks:
//   void T::Awake()     { if (!ClaimInstance()) return; ... }
//   void T::OnDestroy() { if (!ReleaseInstance()) return; ... }
// NewestWinsSingleton is the other policy.
#pragma once

#include <cassert>
#include <cstdio>

#include "platform/app/World.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {

template <class T>
class FirstWinsSingleton : public Component {
  public:
    // The kept instance, or nullptr before the first one wakes and after it is gone.
    static T* Instance() { return _instance; }

    // The kept instance, for code that cannot work without it: its absence is a programming
    // error, reported with the caller's place.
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
    // From Awake. True when this one is kept (it is made persistent); false for a later copy,
    // whose object is scheduled for destruction.
    bool ClaimInstance() {
        if (_instance != nullptr && !IsInstance()) {
            world().Destroy(&gameObject());
            return false;
        }
        _instance = static_cast<T*>(this);
        gameObject().SetPersistent(true);
        return true;
    }

    // From OnDestroy. True when this one was kept; it is then no longer the instance.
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
